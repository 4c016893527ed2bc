/*
 * Finds text for the editor's search box. A TextMatcher fixes the search text and its case and
 * whole-word rules once and then scans forward or backward within a range. SearchReplace picks the
 * range and start point from the buffer's selection and the option bits, then selects one
 * occurrence, replaces it, or replaces every occurrence at once. The three document commands only
 * adjust the bits, or the caret, before calling it.
 */
#include "language/search/TextSearch.h"

#include <algorithm>

namespace {

bool isAscii(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 128; });
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}
char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

}  // namespace

int MakeOptions(const SearchChecks& c)
{
    return (c.matchCase ? SEARCHMATCHCASE : 0) | (c.wholeWord ? SEARCHWHOLEWORD : 0) |
           (c.backwards ? SEARCHBACKWARDS : 0) | (c.entireScope ? SEARCHENTIRESCOPE : 0) |
           (c.selectedOnly ? SEARCHSELECTEDONLY : 0) | (c.prompt ? SEARCHPROMPT : 0);
}

TextMatcher::TextMatcher(QString what, int options)
    : what_(std::move(what)),
      matchCase_(options & SEARCHMATCHCASE),
      wholeWord_(options & SEARCHWHOLEWORD),
      asciiFold_(!matchCase_ && isAscii(what_))
{
    if (!what_.isEmpty()) {
        // These are the two first characters that can start a match. For "abc" without "Match
        // Case" they are 'a' and 'A'; with "Match Case" both are 'a'.
        firstLower_ = asciiFold_ ? asciiLower(what_[0].unicode()) : what_[0].unicode();
        firstUpper_ = asciiFold_ ? asciiUpper(what_[0].unicode()) : what_[0].unicode();
    }
}

bool TextMatcher::boundariesFit(QChar before, QChar after) const
{
    return !wholeWord_ || (!isWordCharacter(before) && !isWordCharacter(after));
}

bool TextMatcher::wholeWordAt(QStringView text, qsizetype at) const
{
    if (!wholeWord_)
        return true;
    const qsizetype end = at + what_.size();
    // A position outside the text gives QChar(0), which is not a word character, so both ends of
    // the text count as word boundaries.
    return boundariesFit(at > 0 ? text[at - 1] : QChar(0), end < text.size() ? text[end] : QChar(0));
}

bool TextMatcher::matchesAt(QStringView text, qsizetype at) const
{
    const qsizetype m = what_.size();
    if (matchCase_)
        return text.mid(at, m) == QStringView(what_);
    if (!asciiFold_)
        return text.mid(at, m).compare(what_, Qt::CaseInsensitive) == 0;
    // Reads through raw pointers, so callers must ensure that at + m is within the text;
    // findForward keeps i at or below to - m.
    const QChar* s = text.data() + at;
    const QChar* w = what_.constData();
    for (qsizetype k = 0; k < m; ++k) {
        if (asciiLower(s[k].unicode()) != asciiLower(w[k].unicode()))
            return false;
    }
    return true;
}

qsizetype TextMatcher::findForward(QStringView text, qsizetype from, qsizetype to) const
{
    const qsizetype m = what_.size();
    to = std::min(to, text.size());
    from = std::max<qsizetype>(from, 0);
    if (m == 0 || to - from < m)
        return -1;
    if (matchCase_ || asciiFold_) {
        // Candidates by the first character, then the rest.
        const QChar* s = text.data();
        const qsizetype last = to - m;
        for (qsizetype i = from; i <= last; ++i) {
            const char16_t c = s[i].unicode();
            if ((c == firstLower_ || c == firstUpper_) && matchesAt(text, i) && wholeWordAt(text, i))
                return i;
        }
        return -1;
    }
    // A hit that fails "Whole Word" restarts the search one character later, so overlapping
    // occurrences are still tried. The loop stops once a hit would end past `to`.
    for (qsizetype i = text.indexOf(what_, from, Qt::CaseInsensitive); i >= 0 && i + m <= to;
         i = text.indexOf(what_, i + 1, Qt::CaseInsensitive)) {
        if (wholeWordAt(text, i))
            return i;
    }
    return -1;
}

qsizetype TextMatcher::findBackward(QStringView text, qsizetype from, qsizetype to) const
{
    const qsizetype m = what_.size();
    to = std::min(to, text.size());
    from = std::max<qsizetype>(from, 0);
    if (m == 0 || to - from < m)
        return -1;
    // Tries each start position from the last one whose match still ends at or before `to`, down
    // to `from`.
    for (qsizetype i = to - m; i >= from; --i) {
        if (matchesAt(text, i) && wholeWordAt(text, i))
            return i;
    }
    return -1;
}

