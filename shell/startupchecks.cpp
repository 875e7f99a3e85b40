// SPDX-FileCopyrightText: 2026 ソラリム制作室
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startupchecks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace StartupChecks {
namespace {

// A message of Qt's platform code, kept while the application is built: it
// is passed on if the platform starts, or gives the reason if it does not.
struct HeldMessage {
    QtMsgType type;
    // The strings are copied because the context's pointers need not outlive the handler call.
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler PassOn = nullptr;
std::vector<HeldMessage> Held;

bool FromPlatform(const QMessageLogContext& context)
{
    // The null check keeps strncmp from reading a missing category. Six characters are compared,
    // so "qt.qpa.xcb" matches and "qt.widgets" does not.
    return context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Tested before the category, so a fatal message from any source ends the program here and is
    // never held or passed on.
    if (type == QtFatalMsg) {
        // Qt would abort with a screenful about plugins; the platform's
        // first word says what went wrong.
        QString why = QStringLiteral("no Qt platform plugin could be started");
        // The first held message gives the reason; simplified() folds its line breaks into spaces
        // so that the report stays on one line.
        if (!Held.empty())
            why = Held.front().text.simplified();
        std::fprintf(
            stderr, "%s: cannot open a window (%s); it needs a desktop session with a display\n",
            qPrintable(QCoreApplication::applicationName()), why.toLocal8Bit().constData());
        // _Exit runs no exit handlers and may leave streams unflushed, so the flush comes first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (FromPlatform(context)) {
        Held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
        return;
    }
    PassOn(type, context, text);
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv)
{
    PassOn = qInstallMessageHandler(WhileOpening);
    // QApplication keeps a reference to argc, so the caller's argc and argv must outlive the
    // application.
    auto app = std::make_unique<QApplication>(argc, argv);
    // The earlier handler is back before the held messages are replayed, so a later fatal message
    // is not reported as a failure to open a window.
    qInstallMessageHandler(PassOn);
    for (const HeldMessage& m : Held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        PassOn(m.type, context, m.text);
    }
    Held.clear();
    return app;
}

bool LoadQtTranslations(QCoreApplication& app)
{
    auto* qt = new QTranslator(&app);
    // Looks for the most specific name first: qtbase_ja_JP, then qtbase_ja.
    if (!qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    // Installing does not hand over ownership; the translator lives until its parent, the
    // application, is destroyed.
    return app.installTranslator(qt);
}

QString NoJapaneseFontWarning()
{
    // The font database needs the application object, so call this after OpenApplication.
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    if (!families.isEmpty())
        return QString();
    return QStringLiteral("%1: no installed font draws Japanese, so its texts would show as boxes; "
                          "install the packages fonts-ipafont-gothic and fonts-ipafont-mincho")
        .arg(QCoreApplication::applicationName());
}

void WarnIfNoJapaneseFont()
{
    const QString warning = NoJapaneseFontWarning();
    if (!warning.isEmpty()) {
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}

}  // namespace StartupChecks
