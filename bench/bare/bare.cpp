// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the measurements are compared with: a Qt program that shows one
// window of the main window's size, a menu bar above a fixed client area,
// and does nothing else. The client area carries the splash's lines in the
// splash's faces, so that its start-up loads and draws the same fonts, and
// a button that opens Qt's own message box.
#include "barebox.h"
#include "notices.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {
QLabel* Line(const QString& text, const QStringList& families, qreal points, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}
}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    auto* client = new QWidget(&window);
    client->setFixedSize(312, 310);
    // The splash's faces: a Mincho and a Gothic, each with its free stand-in.
    const QStringList gothic = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("Noto Color Emoji")};
    const QStringList mincho = {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"),
                                QStringLiteral("Noto Color Emoji")};
    Line(Notices::SeriesLine(), gothic, 9, client)->setGeometry(48, 24, 216, 20);
    Line(QStringLiteral("ソラリム"), mincho, 27.75, client)->setGeometry(16, 64, 280, 48);
    Line(Notices::MakerLine(), gothic, 8.25, client)->setGeometry(16, 136, 280, 24);
    auto* open = new QPushButton(QStringLiteral("OK"), client);
    open->setGeometry(116, 240, 80, 24);
    QObject::connect(open, &QPushButton::clicked, &window,
                     [&window] { ShowBareBox(QStringLiteral("梅\t1\n桜\t0\n"), &window); });
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
