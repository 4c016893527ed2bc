/*
 * Supplies DocumentTabs with a DocumentHost whose tabs are in-memory TextBuffer editors. Questions
 * always answer yes or the last button, and messages are dropped. OneDocument opens one tab
 * through the real NewFile, loads text into it and passes generated lines through the real
 * InsertText.
 */
#pragma once

#include "documents/Documents.h"
#include "documents/TextBuffer.h"

#include <memory>
#include <vector>

// Document tabs over in-memory editors, so generated lines go through the real InsertText.
class TabsHost : public DocumentHost {
public:
    // A tab's index is its position in this vector.
    std::vector<std::unique_ptr<TextBuffer>> editors;
    int currentIndex = -1;

    DocumentEditor* addTabPage(const QString&, int) override
    {
        editors.push_back(std::make_unique<TextBuffer>());
        // A new tab becomes the current one.
        currentIndex = int(editors.size()) - 1;
        return editors.back().get();
    }
    void removeTabPage(int index) override { editors.erase(editors.begin() + index); }
    int currentTabIndex() const override { return currentIndex; }
    void setCurrentTabIndex(int index) override { currentIndex = index; }
    void setTabCaption(int, const QString&) override {}
    void setTabIcon(int, int) override {}
    bool askYesNo(const QString&) override { return true; }
    // Always picks the last of the offered buttons.
    int askChoice(const QString&, const QStringList& buttons) override { return int(buttons.size()) - 1; }
    int chooseCodePage() override { return 0; }
    void inform(const QString&) override {}
    void showError(const QString&) override {}
    NewFileAnswer runNewFileWindow(bool, bool) override { return {}; }
    void refreshLabels() override {}
};

// One open document "NewFile.d" with the given text, caret on line 0.
struct OneDocument {
    TabsHost host;
    LanguageText language;
    // Built after host and language, because members are constructed in declaration order and the
    // tabs need both.
    DocumentTabs tabs{host, language, QStringLiteral("/tmp/"), 1252};

    explicit OneDocument(const QString& text = {})
    {
        tabs.NewFile(QStringLiteral("NewFile.d"));
        editor()->loadText(text);
        editor()->setCaret(0, 0);
    }
    // at() throws when there is no current tab, so a missing editor fails loudly.
    TextBuffer* editor() { return host.editors.at(std::size_t(host.currentIndex)).get(); }
    // The text with "\n" line breaks (an empty document takes the game's CR LF).
    QString plainText() { return editor()->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
    TDialog& dialog() { return tabs.currentEdit()->DIALOG; }
    // Each line goes through InsertText, the same path that generated code takes.
    void insert(const QStringList& lines)
    {
        for (const QString& line : lines)
            tabs.InsertText(line);
    }
};
