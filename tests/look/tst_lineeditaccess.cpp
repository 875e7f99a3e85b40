// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hangguard.h"
#include "lineeditaccess.h"

#include <QAccessible>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A stretch of text with its place. The offsets count UTF-16 units and the end is exclusive, so 😀
// alone is [0, 2).
struct Piece {
    QString text;
    int start = -1;
    int end = -1;
    bool operator==(const Piece& o) const
    {
        return text == o.text && start == o.start && end == o.end;
    }
};

QString Said(const Piece& p)
{
    return QStringLiteral("「%1」 [%2, %3)").arg(p.text).arg(p.start).arg(p.end);
}

// How QCOMPARE shows a piece.
char* toString(const Piece& p)
{
    // QCOMPARE finds this function through its argument's type, so it has to stay in Piece's
    // namespace. It frees the returned buffer itself.
    return QTest::toString(Said(p));
}

enum class Ask { At, Before, After };

const char* AskName(Ask ask)
{
    return ask == Ask::At       ? "textAtOffset"
           : ask == Ask::Before ? "textBeforeOffset"
                                : "textAfterOffset";
}

const char* TypeName(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return "character";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        break;
    }
    return "no boundary";
}

QAccessibleInterface* Access(QLineEdit* field)
{
    // Qt makes the interface at the first query, keeps it for the object and owns it. Callers must
    // not delete it, and later queries return the same one.
    return QAccessible::queryAccessibleInterface(field);
}

// One query, as a screen reader sends it, under the guard.
Piece Query(HangGuard& guard, QLineEdit* field, Ask ask, int offset,
            QAccessible::TextBoundaryType type)
{
    QAccessibleTextInterface* text = Access(field)->textInterface();
    // Names the query for the guard. The last two values go in together, so a percent sign in the
    // field's text would not be taken for a placeholder.
    const QString what = QStringLiteral("%1(%2, %3) on 「%4」")
                             .arg(QLatin1String(AskName(ask)))
                             .arg(offset)
                             .arg(QLatin1String(TypeName(type)), field->text());
    // Only the query itself runs inside the guard, which hands back the piece it returns.
    return guard(what, [&] {
        Piece p;
        if (ask == Ask::At)
            p.text = text->textAtOffset(offset, type, &p.start, &p.end);
        else if (ask == Ask::Before)
            p.text = text->textBeforeOffset(offset, type, &p.start, &p.end);
        else
            p.text = text->textAfterOffset(offset, type, &p.start, &p.end);
        return p;
    });
}

// The pieces in order, with their places.
QList<Piece> Placed(const QStringList& pieces)
{
    QList<Piece> placed;
    // Each piece starts where the one before it ended, so the pieces must cover the text without
    // gaps: "ab", two blanks and "cd" become [0, 2), [2, 4) and [4, 6).
    int at = 0;
    for (const QString& p : pieces) {
        placed << Piece{p, at, at + int(p.size())};
        at += int(p.size());
    }
    return placed;
}

}  // namespace

// Checks the accessible interface that InstallLineEditAccess gives line edits, against expected
// pieces of text, against Qt's own interface and against the field itself. initTestCase has to run
// first, as it keeps one field on Qt's interface and installs ours for those made later. Queries
// by offset go through Query, so that one that never returns is caught by the guard.
class TstLineEditAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyQueryAnswers_data();
    void everyQueryAnswers();
    void offsetsOutsideTheText();
    void readsAsQtsOwn();
    void caretAndSelection();
    void editsAsTyping();
    void characterPlaces_data();
    void characterPlaces();
    void passwordNotRead();

private:
    // A field read through Qt's own interface, made before ours was installed.
    std::unique_ptr<QLineEdit> m_qts;
};

void TstLineEditAccess::initTestCase()
{
    m_qts = std::make_unique<QLineEdit>();
    // This query makes Qt create and keep its own interface for the field. After the installation
    // below it would be too late, and readsAsQtsOwn would compare ours with itself.
    QVERIFY(Access(m_qts.get()));
    InstallLineEditAccess();
    InstallLineEditAccess();  // twice is once
}

