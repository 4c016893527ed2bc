#include "gamedata/ou/OuScanner.h"

#include "core/CodePage.h"
#include "gamedata/ou/OuText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

namespace Ou {

namespace {

const QChar kQuote = u'"';

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

QString quoted(const QString& s)
{
    return kQuote + s + kQuote;
}

QString fileNameOnly(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The folder of a file with its final separator, as the report shows it.
QString folderOf(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).path() + u'/');
}

// The next occurrence of `word` as a whole word, letter case ignored; -1 when there is none.
qsizetype findWholeWord(QStringView text, QLatin1StringView word, qsizetype from)
{
    while (from < text.size()) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive);
        if (at < 0)
            return -1;
        const qsizetype end = at + word.size();
        const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
        const bool endsWord = end >= text.size() || !isWordChar(text[end]);
        if (startsWord && endsWord)
            return at;
        from = at + 1;
    }
    return -1;
}

// What an ASCII character does in code outside comments and strings.
enum class CodeClass : unsigned char { Other, Word, Separator, Special };

constexpr std::array<CodeClass, 256> makeCodeClasses()
{
    // Everything from 128 up is Other.
    std::array<CodeClass, 256> table{};
    for (int c = 0; c < 128; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            table[size_t(c)] = CodeClass::Word;
    }
    for (char c : {' ', '(', ')', ';', ',', '='})
        table[size_t(c)] = CodeClass::Separator;
    for (char c : {'\r', '\n', '/', '"'})
        table[size_t(c)] = CodeClass::Special;
    return table;
}
constexpr std::array<CodeClass, 256> kCodeClass = makeCodeClasses();

// The pending word of code as a small automaton over characters below 256 (all others leave it alone): state 0
// is no word, 1..L a word that agrees with the wanted word so far (L: all of it), L + 1 one that does not. A
// separator ends the word, with kFound when it was the wanted word; line breaks, '/' and '"' stop the run.
class WordAutomaton {
public:
    static constexpr quint8 kStop = 254, kFound = 255;

    constexpr WordAutomaton(const char* wanted, int length) : length_(quint8(length))
    {
        const int dead = length + 1;
        for (int state = 0; state <= dead; ++state) {
            for (int c = 0; c < 256; ++c) {
                quint8 next = quint8(state);
                switch (kCodeClass[size_t(c)]) {
                case CodeClass::Special: next = kStop; break;
                case CodeClass::Separator: next = state == length ? kFound : 0; break;
                case CodeClass::Other: break;
                case CodeClass::Word: {
                    const int upper = (c >= 'a' && c <= 'z') ? c - 32 : c;
                    next = quint8(state < length && upper == wanted[state] ? state + 1 : dead);
                    break;
                }
                }
                table_[size_t(state)][size_t(c)] = next;
            }
        }
    }
    quint8 step(quint8 state, char c) const { return table_[state][static_cast<unsigned char>(c)]; }
    quint8 step(quint8 state, char16_t c) const { return c < 256 ? table_[state][c] : state; }
    // The whole wanted word.
    quint8 complete() const { return length_; }

private:
    quint8 length_;
    std::array<std::array<quint8, 256>, 11> table_{};
};

constexpr WordAutomaton kCallWord("AI_OUTPUT", 9);
constexpr WordAutomaton kInstanceWord("INSTANCE", 8);

// The end of the line that `from` is on: the first CR or LF, or the end of the text.
qsizetype lineEnd(const char* t, qsizetype from, qsizetype n)
{
    const void* lf = std::memchr(t + from, '\n', size_t(n - from));
    const qsizetype end = lf ? static_cast<const char*>(lf) - t : n;
    const void* cr = std::memchr(t + from, '\r', size_t(end - from));
    return cr ? static_cast<const char*>(cr) - t : end;
}
qsizetype lineEnd(const char16_t* t, qsizetype from, qsizetype n)
{
    while (from < n && t[from] != u'\r' && t[from] != u'\n')
        ++from;
    return from;
}

qsizetype endOfLine(QStringView text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && !isLineBreak(text[i]))
        ++i;
    return i;
}

