#pragma once

#include <QList>
#include <QString>

// What the document operations need from a tab's editor. The main window's editor implements it over
// QScintilla; TextBuffer implements it in memory for headless use and tests. Lines and columns are 0-based.
class DocumentEditor {
public:
    virtual ~DocumentEditor() = default;

    virtual QString text() const = 0;
    // Replaces the whole text as a load: not an edit (no change event, no undo step).
    virtual void loadText(const QString& text) = 0;
    // Inserts text at a position as an edit (raises the change event, can be undone). A position before
    // the caret moves the caret along with the text behind it.
    virtual void insertAt(int line, int column, const QString& text) = 0;

    virtual int lineCount() const = 0;
    virtual int caretLine() const = 0;
    virtual int caretColumn() const = 0;
    virtual void setCaret(int line, int column) = 0;
    // The line break the document uses ("\r\n" for the game's files, "\n" otherwise).
    virtual QString lineBreak() const = 0;

    virtual QString selectedText() const = 0;
    virtual void replaceSelection(const QString& text) = 0;

    // Bookmarks follow their lines through edits; bookmarkLines() lists them in the order they were added.
    virtual void addBookmark(int line) = 0;
    virtual void removeBookmark(int line) = 0;
    virtual QList<int> bookmarkLines() const = 0;
    virtual void clearBookmarks() = 0;
    // The one line painted as the most recent bookmark, -1 for none.
    virtual void setHighlightedBookmarkLine(int line) = 0;
};