void TstLineEditAccess::everyQueryAnswers_data()
{
    // Each text with its characters (grapheme clusters), words and sentences
    // as Unicode's default segmentation cuts them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("chars");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sentences");

    const auto s = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // The bar marks the cuts, so it cannot be part of a text. Splitting an empty string gives one
    // empty piece, not none, which is why the empty row spells out empty lists.
    const auto list = [](const char* utf8) { return QString::fromUtf8(utf8).split(u'|'); };
    QTest::newRow("ASCII, one word") << s("aka") << list("a|k|a") << list("aka") << list("aka");
    // Blanks in a row are separate characters but one word piece, and the blank after a full stop
    // belongs to the sentence it ends.
    QTest::newRow("ASCII, words and sentences") << s("ab  cd. Ef") << list("a|b| | |c|d|.| |E|f")
                                                << list("ab|  |cd|.| |Ef") << list("ab  cd. |Ef");
    QTest::newRow("kanji") << s("大吉") << list("大|吉") << list("大|吉") << list("大吉");
    QTest::newRow("hiragana") << s("おみくじ") << list("お|み|く|じ") << list("お|み|く|じ")
                              << list("おみくじ");
    // A run of katakana, its long-vowel mark included, is one word, while the kanji after it is
    // cut off by itself.
    QTest::newRow("katakana") << s("ビープ音") << list("ビ|ー|プ|音") << list("ビープ|音")
                              << list("ビープ音");
    QTest::newRow("Japanese sentences")
        << s("大吉です。凶です。") << list("大|吉|で|す|。|凶|で|す|。")
        << list("大|吉|で|す|。|凶|で|す|。") << list("大吉です。|凶です。");
    QTest::newRow("emoji") << s("😀x") << list("😀|x") << list("😀|x") << list("😀x");
    QTest::newRow("emoji alone") << s("😀") << list("😀") << list("😀") << list("😀");
    // Four characters in 20 UTF-16 units: the joined family takes 8, the thumb with its skin tone
    // 4 and each flag 4. The cuts fall at 8, 12 and 16, and the two flags must not run together.
    QTest::newRow("emoji sequences") << s("👨‍👩‍👧👍🏽🇯🇵🇯🇵")
                                     << list("👨‍👩‍👧|👍🏽|🇯🇵|🇯🇵")
                                     << list("👨‍👩‍👧|👍🏽|🇯🇵|🇯🇵")
                                     << list("👨‍👩‍👧👍🏽🇯🇵🇯🇵");
    // The voiced-sound mark is a code point of its own but belongs to the kana before it, so the
    // first character is [0, 2).
    QTest::newRow("combining mark")
        << s("か\u3099き") << list("か\u3099|き") << list("か\u3099|き") << list("か\u3099き");
    QTest::newRow("mixed, fullwidth")
        << s("盆を揺ｚ ＴＡＢ キー") << list("盆|を|揺|ｚ| |Ｔ|Ａ|Ｂ| |キ|ー")
        << list("盆|を|揺|ｚ| |ＴＡＢ| |キー") << list("盆を揺ｚ ＴＡＢ キー");
    // A point or comma between digits cuts neither the word nor the sentence.
    QTest::newRow("numbers") << s("1.5 と 2,000") << list("1|.|5| |と| |2|,|0|0|0")
                             << list("1.5| |と| |2,000") << list("1.5 と 2,000");
    QTest::newRow("blanks around")
        << s("  a  ") << list(" | |a| | ") << list("  |a|  ") << list("  a  ");
    QTest::newRow("ideographic space")
        << s("梅　桜") << list("梅|　|桜") << list("梅|　|桜") << list("梅　桜");
    QTest::newRow("empty") << QString() << QStringList() << QStringList() << QStringList();
}

