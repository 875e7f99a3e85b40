// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The words that more than one window shows: the tally and answer boxes,
// and the mark of the answer on the tray.
namespace Words {
QString TallyTitle();                          // the title of both boxes
QString AnswerPrompt(const QString& lotText);  // the answer box's prompt
QString AnswerMark();                          // the chosen lot's mark
}  // namespace Words
