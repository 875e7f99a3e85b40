// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

bool Fractional(qreal ratio)
{
    return !qFuzzyCompare(ratio, std::round(ratio));
}

// The longest a window can be along a side of a screen's free area. At a
// fractional scale the area's size is rounded to whole logical pixels, and a
// window that long may end a device pixel beyond the edge: the area stands
// for no fewer device pixels than this, and the window may round to no more.
int Room(int logical, qreal ratio)
{
    const double device = std::ceil((logical - 0.5) * ratio);
    return int(std::ceil((device + 0.5) / ratio)) - 1;
}

// Keeps a start inside [first, last + 1 - length] where the length fits, and
// at the first place where it does not.
int Clamped(int start, int length, int first, int last)
{
    return std::clamp(start, first, std::max(first, last + 1 - length));
}

}  // namespace

QPoint Centred(const QSize& outer, const QRect& area)
{
    QRect placed(QPoint(), outer);
    placed.moveCenter(area.center());
    return {std::max(placed.left(), area.left()), std::max(placed.top(), area.top())};
}

QPoint KeptInside(const QPoint& at, const QSize& outer, const QRect& area)
{
    return {Clamped(at.x(), outer.width(), area.left(), area.right()),
            Clamped(at.y(), outer.height(), area.top(), area.bottom())};
}

QPoint CentredOver(const QSize& outer, const QRect& other, const QRect& area)
{
    QRect placed(QPoint(), outer);
    placed.moveCenter(other.center());
    return KeptInside(placed.topLeft(), outer, area);
}

std::optional<QRect> Beside(const QSize& outer, int narrowest, const QRect& other,
                            const QRect& area)
{
    if (outer.height() > area.height())
        return std::nullopt;
    const int top = Clamped(other.top(), outer.height(), area.top(), area.bottom());
    const int right = area.right() - other.right();
    const int left = other.left() - area.left();
    const int least = std::min(narrowest, outer.width());
    if (right >= least)
        return QRect(other.right() + 1, top, std::min(outer.width(), right), outer.height());
    if (left >= least) {
        const int width = std::min(outer.width(), left);
        return QRect(other.left() - width, top, width, outer.height());
    }
    return std::nullopt;
}

QRect Coverable(const QRect& area, qreal ratio)
{
    return {area.topLeft(), QSize(Room(area.width(), ratio), Room(area.height(), ratio))};
}

QMargins CoveringFrame(const QMargins& frame, qreal ratio)
{
    // Each side was rounded to the nearest logical pixel, each by less than
    // half a pixel; across the two sides of an axis, by less than one. At a
    // whole ratio a half rounds up, and covers it. No frame at all is taken
    // at its word.
    if (!Fractional(ratio) || frame.isNull())
        return frame;
    return frame + QMargins(0, 0, 1, 1);
}

namespace {

// The window's own frame once the desktop has told it; until then one
// borrowed from a window already on screen, which the desktop frames alike.
QMargins FrameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull()) {
        const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
        const auto shown =
            std::find_if(windows.cbegin(), windows.cend(), [handle](const QWindow* w) {
                return w != handle && w->isVisible() && !w->frameMargins().isNull()
                       && (w->type() == Qt::Window || w->type() == Qt::Dialog);
            });
        if (shown != windows.cend())
            frame = (*shown)->frameMargins();
    }
    return frame;
}

// The frame as far as it may reach, once rounded to device pixels.
QMargins Reach(const QWidget* window)
{
    return CoveringFrame(FrameOf(window), window->devicePixelRatio());
}

QRect FreeArea(const QScreen* screen)
{
    return Coverable(screen->availableGeometry(), screen->devicePixelRatio());
}

// How a window was fitted and placed, done again with the frame the desktop
// gives it after its first show, until its frame lies where it was put.
class Placement final : public QObject {
public:
    static Placement* Of(QWidget* window)
    {
        for (QObject* child : window->children())
            if (auto* found = dynamic_cast<Placement*>(child))
                return found;
        return new Placement(window);
    }

