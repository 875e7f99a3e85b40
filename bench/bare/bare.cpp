// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the measurements are compared with: a Qt program that shows one
// window of the main window's size, a menu bar above a fixed client area,
// and does nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.menuBar()->addMenu(QStringLiteral("&Help"));
    auto* client = new QWidget(&window);
    client->setFixedSize(312, 310);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
