/*
 * Splits script text into words for the spell check, and finds whole-word matches by two different
 * rules. A Walker steps once through UTF-16 text as a four-state machine (code, line comment,
 * block comment, string), builds each word in word_ and hands it to a callback with its line and
 * offset. wholeWordOccurrences bounds one term by the walk's own word characters.
 * editorWholeWordMatches decodes UTF-8 and applies the editor's class-change rule, with ASCII
 * classes given by the caller; defaultEditorAsciiClasses supplies the editor's default set.
 */
#include "language/spelling/SpellScanner.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

// Every UTF-16 unit from 128 up counts, so accented letters, other scripts and both halves of a
// surrogate pair stay inside a word; no ASCII punctuation does.
bool isSpellWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u >= 128;
}

namespace {

// Characters that end a word. A tab ends one too: words on both sides of a tab are two words.
bool endsWord(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '"':
    case '@':
    case '!':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '{':
    case '|':
    case '}': return true;
    default: return false;
    }
}

enum class State { Code, LineComment, BlockComment, String };

// Keeps the walk's state between characters: the current region, the line counter and the word
// being built. It refers to the caller's regions and callback, which outlive it because
// walkSpellWords uses a Walker only for one call.
class Walker {
public:
    Walker(QStringView text, const SpellRegions& regions, int firstLine, int lastLine,
           const std::function<void(const SpellWord&)>& handOver)
        : text_(text), regions_(regions), first_(firstLine), last_(lastLine), handOver_(handOver)
    {
    }

    // Reads from the text's start even when firstLine is later, because a comment or string opened
    // on an earlier line changes how later lines are read. Each region change or line break first
    // hands over the pending word, so a word never spans two regions or two lines.
    void run()
    {
        const qsizetype n = text_.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text_[i];
            const bool lineBreak = c == u'\r' || c == u'\n';
            switch (state_) {
            case State::Code:
                if (lineBreak) {
                    handOver();
                    i = newLine(i);
                    // Later lines can hand over nothing, so the walk ends early; lines before
                    // firstLine are still read, but handOver drops their words.
                    if (line_ > last_)
                        return;
                    continue;
                }
                if (c == u'/' && i + 1 < n && text_[i + 1] == u'*') {
                    handOver();
                    state_ = State::BlockComment;
                    i += 2;
                    continue;
                }
                if (c == u'/' && i + 1 < n && text_[i + 1] == u'/') {
                    handOver();
                    state_ = State::LineComment;
                    i += 2;
                    continue;
                }
                if (c == u'"') {
                    handOver();
                    state_ = State::String;
                    ++i;
                    continue;
                }
                collect(i);
                break;
            case State::LineComment:
                if (lineBreak) {
                    handOver();
                    state_ = State::Code;
                    i = newLine(i);
                    if (line_ > last_)
                        return;
                    continue;
                }
                collect(i);
                break;
            case State::BlockComment:
                // A block comment stays open across line breaks, unlike a line comment, so only
                // the line counter moves here.
                if (lineBreak) {
                    handOver();
                    i = newLine(i);
                    if (line_ > last_)
                        return;
                    continue;
                }
                if (c == u'*' && i + 1 < n && text_[i + 1] == u'/') {
                    handOver();
                    state_ = State::Code;
                    i += 2;
                    continue;
                }
                collect(i);
                break;
            case State::String:
                if (c == u'"') {
                    handOver();
                    state_ = State::Code;
                    ++i;
                    continue;
                }
                // Looks one character ahead, so the string ends before the break and the Code
                // state then counts the line.
                if (i + 1 < n && (text_[i + 1] == u'\r' || text_[i + 1] == u'\n')) {
                    // An unclosed string ends with its line; its last character is not read.
                    handOver();
                    state_ = State::Code;
                    ++i;
                    continue;
                }
                collect(i);
                break;
            }
            // Reached only after collect; every branch that consumes characters itself skips this
            // increment with continue.
            ++i;
        }
        // Flushes a word that runs to the end of the text, since no break or delimiter has ended
        // it.
        handOver();
    }

