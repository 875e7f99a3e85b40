// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace CommandLine {
namespace {

// What QGuiApplication, QApplication and the X11 platform read from the
// command line themselves. Hidden from the help: Qt documents them.
const char* const QtOptionsWithValue[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowtitle",    "title",
    "qwindowicon",     "icon",
    "display",         "name",
    "session",         "style",
    "stylesheet",      "qmljsdebugger",
};
// These take no value: a plain word after one of them counts as a positional argument, which Read
// refuses.
const char* const QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

QString Usage()
{
    return QStringLiteral(
               "Usage: %1 [options]\n"
               "ソラリム: settle a question by a lottery of sacred lots on a round tray.\n"
               "\n"
               "Options:\n"
               "  -h, --help     Display this help and exit.\n"
               "  -v, --version  Display the version and exit.\n"
               "\n"
               "Qt's standard options (-platform, -display, -style, ...) are passed on to Qt.\n")
        .arg(QCoreApplication::applicationName());
}

}  // namespace

// Uses parse(), which reports a failure by its return value instead of printing and exiting, so
// the result comes back as an Outcome for the caller to act on. Errors are checked first, then
// help, then version.
Outcome Read(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform), not bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    // Registered so that parse() does not reject them as unknown. The value name makes an option
    // take the next word: in "-style fusion", "fusion" would otherwise be a positional argument
    // and end in a refusal.
    for (const char* name : QtOptionsWithValue) {
        QCommandLineOption option(QLatin1String(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlags) {
        // Braces, since with parentheses this line would declare a function.
        QCommandLineOption option{QLatin1String(name)};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString program = QCoreApplication::applicationName();
    // Exit code 2, with the reason and then the usage in err; out stays empty.
    auto refuse = [&](const QString& why) {
        return Outcome{false, 2, QString(),
                       program + QStringLiteral(": ") + why + QLatin1Char('\n') + Usage()};
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    // Comes after the error checks, so "--help extra" is refused; given together with --version,
    // help wins.
    if (parser.isSet(help))
        return Outcome{false, 0, Usage(), QString()};
    if (parser.isSet(version))
        return Outcome{false, 0,
                       program + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                           + QLatin1Char('\n'),
                       QString()};
    // The defaults stand: start is true and there is nothing to print.
    return Outcome{};
}

QStringList FromArgv(int argc, char** argv)
{
    QStringList arguments;
    // Decoded from the locale's encoding. The program's name at index 0 is kept, since parse()
    // skips the first entry.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace CommandLine
