#include "form1.h"
#include "module1.h"
#include "qtdesktop.h"
#include "randomsource.h"
#include "title_frm.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("solarim"));
    QApplication::setApplicationVersion(QStringLiteral("1.1.1"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.solarim"));

    // The lottery and the main window live as long as the program.
    Module1 lottery;
    ClockRandomSource random;
    QtDesktop desktop;
    std::unique_ptr<Form1> main;

    new title_frm([&]() -> Form1& {
        main = std::make_unique<Form1>(lottery, random, desktop);
        return *main;
    });
    return app.exec();
}
