// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messagebox_frm.h"

#include "fonts.h"
#include "pictures.h"
#include "placement.h"
#include "promptview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QStyle>

#include <algorithm>

namespace {
QString Cell(const QString& text, int colspan, bool gapAfter)
{
    QString td = QStringLiteral("<td");
    if (colspan > 1)
        td += QStringLiteral(" colspan=\"%1\"").arg(colspan);
    td += QStringLiteral(" style=\"white-space:pre-wrap;");
    if (gapAfter)
        td += QStringLiteral(" padding-right:%1px;").arg(PromptView::ColumnGap);
    td += QStringLiteral("\">");
    // An empty cell would give an empty line no height.
    td += text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped();
    td += QStringLiteral("</td>");
    return td;
}

// A notice is a dialog to a screen reader, which reads its text and then
// the OK button; only a warning is an alert, announced as one.
class BoxAccessible final : public QAccessibleWidget {
public:
    explicit BoxAccessible(messagebox_frm* box)
        : QAccessibleWidget(box, box->Icon() == MsgIcon::Exclamation ? QAccessible::AlertMessage
                                                                     : QAccessible::Dialog)
    {
    }
};

QAccessibleInterface* BoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("messagebox_frm") && object && object->isWidgetType())
        return new BoxAccessible(static_cast<messagebox_frm*>(object));
    return nullptr;
}

// The icon a message box of the style shows, at the style's size.
QPixmap StandardIcon(MsgIcon icon, const QWidget* box)
{
    QStyle* style = box->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    const QIcon shown =
        style->standardIcon(icon == MsgIcon::Exclamation ? QStyle::SP_MessageBoxWarning
                                                         : QStyle::SP_MessageBoxInformation,
                            nullptr, box);
    return shown.pixmap(QSize(size, size), box->devicePixelRatio());
}
}  // namespace

BoxText BoxDisplayText(const QString& prompt)
{
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (prompt.size() > LabelLength)
        return {text, Qt::PlainText, text, true};
    if (!text.contains(QLatin1Char('\t')))
        return {text, Qt::PlainText, text};

    // Fixed tab stops misalign as soon as one text runs past a stop, so the
    // lines become the rows of a table and each TAB starts a new column.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line
    qsizetype columns = 1;
    for (const QString& line : lines)
        columns = std::max(columns, line.count(QLatin1Char('\t')) + 1);

    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const QString& line : lines) {
        html += QStringLiteral("<tr>");
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const bool last = j == cells.size() - 1;
            html += Cell(cells[j], last ? int(columns - j) : 1, !last);
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    return {html, Qt::RichText, text};
}