// Line numbers of positions met in ascending order.
class LineCounter {
public:
    explicit LineCounter(QStringView text) : text_(text) {}
    qint32 lineAt(qsizetype position)
    {
        for (; pos_ < position && pos_ < text_.size(); ++pos_) {
            const QChar c = text_[pos_];
            if (c == u'\n' || (c == u'\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != u'\n')))
                ++line_;
        }
        return line_;
    }

private:
    QStringView text_;
    qsizetype pos_ = 0;
    qint32 line_ = 1;
};

// FNV-1a over the UTF-16 units of a name.
quint32 nameHash(const QString& name)
{
    quint32 h = 2166136261u;
    for (const QChar c : name) {
        h = (h ^ c.unicode()) * 16777619u;
    }
    return h ^ (h >> 15);
}

}  // namespace

FileKind fileKind(const QString& path)
{
    const QString name = fileNameOnly(path).toUpper();
    if (name == u"SVM.D")
        return FileKind::Svm;
    if (name == u"EXTERNALS.D" || name == u"TRIALOGE.D")
        return FileKind::Skip;
    return FileKind::Calls;
}

OuScanner::OuScanner(const LanguageText& lang, Report& report) : lang_(lang), report_(report) {}

void OuScanner::clear()
{
    data_.clear();
    byName_.clear();
    nameHashes_.clear();
    indexed_ = 0;
    saved_.clear();
    problemsNum_ = 0;
    problems_.clear();
}

void OuScanner::removeLast()
{
    data_.pop_back();
    if (indexed_ > int(data_.size())) {
        // The index held the unit: it is built again at its next use.
        byName_.clear();
        nameHashes_.clear();
        indexed_ = 0;
    }
}

int OuScanner::earlierWithSameName()
{
    const int last = int(data_.size()) - 1;
    const QString& name = data_.back().NAMEUP;
    if (search_ == DuplicateSearch::Backwards) {
        for (int j = last - 1; j >= 0; --j) {
            if (data_[size_t(j)].NAMEUP == name)
                return j;
        }
        return -1;
    }
    // Only the last unit is ever renamed or removed, so every unit before it is final and can join the index
    // now; the index keeps the most recent unit of each name.
    if (byName_.empty() || byName_.size() < size_t(2 * last)) {
        byName_.assign(std::max<size_t>(4096, std::bit_ceil(size_t(4 * last))), -1);
        for (int unit = 0; unit < indexed_; ++unit)
            indexUnit(unit);
    }
    for (; indexed_ < last; ++indexed_) {
        nameHashes_.resize(size_t(indexed_) + 1);
        nameHashes_[size_t(indexed_)] = nameHash(data_[size_t(indexed_)].NAMEUP);
        indexUnit(indexed_);
    }
    const quint32 hash = nameHash(name);
    const size_t mask = byName_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int unit = byName_[slot];
        if (unit < 0)
            return -1;
        if (nameHashes_[size_t(unit)] == hash && data_[size_t(unit)].NAMEUP == name)
            return unit;
    }
}

void OuScanner::indexUnit(int unit)
{
    const quint32 hash = nameHashes_[size_t(unit)];
    const QString& name = data_[size_t(unit)].NAMEUP;
    const size_t mask = byName_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        int& entry = byName_[slot];
        // A later unit of the same name takes the place of the earlier one.
        if (entry < 0 || (nameHashes_[size_t(entry)] == hash && data_[size_t(entry)].NAMEUP == name)) {
            entry = unit;
            return;
        }
    }
}

void OuScanner::closeLine(const QString& comment, const QString& path, bool report)
{
    if (data_.empty())
        return;
    data_.back().TEXT = comment;
    const int earlier = earlierWithSameName();
    if (earlier < 0)
        return;
    const TOUDataItem& other = data_[size_t(earlier)];
    if (other.TEXT == data_.back().TEXT) {
        removeLast();
        return;
    }
    if (!report)
        return;
    const TOUDataItem& last = data_.back();
    writeProblem(text(lang_, OutputId) + u' ' + quoted(last.NAME) + u' ' + text(lang_, UsedWithOtherText) + u'!',
                 last.LINE, path);
    writeProblem(text(lang_, OtherUseInFile) + u' ' + quoted(fileNameOnly(other.FILENAME)) + u'.', other.LINE,
                 other.FILENAME);
}