    void SetFit(std::function<void()> fit) { Set(m_fit, std::move(fit)); }
    void SetPlace(std::function<void()> place) { Set(m_place, std::move(place)); }

    // Puts the frame's top left at a point. Before the desktop has framed
    // the window, the native window is asked to put its frame there,
    // whatever the frame turns out to be: placed by its inside, the title
    // bar would land above the point.
    static void Put(QWidget* window, const QPoint& at)
    {
        window->move(at);
        if (QWindow* handle = window->windowHandle()) {
            // A hidden widget tells its native window its size only as it
            // shows, and would then have it placed by its inside after all.
            if (!window->isVisible())
                handle->resize(window->size());
            handle->setFramePosition(at);
        }
        Of(window)->m_target = at;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !m_native) {
            Watch();
            Run();
        } else if (watched == m_handle && !m_pending && m_tries < Tries && Telling(event->type())
                   && m_handle->isExposed() && !m_handle->frameMargins().isNull()) {
            const bool sameFrame = FrameOf(m_window) == m_guess;
            if (!m_settled) {
                if (sameFrame && (!m_target || m_window->frameGeometry().topLeft() == *m_target))
                    m_settled = true;
                else
                    Again(&Placement::Run);
            } else if (!sameFrame) {
                // Placed, and perhaps moved by the user since: a frame that
                // the desktop changes later only makes it fit again.
                Again(&Placement::Refit);
            }
        }
        return false;
    }

private:
    // Where the desktop may have framed the window since: it is shown, moved,
    // resized, given the focus or drawn again. The frame may be told after
    // the window is shown, with nothing else changing.
    static bool Telling(QEvent::Type type)
    {
        return type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize
               || type == QEvent::FocusIn || type == QEvent::UpdateRequest;
    }

    // A desktop that will not have the window where it is put is not asked
    // for ever.
    static constexpr int Tries = 3;

    explicit Placement(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    void Set(std::function<void()>& slot, std::function<void()> step)
    {
        slot = std::move(step);
        // A window not yet created is placed again as it is first shown,
        // by its native window.
        m_native = m_window->windowHandle() != nullptr;
        Watch();
        m_guess = FrameOf(m_window);
        slot();
    }

    void Watch()
    {
        QWindow* handle = m_window->windowHandle();
        if (!handle || handle == m_handle)
            return;
        m_handle = handle;
        if (!m_settled)
            handle->installEventFilter(this);
    }

    void Again(void (Placement::*step)())
    {
        // After the event, which may still be changing the window.
        ++m_tries;
        m_pending = true;
        QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
    }

    void Refit()
    {
        m_pending = false;
        m_guess = FrameOf(m_window);
        if (m_fit)
            m_fit();
        if (const QScreen* screen = m_window->screen()) {
            const QPoint at = m_window->frameGeometry().topLeft();
            const QPoint inside =
                KeptInside(at, m_window->size().grownBy(Reach(m_window)), FreeArea(screen));
            if (inside != at)
                Put(m_window, inside);
        }
    }

    void Run()
    {
        m_pending = false;
        m_native = m_window->windowHandle() != nullptr;
        m_guess = FrameOf(m_window);
        if (m_fit)
            m_fit();
        if (m_place)
            m_place();
    }

    QWidget* m_window;
    QPointer<QWindow> m_handle;
    std::function<void()> m_fit;
    std::function<void()> m_place;
    QMargins m_guess;                // the frame it was last placed with
    std::optional<QPoint> m_target;  // where its frame's top left was put
    int m_tries = 0;
    bool m_native = false;   // placed with its native window
    bool m_pending = false;  // placed again once the loop comes round
    bool m_settled = false;  // its frame, as the desktop told it, was where it was put
};

void FitNow(QWidget* window, const QScreen* screen)
{
    // The frame as large as rounding may have made it: a window just too
    // tall for the screen would lose its bottom edge.
    const QSize room = FreeArea(screen).size().shrunkBy(Reach(window));
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(window->size().boundedTo(room));
}