messagebox_frm::messagebox_frm(const QString& prompt, MsgIcon icon, const QString& title,
                               QWidget* parent)
    : QDialog(parent, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_icon(icon)
{
    static const bool announced = [] {
        QAccessible::installFactory(BoxFactory);
        return true;
    }();
    Q_UNUSED(announced);
    setObjectName(QStringLiteral("messagebox_frm"));
    setWindowTitle(title);
    setWindowIcon(Art::AppIcon());
    setModal(true);
    setFont(UiFont());

    const BoxText shown = BoxDisplayText(prompt);
    // The prompt comes first: it is what a screen reader reads of the box.
    QWidget* text = nullptr;
    if (shown.inView) {
        View1 = new PromptView(shown.plain, this);
        View1->setObjectName(QStringLiteral("View1"));
        View1->setAccessibleName(title);
        // As wide as a box wraps a long label; the height comes when shown.
        const QRect area = screen()->availableGeometry();
        View1->setFixedSize(std::min(area.width() / 2, 500)
                                + View1->verticalScrollBar()->sizeHint().width(),
                            fontMetrics().lineSpacing() * 4);
        text = View1;
    } else {
        Label1 = new QLabel(this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setTextInteractionFlags(Qt::TextInteractionFlags(
            style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
        Label1->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
        Label1->setTextFormat(shown.format);
        Label1->setText(shown.text);
        // Read out as the lines they are, not cell by cell.
        Label1->setAccessibleName(shown.plain);
        text = Label1;
    }
    // A screen reader (Orca) reads an alert's labels, but a dialog's only
    // where they hold three blank-separated words, which Japanese text hardly
    // ever does; then it reads the description instead. Only then: where the
    // label is read, the description would be read after it again.
    const bool labelRead =
        Label1
        && (icon == MsgIcon::Exclamation
            || shown.plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                       .size()
                   >= 3);
    if (!labelRead)
        setAccessibleDescription(shown.plain);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Image1->setPixmap(StandardIcon(icon, this));
    // The icon tells a warning from a notice; say so to those who cannot see it.
    Image1->setAccessibleName(icon == MsgIcon::Exclamation ? tr("警告") : tr("情報"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    Command1 = buttons->button(QDialogButtonBox::Ok);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // Laid out as the desktop's message boxes are: the icon at the top left,
    // a narrow gap, the prompt, and the button row across the bottom.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    grid->addItem(new QSpacerItem(7, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, 2, 1);
    grid->addWidget(text, 0, 2, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetNoConstraint);

    // Return and Escape close the box from the start.
    Command1->setFocus();
}

int messagebox_frm::TitleWidth(const QString& title)
{
    // A program cannot ask the desktop for the font of its title bars.
    // Assumed: the application's font, bold and a fifth larger, as the
    // common desktops set titles; beside the title, the window's icon and
    // three buttons (close, and maximise and minimise on desktops that show
    // them on boxes too), each about as wide as the bar is high, and as much
    // again for the bar's own margins.
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.2);
    else
        font.setPixelSize(font.pixelSize() * 6 / 5);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 5 * button;
}

void messagebox_frm::reject()
{
    // Esc and the close box answer as OK does: OK is all there is.
    accept();
}

void messagebox_frm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FitToScreen();
        if (m_icon == MsgIcon::Exclamation) {
            QAccessibleEvent alert(this, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }
    // Centres the box over its owner's window, inside the screen.
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A box that has grown to most of the screen's height is placed again
    // from its frame, which the guess of a frame above could push off the
    // screen; so is a box whose frame still reaches past an edge.
    if (m_resized) {
        if (parentWidget())
            CentreOver(this, parentWidget()->window());
        else
            CentreOnScreen(this);
    }
    const QRect area = screen()->availableGeometry();
    QRect outer = frameGeometry();
    if (!area.contains(outer)) {
        outer.moveLeft(std::clamp(outer.left(), area.left(),
                                  std::max(area.left(), area.right() + 1 - outer.width())));
        outer.moveTop(std::clamp(outer.top(), area.top(),
                                 std::max(area.top(), area.bottom() + 1 - outer.height())));
        move(outer.topLeft());
    }
}

// Sizes the box as the desktop's message boxes size themselves: a prompt
// wraps where it would be wider than half the screen (500 pixels at most),
// and the box is never wider than the screen allows, nor narrower than its
// title. A prompt too tall for three quarters of the screen scrolls.
void messagebox_frm::FitToScreen()
{
    QLayout* grid = layout();
    const auto minimumWidth = [grid] {
        grid->activate();
        return grid->totalMinimumSize().width();
    };
    const QRect area = screen()->availableGeometry();
    const int hardLimit = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
    const int softLimit = std::min(area.width() / 2, 500);

    int width = 0;
    if (Label1) {
        Label1->setWordWrap(false);
        width = minimumWidth();
        if (width > softLimit) {
            Label1->setWordWrap(true);
            width = std::min(std::max(softLimit, minimumWidth()), hardLimit);
        }
    } else {
        width = minimumWidth();
    }
    const int titleWidth = std::min(TitleWidth(windowTitle()), hardLimit);

    grid->activate();
    const int wide = std::max(width, titleWidth);
    const int tall = grid->hasHeightForWidth() ? grid->totalHeightForWidth(wide)
                                               : grid->totalMinimumSize().height();
    const int most = area.height() * 3 / 4;
    if (View1) {
        // The view takes what the screen leaves it, in a box as tall as a
        // scrolling label's.
        const int rest = tall - View1->height();
        View1->setFixedHeight(std::max(View1->height(), most - rest));
        setFixedSize(wide, std::max(tall, most));
        m_resized = true;
        return;
    }
    setFixedSize(wide, tall);
    if (tall <= most)
        return;

    // Too tall: the label scrolls, in the box's width plus the scroll bar.
    setFixedSize(width, grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : tall);
    grid->activate();
    const int rest = height() - Label1->height();
    Scroll1 = new QScrollArea(this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setFrameShape(QFrame::NoFrame);
    Scroll1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll1->setWidgetResizable(true);
    const int bar = Scroll1->verticalScrollBar()->sizeHint().width();
    Scroll1->setMinimumWidth(Label1->width() + bar);
    Scroll1->setFixedHeight(most - rest);
    delete grid->replaceWidget(Label1, Scroll1);
    Scroll1->setWidget(Label1);
    setFixedSize(std::max(width + bar, titleWidth), most);
    m_resized = true;
}