void OuScanner::writeProblem(const QString& message, qint32 line, const QString& file)
{
    if (!fileHeaderWritten_) {
        fileHeaderWritten_ = true;
        report_.Problem_AddVoid(text(lang_, ReportFile) + QStringLiteral(": ") + quoted(fileNameOnly(reportedFile_)) +
                                u'.');
        report_.Problem_AddVoid(text(lang_, ReportFolder) + QStringLiteral(": ") + quoted(folderOf(reportedFile_)) +
                                u'.');
    }
    report_.Problem_AddLine(
        message + QStringLiteral(" (") + text(lang_, LineWord) + u' ' + QString::number(line) + u')', line, file);
    ++problemsNum_;
}

namespace {

// QString::toUpper, without its general case tables for a name of ASCII letters (nearly every unit's name),
// and without a copy for a name that has no small letters.
QString upperCase(const QString& name)
{
    const char16_t* c = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype n = name.size();
    bool small = false;
    for (qsizetype k = 0; k < n; ++k) {
        if (c[k] >= 0x80)
            return name.toUpper();
        small = small || (c[k] >= 'a' && c[k] <= 'z');
    }
    if (!small)
        return name;
    QString up(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(up.data());
    for (qsizetype k = 0; k < n; ++k)
        d[k] = (c[k] >= 'a' && c[k] <= 'z') ? char16_t(c[k] - 32) : c[k];
    return up;
}

// The scanner behind FindOutputsA over the characters of a text: UTF-16 units, or bytes of an encoding in
// which every byte below 128 is that ASCII character and no byte of a longer character is below 128. Only
// ASCII steers it, so both give the same units; `slice(from, to)` decodes the names and comments it keeps.
template <typename Ch, typename Slice>
FoundUnits scan(FileKind kind, const Ch* t, qsizetype n, const Slice& slice)
{
    FoundUnits out;
    if (kind == FileKind::Skip)
        return out;

    enum class State { Code, LineComment, BlockComment, String };
    State state = State::Code;
    qint32 line = 1;
    int openLine = 0;  // 1: an AI_Output waits for its comment; 2: an SVM field does
    bool svmActive = false;
    // The pending word is only ever compared with AI_OUTPUT (in calls) or INSTANCE (in an SVM file until the
    // first instance).
    const WordAutomaton& words = kind == FileKind::Calls ? kCallWord : kInstanceWord;
    quint8 word = 0;
    // The comment of the line, where it is kept: only while a unit waits for it as the comment starts.
    qsizetype commentFrom = 0, commentTo = 0;
    // Where the string being read starts.
    qsizetype stringFrom = 0;

    // The wanted word ended.
    auto wordFound = [&] {
        if (kind == FileKind::Calls) {
            openLine = 1;
            FoundUnit& unit = out.emplace_back();
            unit.line = line;
        } else {
            svmActive = true;
        }
    };
    auto testWord = [&] {
        if (word == words.complete())
            wordFound();
        word = 0;
    };
    // A string closed at `quote`.
    auto stringEnd = [&](qsizetype quote) {
        if (kind == FileKind::Svm && svmActive) {
            openLine = 2;
            FoundUnit& unit = out.emplace_back();
            unit.name = slice(stringFrom, quote);
            unit.line = line;
        } else if (kind == FileKind::Calls && openLine == 1) {
            // The last string before the comment names the unit.
            out.back().name = slice(stringFrom, quote);
        }
    };
    auto closeLine = [&] {
        FoundUnit& unit = out.back();
        unit.closed = true;
        unit.text = slice(commentFrom, commentTo);
        openLine = 0;
    };
    auto isLineBreak = [](Ch c) { return c == Ch('\r') || c == Ch('\n'); };

    qsizetype i = 0;
    // Consumes a line break at i: one character, or two for CR LF.
    auto lineBreak = [&] {
        ++line;
        i += (t[i] == Ch('\r') && i + 1 < n && t[i + 1] == Ch('\n')) ? 2 : 1;
    };

    while (i < n) {
        switch (state) {
        case State::Code: {
            // The ordinary characters of code in one run: words grow, the separators end them, anything else
            // (a tab among others) neither extends nor ends a word.
            while (i < n) {
                // The characters that leave the word as it is go by in one tight run: at rest, separators and
                // the like; inside a word that is no match, its letters.
                const quint8 current = word;
                while (i < n && words.step(current, t[i]) == current)
                    ++i;
                if (i >= n)
                    break;
                const quint8 next = words.step(current, t[i]);
                if (next == WordAutomaton::kStop)
                    break;
                ++i;
                if (next == WordAutomaton::kFound) {
                    word = 0;
                    if (kind == FileKind::Calls || !svmActive)
                        wordFound();
                } else {
                    word = next;
                }
            }
            if (i >= n)
                break;
            const Ch c = t[i];
            const Ch next = i + 1 < n ? t[i + 1] : Ch(0);
            if (isLineBreak(c)) {
                testWord();
                lineBreak();
            } else if (c == Ch('/') && next == Ch('*')) {
                state = State::BlockComment;
                i += 2;
            } else if (c == Ch('/') && next == Ch('/')) {
                commentFrom = commentTo = 0;
                state = State::LineComment;
                i += 2;
            } else if (c == Ch('"')) {
                state = State::String;
                ++i;
                stringFrom = i;
            } else {
                ++i;  // a slash on its own
            }
            break;
        }
        case State::LineComment: {
            if (isLineBreak(t[i])) {
                testWord();
                if (openLine == 1 || openLine == 2)
                    closeLine();
                lineBreak();
                state = State::Code;
            } else {
                // The rest of the line at once: only a line break ends a line comment.
                const qsizetype end = lineEnd(t, i + 1, n);
                if (openLine > 0) {
                    commentFrom = i;
                    commentTo = end;
                }
                i = end;
            }
            break;
        }
        case State::BlockComment: {
            // Up to the closing "*/" or the next line break.
            while (i < n) {
                const Ch c = t[i];
                if (c == Ch('*')) {
                    if (i + 1 < n && t[i + 1] == Ch('/')) {
                        state = State::Code;
                        i += 2;
                        break;
                    }
                } else if (isLineBreak(c)) {
                    testWord();
                    lineBreak();
                    continue;
                }
                ++i;
            }
            break;
        }
        case State::String: {
            const Ch c = t[i];
            const Ch next = i + 1 < n ? t[i + 1] : Ch(0);
            if (c == Ch('"')) {
                state = State::Code;
                stringEnd(i);
                ++i;
            } else if (isLineBreak(c) || isLineBreak(next)) {
                // An unterminated string ends with its line and is dropped. A string that opens right before
                // the line break must not swallow the break, or every later line number would be off.
                testWord();
                state = State::Code;
            } else {
                // A run of ordinary characters up to the character before a quote or a line break, or to the
                // end of the text, where the string stays open and is dropped.
                qsizetype end = i + 1;
                while (end < n && t[end] != Ch('"') && !isLineBreak(t[end]))
                    ++end;
                if (end < n && isLineBreak(t[end]))
                    --end;  // that character sees the line break ahead and ends the string without being consumed
                i = end;
            }
            break;
        }
        }
    }
    testWord();
    if (state == State::LineComment && (openLine == 1 || openLine == 2))
        closeLine();
    for (FoundUnit& unit : out)
        unit.nameUp = upperCase(unit.name);
    return out;
}

}  // namespace

FoundUnits findUnits(FileKind kind, QStringView text)
{
    return scan(kind, text.utf16(), text.size(),
                [&](qsizetype from, qsizetype to) { return text.mid(from, to - from).toString(); });
}

FoundUnits findUnits(FileKind kind, QByteArrayView bytes, int codePage)
{
    const char* p = bytes.data();
    return scan(kind, p, bytes.size(), [&](qsizetype from, qsizetype to) {
        const qsizetype size = to - from;
        bool ascii = true;
        for (qsizetype k = from; k < to && ascii; ++k)
            ascii = static_cast<unsigned char>(p[k]) < 0x80;
        if (ascii)
            return QString::fromLatin1(p + from, size);
        if (codePage == 65001)
            return QString::fromUtf8(p + from, size);
        return CodePage::toUnicode(QByteArray::fromRawData(p + from, size), codePage);
    });
}

void OuScanner::FindOutputsA(const QString& path, QStringView text, bool report)
{
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Skip)
        return;
    addUnits(path, findUnits(kind, text), report);
}

