// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journalnotices.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Turns a journal status into Japanese wording and queues the parts that need a box. The
// JournalWords functions keep no state: each builds its text from its arguments alone.
// JournalNotices passes the current status, and then each StatusChanged, through Take, which
// appends new notices to m_pending; ShowPending empties that queue in order, and a timer calls it
// again when m_ready refuses.
QString Tr(const char* text)
{
    return QCoreApplication::translate("JournalWords", text);
}

// A path as the user's desktop writes it.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
}  // namespace

namespace JournalWords {

QString Title()
{
    return Tr("伺い帳");
}

QString Reason(const JournalStatus& status)
{
    QString why;
    switch (status.reason) {
    case JournalStatus::Reason::NoLocation:
        why = Tr("記録を置く場所が決まりません（ホームフォルダーがありません）");
        break;
    case JournalStatus::Reason::CannotWrite:
        why = Tr("記録を置くフォルダーかファイルに書き込めません");
        break;
    case JournalStatus::Reason::DiskFull:
        why = Tr("ディスクがいっぱいです");
        break;
    case JournalStatus::Reason::NewerVersion:
        why = Tr("新しい版のソラリムで書かれた伺い帳です");
        break;
    // None shares the general wording, so a caller that asks without a specific reason still has a
    // phrase to put after 理由：.
    case JournalStatus::Reason::Failed:
    case JournalStatus::Reason::None:
        why = Tr("伺い帳のファイルを扱えませんでした");
        break;
    }
    if (!status.detail.isEmpty())
        why += Tr("（%1）").arg(status.detail);
    return why;
}

QString BrokenNotice(const JournalStatus& status)
{
    // BoxLines turns each \r into a line break, so the pair leaves an empty line above the path.
    return Tr("伺い帳のファイルが壊れていたので、新しい伺い帳を始めました。"
              "もとのファイルは消さずに、次の名前で残してあります。\r\r%1")
        .arg(Shown(status.brokenCopy));
}

QString NotKeptNotice(const JournalStatus& status, const QString& path)
{
    QString notice = Tr("伺い帳に書き込めないため、このたびの神籤は記録されません。"
                        "神籤はいつもどおりに行えます。\r\r理由：%1")
                         .arg(Reason(status));
    // The path is filled into its own piece before joining, so a %1 inside the reason's detail is
    // not taken for a placeholder.
    if (!path.isEmpty())
        notice += Tr("\r場所：%1").arg(Shown(path));
    return notice;
}

QString ReadOnlyNotice(const QString& path)
{
    return Tr("この伺い帳は新しい版のソラリムで書かれているので、読むだけにします。"
              "書き換えることはなく、このたびの神籤は記録されません。\r\r場所：%1")
        .arg(Shown(path));
}

QString StateLine(const JournalStatus& status, bool recordingWanted)
{
    QString line;
    switch (status.state) {
    case JournalStatus::State::Opening:
        line = Tr("伺い帳を開いています…");
        break;
    case JournalStatus::State::Recording:
        if (!recordingWanted)
            line = Tr("「記録する」を切ってあるので、新しい神籤は記録されません。");
        break;
    case JournalStatus::State::NotRecording:
        line = Tr("伺い帳に記録していません。理由：%1").arg(Reason(status));
        break;
    case JournalStatus::State::ReadOnly:
        line = Tr("新しい版のソラリムで書かれた伺い帳なので、読むだけです。"
                  "新しい神籤は記録されず、削除もできません。");
        break;
    }
    // Independent of the state: while recording normally, line is still empty here and the broken
    // copy's sentence stands alone, without a leading break.
    if (!status.brokenCopy.isEmpty()) {
        if (!line.isEmpty())
            line += QLatin1Char('\n');
        line += Tr("壊れていた伺い帳は %1 に残してあります。").arg(Shown(status.brokenCopy));
    }
    return line;
}

}  // namespace JournalWords

JournalNotices::JournalNotices(Journal& journal, MessageBoxes& boxes, std::function<bool()> ready,
                               QObject* parent)
    : QObject(parent), m_journal(journal), m_boxes(boxes), m_ready(std::move(ready))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &JournalNotices::ShowPending);
    connect(&journal, &Journal::StatusChanged, this, &JournalNotices::Take);
    // The journal may have been opened before this was made.
    Take(journal.Status());
}

// The checks are not exclusive: a first status with both a broken copy and NotRecording queues two
// boxes, the broken one first. Each flag is set on queuing, not on showing, so a repeated status
// adds nothing while its box still waits.
void JournalNotices::Take(const JournalStatus& status)
{
    if (!status.brokenCopy.isEmpty() && !m_toldBroken) {
        m_toldBroken = true;
        m_pending.append(JournalWords::BrokenNotice(status));
    }
    if (status.state == JournalStatus::State::NotRecording && !m_toldNotKept) {
        m_toldNotKept = true;
        m_pending.append(JournalWords::NotKeptNotice(status, m_journal.Path()));
    }
    if (status.state == JournalStatus::State::ReadOnly && !m_toldReadOnly) {
        m_toldReadOnly = true;
        m_pending.append(JournalWords::ReadOnlyNotice(m_journal.Path()));
    }
    ShowPending();
}

void JournalNotices::ShowPending()
{
    // A box is open already: the next follows when it has closed.
    if (m_showing)
        return;
    m_showing = true;
    while (!m_pending.isEmpty()) {
        // Asked again before each box. A refusal leaves the notice in the queue for the retry; an
        // empty m_ready counts as ready.
        if (m_ready && !m_ready()) {
            m_retry.start();
            break;
        }
        // Taken out before the box opens, so HasPending is already false while the last one shows.
        // Notices appended meanwhile are met by the loop's next test.
        m_boxes.MessageBox(m_pending.takeFirst(), MsgIcon::Information, JournalWords::Title());
    }
    m_showing = false;
}
