// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "version_frm.h"

#include "colours.h"
#include "fonts.h"
#include "identity.h"
#include "notices.h"
#include "pictures.h"
#include "placement.h"
#include "pushbutton.h"
#include "roles.h"
#include "twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

// Builds the small window that names the program, its series, version and maker, all in this
// constructor, from child widgets at fixed places given in twips. Qt::Window keeps it a window of
// its own even with a parent, and the hints give it a title bar with a close button. The OK button
// and Escape both end in QWidget::close, which also deletes the object, so it must be created with
// new and pointers to it go stale once it closes. The label texts are gathered at the end for the
// accessible description, so the labels must exist by then.
version_frm::version_frm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    AnnounceAsDialog(QStringLiteral("version_frm"));
    setObjectName(QStringLiteral("version_frm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("ソラリムについて"));
    setWindowIcon(Art::AppIcon());
    // 3240 by 1860 twips at 15 to the pixel is 216 by 124 pixels.
    setFixedSize(Twips::Size(3240, 1860));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Twips::Rect(120, 120, 495, 495));
    // A label does not fill its own background by default; this puts the Base colour behind the
    // picture.
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(Art::Picture(QStringLiteral("logo"), devicePixelRatioF()));
    Picture1->setAccessibleName(tr("シリーズのロゴ"));

    Label1 = new QLabel(Notices::SeriesLine(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips::Rect(600, 0, 2655, 255));
    Label1->setFont(UiFont(Face::Gothic, 8.25, true));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Label2 = new QLabel(tr("ソラリム"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Twips::Rect(720, 240, 2535, 375));
    Label2->setFont(UiFont(Face::Mincho, 18, true));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(Label2, Qt::black);

    Label4 = new QLabel(QStringLiteral("ver ") + QLatin1String(Identity::Version), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(Twips::Rect(1920, 600, 1215, 255));
    Label4->setFont(UiFont(Face::Gothic, 12, true));
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(Label4, Qt::black);

    Label3 = new QLabel(Notices::MakerLine(), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(Twips::Rect(240, 960, 3015, 375));
    Label3->setFont(UiFont(Face::Gothic, 8.25, true));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The blue byte is the highest of the three here, so 0x00FF0000 is pure blue, not red.
    SetTextColour(Label3, FromBgr(0x00FF0000));

    // The rule runs from beyond the left edge to the right edge.
    Line1 = new RuleLine(QPalette::WindowText, this);
    Line1->setObjectName(QStringLiteral("Line1"));
    // In pixels: x is -72 and the width 288, so it ends at 216, the window's width. It covers rows
    // 87 and 88.
    Line1->setGeometry(Twips::Px(-1080), Twips::Px(1320) - 1, Twips::Px(3240 + 1080), 2);
    Line2 = new RuleLine(QPalette::Base, this);
    Line2->setObjectName(QStringLiteral("Line2"));
    // Row 88 alone. Created after Line1, it stacks above it and covers its lower row.
    Line2->setGeometry(Twips::Px(-1080), Twips::Px(1320), Twips::Px(3240 + 1080), 1);

    Command1 = new PushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips::Rect(1920, 1440, 1215, 375));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    Command1->setFocus();
    // A plain QWidget, unlike QDialog, does not close on Escape by itself.
    auto* close = new QShortcut(Qt::Key_Escape, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // A screen reader speaks a dialog's description when it opens, but not
    // its labels: the description says what they say, in reading order.
    QStringList said;
    // Label4 comes before Label3 because the version stands above the maker's line.
    for (const QLabel* label : {Label1, Label2, Label4, Label3})
        said << label->text();
    setAccessibleDescription(said.join(tr("、")));
    OnFirstShow(this, [this] { CentreOnScreen(this); });
}