int SearchReplace(ScriptBuffer& buffer, const QString& what, const QString& replacement, int options,
                  std::vector<TextEdit>* edits)
{
    const TextMatcher matcher(what, options);
    if (matcher.isEmpty())
        return 0;
    const bool backwards = options & SEARCHBACKWARDS;
    const bool selectedOnly = (options & SEARCHSELECTEDONLY) && buffer.hasSelection();
    qsizetype rangeStart = selectedOnly ? buffer.selectionStart() : 0;
    qsizetype rangeEnd = selectedOnly ? buffer.selectionEnd() : buffer.text().size();
    qsizetype start;
    // "Entire Scope" and "Selected Only" start at the edge of the range. Otherwise a forward
    // search starts after the selection and a backward one before it, so the match that is
    // currently selected is skipped.
    if (options & SEARCHENTIRESCOPE)
        start = backwards ? rangeEnd : rangeStart;
    else if (selectedOnly)
        start = backwards ? rangeEnd : rangeStart;
    else
        start = backwards ? buffer.selectionStart() : buffer.selectionEnd();
    start = std::clamp(start, rangeStart, rangeEnd);

    if (options & SEARCHREPLACEALL) {
        // Every occurrence on the search's side of the start point, collected first, replaced from the back
        // so the positions stay valid.
        const qsizetype from = backwards ? rangeStart : start;
        const qsizetype to = backwards ? start : rangeEnd;
        std::vector<qsizetype> found;
        const QString& text = buffer.text();
        // The next search starts after the end of the match, so matches never overlap: "aa" in
        // "aaaa" is found at 0 and 2 only.
        for (qsizetype at = matcher.findForward(text, from, to); at >= 0;
             at = matcher.findForward(text, at + what.size(), to))
            found.push_back(at);
        if (found.empty())
            return 0;
        if (edits)
            for (qsizetype at : found)
                edits->push_back({at, what.size(), replacement});
        QString changed = text;
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            changed.replace(*it, what.size(), replacement);
        // For example, with matches at 2 and 10, a 3-character search text and a 5-character
        // replacement: growth is (5-3)*2 = 4, and lastEnd is 10+5+2*1 = 17, because the second
        // match has moved right by 2.
        const qsizetype growth = (replacement.size() - what.size()) * qsizetype(found.size());
        const qsizetype lastEnd =
            found.back() + replacement.size() + (replacement.size() - what.size()) * qsizetype(found.size() - 1);
        buffer.setText(changed);
        // The selection is widened by the growth so that it still covers the replaced range.
        if (selectedOnly)
            buffer.select(rangeStart, rangeEnd + growth);
        else
            buffer.setCaretOffset(lastEnd);
        return int(found.size());
    }

    const qsizetype at = backwards ? matcher.findBackward(buffer.text(), rangeStart, start)
                                   : matcher.findForward(buffer.text(), start, rangeEnd);
    if (at < 0)
        return 0;
    if (options & SEARCHREPLACE) {
        if (edits)
            edits->push_back({at, what.size(), replacement});
        buffer.select(at, at + what.size());
        buffer.replaceSelection(replacement);
        // Putting the caret at the start makes the next backward search continue before this
        // replacement.
        if (backwards)
            buffer.setCaretOffset(at);
        return 1;
    }
    // The arguments are anchor and caret, so a backward match leaves the caret at its start; the
    // next backward search then begins before it.
    if (backwards)
        buffer.select(at + what.size(), at);
    else
        buffer.select(at, at + what.size());
    return 1;
}

bool SearchInDocument(ScriptBuffer& buffer, const QString& what, int options)
{
    // The replace bits are removed so a search never changes the text; passing `what` as the
    // replacement has no effect.
    options &= ~(SEARCHREPLACE | SEARCHREPLACEALL);
    if (SearchReplace(buffer, what, what, options) > 0)
        return true;
    // Inside a selection there is no wrap-around, because the second pass would cover the same
    // range.
    if (options & SEARCHSELECTEDONLY && buffer.hasSelection())
        return false;
    const qsizetype caret = buffer.caret();
    const qsizetype anchor = buffer.anchor();
    // Second pass: the caret moves to the start of the text (the end when searching backwards) and
    // the same search runs again.
    buffer.setCaretOffset((options & SEARCHBACKWARDS) ? buffer.text().size() : 0);
    if (SearchReplace(buffer, what, what, options) > 0)
        return true;
    // When neither pass finds anything, the selection the user had is restored.
    buffer.select(anchor, caret);
    return false;
}

bool ReplaceInDocument(ScriptBuffer& buffer, const QString& what, const QString& replacement, int options,
                       std::vector<TextEdit>* edits)
{
    return SearchReplace(buffer, what, replacement, (options & ~SEARCHREPLACEALL) | SEARCHREPLACE, edits) > 0;
}

int ReplaceAllInDocument(ScriptBuffer& buffer, const QString& what, const QString& replacement, int options,
                         std::vector<TextEdit>* edits)
{
    // "Backwards" is removed so that the replacements run from the start point to the end of the
    // range. The caret moves to 0 unless a selection limits the range, whose own start is used
    // instead.
    options = (options & ~(SEARCHREPLACE | SEARCHBACKWARDS)) | SEARCHREPLACEALL;
    if (!(options & SEARCHSELECTEDONLY) || !buffer.hasSelection())
        buffer.setCaretOffset(0);
    return SearchReplace(buffer, what, replacement, options, edits);
}