private:
    // Maps the state to its SpellRegions flag; collect and handOver both ask it, so words of
    // unchosen regions are neither built nor delivered.
    bool active() const
    {
        switch (state_) {
        case State::Code: return regions_.code;
        case State::LineComment: return regions_.lineComments;
        case State::BlockComment: return regions_.blockComments;
        case State::String: return regions_.strings;
        }
        return false;
    }

    // Counts "\r\n" as one break and a lone "\r" or "\n" as one each: for "a\r\nb" with i at the
    // "\r" (1), line_ rises by one and 3, the "b", is returned.
    qsizetype newLine(qsizetype i)
    {
        if (text_[i] == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n')
            ++i;
        ++line_;
        return i + 1;
    }

    // start_ is set at a word's first character and is an offset into the whole text, not into its
    // line.
    void collect(qsizetype i)
    {
        if (!active())
            return;
        const QChar c = text_[i];
        if (isSpellWordChar(c)) {
            if (word_.isEmpty())
                start_ = i;
            word_.append(c);
            return;
        }
        // An apostrophe is kept only between a word character and a following one: "don't" stays
        // one word, "dogs' " hands over "dogs", and a leading apostrophe meets an empty word,
        // which handOver ignores.
        if (c == u'\'') {
            if (!word_.isEmpty() && i + 1 < text_.size() && isSpellWordChar(text_[i + 1]))
                word_.append(c);
            else
                handOver();
            return;
        }
        if (endsWord(c))
            handOver();
        // Anything else (# $ % & ~ `, control characters) is passed over inside the word.
    }

    // Delivers the word only when its region is active and its line is in [first_, last_], then
    // clears it either way, so a word outside the range is dropped, not carried over.
    void handOver()
    {
        if (word_.isEmpty())
            return;
        if (active() && line_ >= first_ && line_ <= last_)
            handOver_(SpellWord{word_, line_, start_});
        word_.clear();
    }

    QStringView text_;
    const SpellRegions& regions_;
    int first_;
    int last_;
    const std::function<void(const SpellWord&)>& handOver_;
    State state_ = State::Code;
    int line_ = 0;
    qsizetype start_ = 0;
    QString word_;
};

}  // namespace

void walkSpellWords(QStringView text, const SpellRegions& regions, int firstLine, int lastLine,
                    const std::function<void(const SpellWord&)>& handOver)
{
    Walker(text, regions, firstLine, lastLine, handOver).run();
}

// Searches case-sensitively and keeps a hit only where the characters on both sides fail
// isSpellWordChar. After a kept hit the search resumes at its end, after a rejected one a
// character later, so kept hits never overlap. For "cat cats cat" and "cat": 0 is kept, 4 is
// rejected because "s" follows, 9 is kept at the text's end, giving {0,3} and {9,3}. An empty term
// gives an empty list.
QList<TextRange> wholeWordOccurrences(QStringView text, QStringView term)
{
    QList<TextRange> found;
    if (term.isEmpty())
        return found;
    qsizetype from = 0;
    while ((from = text.indexOf(term, from)) >= 0) {
        const qsizetype end = from + term.size();
        const bool startOk = from == 0 || !isSpellWordChar(text[from - 1]);
        const bool endOk = end >= text.size() || !isSpellWordChar(text[end]);
        if (startOk && endOk)
            found.append({from, term.size()});
        from = end > from ? (startOk && endOk ? end : from + 1) : from + 1;
    }
    return found;
}

// DEL (127) is not below 0x20, so it falls to Punctuation like the ASCII symbols.
EditorAsciiClasses defaultEditorAsciiClasses()
{
    EditorAsciiClasses classes{};
    for (int c = 0; c < 128; ++c) {
        if (c == '\r' || c == '\n')
            classes[c] = EditorCharClass::NewLine;
        else if (c < 0x20 || c == ' ')
            classes[c] = EditorCharClass::Space;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            classes[c] = EditorCharClass::Word;
        else
            classes[c] = EditorCharClass::Punctuation;
    }
    return classes;
}

namespace {

// By Unicode category, as the editor sorts characters from 128 up. Qt's tables may be of a newer Unicode
// version than the editor's: a character assigned only lately could be sorted differently (none the game's
// scripts use).
EditorCharClass unicodeClass(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return EditorCharClass::NewLine;
    case QChar::Separator_Space:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned: return EditorCharClass::Space;
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return EditorCharClass::Word;
    default: return EditorCharClass::Punctuation;
    }
}

// The characters of UTF-8 text with their classes. A broken sequence counts as one replacement character.
class ClassifiedText {
public:
    ClassifiedText(QByteArrayView text, const EditorAsciiClasses& ascii) : text_(text), ascii_(ascii) {}

    qsizetype size() const { return text_.size(); }

    // The class of the character starting at `pos`, and where the next one starts.
    EditorCharClass at(qsizetype pos, qsizetype* next) const
    {
        const auto b = uchar(text_[pos]);
        if (b < 0x80) {
            *next = pos + 1;
            return ascii_[b];
        }
        // The lead byte gives the length; a continuation byte (0x80 to 0xBF) as lead gives 0.
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        if (length == 0 || b >= 0xF8 || pos + length > text_.size()) {
            *next = pos + 1;
            // An invalid lead, a lead from 0xF8 up, or a sequence cut off by the text's end takes
            // one byte as U+FFFD, whose category Symbol_Other sorts it as Punctuation.
            return unicodeClass(0xFFFD);
        }
        // Keeps the lead byte's payload bits: for "é" = C3 A9, 0x7F >> 2 = 0x1F masks C3 to 0x03,
        // and the loop shifts in 0x29 from A9 to give U+00E9.
        char32_t c = b & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto t = uchar(text_[pos + i]);
            if ((t & 0xC0) != 0x80) {
                *next = pos + 1;
                return unicodeClass(0xFFFD);
            }
            c = (c << 6) | (t & 0x3F);
        }
        *next = pos + length;
        return unicodeClass(c);
    }
    EditorCharClass at(qsizetype pos) const
    {
        qsizetype next = 0;
        return at(pos, &next);
    }
    // The class of the character that ends right before `pos` (pos > 0).
    EditorCharClass before(qsizetype pos) const
    {
        // Backs up over at most three continuation bytes and decodes from there; the class counts
        // only if that character ends exactly at pos. For bytes 61 C3 A9, before(3) decodes from
        // 1, ends at 3 and gives Word; for 61 A9, before(2) decodes from 0, ends at 1 and gives
        // U+FFFD's class.
        qsizetype start = pos - 1;
        while (start > 0 && pos - start < 4 && (uchar(text_[start]) & 0xC0) == 0x80)
            --start;
        qsizetype next = 0;
        const EditorCharClass c = at(start, &next);
        return next == pos ? c : unicodeClass(0xFFFD);
    }