void TstLineEditAccess::everyQueryAnswers()
{
    // Every boundary at every offset from 0 to the end, asked as a screen
    // reader asks: each answers, with the piece that holds the offset, the
    // one before it or the one after it.
    QFETCH(QString, text);
    QFETCH(QStringList, chars);
    QFETCH(QStringList, words);
    QFETCH(QStringList, sentences);
    // Guards the table itself: a row whose pieces do not add up to the text would give wrong
    // offsets in Placed.
    QCOMPARE(chars.join(QString()), text);
    QCOMPARE(words.join(QString()), text);
    QCOMPARE(sentences.join(QString()), text);

    HangGuard guard;
    QLineEdit field(text);
    const int size = int(text.size());
    // What is heard where there is no piece: an empty one at the end when nothing lies at or after
    // the offset, and an empty one at the start when nothing lies before it.
    const Piece none{QString(), size, size};
    const Piece first{QString(), 0, 0};
    const QHash<QAccessible::TextBoundaryType, QList<Piece>> cut = {
        {QAccessible::CharBoundary, Placed(chars)},
        {QAccessible::WordBoundary, Placed(words)},
        {QAccessible::SentenceBoundary, Placed(sentences)},
    };
    const auto expected = [&](Ask ask, QAccessible::TextBoundaryType type, int offset) {
        if (type == QAccessible::NoBoundary) {
            // Without a boundary the offset itself is the cut: in "aka" at 1, before is "a" [0,
            // 1), after is "ka" [1, 3), and at is the whole text.
            return ask == Ask::At       ? Piece{text, 0, size}
                   : ask == Ask::Before ? Piece{text.left(offset), 0, offset}
                                        : Piece{text.mid(offset), offset, size};
        }
        // A one-line field is one line and one paragraph, the end included.
        if (!cut.contains(type))
            return ask == Ask::At ? Piece{text, 0, size} : ask == Ask::Before ? first : none;
        const QList<Piece>& pieces = cut[type];
        // The piece the offset lies in; the end lies in none.
        qsizetype i = 0;
        // For the words of "ab  cd. Ef" at offset 2, "ab" ends at 2 and is passed, so at is the
        // blanks [2, 4), before is "ab" and after is "cd" [4, 6). At the end, 10, all six are
        // passed: before is "Ef", and at and after are empty.
        while (i < pieces.size() && pieces[i].end <= offset)
            ++i;
        if (ask == Ask::At)
            return i < pieces.size() ? pieces[i] : none;
        if (ask == Ask::Before)
            return i > 0 ? pieces[i - 1] : first;
        return i + 1 < pieces.size() ? pieces[i + 1] : none;
    };

    // First every query, each under the guard: each must come back at all.
    struct Asked {
        Ask ask;
        QAccessible::TextBoundaryType type;
        int offset;
        Piece heard;
    };
    QList<Asked> asked;
    for (const auto type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
        for (const Ask ask : {Ask::At, Ask::Before, Ask::After}) {
            // Some offsets fall inside a character, as 1 does in 😀x, and must still give the whole
            // of it. The end is asked too, though no piece holds it.
            for (int offset = 0; offset <= size; ++offset)
                asked << Asked{ask, type, offset, Query(guard, &field, ask, offset, type)};
        }
    }
    // Then what each said.
    for (const Asked& a : asked) {
        const QByteArray where = QStringLiteral("%1(%2, %3)")
                                     .arg(QLatin1String(AskName(a.ask)))
                                     .arg(a.offset)
                                     .arg(QLatin1String(TypeName(a.type)))
                                     .toUtf8();
        const Piece wanted = expected(a.ask, a.type, a.offset);
        // Not QCOMPARE, so that the message can name the query that went wrong as well as both
        // pieces.
        QVERIFY2(a.heard == wanted,
                 qPrintable(QStringLiteral("%1 said %2, not %3")
                                .arg(QString::fromUtf8(where), Said(a.heard), Said(wanted))));
    }
}

void TstLineEditAccess::offsetsOutsideTheText()
{
    HangGuard guard;
    QLineEdit field(QStringLiteral("大吉 aka"));
    // Six units, so the valid offsets are 0 to 6. Beyond them the answer is an empty text with -1
    // and -1, unlike the empty piece [6, 6) that the end itself may give.
    const int size = int(field.text().size());
    for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                            QAccessible::SentenceBoundary, QAccessible::LineBoundary}) {
        for (const Ask ask : {Ask::At, Ask::Before, Ask::After}) {
            // Qt's words: -1 is the end, -2 the caret.
            QCOMPARE(Query(guard, &field, ask, -1, type), Query(guard, &field, ask, size, type));
            // The caret is put in two places, so that -2 is seen to follow it and not to stand for
            // a fixed offset.
            field.setCursorPosition(1);
            QCOMPARE(Query(guard, &field, ask, -2, type), Query(guard, &field, ask, 1, type));
            field.setCursorPosition(size);
            QCOMPARE(Query(guard, &field, ask, -2, type), Query(guard, &field, ask, size, type));
            // No place at all: nothing, and no offsets.
            for (const int offset : {-3, size + 1, 1 << 30})
                QCOMPARE(Query(guard, &field, ask, offset, type), (Piece{QString(), -1, -1}));
        }
    }
}

