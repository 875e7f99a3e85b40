// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words.h"

#include <QCoreApplication>

namespace Words {

QString TallyTitle()
{
    return QCoreApplication::translate("Words", "神籤");
}

QString AnswerPrompt(const QString& lotText)
{
    // Put together, not arg(): a lot's text may itself hold "%1".
    return QCoreApplication::translate("Words", "神の答えは") + lotText
           + QCoreApplication::translate("Words", "に決定しました");
}

QString AnswerMark()
{
    return QCoreApplication::translate("Words", "神の答え");
}

}  // namespace Words
