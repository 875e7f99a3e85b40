// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messagebox_frm.h"

#include "fonts.h"
#include "pictures.h"
#include "placement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {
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

// The distance between tab stops that lines the columns up: each column
// starts past the widest cell before it and a gap. A cell too wide to stand
// beside the rest of its line in `room` wraps anyway and sets no stop; what
// follows it goes to the next stop.
qreal TabDistance(const QStringList& lines, const QFontMetricsF& metrics, qreal room)
{
    QList<QList<qreal>> widths;
    qreal last = 0;  // the widest cell that ends a line of cells
    for (const QString& line : lines) {
        QList<qreal>& cells = widths.emplace_back();
        for (const QStringView cell : QStringView(line).split(QLatin1Char('\t')))
            cells << metrics.horizontalAdvance(cell.toString());
        if (cells.size() > 1)
            last = std::max(last, cells.last());
    }
    qreal widest = 0;
    for (const QList<qreal>& cells : widths)
        for (qsizetype j = 0; j + 1 < cells.size(); ++j)
            if (cells[j] + messagebox_frm::ColumnGap + last <= room)
                widest = std::max(widest, cells[j]);
    return std::ceil(widest) + messagebox_frm::ColumnGap;
}
}  // namespace

QString BoxLines(const QString& prompt)
{
    QString lines = prompt;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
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

    const QString lines = BoxLines(prompt);
    // The prompt comes first: it is what a screen reader reads of the box.
    if (lines.contains(QLatin1Char('\t'))) {
        ShowAsText(lines, title);
    } else {
        Label1 = new QLabel(this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setTextInteractionFlags(Qt::TextInteractionFlags(
            style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
        Label1->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
        Label1->setTextFormat(Qt::PlainText);
        Label1->setText(lines);
        Label1->setAccessibleName(lines);
    }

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
    grid->addWidget(Label1 ? static_cast<QWidget*>(Label1) : View1, 0, 2, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    FitToScreen(lines, title);

    // A screen reader (Orca) reads an alert's labels, but a dialog's only
    // where they hold three blank-separated words, which Japanese text hardly
    // ever does, and no text but labels; then it reads the description
    // instead. Only then: where the label is read, the description would be
    // read after it again.
    const bool labelRead =
        Label1
        && (icon == MsgIcon::Exclamation
            || lines.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size()
                   >= 3);
    if (!labelRead)
        setAccessibleDescription(lines);

    // Return and Escape close the box from the start.
    Command1->setFocus();
}

// The prompt as a read-only text that looks as a label does: the window's
// colours, no frame, no margin. The break that ends the last line would show
// as an empty line.
void messagebox_frm::ShowAsText(const QString& lines, const QString& title)
{
    View1 = new QTextEdit(this);
    View1->setObjectName(QStringLiteral("View1"));
    View1->setReadOnly(true);
    View1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    View1->setFrameShape(QFrame::NoFrame);
    View1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = View1->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Base, palette.brush(group, QPalette::Window));
        palette.setBrush(group, QPalette::Text, palette.brush(group, QPalette::WindowText));
    }
    View1->setPalette(palette);
    View1->document()->setDocumentMargin(0);
    View1->setPlainText(lines.endsWith(QLatin1Char('\n')) ? lines.chopped(1) : lines);
    // A short name: the box reads the text as its description.
    View1->setAccessibleName(title);
    View1->verticalScrollBar()->setAccessibleName(tr("メッセージの送り"));
}

// Sizes the box once, as the desktop's message boxes size themselves: a
// prompt wraps where it would be wider than half the screen (500 pixels at
// most), and the box is never wider than the screen allows, nor narrower
// than its title. A prompt too tall for three quarters of the screen
// scrolls, as a text.
void messagebox_frm::FitToScreen(const QString& lines, const QString& title)
{
    QLayout* grid = layout();
    const auto minimumWidth = [grid] {
        grid->activate();
        return grid->totalMinimumSize().width();
    };
    const QRect area = screen()->availableGeometry();
    const int hardLimit = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
    const int softLimit = std::min(area.width() / 2, 500);
    const int titleWidth = std::min(TitleWidth(windowTitle()), hardLimit);
    const int most = area.height() * 3 / 4;

    if (Label1) {
        Label1->setWordWrap(false);
        int width = minimumWidth();
        if (width > softLimit) {
            Label1->setWordWrap(true);
            width = std::min(std::max(softLimit, minimumWidth()), hardLimit);
        }
        const int wide = std::max(width, titleWidth);
        const int tall = grid->hasHeightForWidth() ? grid->totalHeightForWidth(wide)
                                                   : grid->totalMinimumSize().height();
        if (tall <= most) {
            setFixedSize(wide, tall);
            return;
        }
        // Too tall for a label: the same lines as a text, which scrolls.
        ShowAsText(lines, title);
        delete grid->replaceWidget(Label1, View1);
        delete Label1;
        Label1 = nullptr;
    }

    // What the box takes beside the text: at half the screen the text's row
    // is wider than the button row.
    View1->setMinimumWidth(softLimit);
    const int beside = minimumWidth() - softLimit;
    View1->setTabStopDistance(TabDistance(lines.split(QLatin1Char('\n')),
                                          QFontMetricsF(View1->font()), softLimit - beside));
    // As wide as its widest line, unwrapped.
    QTextDocument* document = View1->document();
    document->setTextWidth(-1);
    View1->setMinimumWidth(int(std::ceil(document->idealWidth())));
    const int width = std::min(minimumWidth(), softLimit);
    const int wide = std::max(width, titleWidth);
    // The title's room goes to the text too.
    const int text = std::max(1, wide - beside);

    // Laid out at that width for good, however the view is sized.
    View1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    View1->setLineWrapColumnOrWidth(text);
    View1->setMinimumWidth(text);
    const int high = int(std::ceil(document->size().height()));
    View1->setFixedHeight(high);
    grid->activate();
    const int tall = grid->totalMinimumSize().height();
    if (tall <= most) {
        setFixedSize(wide, tall);
        return;
    }
    // Too tall: the text scrolls, with its scroll bar beside it.
    View1->setFixedHeight(high - (tall - most));
    const int bar = View1->verticalScrollBar()->sizeHint().width();
    if (wide + bar <= hardLimit)
        View1->setMinimumWidth(text + bar);
    else
        View1->setLineWrapColumnOrWidth(text - bar);
    setFixedSize(std::min(wide + bar, hardLimit), most);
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
    if (!event->spontaneous() && m_icon == MsgIcon::Exclamation) {
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
    // Centres the box over its owner's window, inside the screen.
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A box of most of the screen's height is placed again from its frame,
    // which the guess of a frame above could push off the screen; so is a
    // box whose frame still reaches past an edge.
    const QRect area = screen()->availableGeometry();
    if (height() >= area.height() * 3 / 4) {
        if (parentWidget())
            CentreOver(this, parentWidget()->window());
        else
            CentreOnScreen(this);
    }
    const QRect outer = frameGeometry();
    if (!area.contains(outer))
        move(KeptInside(outer.topLeft(), outer.size(), area));
}