void TstLineEditAccess::readsAsQtsOwn()
{
    // What a screen reader read of a field before, it reads now: the same
    // role, name, description, value, states, caret, selection and text.
    QLineEdit ours;
    QAccessibleInterface* theirs = Access(m_qts.get());
    QAccessibleInterface* mine = Access(&ours);
    QVERIFY(mine != theirs);
    QCOMPARE(mine->role(), QAccessible::EditableText);
    // Compares the two interfaces in full for the state the fields are in. A failed check returns
    // from this lambda only, so the test has to ask currentTestFailed() after each call and stop
    // there itself.
    const auto same = [&](const char* what) {
        QByteArray where = what;
        QCOMPARE(mine->role(), theirs->role());
        for (const auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            QVERIFY2(mine->text(t) == theirs->text(t), where + " text " + QByteArray::number(t));
        const QAccessible::State a = mine->state();
        const QAccessible::State b = theirs->state();
        // A read-only field is not editable, where Qt's says it is both.
        QVERIFY2(a.editable == (b.editable && !b.readOnly) && a.readOnly == b.readOnly
                     && a.focusable == b.focusable && a.selectableText == b.selectableText
                     && a.passwordEdit == b.passwordEdit && a.invisible == b.invisible
                     && a.disabled == b.disabled,
                 where);
        // The negations compare only whether each interface is offered. The pointers themselves
        // naturally differ.
        for (const auto type : {QAccessible::TextInterface, QAccessible::EditableTextInterface,
                                QAccessible::ActionInterface})
            QVERIFY2(!mine->interface_cast(type) == !theirs->interface_cast(type), where);
        QCOMPARE(mine->actionInterface()->actionNames(), theirs->actionInterface()->actionNames());
        QAccessibleTextInterface* x = mine->textInterface();
        QAccessibleTextInterface* y = theirs->textInterface();
        QVERIFY2(x->characterCount() == y->characterCount(), where);
        QVERIFY2(x->cursorPosition() == y->cursorPosition(), where);
        QVERIFY2(x->selectionCount() == y->selectionCount(), where);
        int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
        x->selection(0, &s1, &e1);
        y->selection(0, &s2, &e2);
        // Where nothing is selected Qt's says -1 and -1; its documentation, 0 and 0.
        QVERIFY2(x->selectionCount() == 0 || (s1 == s2 && e1 == e2), where);
        const int size = x->characterCount();
        // Each range from i to j, the empty ones included: for six units, 28 pairs.
        for (int i = 0; i <= size; ++i) {
            for (int j = i; j <= size; ++j)
                QVERIFY2(x->text(i, j) == y->text(i, j), where);
            // Qt's own answers these without looping. An empty field is
            // one empty line, where Qt's says "no such place".
            QVERIFY2(size == 0
                         || (x->textAtOffset(i, QAccessible::LineBoundary, &s1, &e1)
                                 == y->textAtOffset(i, QAccessible::LineBoundary, &s2, &e2)
                             && s1 == s2 && e1 == e2),
                     where);
            // The end is left out, as no character lies there. What ours says at that offset is
            // checked in everyQueryAnswers.
            if (i < size) {
                QVERIFY2(x->textAtOffset(i, QAccessible::CharBoundary, &s1, &e1)
                                 == y->textAtOffset(i, QAccessible::CharBoundary, &s2, &e2)
                             && s1 == s2 && e1 == e2,
                         where);
            }
        }
    };
    // Each stage is applied to both fields alike and builds on the one before, so any difference
    // found comes from the interfaces.
    for (QLineEdit* f : {m_qts.get(), &ours}) {
        f->setText(QStringLiteral("大吉 aka"));
        f->setAccessibleName(QStringLiteral("籤 1"));
    }
    same("a named field");
    if (QTest::currentTestFailed())
        return;
    for (QLineEdit* f : {m_qts.get(), &ours}) {
        f->setPlaceholderText(QStringLiteral("語"));
        f->setCursorPosition(2);
    }
    same("a placeholder, the caret moved");
    if (QTest::currentTestFailed())
        return;
    for (QLineEdit* f : {m_qts.get(), &ours}) {
        f->setAccessibleDescription(QStringLiteral("説明"));
        // QLineEdit takes a start and a length here, so this selects [1, 4), the end that
        // selection() should report.
        f->setSelection(1, 3);
    }
    same("described, a selection");
    if (QTest::currentTestFailed())
        return;
    for (QLineEdit* f : {m_qts.get(), &ours}) {
        f->setReadOnly(true);
        f->setEnabled(false);
    }
    same("read-only and disabled");
    if (QTest::currentTestFailed())
        return;
    // Editable again but empty. The name, placeholder and description of the earlier stages are
    // still set, so this also shows what is read as the value when only a placeholder is there.
    for (QLineEdit* f : {m_qts.get(), &ours}) {
        f->setReadOnly(false);
        f->setEnabled(true);
        f->clear();
    }
    same("empty");
}

void TstLineEditAccess::caretAndSelection()
{
    QLineEdit field(QStringLiteral("大吉 aka"));
    QAccessibleTextInterface* text = Access(&field)->textInterface();
    text->setCursorPosition(3);
    QCOMPARE(field.cursorPosition(), 3);
    QCOMPARE(text->cursorPosition(), 3);
    // A place past the end is brought back to the end, 6.
    text->setCursorPosition(99);
    QCOMPARE(field.cursorPosition(), 6);

    // Takes the selection's index, then start and end, not a start and a length as QLineEdit does:
    // [1, 4) is 吉, the blank and a.
    text->setSelection(0, 1, 4);
    QCOMPARE(field.selectedText(), QStringLiteral("吉 a"));
    QCOMPARE(text->selectionCount(), 1);
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 4);
    // The variables still hold 1 and 4, so the zeros below show that they were written for an
    // index that does not exist.
    text->selection(1, &start, &end);  // only one selection there is
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);
    text->removeSelection(0);
    QVERIFY(!field.hasSelectedText());
    QCOMPARE(text->selectionCount(), 0);
    // The end is cut to 6, which leaves [4, 6).
    text->addSelection(4, 99);
    QCOMPARE(field.selectedText(), QStringLiteral("ka"));
    // No attributes, but the range must still be given: one run over the whole text.
    QString attributes = text->attributes(2, &start, &end);
    QVERIFY(attributes.isEmpty());
    QCOMPARE(start, 0);
    QCOMPARE(end, 6);
}

