/*
 * Implements TextBuffer by rescanning its single string on each call: positions are character
 * offsets, and a line is found by counting CR LF, LF or lone CR breaks from the start. insertAt
 * and replaceSelection report through edited(), which calls onChange when it is set; loadText does
 * not. insertAt also shifts the caret, the anchor and the bookmark lines past the inserted text.
 */
#include "documents/TextBuffer.h"

namespace {

// Line breaks are CR LF, LF or a lone CR, as in the editor.
int countBreaks(QStringView s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r') {
            ++n;
            // A CR directly followed by LF is one break: the LF is skipped so it is not counted
            // again.
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else if (s[i] == u'\n') {
            ++n;
        }
    }
    return n;
}

}  // namespace

TextBuffer::TextBuffer(QString text) : text_(std::move(text)) {}

void TextBuffer::loadText(const QString& text)
{
    text_ = text;
    // The caret and selection go back to the start; bookmarks are kept, and onChange is not
    // called.
    caret_ = anchor_ = 0;
}

qsizetype TextBuffer::lineStart(int line) const
{
    qsizetype pos = 0;
    // Stops when the text runs out, so a line number past the last one gives the text's size.
    for (int l = 0; l < line && pos < text_.size(); ++l) {
        while (pos < text_.size() && text_[pos] != u'\r' && text_[pos] != u'\n')
            ++pos;
        if (pos < text_.size()) {
            if (text_[pos] == u'\r' && pos + 1 < text_.size() && text_[pos + 1] == u'\n')
                ++pos;
            ++pos;
        }
    }
    return pos;
}

int TextBuffer::lineOf(qsizetype offset) const
{
    // The number of breaks before the offset is its zero-based line.
    return countBreaks(QStringView(text_).left(offset));
}

int TextBuffer::lineCount() const
{
    return countBreaks(text_) + 1;
}

qsizetype TextBuffer::offsetOf(int line, int column) const
{
    // The line is clamped to the existing lines and the column to the line's length: column 10 on
    // a line "abc" gives the offset just after "c", before its break.
    line = std::clamp(line, 0, lineCount() - 1);
    const qsizetype start = lineStart(line);
    qsizetype end = start;
    while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n')
        ++end;
    return std::min(start + std::max(column, 0), end);
}

void TextBuffer::setCaret(int line, int column)
{
    caret_ = anchor_ = offsetOf(line, column);
}

QString TextBuffer::lineBreak() const
{
    // Follows the first LF: "a\r\nb" gives CR LF, "a\nb" gives LF, "a\rb" with no LF gives CR, and
    // text without any break, empty included, gives CR LF.
    const qsizetype lf = text_.indexOf(u'\n');
    if (lf < 0)
        return text_.contains(u'\r') ? QStringLiteral("\r") : QStringLiteral("\r\n");
    return (lf > 0 && text_[lf - 1] == u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString TextBuffer::lineText(int line) const
{
    const qsizetype start = offsetOf(line, 0);
    qsizetype end = start;
    while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n')
        ++end;
    return text_.mid(start, end - start);
}

void TextBuffer::edited()
{
    if (onChange)
        onChange();
}

void TextBuffer::insertAt(int line, int column, const QString& text)
{
    const qsizetype at = offsetOf(line, column);
    const int oldLine = lineOf(at);
    text_.insert(at, text);
    const int added = countBreaks(text);
    // A caret or anchor exactly at the insertion point ends up after the new text.
    if (caret_ >= at)
        caret_ += text.size();
    if (anchor_ >= at)
        anchor_ += text.size();
    // Bookmarks below the insertion point move down with their lines.
    for (int& b : bookmarks_)
        if (b > oldLine || (b == oldLine && at == lineStart(oldLine)))
            b += added;
    edited();
}

QString TextBuffer::selectedText() const
{
    const auto [from, to] = std::minmax(caret_, anchor_);
    return text_.mid(from, to - from);
}

void TextBuffer::replaceSelection(const QString& text)
{
    const auto [from, to] = std::minmax(caret_, anchor_);
    // The new text replaces the selection and is left selected, anchor at its start and caret
    // after it.
    text_.replace(from, to - from, text);
    anchor_ = from;
    caret_ = from + text.size();
    edited();
}

void TextBuffer::select(int fromLine, int fromColumn, int toLine, int toColumn)
{
    anchor_ = offsetOf(fromLine, fromColumn);
    caret_ = offsetOf(toLine, toColumn);
}

void TextBuffer::addBookmark(int line)
{
    // Duplicates are ignored, so each line appears at most once.
    if (!bookmarks_.contains(line))
        bookmarks_.append(line);
}

void TextBuffer::removeBookmark(int line)
{
    bookmarks_.removeAll(line);
}
