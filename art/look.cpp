// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
QHash<QString, QAccessible::Role>& WindowClasses()
{
    static QHash<QString, QAccessible::Role> roles;
    return roles;
}

QAccessibleInterface* WindowFactory(const QString& className, QObject* object)
{
    const auto role = WindowClasses().constFind(className);
    if (object && object->isWidgetType() && role != WindowClasses().cend())
        return new QAccessibleWidget(static_cast<QWidget*>(object), *role);
    return nullptr;
}

void Announce(const QString& className, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    Q_UNUSED(installed);
    WindowClasses().insert(className, role);
}
}  // namespace

namespace Twips {
int Px(double twips)
{
    constexpr double Bound = 1.0e7;
    return qRound(std::clamp(twips / PerPixel, -Bound, Bound));
}
}  // namespace Twips

QFont UiFont(Face face, qreal pointSize, bool bold)
{
    // Emoji in a lot's text come from the colour face: left to the desktop's
    // fallback, some of them would be drawn in black from a Latin face.
    const QString emoji = QStringLiteral("Noto Color Emoji");
    QFont font;
    if (face == Face::Gothic) {
        font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), emoji});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"), emoji});
        font.setStyleHint(QFont::Serif);
    }
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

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

void AnnounceAsDialog(const QString& className)
{
    Announce(className, QAccessible::Dialog);
}

void AnnounceAsWindow(const QString& className)
{
    Announce(className, QAccessible::Window);
}

void AnnounceAsNotification(const QString& className)
{
    Announce(className, QAccessible::Notification);
}

RuleLine::RuleLine(QPalette::ColorRole role, QWidget* parent) : QWidget(parent), m_role(role)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RuleLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(m_role));
}
