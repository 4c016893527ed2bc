#include "gamedata/ou/OuScanner.h"

#include "gamedata/ou/OuText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>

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

constexpr std::array<CodeClass, 128> makeCodeClasses()
{
    std::array<CodeClass, 128> table{};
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
constexpr std::array<CodeClass, 128> kCodeClass = makeCodeClasses();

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

void OuScanner::appendItem(const QString& name, const QString& path, qint32 line)
{
    TOUDataItem item;
    item.NAME = name;
    item.NAMEUP = name.toUpper();
    item.FILENAME = path;
    item.LINE = line;
    data_.push_back(std::move(item));
}

void OuScanner::renameLast(const QString& name)
{
    TOUDataItem& last = data_.back();
    last.NAME = name;
    last.NAMEUP = name.toUpper();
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

void OuScanner::FindOutputsA(const QString& path, QStringView text, bool report)
{
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Skip)
        return;
    reportedFile_ = path;
    fileHeaderWritten_ = false;

    enum class State { Code, LineComment, BlockComment, String };
    State state = State::Code;
    qint32 line = 1;
    int openLine = 0;  // 1: an AI_Output waits for its comment; 2: an SVM field does
    bool svmActive = false;
    // The pending word is only ever compared with AI_OUTPUT and INSTANCE, so its first letters (upper case)
    // and its length are all that is kept.
    char16_t word[9];
    int wordLength = 0;
    QString comment;
    QString string;

    auto wordIs = [&](const char* upper, int length) {
        if (wordLength != length)
            return false;
        for (int k = 0; k < length; ++k) {
            if (word[k] != char16_t(upper[k]))
                return false;
        }
        return true;
    };
    auto testWord = [&] {
        if (wordLength == 0)
            return;
        if (kind == FileKind::Calls) {
            if (wordIs("AI_OUTPUT", 9)) {
                openLine = 1;
                appendItem(QString(), path, line);
            }
        } else if (!svmActive && wordIs("INSTANCE", 8)) {
            svmActive = true;
        }
        wordLength = 0;
    };
    auto stringEnd = [&] {
        if (kind == FileKind::Svm && svmActive) {
            openLine = 2;
            appendItem(string, path, line);
        } else if (kind == FileKind::Calls && openLine == 1 && !data_.empty()) {
            renameLast(string);
        }
    };

    const qsizetype n = text.size();
    const char16_t* t = text.utf16();
    qsizetype i = 0;
    // Consumes a line break at i: one character, or two for CR LF.
    auto lineBreak = [&] {
        ++line;
        i += (t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n') ? 2 : 1;
    };

    while (i < n) {
        switch (state) {
        case State::Code: {
            // The ordinary characters of code in one run: words grow, the separators end them, anything else
            // (a tab among others) neither extends nor ends a word.
            for (; i < n; ++i) {
                const char16_t u = t[i];
                const CodeClass k = u < 128 ? kCodeClass[u] : CodeClass::Other;
                if (k == CodeClass::Word) {
                    // The whole run of word characters; only the first nine are kept.
                    qsizetype end = i + 1;
                    while (end < n && t[end] < 128 && kCodeClass[t[end]] == CodeClass::Word)
                        ++end;
                    const int before = wordLength;
                    for (qsizetype j = i; j < end && before + (j - i) < 9; ++j) {
                        const char16_t w = t[j];
                        word[before + (j - i)] = (w >= 'a' && w <= 'z') ? char16_t(w - 32) : w;
                    }
                    wordLength = before + int(end - i);
                    i = end - 1;
                } else if (k == CodeClass::Separator) {
                    if (wordLength > 0)
                        testWord();
                } else if (k != CodeClass::Other) {
                    break;
                }
            }
            if (i >= n)
                break;
            const QChar c = t[i];
            const QChar next = i + 1 < n ? t[i + 1] : QChar(0);
            if (isLineBreak(c)) {
                testWord();
                lineBreak();
            } else if (c == u'/' && next == u'*') {
                state = State::BlockComment;
                i += 2;
            } else if (c == u'/' && next == u'/') {
                comment.clear();
                state = State::LineComment;
                i += 2;
            } else if (c == kQuote) {
                string.clear();
                state = State::String;
                ++i;
            } else {
                ++i;  // a slash on its own
            }
            break;
        }
        case State::LineComment: {
            const QChar c = t[i];
            if (isLineBreak(c)) {
                testWord();
                if (openLine == 1 || openLine == 2) {
                    closeLine(comment, path, report);
                    openLine = 0;
                }
                lineBreak();
                state = State::Code;
            } else {
                // The rest of the line at once: only a line break ends a line comment.
                qsizetype end = i + 1;
                while (end < n && !isLineBreak(text[end]))
                    ++end;
                if (openLine > 0)
                    comment.append(text.mid(i, end - i));
                i = end;
            }
            break;
        }
        case State::BlockComment: {
            const QChar c = t[i];
            const QChar next = i + 1 < n ? t[i + 1] : QChar(0);
            if (isLineBreak(c)) {
                testWord();
                lineBreak();
            } else if (c == u'*' && next == u'/') {
                state = State::Code;
                i += 2;
            } else {
                ++i;
                while (i < n && text[i] != u'*' && !isLineBreak(text[i]))
                    ++i;
            }
            break;
        }
        case State::String: {
            const QChar c = t[i];
            const QChar next = i + 1 < n ? t[i + 1] : QChar(0);
            if (c == kQuote) {
                state = State::Code;
                stringEnd();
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
                while (end < n && text[end] != kQuote && !isLineBreak(text[end]))
                    ++end;
                if (end < n && isLineBreak(text[end]))
                    --end;  // that character sees the line break ahead and ends the string without being consumed
                string.append(text.mid(i, end - i));
                i = end;
            }
            break;
        }
        }
    }
    testWord();
    if (state == State::LineComment && (openLine == 1 || openLine == 2))
        closeLine(comment, path, report);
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