void OuScanner::addUnits(const QString& path, FoundUnits units, bool report)
{
    reportedFile_ = path;
    fileHeaderWritten_ = false;
    for (FoundUnit& unit : units) {
        TOUDataItem& item = data_.emplace_back();
        item.NAME = std::move(unit.name);
        item.NAMEUP = std::move(unit.nameUp);
        item.FILENAME = path;
        item.LINE = unit.line;
        if (unit.closed)
            closeLine(unit.text, path, report);
    }
}

void OuScanner::SaveDataItem(const QString& name, const QString& text, const QString& path, qint32 line)
{
    const QString up = name.toUpper();
    const QString key = up + QChar(0) + text;
    if (saved_.contains(key))
        return;
    saved_.insert(key);
    TOUDataItem item;
    item.NAME = name;
    item.NAMEUP = up;
    item.TEXT = text;
    item.FILENAME = path;
    item.LINE = line;
    data_.push_back(std::move(item));
}

void OuScanner::FindOutputs(const QString& path, QStringView text)
{
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Skip)
        return;
    LineCounter lines(text);
    // Takes the quoted name after `from` and the comment after it; false when one of them is missing.
    auto takeUnit = [&](qsizetype from, qsizetype* resume) {
        const qsizetype open = text.indexOf(kQuote, from);
        if (open < 0)
            return false;
        const qsizetype close = text.indexOf(kQuote, open + 1);
        if (close < 0)
            return false;
        const qsizetype slashes = text.indexOf(QLatin1String("//"), close + 1);
        if (slashes < 0)
            return false;
        const qsizetype end = endOfLine(text, slashes + 2);
        SaveDataItem(text.mid(open + 1, close - open - 1).toString(),
                     text.mid(slashes + 2, end - slashes - 2).toString(), path, lines.lineAt(slashes));
        *resume = end;
        return true;
    };

    if (kind == FileKind::Svm) {
        const qsizetype start = findWholeWord(text, QLatin1String("instance"), 0);
        if (start < 0)
            return;
        qsizetype pos = start + 8;
        while (takeUnit(pos, &pos)) {
        }
        return;
    }
    qsizetype pos = 0;
    for (;;) {
        const qsizetype call = findWholeWord(text, QLatin1String("AI_Output"), pos);
        if (call < 0 || !takeUnit(call + 9, &pos))
            return;
    }
}

