#include "form1.h"
#include "module1.h"
#include "qtdesktop.h"
#include "randomsource.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Module1 lottery;
    ClockRandomSource random;
    QtDesktop desktop;
    Form1 form(lottery, random, desktop);
    form.show();
    return app.exec();
}