void TstLineEditAccess::editsAsTyping()
{
    // A change a screen reader makes for the user is typed, in effect: the
    // field's validator and length hold, a read-only field stays as it is,
    // and the field tells of the edit as of one by hand.
    QLineEdit field;
    field.setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &field));
    // Qt sends textEdited for edits by the user and not for setText(), so one signal here shows
    // that the insertion went the user's way.
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QAccessibleInterface* access = Access(&field);
    QAccessibleEditableTextInterface* edit = access->editableTextInterface();
    QVERIFY(edit);
    edit->insertText(0, QStringLiteral("12"));
    QCOMPARE(field.text(), QStringLiteral("12"));
    QCOMPARE(edited.size(), 1);
    // "1x2" would not pass the validator, so the field keeps its old text.
    edit->insertText(1, QStringLiteral("x"));
    QCOMPARE(field.text(), QStringLiteral("12"));
    edit->insertText(1, QStringLiteral("5"));
    QCOMPARE(field.text(), QStringLiteral("152"));
    // The end is exclusive: "15" is replaced in "152", leaving the 2.
    edit->replaceText(0, 2, QStringLiteral("7"));
    QCOMPARE(field.text(), QStringLiteral("72"));
    edit->deleteText(1, 2);
    QCOMPARE(field.text(), QStringLiteral("7"));
    // The whole contents, as a screen reader sets them.
    access->setText(QAccessible::Value, QStringLiteral("ab"));
    QCOMPARE(field.text(), QStringLiteral("7"));
    access->setText(QAccessible::Value, QStringLiteral("34"));
    QCOMPARE(field.text(), QStringLiteral("34"));
    // An end past the text means up to its end.
    edit->replaceText(0, 99, QStringLiteral("9"));
    QCOMPARE(field.text(), QStringLiteral("9"));

    field.setMaxLength(3);
    // One character is there and three are allowed, so only the first two of the five go in.
    edit->insertText(1, QStringLiteral("12345"));
    QCOMPARE(field.text(), QStringLiteral("912"));

    field.setReadOnly(true);
    // Deleting, inserting and setting the value are each tried, as each must respect read-only by
    // itself.
    edit->deleteText(0, 3);
    edit->insertText(0, QStringLiteral("1"));
    access->setText(QAccessible::Value, QStringLiteral("1"));
    QCOMPARE(field.text(), QStringLiteral("912"));
}

