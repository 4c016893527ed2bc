#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// A text with a caret and a selection, without a window: the buffer the script scanner reads from and the
// text-stepping helpers work on. Positions are offsets into the text (UTF-16 code units); lines and columns
// are 0-based. Line breaks are CR LF, LF or a lone CR and belong to no line.
class ScriptBuffer {
public:
    explicit ScriptBuffer(QString text = {});

    const QString& text() const { return text_; }
    // Replaces the whole text; caret at the start, nothing selected.
    void setText(QString text);

    qsizetype caret() const { return caret_; }
    qsizetype anchor() const { return anchor_; }
    // Moves the caret and drops the selection.
    void setCaretOffset(qsizetype offset);
    // Selects from `from` to `to`; the caret ends at `to`.
    void select(qsizetype from, qsizetype to);
    bool hasSelection() const { return caret_ != anchor_; }
    qsizetype selectionStart() const { return std::min(caret_, anchor_); }
    qsizetype selectionEnd() const { return std::max(caret_, anchor_); }
    QString selectedText() const;
    // Replaces the selection (or inserts at the caret); the caret ends after the new text.
    void replaceSelection(const QString& text);

    int lineCount() const;
    int lineOf(qsizetype offset) const;
    qsizetype lineStart(int line) const;
    // The offset where the line's text ends (before its line break).
    qsizetype lineEnd(int line) const;
    int caretLine() const { return lineOf(caret_); }
    int caretColumn() const { return int(caret_ - lineStart(caretLine())); }
    // Caret to a line and column (both clamped to the text); drops the selection.
    void setCaret(int line, int column);

private:
    void textChanged();
    void buildLines() const;

    QString text_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    mutable std::vector<qsizetype> lineStarts_;  // built on demand, dropped by every edit
};

inline bool IsLineBreakChar(QChar c)
{
    return c == u'\r' || c == u'\n';
}
