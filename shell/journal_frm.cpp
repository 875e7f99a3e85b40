// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journal_frm.h"

#include "fonts.h"
#include "journalmodel.h"
#include "journalnotices.h"
#include "pictures.h"
#include "placement.h"
#include "roles.h"
#include "twips.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Runs the window that lists the kept lotteries, shows one in detail, and lets the user ask it
// again, play it back, export or delete. The model feeds the table; a changed selection leads to
// ShowChosen, which sets m_chosen, fills the pane and ends in Refresh, where all five command
// buttons are turned on or off. Asking again and playing back only send m_chosen out in a signal,
// while export and deletion go to the model by row number. The pane is HTML put together from
// paragraphs, so the user's own words must pass through Literal on their way in.
QString When(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// The user's text in the pane: as typed, blanks kept, never taken for markup.
QString Literal(const QString& text)
{
    // Escaping turns a lot named <b> into &lt;b&gt;, so it is shown and not obeyed; pre-wrap keeps
    // the line breaks and runs of blanks that HTML would fold into one.
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + text.toHtmlEscaped()
           + QStringLiteral("</span>");
}

// One line of the pane: a lot's line set in, the first of a group spaced off.
enum class Line { Plain, Lot, Group };
// The html is joined on after both arg calls, so a %1 in the user's own words stays as typed and
// is not taken for a place marker.
QString Paragraph(const QString& html, Line line = Line::Plain)
{
    // The pane's own blanks (U+3000 among them) as written, not run together.
    return QStringLiteral("<p style=\"white-space:pre-wrap; margin-top:%1px; margin-bottom:0; "
                          "margin-left:%2px\">")
               .arg(line == Line::Group ? Twips::Px(90) : 0)
               .arg(line == Line::Lot ? Twips::Px(360) : 0)
           + html + QStringLiteral("</p>");
}

// The free functions here have no tr of their own; through this one their texts share the
// translation context of journal_frm.
QString Tr(const char* text)
{
    return journal_frm::tr(text);
}

QString OriginText(const LotteryRecord& lottery)
{
    // A source number of 12 gives （12番の籤から）, and 0 gives nothing. The wizard case below leaves the
    // addition out whatever the number.
    const QString from =
        lottery.askedAgainFrom > 0 ? Tr("（%1番の籤から）").arg(lottery.askedAgainFrom) : QString();
    switch (lottery.origin) {
    case Origin::Wizard:
        break;
    case Origin::SameLots:
        return Tr("同じ籤でもう一度") + from;
    case Origin::WithoutAnswer:
        return Tr("答えを除いてもう一度") + from;
    case Origin::FromJournal:
        return Tr("伺い帳からこの籤でもう一度") + from;
    }
    return Tr("神籤ウイザードで用意した籤");
}

QString EndingText(const LotteryRecord& lottery)
{
    // The index is held against the number of lots before it is used; a record that fails the test
    // falls through to the undecided texts. Both values go into one arg call, which fills the
    // markers in a single pass, so a lot named %2 is not replaced by the time.
    if (lottery.Answered() && lottery.answer < lottery.lots.size())
        return Tr("神の答えは「%1」（%2）")
            .arg(Literal(lottery.lots[lottery.answer]), When(lottery.ended));
    switch (lottery.ending) {
    case Ending::ProgramEnded:
        return Tr("未決（答えの前にプログラムが終わりました）");
    case Ending::NewLottery:
        return Tr("未決（答えの前に新しい籤を始めました）");
    case Ending::WindowClosed:
        return Tr("未決（答えの前にメインウインドウを閉じました）");
    case Ending::None:
    case Ending::Answered:
        break;
    }
    // Reached with no ending noted, and also for an answered record whose answer index lies beyond
    // its lots.
    return Tr("未決（記録はここまでです）");
}

}  // namespace

