/*
 * Declares TextBuffer, a DocumentEditor kept wholly in memory: text_ holds the document, caret_
 * and anchor_ are character offsets whose span is the selection, and lines and columns are
 * converted to and from offsets on demand.
 */
#pragma once

#include "documents/DocumentEditor.h"

#include <functional>

// An editor without a window: the text, a caret, a selection and bookmarks.
class TextBuffer : public DocumentEditor {
public:
    explicit TextBuffer(QString text = {});

    QString text() const override { return text_; }
    void loadText(const QString& text) override;
    void insertAt(int line, int column, const QString& text) override;

    int lineCount() const override;
    int caretLine() const override { return lineOf(caret_); }
    // The column is the caret's distance in characters from its line's start.
    int caretColumn() const override { return int(caret_ - lineStart(lineOf(caret_))); }
    void setCaret(int line, int column) override;
    QString lineBreak() const override;

    QString selectedText() const override;
    void replaceSelection(const QString& text) override;
    // The anchor goes to the first position and the caret to the second; either order is allowed.
    void select(int fromLine, int fromColumn, int toLine, int toColumn);

    void addBookmark(int line) override;
    void removeBookmark(int line) override;
    QList<int> bookmarkLines() const override { return bookmarks_; }
    void clearBookmarks() override { bookmarks_.clear(); }
    // Only stored; highlightedBookmarkLine is what reads it back.
    void setHighlightedBookmarkLine(int line) override { highlighted_ = line; }
    int highlightedBookmarkLine() const { return highlighted_; }

    QString lineText(int line) const;
    // Called for every edit, like the window editor's change event.
    std::function<void()> onChange;

private:
    qsizetype offsetOf(int line, int column) const;
    qsizetype lineStart(int line) const;
    int lineOf(qsizetype offset) const;
    void edited();

    QString text_;
    // Equal caret and anchor mean an empty selection.
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    QList<int> bookmarks_;
    int highlighted_ = -1;
};
