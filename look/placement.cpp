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

// The frame the desktop draws around a window. Where the platform does not
// know the window's own yet, one borrowed from a window already on screen.
static QMargins FrameOf(const QWidget* window)
{
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(), [window](const QWindow* w) {
        return w != window->windowHandle() && w->isVisible()
               && (w->type() == Qt::Window || w->type() == Qt::Dialog);
    });
    if (frame.isNull() && shown != windows.cend())
        frame = (*shown)->frameMargins();
    return frame;
}

QPoint Centred(const QSize& outer, const QRect& area)
{
    QRect placed(QPoint(), outer);
    placed.moveCenter(area.center());
    return {std::max(placed.left(), area.left()), std::max(placed.top(), area.top())};
}

// The longest a window can be along a side of a screen's free area. At a
// fractional scale the area's size is rounded to whole logical pixels, and a
// window that long may end a device pixel beyond the edge: the area stands
// for no fewer device pixels than this, and the window may round to no more.
static int Room(int logical, qreal ratio)
{
    const double device = std::ceil((logical - 0.5) * ratio);
    return int(std::ceil((device + 0.5) / ratio)) - 1;
}

// A screen's free area, as much of it as a window can be sure to cover.
static QRect FreeArea(const QScreen* screen)
{
    const QRect area = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    return {area.topLeft(), QSize(Room(area.width(), ratio), Room(area.height(), ratio))};
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    window->move(Centred(window->size().grownBy(FrameOf(window)), FreeArea(screen)));
}

void CentreOver(QWidget* window, const QWidget* over)
{
    const QScreen* screen = over->screen();
    if (!screen)
        return;
    const QRect area = FreeArea(screen);
    QRect outer(QPoint(), window->size().grownBy(FrameOf(window)));
    outer.moveCenter(over->frameGeometry().center());
    outer.moveLeft(std::clamp(outer.left(), area.left(),
                              std::max(area.left(), area.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - outer.height())));
    window->move(outer.topLeft());
}

void FitOnScreen(QWidget* window, const QScreen* screen)
{
    if (!screen)
        return;
    const QSize room = FreeArea(screen).size().shrunkBy(FrameOf(window));
    window->setMinimumSize(window->minimumSize().boundedTo(room));
    window->resize(window->size().boundedTo(room));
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