void TstLineEditAccess::characterPlaces_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("centred") << int(Qt::AlignCenter);  // as the number entry is
}

void TstLineEditAccess::characterPlaces()
{
    // Each character where the field draws it: its left edge where the
    // field's own caret stands before it, and the point on it names it.
    QFETCH(int, alignment);
    // The emoji takes offsets 6 and 7, and the full stop after it is at 8.
    QLineEdit field(QStringLiteral("大吉 aka😀。"));
    field.setAlignment(Qt::Alignment(alignment));
    field.resize(400, 30);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QAccessibleTextInterface* text = Access(&field)->textInterface();
    // In screen coordinates, as the accessible interface gives and takes its places.
    const QRect bounds(field.mapToGlobal(QPoint(0, 0)), field.size());
    int left = -1;
    for (int i = 0; i < field.text().size(); ++i) {
        // The second half of a surrogate pair has no place of its own: offset 7 is skipped and the
        // emoji is asked at 6.
        if (field.text().at(i).isLowSurrogate())
            continue;
        const QRect rect = text->characterRect(i);
        QVERIFY2(bounds.contains(rect), qPrintable(QString::number(i)));
        // Strictly to the right of the one before, so that no two characters share a left edge.
        QVERIFY2(rect.left() > left, qPrintable(QString::number(i)));
        left = rect.left();
        field.setCursorPosition(i);
        const QRectF caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        // The caret has a width and both places are rounded to whole pixels, so one pixel of
        // difference is allowed.
        QVERIFY2(qAbs(field.mapToGlobal(caret.center()).x() - rect.left()) <= 1,
                 qPrintable(QString::number(i)));
        // A quarter of the way in, clearly nearer to this character's left edge than to the next
        // one's, so a point rounded to the nearest caret place still names this character.
        const QPoint onIt(rect.left() + rect.width() / 4, rect.center().y());
        QCOMPARE(text->offsetAtPoint(onIt), i);
    }
    QCOMPARE(text->characterRect(-1), QRect());
    // The end is a place for the caret but holds no character, so it has no rectangle.
    QCOMPARE(text->characterRect(int(field.text().size())), QRect());
    QCOMPARE(text->offsetAtPoint(bounds.bottomRight() + QPoint(5, 5)), -1);
}

void TstLineEditAccess::passwordNotRead()
{
    HangGuard guard;
    QLineEdit field(QStringLiteral("秘密"));
    field.setEchoMode(QLineEdit::Password);
    QAccessibleInterface* access = Access(&field);
    QVERIFY(access->state().passwordEdit);
    // The value shows one mask character for each of the two typed, so the length can be heard but
    // not the text.
    QCOMPARE(access->text(QAccessible::Value), QStringLiteral("**"));
    QAccessibleTextInterface* text = access->textInterface();
    // The text interface gives nothing at all, not even the mask, whether asked by range or,
    // below, by boundary.
    QCOMPARE(text->text(0, -1), QString());
    for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                            QAccessible::LineBoundary, QAccessible::NoBoundary})
        QVERIFY(Query(guard, &field, Ask::At, 0, type).text.isEmpty());
}

// Makes a QApplication before the test object, which the line edits need.
QTEST_MAIN(TstLineEditAccess)
#include "tst_lineeditaccess.moc"
