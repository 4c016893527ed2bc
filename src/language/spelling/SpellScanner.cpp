#include "language/spelling/SpellScanner.h"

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

class Walker {
public:
    Walker(QStringView text, const SpellRegions& regions, int firstLine, int lastLine,
           const std::function<void(const SpellWord&)>& handOver)
        : text_(text), regions_(regions), first_(firstLine), last_(lastLine), handOver_(handOver)
    {
    }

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
            ++i;
        }
        handOver();
    }

private:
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

    qsizetype newLine(qsizetype i)
    {
        if (text_[i] == u'\r' && i + 1 < text_.size() && text_[i + 1] == u'\n')
            ++i;
        ++line_;
        return i + 1;
    }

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