void CentreOnScreenNow(QWidget* window)
{
    if (const QScreen* screen = window->screen()) {
        const QRect area = FreeArea(screen);
        const QPoint at = Centred(window->size().grownBy(FrameOf(window)), area);
        Placement::Put(window, KeptInside(at, window->size().grownBy(Reach(window)), area));
    }
}

void CentreOverNow(QWidget* window, const QWidget* over)
{
    if (const QScreen* screen = over->screen()) {
        const QRect area = FreeArea(screen);
        const QPoint at =
            CentredOver(window->size().grownBy(FrameOf(window)), over->frameGeometry(), area);
        Placement::Put(window, KeptInside(at, window->size().grownBy(Reach(window)), area));
    }
}

}  // namespace

void CentreOnScreen(QWidget* window)
{
    Placement::Of(window)->SetPlace([window] { CentreOnScreenNow(window); });
}

void CentreOver(QWidget* window, const QWidget* over)
{
    QPointer<QWidget> other(const_cast<QWidget*>(over));
    Placement::Of(window)->SetPlace([window, other] {
        if (other)
            CentreOverNow(window, other);
    });
}

void PlaceBeside(QWidget* window, const QWidget* other, const QWidget* otherwise)
{
    QPointer<QWidget> beside(const_cast<QWidget*>(other));
    QPointer<QWidget> over(const_cast<QWidget*>(otherwise));
    Placement::Of(window)->SetPlace([window, beside, over] {
        const QScreen* screen = beside && beside->isVisible() ? beside->screen() : nullptr;
        if (screen) {
            const QMargins frame = Reach(window);
            const QSize outer = window->size().grownBy(frame);
            const int narrowest = window->minimumWidth() + frame.left() + frame.right();
            if (const auto rect =
                    Beside(outer, narrowest, beside->frameGeometry(), FreeArea(screen))) {
                window->resize(rect->width() - frame.left() - frame.right(), window->height());
                Placement::Put(window, rect->topLeft());
                return;
            }
        }
        if (over)
            CentreOverNow(window, over);
    });
}

void FitOnScreen(QWidget* window, const QScreen* screen)
{
    if (!screen)
        return;
    QPointer<QScreen> on(const_cast<QScreen*>(screen));
    Placement::Of(window)->SetFit([window, on] {
        if (on)
            FitNow(window, on);
    });
}

void StayUsableOverModal(QWidget* window)
{
    // A modal window blocks every other window but its own transients.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window || !modal->windowHandle())
        return;
    // The native window, made now so that it can be given its owner.
    window->winId();
    QWindow* handle = window->windowHandle();
    QWindow* owner = modal->windowHandle();
    handle->setTransientParent(owner);
    // Not before the modal window has quite gone: while it is still modal, a
    // window that is no longer its transient would be blocked by it for a
    // moment.
    QObject::connect(
        owner, &QWindow::visibleChanged, window,
        [handle, owner = QPointer<QWindow>(owner)](bool visible) {
            if (!visible && owner && handle->transientParent() == owner)
                handle->setTransientParent(nullptr);
        },
        Qt::QueuedConnection);
}

void ShowOwnWindow(QWidget* window, QWidget* over, QWidget* beside)
{
    if (window->isHidden()) {
        FitOnScreen(window, over ? over->screen() : window->screen());
        StayUsableOverModal(window);
        if (beside)
            PlaceBeside(window, beside, over);
        else if (over)
            CentreOver(window, over);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {
class FirstShow final : public QObject {
public:
    FirstShow(QWidget* window, std::function<void()> first)
        : QObject(window), m_first(std::move(first))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            const std::function<void()> first = std::move(m_first);
            deleteLater();
            first();
        }
        return false;
    }

private:
    std::function<void()> m_first;
};
}  // namespace

void OnFirstShow(QWidget* window, std::function<void()> first)
{
    new FirstShow(window, std::move(first));
}