private:
    QByteArrayView text_;
    const EditorAsciiClasses& ascii_;
};

bool canBound(EditorCharClass c)
{
    return c == EditorCharClass::Word || c == EditorCharClass::Punctuation;
}

}  // namespace

// from is clamped into the text and to into [from, size]. A match must end by to, but a run is
// measured past to when it goes on.
QList<TextRange> editorWholeWordMatches(QByteArrayView utf8, qsizetype from, qsizetype to, const QStringList& terms,
                                        const EditorAsciiClasses& ascii)
{
    QList<TextRange> found;
    const ClassifiedText text(utf8, ascii);
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());

    // Each term under its first run of characters of one class: a whole word that starts at a class change
    // has its first run end at the next change, so only the terms whose first run is the text's run there
    // can match.
    struct Term {
        QByteArray bytes;
        EditorCharClass first = EditorCharClass::Space;
        EditorCharClass last = EditorCharClass::Space;
        qsizetype end = -1;  // where the last match ended: the search goes on from there
    };
    std::vector<Term> list;
    list.reserve(terms.size());
    for (const QString& t : terms) {
        if (!t.isEmpty())
            list.push_back({t.toUtf8()});
    }
    // Keys are views into the byte arrays held in list, so list must not change after this. Terms
    // with one first run share a key, and duplicate terms each yield their own match.
    std::unordered_map<std::string_view, std::vector<int>> byFirstRun;
    for (int i = 0; i < int(list.size()); ++i) {
        Term& term = list[size_t(i)];
        const ClassifiedText bytes(term.bytes, ascii);
        qsizetype next = 0;
        // For "foo(" with default classes, first is Word and the key is "foo", the bytes up to
        // runEnd.
        term.first = bytes.at(0, &next);
        qsizetype runEnd = next;
        while (runEnd < bytes.size() && bytes.at(runEnd, &next) == term.first)
            runEnd = next;
        term.last = bytes.before(bytes.size());
        byFirstRun[std::string_view(term.bytes.constData(), size_t(runEnd))].push_back(i);
    }
    if (list.empty())
        return found;

    qsizetype pos = from;
    qsizetype next = 0;
    // A run that began before the range is not a place where a word starts.
    if (pos > 0 && pos < to) {
        const EditorCharClass c = text.at(pos, &next);
        if (text.before(pos) == c) {
            while (pos < text.size() && text.at(pos, &next) == c)
                pos = next;
        }
    }
    while (pos < to) {
        const EditorCharClass c = text.at(pos, &next);
        qsizetype runEnd = next;
        while (runEnd < text.size() && text.at(runEnd, &next) == c)
            runEnd = next;
        // The key is the whole run, so a term's first run must equal it: "foo" is looked up by a
        // run "foo", not by "foobar".
        const auto hit = byFirstRun.find(std::string_view(utf8.data() + pos, size_t(runEnd - pos)));
        if (hit != byFirstRun.end()) {
            for (int i : hit->second) {
                Term& term = list[size_t(i)];
                const qsizetype end = pos + term.bytes.size();
                // Skips a term still inside its previous match, one ending past to, and one
                // starting with space or a line break anywhere but at the text's start.
                if (pos < term.end || end > to || (pos > 0 && !canBound(term.first)))
                    continue;
                if (QByteArrayView(utf8.data() + pos, term.bytes.size()) != QByteArrayView(term.bytes))
                    continue;
                // The match must end at a class change, and its last class must be able to end a
                // word, unless it reaches the text's end. For "a foo(b)" and "foo", the "(" at 5
                // is Punctuation against Word, so {2,3} is kept.
                if (end < text.size() && (!canBound(term.last) || text.at(end) == term.last))
                    continue;
                found.append({pos, term.bytes.size()});
                term.end = end;
            }
        }
        // Only run starts can begin a whole word, so the scan jumps to the next run.
        pos = runEnd;
    }
    return found;
}
