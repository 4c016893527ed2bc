/*
 * Gives the document code a window side to run against in tests. TestHost answers every
 * DocumentHost question without showing a dialog. For each new tab page it hands out a fresh
 * TestScintillaEditor, kept in a QStackedWidget whose page index serves as the tab index. The
 * editor forwards the DocumentEditor calls to QScintilla, in UTF-8 with CR LF line ends, and does
 * not keep bookmarks.
 */
#pragma once

#include "TestApp.h"

#include "documents/Documents.h"

#include <Qsci/qsciscintilla.h>

#include <QStackedWidget>

#include <memory>

// A tab's editor for the tests: QScintilla as a document editor, as the program's own tab editor is.
class TestScintillaEditor : public QsciScintilla, public DocumentEditor {
public:
    explicit TestScintillaEditor(QWidget* parent = nullptr) : QsciScintilla(parent)
    {
        setUtf8(true);
        // Windows line ends match the "\r\n" that lineBreak reports, so typed and loaded text
        // break lines the same way.
        setEolMode(QsciScintilla::EolWindows);
    }
    QString text() const override { return QsciScintilla::text(); }
    void loadText(const QString& text) override { setText(text); }
    // QScintilla's insertAt takes the text first and the line and index after it, so the arguments
    // are reordered here.
    void insertAt(int line, int column, const QString& text) override { QsciScintilla::insertAt(text, line, column); }
    int lineCount() const override { return lines(); }
    int caretLine() const override
    {
        // getCursorPosition fills both values at once; only the line is returned here, and
        // caretColumn returns only the index.
        int line = 0, index = 0;
        getCursorPosition(&line, &index);
        return line;
    }
    int caretColumn() const override
    {
        int line = 0, index = 0;
        getCursorPosition(&line, &index);
        return index;
    }
    void setCaret(int line, int column) override { setCursorPosition(line, column); }
    QString lineBreak() const override { return QStringLiteral("\r\n"); }
    QString selectedText() const override { return QsciScintilla::selectedText(); }
    void replaceSelection(const QString& text) override { replaceSelectedText(text); }
    // Bookmark calls do nothing, so bookmarkLines always reports an empty list.
    void addBookmark(int) override {}
    void removeBookmark(int) override {}
    QList<int> bookmarkLines() const override { return {}; }
    void clearBookmarks() override {}
    void setHighlightedBookmarkLine(int) override {}
};

// The window side of the documents: a stack of editors standing in for the tab pages.
class TestHost : public DocumentHost {
public:
    TestHost() { stack.resize(800, 500); }
    DocumentEditor* addTabPage(const QString&, int) override
    {
        auto* editor = new TestScintillaEditor(&stack);
        stack.addWidget(editor);
        stack.setCurrentWidget(editor);
        return editor;
    }
    // Deleting the page also takes it out of the stack, so every later page moves down by one
    // index.
    void removeTabPage(int index) override { delete stack.widget(index); }
    int currentTabIndex() const override { return stack.currentIndex(); }
    void setCurrentTabIndex(int index) override { stack.setCurrentIndex(index); }
    void setTabCaption(int, const QString&) override {}
    void setTabIcon(int, int) override {}
    // Every question gets "yes" and every choice gets the last button, e.g. three buttons give 2,
    // so tests never block on a dialog.
    bool askYesNo(const QString&) override { return true; }
    int askChoice(const QString&, const QStringList& buttons) override { return int(buttons.size()) - 1; }
    int chooseCodePage() override { return 0; }
    void inform(const QString&) override {}
    void showError(const QString&) override {}
    NewFileAnswer runNewFileWindow(bool, bool) override { return {}; }
    void refreshLabels() override {}

    // The cast holds only because every page is created by addTabPage; an index with no page gives
    // a null widget and so a null editor.
    TestScintillaEditor* editor(int index) const { return static_cast<TestScintillaEditor*>(stack.widget(index)); }

    // Members are built in declaration order, so appFirst makes the application before stack, the
    // first QWidget, is constructed.
    struct AppFirst {
        AppFirst() { testApp(); }
    } appFirst;  // the application exists before the first widget
    QStackedWidget stack;
};