journal_frm::journal_frm(Journal& journal, MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent, Qt::Window), m_journal(journal), m_boxes(boxes)
{
    AnnounceAsWindow(QStringLiteral("journal_frm"));
    setObjectName(QStringLiteral("journal_frm"));
    // The window frees itself on closing, so it must be made with new, and a holder needs a
    // guarded pointer, as Form1 has in its QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(JournalWords::Title());
    setWindowIcon(Art::AppIcon());
    // Set before CreateControls, which measures the table's face for the row height and the column
    // widths; a later change of font would leave those sizes as they were.
    setFont(UiFont(Face::Gothic, 10.5));
    resize(Twips::Size(11400, 7800));
    setMinimumSize(Twips::Size(6000, 4200));

    // The model must exist before CreateControls, which hands it to the table; the selection model
    // connected further down comes into being there.
    m_model = new JournalModel(journal, this);
    CreateControls();

    auto* close = new QShortcut(Qt::Key_Escape, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Both halves depend on the status: the line at the top tells it, and the deleting buttons
    // work only while it is Recording.
    connect(&journal, &Journal::StatusChanged, this, [this] {
        ShowState();
        Refresh();
    });
    // A reset drops the selection without a selectionChanged signal, so ShowChosen is called
    // outright. Without it, a list that comes back empty would leave the old lottery in the pane
    // and in m_chosen.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        FirstPage();
        ShowChosen();
    });
    // Rows coming or going can change whether there are any at all, as when the first lottery
    // enters an empty list, and the export and clear buttons hang on that.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &journal_frm::Refresh);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &journal_frm::Refresh);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // The lottery shown is being played: its detail follows.
                if (m_chosen) {
                    // The row is looked up by id each time, since it shifts as other lotteries
                    // come and go. Setting the HTML anew puts the caret back to the start, so a
                    // change to rows 0 to 0 leaves the pane alone when the lottery shown is in row
                    // 3.
                    const int row = m_model->RowOf(m_chosen->id);
                    if (row >= from.row() && row <= to.row())
                        ShowChosen();
                }
            });
    // Has to follow setModel, which gives the table a new selection model; setting a model again
    // later would lose this connection.
    connect(Table1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &journal_frm::ShowChosen);

    FirstPage();
    ShowState();
    // With an empty list FirstPage selects nothing and no signal comes, so this call is what
    // writes the hint into the pane and sets the buttons.
    ShowChosen();
    Table1->setFocus();
}

