#include "look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {
QStringList& DialogClasses()
{
    static QStringList names;
    return names;
}

QAccessibleInterface* DialogFactory(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && DialogClasses().contains(className))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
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

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // Where the platform already knows the window's own frame, that one.
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(), [window](const QWindow* w) {
        return w != window->windowHandle() && w->isVisible()
               && (w->type() == Qt::Window || w->type() == Qt::Dialog);
    });
    if (frame.isNull() && shown != windows.cend())
        frame = (*shown)->frameMargins();
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(screen->availableGeometry().center());
    window->move(outer.topLeft());
}

void AnnounceAsDialog(const QString& className)
{
    static const bool installed = [] {
        QAccessible::installFactory(DialogFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (!DialogClasses().contains(className))
        DialogClasses() << className;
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