int OuScanner::SearchForDoubles()
{
    problems_.clear();
    QHash<QString, std::vector<int>> groups;
    for (int i = 0; i < int(data_.size()); ++i)
        groups[data_[size_t(i)].NAMEUP].push_back(i);
    int pairs = 0;
    // Same order as comparing every i with every later j.
    for (int i = 0; i < int(data_.size()); ++i) {
        const TOUDataItem& a = data_[size_t(i)];
        const std::vector<int>& group = groups[a.NAMEUP];
        if (group.size() < 2)
            continue;
        for (int j : group) {
            if (j <= i)
                continue;
            const TOUDataItem& b = data_[size_t(j)];
            report_.Problem_AddLine(text(lang_, DuplicateUnit) + QStringLiteral(": ") + quoted(a.NAME) +
                                        QStringLiteral(" (2x) ") + text(lang_, In) + u' ' +
                                        quoted(fileNameOnly(a.FILENAME)) + u' ' + text(lang_, And) + u' ' +
                                        quoted(fileNameOnly(b.FILENAME)) + u'.',
                                    a.LINE, a.FILENAME);
            problems_.push_back({a.NAME, a.FILENAME, b.FILENAME, qint32(report_.size())});
            ++pairs;
        }
    }
    return pairs;
}

}  // namespace Ou
