/*
 * Implements DocumentHost without windows for the tests. Each tab page owns a TextBuffer, and the
 * current tab is a plain index. Every question, choice, code-page pick and new-file dialog is
 * answered from a queue that the test fills beforehand. Questions, errors and infos are recorded
 * in order so tests can count and inspect them. The tabs pointer links edits back to DocumentTabs,
 * and a test sets it before opening files.
 */
#pragma once

#include "documents/Documents.h"
#include "documents/TextBuffer.h"

#include <QStringList>

#include <deque>
#include <memory>

// A window-less host: tab pages are TextBuffers, questions are answered from a script.
class FakeHost : public DocumentHost {
public:
    struct Page {
        // Held by unique_ptr so each TextBuffer keeps its address while pages grows, and the
        // pointers given to DocumentTabs and captured in onChange stay valid.
        std::unique_ptr<TextBuffer> editor;
        QString caption;
        int icon = -1;
    };

    std::vector<Page> pages;
    int currentIndex = -1;
    std::deque<bool> answers;  // answers to askYesNo, in order; Yes when empty
    QStringList questions, errors, infos;
    std::deque<int> choices;                   // answers to askChoice (button index); the last button when empty
    std::deque<int> codePages;                 // answers to chooseCodePage; 0 (cancelled) when empty
    std::deque<NewFileAnswer> newFileAnswers;  // Cancel when empty
    int newFileWindowShown = 0;
    bool lastExitEnabled = false;
    DocumentTabs* tabs = nullptr;

    DocumentEditor* addTabPage(const QString& caption, int icon) override
    {
        Page p{std::make_unique<TextBuffer>(), caption, icon};
        TextBuffer* editor = p.editor.get();
        // Each buffer reports its own edits; nothing is forwarded while tabs is still null.
        editor->onChange = [this, editor] {
            if (tabs)
                tabs->editorChanged(editor);
        };
        pages.push_back(std::move(p));
        // A new page always becomes current, which the tests rely on after OpenFile.
        currentIndex = int(pages.size()) - 1;
        return editor;
    }
    void removeTabPage(int index) override
    {
        pages.erase(pages.begin() + index);
        // Removing the last page moves the current index to the new last page, or to -1 once no
        // page remains.
        if (currentIndex >= int(pages.size()))
            currentIndex = int(pages.size()) - 1;
    }
    int currentTabIndex() const override { return currentIndex; }
    void setCurrentTabIndex(int index) override { currentIndex = index; }
    void setTabCaption(int index, const QString& caption) override { pages[index].caption = caption; }
    void setTabIcon(int index, int icon) override { pages[index].icon = icon; }
    bool askYesNo(const QString& text) override
    {
        // askYesNo and askChoice both record into questions, so tests count every kind of question
        // in one list.
        questions << text;
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    int askChoice(const QString& text, const QStringList& buttons) override
    {
        questions << text;
        if (choices.empty())
            return int(buttons.size()) - 1;
        const int a = choices.front();
        choices.pop_front();
        return a;
    }
    int chooseCodePage() override
    {
        if (codePages.empty())
            return 0;
        const int c = codePages.front();
        codePages.pop_front();
        return c;
    }
    void inform(const QString& text) override { infos << text; }
    void showError(const QString& text) override { errors << text; }
    NewFileAnswer runNewFileWindow(bool exitEnabled, bool) override
    {
        ++newFileWindowShown;
        lastExitEnabled = exitEnabled;
        if (newFileAnswers.empty())
            return {};
        auto a = newFileAnswers.front();
        newFileAnswers.pop_front();
        return a;
    }
    void refreshLabels() override {}

    TextBuffer* editor(int i) { return pages[i].editor.get(); }
};