// Runs at the start and after each model reset. It reads only when no row is loaded and selects
// only when nothing is selected, so calling it again neither loads more nor moves the user's
// choice.
void journal_frm::FirstPage()
{
    // The view would read it only once it has been laid out; the window
    // opens with its newest lotteries shown, and the rest come as it scrolls.
    if (m_model->rowCount() == 0 && m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    // The newest lottery chosen, its detail shown and the keys going on from it.
    if (m_model->rowCount() > 0 && !Table1->selectionModel()->hasSelection())
        Table1->selectRow(0);
}

void journal_frm::CreateControls()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Left to itself, a label guesses whether its text is markup; a status line is shown as it
    // stands.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1->hide();

    // Made in the window, so that they take its face before they are measured.
    auto* top = new QWidget(this);
    auto* upper = new QVBoxLayout(top);
    upper->setContentsMargins(0, 0, 0, 0);
    auto* tableLabel = new QLabel(tr("これまでの籤(&L)"), top);
    tableLabel->setObjectName(QStringLiteral("Label2"));
    Table1 = new QTableView(top);
    Table1->setObjectName(QStringLiteral("Table1"));
    Table1->setAccessibleName(tr("伺い帳の籤"));
    Table1->setModel(m_model);
    Table1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be chosen at once, so whatever works on the selection must cope with none,
    // one and many.
    Table1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table1->setWordWrap(false);
    // Tab leaves the table for the next control instead of walking from cell to cell.
    Table1->setTabKeyNavigation(false);
    Table1->setCornerButtonEnabled(false);
    Table1->setAlternatingRowColors(true);
    Table1->verticalScrollBar()->setAccessibleName(tr("一覧の送り"));
    Table1->horizontalScrollBar()->setAccessibleName(tr("一覧の横送り"));
    // One line a row, whatever the texts: no row is measured, so a table of
    // any length opens at once and reads its rows as they scroll into view.
    QHeaderView* rows = Table1->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(Table1->fontMetrics().height() + Twips::Px(90));
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Table1->horizontalHeader()->setStretchLastSection(true);
    Table1->horizontalHeader()->setHighlightSections(false);
    SizeColumns();
    tableLabel->setBuddy(Table1);
    upper->addWidget(tableLabel);
    upper->addWidget(Table1, 1);

    // Delete in the table deletes the lotteries chosen, after the question.
    auto* remove = new QAction(Table1);
    remove->setShortcut(QKeySequence::Delete);
    // The key works only while the table itself has the focus; pressed in the detail pane, it
    // deletes nothing.
    remove->setShortcutContext(Qt::WidgetShortcut);
    Table1->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] {
        // The action is not turned off along with the button, so the key asks the button and
        // thereby obeys the same conditions, set in Refresh.
        if (Command4->isEnabled())
            Command4Click();
    });

    auto* bottom = new QWidget(this);
    auto* lower = new QVBoxLayout(bottom);
    lower->setContentsMargins(0, 0, 0, 0);
    auto* detailLabel = new QLabel(tr("選んだ籤(&I)"), bottom);
    detailLabel->setObjectName(QStringLiteral("Label3"));
    Text1 = new QTextEdit(bottom);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(tr("選んだ籤の詳細"));
    // Comes before the interaction flags, because setReadOnly sets flags of its own and would take
    // the keyboard caret away again.
    Text1->setReadOnly(true);
    // A caret that reads but never writes: a screen reader follows it line by line.
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setTabChangesFocus(true);
    Text1->verticalScrollBar()->setAccessibleName(tr("詳細の送り"));
    Text1->horizontalScrollBar()->setAccessibleName(tr("詳細の横送り"));
    detailLabel->setBuddy(Text1);
    lower->addWidget(detailLabel);
    lower->addWidget(Text1, 1);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setAccessibleName(tr("一覧と詳細"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(top);
    Splitter1->addWidget(bottom);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    // Handle 1 is the bar between the two halves; a splitter keeps handle 0, before its first
    // widget, hidden.
    Splitter1->handle(1)->setAccessibleName(tr("一覧と詳細の境"));

    const auto button = [this](const char* name, const QString& text, const QString& what) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleDescription(what);
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button("Command1", tr("この籤でもう一度(&A)"),
                      tr("選んだ籤と同じ籤、同じお伺い、同じ回数で新しい神籤を始めます"));
    Command2 = button("Command2", tr("再現(&P)"),
                      tr("選んだ神籤を、記録どおりにメインウインドウで初めから見せます"));
    Command3 = button("Command3", tr("書き出し...(&E)"),
                      tr("伺い帳の籤を、選んだ籤だけか、すべてを、CSVファイルに書き出します"));
    Command4 = button("Command4", tr("削除(&D)"), tr("選んだ籤を伺い帳から消します"));
    Command5 = button("Command5", tr("すべて消去(&C)"), tr("伺い帳の籤をすべて消します"));
    Check1 = new QCheckBox(tr("記録する(&K)"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setAccessibleDescription(tr("切ると、このあとの神籤を伺い帳に記録しません"));
    // Set while toggled is still unconnected: otherwise opening the window could run Check1Toggle,
    // storing the setting again and emitting RecordingChanged though the user touched nothing.
    Check1->setChecked(RecordingWanted());

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Check1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(buttons);

    // Each call ties one pair, so the pairs are chained: table to pane, pane to Command1, and on
    // to Check1. A new control needs a place here as well as in the layout.
    QWidget* previous = Table1;
    for (QWidget* next : std::initializer_list<QWidget*>{Text1, Command1, Command2, Command3,
                                                         Command4, Command5, Check1}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(Command1, &QPushButton::clicked, this, &journal_frm::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &journal_frm::Command2Click);
    connect(Command3, &QPushButton::clicked, this, &journal_frm::Command3Click);
    connect(Command4, &QPushButton::clicked, this, &journal_frm::Command4Click);
    connect(Command5, &QPushButton::clicked, this, &journal_frm::Command5Click);
    connect(Check1, &QCheckBox::toggled, this, &journal_frm::Check1Toggle);
}

// Call it after setModel: until then the header has no sections to resize.
void journal_frm::SizeColumns()
{
    // Widths from the face, not from the rows: wide enough for a date, a
    // short question, a few lots, and the counts.
    const QFontMetrics metrics = Table1->fontMetrics();
    const auto wide = [&metrics](const QString& sample) {
        return metrics.horizontalAdvance(sample) + Twips::Px(150);
    };
    QHeaderView* columns = Table1->horizontalHeader();
    columns->resizeSection(JournalModel::When, wide(QStringLiteral("0000/00/00 00:00:00")));
    columns->resizeSection(JournalModel::Question, wide(QStringLiteral("お伺いの言葉をここに")));
    columns->resizeSection(JournalModel::Lots, wide(QStringLiteral("籤の一、籤の二、籤の三")));
    columns->resizeSection(JournalModel::Answer, wide(QStringLiteral("答えの籤の")));
    columns->resizeSection(JournalModel::Falls, wide(tr("落ちた回数")));
}

void journal_frm::ShowOver(QWidget* over, QWidget* beside)
{
    ShowOwnWindow(this, over, beside);
}

bool journal_frm::RecordingWanted()
{
    // Recording counts as wanted until Check1Toggle has stored a value.
    return QSettings().value(RecordSetting(), true).toBool();
}

QString journal_frm::SuggestedExportPath(const QDate& day)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A dialog given a folder that is not there would go astray.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Year, month and day run together as eight digits, so exports of different days get different
    // names and sort by day.
    return QDir(folder).filePath(tr("伺い帳-%1.csv").arg(day.toString(QStringLiteral("yyyyMMdd"))));
}

QString journal_frm::DetailHtml(const LotteryRecord& lottery)
{
    QString html;
    html += Paragraph(tr("<b>番号 %1</b>　%2").arg(lottery.id).arg(When(lottery.started)));
    html += Paragraph(tr("お伺い：%1")
                          .arg(lottery.question.isEmpty() ? tr("（書かれていません）")
                                                          : Literal(lottery.question)));
    html += Paragraph(tr("結末：%1").arg(EndingText(lottery)));
    html += Paragraph(tr("籤と落ちた回数："), Line::Group);
    for (qsizetype i = 0; i < lottery.lots.size(); ++i) {
        // The counts may be fewer than the lots: with three lots and two counts, the third lot is
        // shown with 0回 and nothing is read past the end.
        const int count = i < lottery.counts.size() ? lottery.counts[i] : 0;
        // The count goes in first and the lot's name last. Each arg call searches the whole text,
        // so a name holding %2, put in earlier, would be filled in by the next call.
        QString line = tr("%1回　%2").arg(count).arg(Literal(lottery.lots[i]));
        // Answered is asked as well as the index, so an undecided lottery marks no lot, whatever
        // its answer field holds.
        if (lottery.Answered() && lottery.answer == i)
            line += tr("　← 神の答え");
        html += Paragraph(line, Line::Lot);
    }

    // Chain and repeat are told from 2 upward. The same lots asked again from number 12, with a
    // chain of 3 and asked twice, read 同じ籤でもう一度（12番の籤から）、3番目、同じお伺いと籤で2度目.
    QString marks = OriginText(lottery);
    if (lottery.chain > 1)
        marks += tr("、%1番目").arg(lottery.chain);
    if (lottery.askedTimes > 1)
        marks += tr("、同じお伺いと籤で%1度目").arg(lottery.askedTimes);
    html += Paragraph(tr("由来：%1").arg(marks), Line::Group);
    // Presses not made by a tick count as made by hand: of 10 presses with 4 by tick, the line
    // says 手で6、自動で4.
    const auto byTick = std::count_if(lottery.presses.cbegin(), lottery.presses.cend(),
                                      [](const Press& press) { return press.byTick; });
    html += Paragraph(tr("決定までの回数：%1　落ちた回数：%2　押した回数：%3（手で%4、自動で%5）")
                          .arg(lottery.decideCount)
                          .arg(lottery.falls.size())
                          .arg(lottery.presses.size())
                          .arg(lottery.presses.size() - byTick)
                          .arg(byTick));
    // The seed is written in base 16, filled up with zeros to 16 digits: 255 becomes
    // 0x00000000000000ff.
    html += Paragraph(tr("種：0x%1　盆のずれ：%2")
                          .arg(lottery.seed, 16, 16, QLatin1Char('0'))
                          .arg(lottery.trayOffset));
    return html;
}

QList<int> journal_frm::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : Table1->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection gives its rows in no promised order; sorted, they run from the top of the
    // table down, whatever order the user clicked them in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void journal_frm::ShowState()
{
    // The line depends on the status and on the check box, so a change of either calls this, and
    // Check1 must exist before the first call.
    const QString line = JournalWords::StateLine(m_journal.Status(), Check1->isChecked());
    if (line != Label1->text()) {
        Label1->setText(line);
        Label1->setAccessibleName(line);
    }
    Label1->setVisible(!line.isEmpty());
    // Said again whenever the table takes the focus.
    Table1->setAccessibleDescription(line);
}

void journal_frm::ShowChosen()
{
    const QList<int> rows = SelectedRows();
    // Emptied first, so that m_chosen holds a lottery only while exactly one row is chosen and the
    // model can give its record. With two rows chosen it stays empty, and the pane says
    // 2件の籤を選んでいます。
    m_chosen.reset();
    if (rows.size() == 1)
        m_chosen = m_model->Record(rows.first());
    if (m_chosen)
        Text1->setHtml(DetailHtml(*m_chosen));
    else if (rows.size() > 1)
        Text1->setPlainText(tr("%1件の籤を選んでいます。").arg(rows.size()));
    else
        Text1->setPlainText(tr("一覧で籤を選ぶと、その籤の籤ごとの落ちた回数、お伺い、結末などを"
                               "ここに示します。"));
    // Last, because the buttons for asking again and playing back are set from m_chosen.
    Refresh();
}

void journal_frm::Refresh()
{
    const bool writable = m_journal.Status().state == JournalStatus::State::Recording;
    const bool any = m_model->rowCount() > 0;
    // A record without lots can be shown in the pane but neither asked again nor played back.
    const bool one = m_chosen && !m_chosen->lots.isEmpty();
    Command1->setEnabled(one);
    Command2->setEnabled(one);
    // Export needs a journal that can be read, not one that is recording, so it can stay on while
    // both deleting buttons are off.
    Command3->setEnabled(m_model->IsReadable() && any);
    Command4->setEnabled(writable && !SelectedRows().isEmpty());
    Command5->setEnabled(writable && any);
}

void journal_frm::Command1Click()
{
    if (m_chosen)
        emit AskAgainRequested(*m_chosen);
}

void journal_frm::Command2Click()
{
    if (m_chosen)
        emit PlaybackRequested(*m_chosen);
}

void journal_frm::Command3Click()
{
    // From here on an empty list stands for the whole journal, both in the dialog's title and in
    // the call to ExportCsv. With nothing chosen, the question is skipped.
    QList<int> rows = SelectedRows();
    if (!rows.isEmpty()) {
        // Something is always chosen: which it is to be is asked.
        QMessageBox which(QMessageBox::Question, JournalWords::Title(),
                          tr("選んだ%1件の籤だけを書き出しますか？\n"
                             "それとも伺い帳のすべてを書き出しますか？")
                              .arg(rows.size()),
                          QMessageBox::Cancel, this);
        QPushButton* chosen = which.addButton(tr("選んだ籤だけ(&S)"), QMessageBox::YesRole);
        QPushButton* all = which.addButton(tr("すべて(&L)"), QMessageBox::NoRole);
        which.setDefaultButton(chosen);
        which.exec();
        // Three ways out: all empties the list, the chosen button keeps it, and anything else,
        // such as Cancel, ends the export before a file is picked.
        if (which.clickedButton() == all)
            rows.clear();
        else if (which.clickedButton() != chosen)
            return;
    }
    // The suggestion is taken apart again because the dialog wants the folder when it is made and
    // the name through selectFile.
    const QFileInfo suggested(SuggestedExportPath(QDate::currentDate()));
    QFileDialog dialog(this,
                       rows.isEmpty() ? tr("伺い帳をすべて書き出す")
                                      : tr("選んだ%1件の籤を書き出す").arg(rows.size()),
                       suggested.path(), tr("CSV ファイル (*.csv);;すべてのファイル (*)"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets .csv.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // QSaveFile writes beside the target and replaces it only on commit. The chain below stops at
    // the first failure, so a failed export never reaches commit and a file already there keeps
    // its contents.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && m_model->ExportCsv(file, rows) && file.commit();
    if (!written)
        m_boxes.MessageBox(tr("書き出せませんでした。\r\r%1\r%2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()),
                           MsgIcon::Exclamation, JournalWords::Title());
}

bool journal_frm::Ask(const QString& question)
{
    // No is the default button, so pressing Enter at once deletes nothing; only a plain Yes gives
    // true.
    return QMessageBox::question(this, JournalWords::Title(), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void journal_frm::Command4Click()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // A single lottery is named by its id, the number shown in the pane, not by its row; several,
    // or one whose record could not be had, are told by their count.
    const QString question =
        rows.size() == 1 && m_chosen
            ? tr("番号 %1 の籤を伺い帳から削除しますか？\n削除した記録は元に戻せません。")
                  .arg(m_chosen->id)
            : tr("選んだ%1件の籤を伺い帳から削除しますか？\n削除した記録は元に戻せません。")
                  .arg(rows.size());
    if (!Ask(question))
        return;
    // Only failure is handled here; after a success the window catches up through the model's
    // signals connected in the constructor.
    if (!m_model->DeleteRows(rows))
        m_boxes.MessageBox(tr("伺い帳を変えられなかったので、削除できませんでした。"),
                           MsgIcon::Exclamation, JournalWords::Title());
}

void journal_frm::Command5Click()
{
    // The selection plays no part here, and the question says that everything goes.
    if (!Ask(tr("伺い帳に記録したすべての籤を消去しますか？\n消去した記録は元に戻せません。")))
        return;
    if (!m_model->ClearAll())
        m_boxes.MessageBox(tr("伺い帳を変えられなかったので、消去できませんでした。"),
                           MsgIcon::Exclamation, JournalWords::Title());
}

void journal_frm::Check1Toggle(bool on)
{
    // Stored before the signal goes out, so a listener that asks RecordingWanted gets the new
    // value.
    QSettings().setValue(RecordSetting(), on);
    ShowState();
    emit RecordingChanged(on);
}
