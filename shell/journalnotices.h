// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "journal.h"
#include "messageboxes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// What the journal's state means, in the words the user reads.
namespace JournalWords {
QString Title();  // 伺い帳
// Why nothing is recorded, as a phrase; the system's own words after it.
QString Reason(const JournalStatus& status);
// The boxes: a broken journal set aside, a journal not kept this run, one
// written by a newer version. Each says where the file is.
QString BrokenNotice(const JournalStatus& status);
QString NotKeptNotice(const JournalStatus& status, const QString& path);
QString ReadOnlyNotice(const QString& path);
// The journal window's line on its state; empty while all is well.
QString StateLine(const JournalStatus& status, bool recordingWanted);
}  // namespace JournalWords

// Tells the user, in an information box, what became of the journal: once a
// run for each kind of fault, whenever it is found. A box waits until the
// program is ready for one (ready() true: the main window on screen, no
// rocking step under way), so that no lottery ever waits for it.
class JournalNotices : public QObject {
    Q_OBJECT

public:
    static constexpr int RetryMs = 250;

    JournalNotices(Journal& journal, MessageBoxes& boxes, std::function<bool()> ready,
                   QObject* parent = nullptr);

    // The boxes held, shown now if the program is ready, else later.
    void ShowPending();
    bool HasPending() const { return !m_pending.isEmpty(); }

private:
    void Take(const JournalStatus& status);

    Journal& m_journal;
    MessageBoxes& m_boxes;
    std::function<bool()> m_ready;
    QStringList m_pending;
    QTimer m_retry;
    bool m_toldBroken = false;
    bool m_toldNotKept = false;
    bool m_toldReadOnly = false;
    bool m_showing = false;
};
