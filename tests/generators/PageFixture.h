/*
 * Shared setup for the generator page tests. testApplication makes the single QApplication, and
 * PageFixture wires a GeneratorContext to an in-memory OneDocument, so inserted lines, opened URLs
 * and header changes can be checked afterwards.
 */
#pragma once

#include "generators/pages/GeneratorContext.h"
#include "settings/Captions.h"

#include "TabsHost.h"

#include <QApplication>
#include <QUrl>

// The one application object of a widget test, made on first use.
inline QApplication& testApplication()
{
    // argc and argv are static because QApplication keeps references to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "generator_pages_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// A document tab and the context a page gets from the main window, wired to it.
struct PageFixture {
    OneDocument doc;
    CaptionRegistry captions;
    LanguageText language;
    QList<QUrl> opened;
    int headerChanges = 0;
    GeneratorContext context;

    explicit PageFixture(const QString& applicationFolder = QStringLiteral("/nonexistent/"))
    {
        testApplication();
        context.insertText = [this](const QString& line) { doc.tabs.InsertText(line); };
        // Gives null when no tab is current, and otherwise the dialog data of the current tab.
        context.currentDialog = [this]() -> TDialog* {
            TEdit* e = doc.tabs.currentEdit();
            return e ? &e->DIALOG : nullptr;
        };
        context.dialogHeaderChanged = [this] { ++headerChanges; };
        context.openUrl = [this](const QUrl& url) { opened << url; };
        context.captions = &captions;
        context.language = &language;
        context.identity.BITAPPLICATION = 32;
        context.identity.WEBADDRESS = QStringLiteral("https://mervalind.net");
        context.applicationFolder = applicationFolder;
    }
    // plainText has already turned CR LF into '\n', so a trailing break yields an empty last
    // entry.
    QStringList lines() { return doc.plainText().split(QLatin1Char('\n')); }
};
