/*
 * Keeps a text with caret and anchor offsets and answers line questions from a table of line-start
 * offsets. Every text change empties the table, and the next line query rebuilds it from the whole
 * text, so edits cost nothing until lines are asked for.
 */
#include "language/ScriptBuffer.h"

#include <algorithm>

ScriptBuffer::ScriptBuffer(QString text) : text_(std::move(text)) {}

void ScriptBuffer::setText(QString text)
{
    text_ = std::move(text);
    caret_ = anchor_ = 0;
    textChanged();
}

void ScriptBuffer::setCaretOffset(qsizetype offset)
{
    // Offsets are clamped to 0..size, so the caret can stand after the last character but never
    // beyond it.
    caret_ = anchor_ = std::clamp<qsizetype>(offset, 0, text_.size());
}

void ScriptBuffer::select(qsizetype from, qsizetype to)
{
    anchor_ = std::clamp<qsizetype>(from, 0, text_.size());
    caret_ = std::clamp<qsizetype>(to, 0, text_.size());
}

QString ScriptBuffer::selectedText() const
{
    return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void ScriptBuffer::replaceSelection(const QString& text)
{
    const qsizetype from = selectionStart();
    // With no selection the length is zero, so the text is inserted at the caret.
    text_.replace(from, selectionEnd() - from, text);
    caret_ = anchor_ = from + text.size();
    textChanged();
}

void ScriptBuffer::textChanged()
{
    lineStarts_.clear();
}

void ScriptBuffer::buildLines() const
{
    // A built table always holds at least the 0 entry, so an empty table means it is stale.
    if (!lineStarts_.empty())
        return;
    lineStarts_.push_back(0);
    const qsizetype n = text_.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text_[i];
        // CR LF counts as one break: "a\r\nb\rc" gives starts 0, 3 and 5.
        if (c == u'\r') {
            if (i + 1 < n && text_[i + 1] == u'\n')
                ++i;
            lineStarts_.push_back(i + 1);
        } else if (c == u'\n') {
            lineStarts_.push_back(i + 1);
        }
    }
}

int ScriptBuffer::lineCount() const
{
    buildLines();
    return int(lineStarts_.size());
}

int ScriptBuffer::lineOf(qsizetype offset) const
{
    buildLines();
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return int(it - lineStarts_.begin()) - 1;
}

qsizetype ScriptBuffer::lineStart(int line) const
{
    buildLines();
    return lineStarts_[size_t(std::clamp(line, 0, int(lineStarts_.size()) - 1))];
}

qsizetype ScriptBuffer::lineEnd(int line) const
{
    qsizetype end = lineStart(line);
    while (end < text_.size() && !IsLineBreakChar(text_[end]))
        ++end;
    return end;
}

void ScriptBuffer::setCaret(int line, int column)
{
    line = std::clamp(line, 0, lineCount() - 1);
    const qsizetype start = lineStart(line);
    // The column is clamped to the line's text: column 9 on a 4-character line puts the caret at
    // the line's end, before the break.
    setCaretOffset(std::min(start + std::max(column, 0), lineEnd(line)));
}
