// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "title_frm.h"

#include "colours.h"
#include "fonts.h"
#include "form1.h"
#include "notices.h"
#include "pictures.h"
#include "placement.h"
#include "twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>

title_frm::title_frm(MainLoader loadMain)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
{
    m_created.start();
    setObjectName(QStringLiteral("title_frm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window is still hidden when the splash closes; that must not
    // count as the last window going.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("ソラリム"));
    // What it shows first: the icon's desktop sizes wait for the main window.
    setWindowIcon(Art::WindowIcon());
    setFixedSize(Twips::Size(3690, 2520));
    CreateControls();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(Centred(size(), screen->geometry()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &title_frm::Timer1Timer);

    show();
    WaitForFirstPaint();
    m_main = &loadMain();

    // Counted from the splash's creation, but never firing before the main
    // window has loaded.
    Timer1->start(std::max<qint64>(0, ShowMilliseconds - m_created.elapsed()));
}

void title_frm::CreateControls()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(Twips::Rect(120, 0, 3495, 2415));

    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips::Rect(120, 240, 480, 480));
    Image1->setPixmap(Art::Picture(QStringLiteral("icon"), devicePixelRatioF()));

    Label1 = new QLabel(Notices::SeriesLine(), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips::Rect(720, 360, 2655, 255));
    Label1->setFont(UiFont(Face::Gothic, 9, true));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label2 = new QLabel(tr("ソラリム"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Twips::Rect(600, 960, 2295, 615));
    Label2->setFont(UiFont(Face::Mincho, 27.75, true));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(Label2, FromBgr(0x000000FF));

    Label3 = new QLabel(Notices::MakerLine(), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(Twips::Rect(360, 2040, 2895, 375));
    Label3->setFont(UiFont(Face::Gothic, 8.25, true));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColour(Label3, FromBgr(0x00FF0000));
}

void title_frm::WaitForFirstPaint()
{
    // The splash paints before the main window loads behind it. The window
    // system asks for its contents a moment after show(), so one pass of the
    // event loop may come too soon; no longer than the splash is meant to
    // show, though.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(std::max<qint64>(0, ShowMilliseconds - m_created.elapsed()));
    while (!m_painted && giveUp.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Its pixels on their way to the screen before the long load.
    QGuiApplication::sync();
}

void title_frm::paintEvent(QPaintEvent* event)
{
    m_painted = true;
    QWidget::paintEvent(event);
}

void title_frm::Timer1Timer()
{
    Timer1->stop();
    close();
    Form1& main = *m_main;
    main.show();
    // Runs the whole set-up inside this tick; returns once the wizard has
    // closed by Finish (any other close has ended the program).
    main.ShowWizard(Form1::WizardMode::Modal);
}
