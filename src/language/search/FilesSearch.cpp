#include "language/search/FilesSearch.h"

#include "core/CodePage.h"
#include "core/FolderListing.h"
#include "core/Language.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "language/ScriptBuffer.h"
#include "language/checks/CheckLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr QChar kQuote = u'"';

int lineBreaks(QStringView s)
{
    int count = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\n' || (s[i] == u'\r' && (i + 1 >= s.size() || s[i + 1] != u'\n')))
            ++count;
    }
    return count;
}

// "(" [198] " ", the start of every hit line.
QString hitPrefix(const LanguageText& l)
{
    return u'(' + l.GetLangString(CheckLine::Line) + u' ';
}

// prefix, line, ") ", the text of the line; made in one allocation, as there is one per hit, with room for
// `more` characters the caller appends.
QString hitText(const QString& prefix, int line, QStringView lineText, qsizetype more = 0)
{
    char16_t digits[12];
    int count = 0;
    for (unsigned value = unsigned(std::max(line, 0)); count == 0 || value > 0; value /= 10)
        digits[count++] = char16_t(u'0' + value % 10);
    QString s;
    s.reserve(prefix.size() + count + 2 + lineText.size() + more);
    s.append(prefix);
    while (count > 0)
        s.append(QChar(digits[--count]));
    s.append(QStringView(u") "));
    s.append(lineText);
    return s;
}

bool isUtf16Or32(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || (b0 == 0x00 && b1 == 0x00 && bytes.size() >= 4);
}

bool isAsciiBytes(const char* p, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 chunk;
        std::memcpy(&chunk, p + i, 8);
        if (chunk & 0x8080808080808080ULL)
            return false;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

// Code pages in which a character can take two bytes, the second of them in the ASCII range.
bool isMultiByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361 ||
           codePage == 20932 || codePage == 51949 || codePage == 54936;
}

// Bytes as eight lanes of a 64-bit word: the high bit of every lane that is zero, exactly.
constexpr quint64 kLanes7F = 0x7F7F7F7F7F7F7F7FULL;
constexpr quint64 kLanes80 = 0x8080808080808080ULL;
constexpr quint64 kLanes01 = 0x0101010101010101ULL;

inline quint64 zeroLanes(quint64 v)
{
    return ~(((v & kLanes7F) + kLanes7F) | v) & kLanes80;
}

// How many lanes have their high bit set (a multiply, where a bit count may be a library call).
inline qsizetype laneCount(quint64 highBits)
{
    return qsizetype(((highBits >> 7) * kLanes01) >> 56);
}

inline quint64 load8(const char* p)
{
    quint64 v;
    std::memcpy(&v, p, 8);
    return v;
}

// Set bits of a 16-bit mask, without a library call where the processor's own instruction is not assumed.
inline int bitCount16(unsigned v)
{
    v = v - ((v >> 1) & 0x5555u);
    v = (v & 0x3333u) + ((v >> 2) & 0x3333u);
    v = (v + (v >> 4)) & 0x0F0Fu;
    return int((v + (v >> 8)) & 0x1Fu);
}

// The line breaks in p[a, b): CR LF, LF and a lone CR each count once. No CR LF pair straddles the bounds.
qsizetype countLineBreaks(const char* p, qsizetype a, qsizetype b)
{
    qsizetype count = 0;
    bool previousCr = false;
    qsizetype k = a;
#if defined(__SSE2__)
    // Sixteen bytes at a time: LF + CR - (CR followed by LF). The second load looks one byte ahead, so a pair
    // across two blocks is seen in the first; the loop stops where that byte would be past the range.
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    for (; k + 17 <= b; k += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lfs)));
        const unsigned cr = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, crs)));
        if (!(lf | cr))
            continue;
        const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 1));
        const unsigned lfAhead = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(ahead, lfs)));
        count += bitCount16(lf) + bitCount16(cr) - bitCount16(cr & lfAhead);
    }
    // A CR at the end of the last block had its LF taken off there already; the LF still counts below, which
    // makes the pair one, so the rest starts afresh.
#endif
    for (; k + 8 <= b; k += 8) {
        const quint64 x = load8(p + k);
        const quint64 lf = zeroLanes(x ^ (kLanes01 * '\n'));
        const quint64 cr = zeroLanes(x ^ (kLanes01 * '\r'));
        if (!(lf | cr)) {
            previousCr = false;
            continue;
        }
        count += laneCount(lf) + laneCount(cr) - laneCount(cr & (lf >> 8));
        if (previousCr && (lf & 0x80))
            --count;
        previousCr = (cr >> 63) != 0;
    }
    for (; k < b; ++k) {
        const char c = p[k];
        if (c == '\n') {
            count += previousCr ? 0 : 1;
        } else if (c == '\r') {
            ++count;
        }
        previousCr = c == '\r';
    }
    return count;
}

bool isAsciiWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A search for an ASCII text straight in the bytes of a file in UTF-8 (with or without its mark) or a one-byte
// code page: every ASCII character is spelled as that byte there and a line break as CR and LF bytes, so hits,
// their lines and their line numbers come out as in the decoded text, and only the lines with hits are
// decoded. Answers false (and leaves `hits` alone) where the decoded text has to decide: a whole-word hit
// next to a character beyond ASCII.
class ByteSearch {
public:
    ByteSearch(const QString& what, int options, int codePage, QString prefix)
        : matchCase_(options & SEARCHMATCHCASE), wholeWord_(options & SEARCHWHOLEWORD), prefix_(std::move(prefix))
    {
        for (int b = 0; b < 256; ++b) {
            const QString one = b < 128 ? QString(QChar(b)) : CodePage::toUnicode(QByteArray(1, char(b)), codePage);
            table_[b] = one.size() == 1 ? one[0] : QChar(QChar::ReplacementCharacter);
            const QByteArray utf8 = QString(table_[b]).toUtf8();
            utf8_[b].size = int(utf8.size());
            std::memcpy(utf8_[b].bytes, utf8.constData(), size_t(utf8.size()));
        }
        printedPrefix_ = prefix_.toUtf8();
        needle_ = (matchCase_ ? what : what.toLower()).toLatin1();
        for (int c = 0; c < 256; ++c)
            fold_[c] = (!matchCase_ && c >= 'A' && c <= 'Z') ? char(c + 32) : char(c);
        // The candidates are found by the character that is least common in script text.
        static const QByteArray common = QByteArrayLiteral(" \teaitnosrlhdcu_mgpfbvkwyzjxq");
        qsizetype rank = -1;
        for (qsizetype k = 0; k < needle_.size(); ++k) {
            const qsizetype r = common.indexOf(char(needle_[k] | (needle_[k] >= 'A' && needle_[k] <= 'Z' ? 0x20 : 0)));
            const qsizetype rarity = r < 0 ? common.size() : r;
            if (rarity > rank) {
                rank = rarity;
                anchor_ = k;
            }
        }
    }

    // Whether `what` can be searched this way at all.
    static bool suits(const QString& what)
    {
        return !what.isEmpty() && std::all_of(what.cbegin(), what.cend(),
                                              [](QChar c) { return c.unicode() < 128 && c != u'\r' && c != u'\n'; });
    }

    // Whether the bytes hold the text at all (letter case and word bounds aside).
    bool mayHold(const QByteArray& bytes) const { return next(bytes, 0) >= 0; }

    // Safe to call from several threads at once.
    bool find(const QByteArray& bytes, std::vector<TFoundItem>& hits) const
    {
        std::vector<TFoundItem> found;
        // The hit line that holds the decoded text of the last line, from `textAt` on: a second hit in the same
        // line takes the text from there instead of decoding it again.
        QString lineHit;
        qsizetype textAt = 0;
        const bool complete = scan(bytes, [&](int line, const char* s, qsizetype size, int decoding, bool again) {
            if (again) {
                found.push_back({hitText(prefix_, line, QStringView(lineHit).sliced(textAt)), line});
                return;
            }
            // The line is decoded straight into its hit line.
            QString hit = hitText(prefix_, line, {}, size);
            textAt = hit.size();
            if (decoding == 0)
                hit.append(QLatin1StringView(s, size));
            else if (decoding == 1)
                hit.append(QString::fromUtf8(s, size));
            else
                decodeOneByte(s, size, hit);
            lineHit = hit;
            found.push_back({std::move(hit), line});
        });
        if (complete)
            hits = std::move(found);
        return complete;
    }

    // The same hits as find() as printed lines (see FilesSearch::printed), appended to `out` in UTF-8 without a
    // QString between: `printedPath()` gives the file's printed form with its colon, asked for at the first hit.
    // Leaves `out` alone when it answers false.
    template <class PrintedPath>
    bool print(const QByteArray& bytes, PrintedPath&& printedPath, QByteArray& out, int* hits) const
    {
        const qsizetype start = out.size();
        int count = 0;
        QByteArray path;
        const bool complete = scan(bytes, [&](int line, const char* s, qsizetype size, int decoding, bool) {
            if (count == 0)
                path = printedPath();
            char digits[12];
            int n = 0;
            for (unsigned v = unsigned(line); v > 0; v /= 10)
                digits[n++] = char('0' + v % 10);
            qsizetype at = out.size();
            out.resize(at + path.size() + 2 * n + 2 + printedPrefix_.size() + 2 + size + 1);
            char* d = out.data() + at;
            std::memcpy(d, path.constData(), size_t(path.size()));
            d += path.size();
            for (int k = n; k > 0; --k)
                *d++ = digits[k - 1];
            *d++ = ':';
            *d++ = ' ';
            std::memcpy(d, printedPrefix_.constData(), size_t(printedPrefix_.size()));
            d += printedPrefix_.size();
            for (int k = n; k > 0; --k)
                *d++ = digits[k - 1];
            *d++ = ')';
            *d++ = ' ';
            at = d - out.constData();
            if (decoding == 0 || isAsciiBytes(s, size)) {
                std::memcpy(d, s, size_t(size));
                d += size;
            } else if (decoding == 1) {
                // What the decoded line reads, back in UTF-8: a byte that is no UTF-8 became U+FFFD there.
                out.truncate(at);
                out.append(QString::fromUtf8(s, size).toUtf8());
                out.append('\n');
                ++count;
                return;
            } else {
                out.resize(at + 3 * size + 1);
                d = out.data() + at;
                for (qsizetype k = 0; k < size; ++k) {
                    const Utf8Char& c = utf8_[static_cast<unsigned char>(s[k])];
                    std::memcpy(d, c.bytes, 3);
                    d += c.size;
                }
            }
            *d++ = '\n';
            out.truncate(d - out.constData());
            ++count;
        });
        if (!complete)
            out.truncate(start);
        *hits = complete ? count : 0;
        return complete;
    }

private:
    // Walks the hits and hands each one to `hit` with its 1-based line, the bytes of that line, how they are
    // decoded (0 Latin-1 for plain ASCII, 1 UTF-8, 2 the code page) and whether the line is that of the hit
    // before. False where the decoded text has to decide.
    template <class Hit>
    bool scan(const QByteArray& bytes, Hit&& hit) const
    {
        const char* p = bytes.constData();
        const qsizetype n = bytes.size();
        const qsizetype m = needle_.size();
        const qsizetype begin = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        int decoding = -1;
        qsizetype counted = begin;
        qsizetype lineStart = begin;
        qsizetype lineEnd = begin;
        int line = 0;
        int lastLine = -1;
        for (qsizetype at = next(bytes, begin); at >= 0; at = next(bytes, at + m)) {
            if (wholeWord_) {
                const auto before = at > begin ? static_cast<unsigned char>(p[at - 1]) : 0;
                const auto after = at + m < n ? static_cast<unsigned char>(p[at + m]) : 0;
                if (before >= 0x80 || after >= 0x80)
                    return false;
                if (isAsciiWordByte(before) || isAsciiWordByte(after))
                    continue;
            }
            const qsizetype breaks = countLineBreaks(p, counted, at);
            counted = at;
            if (breaks > 0) {
                line += int(breaks);
                lineStart = at;
                while (lineStart > begin && p[lineStart - 1] != '\n' && p[lineStart - 1] != '\r')
                    --lineStart;
            }
            const bool again = line == lastLine;
            if (!again) {
                lineEnd = at + m;
                while (lineEnd < n && p[lineEnd] != '\n' && p[lineEnd] != '\r')
                    ++lineEnd;
            }
            if (decoding < 0)
                decoding = begin > 0 ? 1 : isAsciiBytes(p, n) ? 0 : TextFile::isValidUtf8(bytes) ? 1 : 2;
            hit(line + 1, p + lineStart, lineEnd - lineStart, decoding, again);
            lastLine = line;
        }
        return true;
    }

    bool matchesAt(const unsigned char* p, qsizetype i) const
    {
        const qsizetype m = needle_.size();
        qsizetype k = 0;
        while (k < m && fold_[p[i + k]] == needle_[k])
            ++k;
        return k == m;
    }

    // The next place of the text at or after `from`: eight bytes at a time for its first character, then
    // each candidate in full.
    qsizetype next(const QByteArray& bytes, qsizetype from) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        const qsizetype n = bytes.size();
        const qsizetype last = n - needle_.size();
        const auto key = static_cast<unsigned char>(needle_[anchor_]);
        const bool letter = !matchCase_ && key >= 'a' && key <= 'z';
        const quint64 caseBits = letter ? kLanes01 * 0x20 : 0;
        const quint64 pattern = kLanes01 * key;
        // i walks the places of the anchor character; a match starts anchor_ bytes before it.
        qsizetype i = from + anchor_;
        const qsizetype lastKey = last + anchor_;
#if defined(__SSE2__)
        const __m128i keys = _mm_set1_epi8(char(key));
        const __m128i caseMask = _mm_set1_epi8(letter ? char(0x20) : char(0));
        for (; i + 16 <= n && i <= lastKey; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.constData() + i));
            unsigned lanes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(x, caseMask), keys)));
            while (lanes) {
                const qsizetype at = i + std::countr_zero(lanes) - anchor_;
                if (at > last)
                    return -1;
                if (matchesAt(p, at))
                    return at;
                lanes &= lanes - 1;
            }
        }
#endif
        for (; i + 8 <= n && i <= lastKey; i += 8) {
            quint64 lanes = zeroLanes((load8(bytes.constData() + i) | caseBits) ^ pattern);
            while (lanes) {
                const qsizetype at = i + std::countr_zero(lanes) / 8 - anchor_;
                if (at > last)
                    return -1;
                if (matchesAt(p, at))
                    return at;
                lanes &= lanes - 1;
            }
        }
        for (; i <= lastKey; ++i) {
            if (fold_[p[i]] == char(key) && matchesAt(p, i - anchor_))
                return i - anchor_;
        }
        return -1;
    }

    // A line in the one-byte code page, appended to `out`.
    void decodeOneByte(const char* s, qsizetype size, QString& out) const
    {
        const qsizetype at = out.size();
        out.resize(at + size);
        QChar* d = out.data() + at;
        for (qsizetype k = 0; k < size; ++k)
            d[k] = table_[static_cast<unsigned char>(s[k])];
    }

    QChar table_[256];
    // The same characters in UTF-8 (at most three bytes in the basic plane).
    struct Utf8Char {
        char bytes[3] = {};
        int size = 0;
    };
    Utf8Char utf8_[256];
    QByteArray printedPrefix_;

    bool matchCase_;
    bool wholeWord_;
    QByteArray needle_;
    qsizetype anchor_ = 0;
    QString prefix_;
    char fold_[256];
};

// The text in the encoding it was read in; empty `error` on success.
QByteArray encodeAs(const QString& text, TextFile::Encoding encoding, int ansiCodePage, QString* error)
{
    using TextFile::Encoding;
    const auto encode = [&](QStringConverter::Encoding e, const char* mark, int markSize) {
        QStringEncoder encoder(e);
        QByteArray bytes(mark, markSize);
        bytes += QByteArray(encoder.encode(text));
        return bytes;
    };
    switch (encoding) {
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf8Bom: return encode(QStringConverter::Utf8, "\xEF\xBB\xBF", 3);
    case Encoding::Utf16LE: return encode(QStringConverter::Utf16LE, "\xFF\xFE", 2);
    case Encoding::Utf16BE: return encode(QStringConverter::Utf16BE, "\xFE\xFF", 2);
    case Encoding::Utf32LE: return encode(QStringConverter::Utf32LE, "\xFF\xFE\x00\x00", 4);
    case Encoding::Utf32BE: return encode(QStringConverter::Utf32BE, "\x00\x00\xFE\xFF", 4);
    case Encoding::Ansi: break;
    }
    int replaced = 0;
    QByteArray bytes = CodePage::fromUnicode(text, ansiCodePage, &replaced);
    if (replaced > 0)
        *error = QStringLiteral("the replacement holds characters the file's code page cannot store");
    return bytes;
}

void collect(const QString& folder, bool subfolders, bool onlyD, std::vector<TSFile>& files, QSet<QString>& seen)
{
    const auto entries = FolderListing::listForWalk(folder, seen);
    if (!entries)
        return;
    QString clean = QDir::cleanPath(folder);
    if (!clean.endsWith(u'/'))
        clean += u'/';
    const QString prefix = QDir::toNativeSeparators(clean);
    for (const auto& [upper, entry] : *entries) {
        if (entry.isDir) {
            if (subfolders)
                collect(clean + entry.name, subfolders, onlyD, files, seen);
        } else if (!onlyD || upper.endsWith(QStringLiteral(".D"))) {
            files.push_back({entry.name, prefix});
        }
    }
}

}  // namespace

std::vector<TFoundItem> FindHits(QString& text, const QString& what, const QString* replacement, int options,
                                 const LanguageText& l)
{
    std::vector<TFoundItem> hits;
    const TextMatcher matcher(what, options & (SEARCHMATCHCASE | SEARCHWHOLEWORD));
    if (matcher.isEmpty())
        return hits;
    const QString original = text;
    const qsizetype n = original.size();
    const qsizetype m = what.size();
    qsizetype at = matcher.findForward(original, 0, n);
    if (at < 0)
        return hits;
    const ScriptBuffer lines(original);
    const QString prefix = hitPrefix(l);
    if (!replacement) {
        for (; at >= 0; at = matcher.findForward(original, at + m, n)) {
            const int line = lines.lineOf(at + m);
            const qsizetype start = lines.lineStart(line);
            hits.push_back(
                {hitText(prefix, line + 1, QStringView(original).mid(start, lines.lineEnd(line) - start)), line + 1});
        }
        return hits;
    }
    // Each result line shows its line as it reads right after that occurrence was replaced.
    QString changed;
    changed.reserve(n);
    qsizetype copied = 0;
    int lineShift = 0;
    const int replacementBreaks = lineBreaks(*replacement);
    for (; at >= 0; at = matcher.findForward(original, at + m, n)) {
        changed.append(QStringView(original).mid(copied, at - copied));
        changed.append(*replacement);
        copied = at + m;
        lineShift += replacementBreaks - lineBreaks(QStringView(original).mid(at, m));
        const int originalLine = lines.lineOf(at + m);
        qsizetype lineStart = changed.size();
        while (lineStart > 0 && changed[lineStart - 1] != u'\n' && changed[lineStart - 1] != u'\r')
            --lineStart;
        QString lineText = changed.mid(lineStart);
        lineText.append(QStringView(original).mid(at + m, lines.lineEnd(originalLine) - (at + m)));
        const int line = originalLine + lineShift + 1;
        hits.push_back({hitText(prefix, line, lineText), line});
    }
    changed.append(QStringView(original).mid(copied));
    text = changed;
    return hits;
}

std::vector<TSFile> FindMyFiles(const QString& folder, bool subfolders, bool onlyD)
{
    std::vector<TSFile> files;
    QSet<QString> seen;
    collect(folder, subfolders, onlyD, files, seen);
    return files;
}

void FilesSearch::StartFilesSearch()
{
    watch_.MeasureStart();
    if (labels)
        labels(SearchingLabelText(lang_), QString());
    FOUNDOBJECTS = 0;
    SEARCHEDFILES = 0;
    filesWithHits = 0;
    failures.clear();
    unsavedReplacements.clear();
    results_.clear();
}

void FilesSearch::SearchThroughFileBody(const QString& fullName, QString& text, const FilesSearchRequest& request)
{
    addHits(fullName, FindHits(text, request.what, ISREPLACE ? &request.replacement : nullptr, request.options, lang_));
}

void FilesSearch::EndFilesSearch(bool opened, const QString& folder, const FilesSearchRequest& request)
{
    summary = SearchSummaryText(watch_.MeasureEnd(), FOUNDOBJECTS, filesWithHits, SEARCHEDFILES, lang_);
    results_.Syntax_AddVoid(summary);
    folderLabelAtEnd = SearchFolderLabelText(opened ? QString() : folder, lang_);
    highlightText = ISREPLACE ? request.replacement : request.what;
    if (labels)
        labels(summary, folderLabelAtEnd);
}

void FilesSearch::SearchInOpenedFiles(const std::vector<OpenDocument>& documents, const FilesSearchRequest& request)
{
    ISREPLACE = false;
    StartFilesSearch();
    const int total = int(documents.size());
    int done = 0;
    for (int i = 0; i < total; ++i) {
        const OpenDocument& doc = documents[size_t(i)];
        if (labels)
            labels(SearchFileLabelText(i, total, doc.FILENAME, lang_), SearchFolderLabelText(doc.FILEPATH, lang_));
        if (request.onlyD && !AsciiUpper(doc.FILENAME).endsWith(QStringLiteral(".D")))
            continue;
        ++SEARCHEDFILES;
        QString text = doc.text;
        SearchThroughFileBody(doc.FILEPATH + doc.FILENAME, text, request);
        if (progress)
            progress(++done, total);
    }
    EndFilesSearch(true, QString(), request);
}

int FilesSearch::ReplaceInOpenedFiles(std::vector<OpenDocument>& documents, const FilesSearchRequest& request)
{
    int replaced = 0;
    for (OpenDocument& doc : documents) {
        ScriptBuffer buffer(doc.text);
        replaced += ReplaceAllInDocument(buffer, request.what, request.replacement,
                                         request.options & (SEARCHMATCHCASE | SEARCHWHOLEWORD));
        doc.text = buffer.text();
    }
    return replaced;
}

void FilesSearch::addHits(const QString& fullName, std::vector<TFoundItem> hits)
{
    if (hits.empty())
        return;
    if (printed && !ISREPLACE) {
        const QString path = QDir::toNativeSeparators(fullName) + u':';
        QString lines;
        for (const TFoundItem& hit : hits)
            lines += path + QString::number(hit.LINE) + QStringLiteral(": ") + hit.ITEM + u'\n';
        printed(lines.toUtf8(), int(hits.size()));
        FOUNDOBJECTS += int(hits.size());
        ++filesWithHits;
        return;
    }
    results_.Syntax_AddVoid(SearchFileHeaderText(fullName, int(hits.size()), lang_));
    results_.Syntax_AddVoid(SearchFolderHeaderText(fullName, lang_));
    for (TFoundItem& hit : hits)
        results_.Syntax_AddLine(std::move(hit.ITEM), hit.LINE, fullName);
    FOUNDOBJECTS += int(hits.size());
    ++filesWithHits;
}

void FilesSearch::searchDecoded(const QString& path, const QByteArray& bytes, int codePage,
                                const FilesSearchRequest& request)
{
    TextFile::Decoded decoded = TextFile::decode(bytes, codePage);
    const int before = FOUNDOBJECTS;
    SearchThroughFileBody(path, decoded.text, request);
    if (!ISREPLACE || FOUNDOBJECTS == before)
        return;
    QString error;
    const QByteArray out = encodeAs(decoded.text, decoded.encoding, codePage, &error);
    // A read-only file stays as it is, although its folder would let the file be replaced.
    if (error.isEmpty() && !QFileInfo(path).isWritable())
        error = QDir::toNativeSeparators(path) + QStringLiteral(": the file is read-only");
    if (error.isEmpty())
        error = writer ? writer(path, out) : TextFile::writeBytes(path, out);
    if (!error.isEmpty()) {
        failures.append(error);
        results_.Syntax_AddVoid(WriteFailedText(path, lang_));
    }
}

bool FilesSearch::replaceThroughTab(const QString& path, const FilesSearchRequest& request)
{
    if (!openText || !replaceInOpen)
        return false;
    const std::optional<QString> open = openText(path);
    if (!open)
        return false;
    // The hits are those of the tab's text, which is what the replacement changes.
    QString text = *open;
    const int before = FOUNDOBJECTS;
    SearchThroughFileBody(path, text, request);
    if (FOUNDOBJECTS != before && replaceInOpen(path)) {
        unsavedReplacements << path;
        results_.Syntax_AddVoid(ReplacedInTabOnlyText(path, lang_));
    }
    return true;
}

bool FilesSearch::SearchInFolder(const QString& folder, const FilesSearchRequest& request, bool replace)
{
    if (!QFileInfo(folder).isDir())
        return false;
    ISREPLACE = replace;
    StartFilesSearch();
    SFILES = FindMyFiles(folder, request.subfolders, request.onlyD);
    const int codePage = ansiCodePage > 0 ? ansiCodePage : CodePage::systemAnsiCodePage();
    const int options = request.options & (SEARCHMATCHCASE | SEARCHWHOLEWORD);
    std::optional<ByteSearch> bytesSearch;
    if (ByteSearch::suits(request.what) && !isMultiByteCodePage(codePage))
        bytesSearch.emplace(request.what, options, codePage, hitPrefix(lang_));

    // What reading a file found out: its hits, or that its decoded text has to be searched.
    struct Outcome {
        QString error;
        bool decode = false;
        QByteArray bytes;
        std::vector<TFoundItem> hits;
        // The hit lines in their printed form, with `printed` set.
        QByteArray lines;
        int printedHits = 0;
    };
    const bool print = printed && !ISREPLACE;
    const auto examine = [&](const TSFile& file, Outcome& outcome) {
        auto read = TextFile::readBytes(file.AFOLDER + file.AFILE);
        if (!read.ok()) {
            outcome.error = read.error;
            return;
        }
        if (bytesSearch && !isUtf16Or32(read.value)) {
            // Most files: searched in their bytes; a replace decodes only the files that have something to change.
            if (print) {
                const auto path = [&] { return (QDir::toNativeSeparators(file.AFOLDER + file.AFILE) + u':').toUtf8(); };
                if (bytesSearch->print(read.value, path, outcome.lines, &outcome.printedHits))
                    return;
            } else if (!ISREPLACE && bytesSearch->find(read.value, outcome.hits)) {
                return;
            }
            if (!bytesSearch->mayHold(read.value))
                return;
        }
        outcome.decode = true;
        outcome.bytes = std::move(read.value);
    };

    const int total = int(SFILES.size());
    const auto finish = [&](int i, Outcome& outcome) {
        const TSFile& file = SFILES[size_t(i)];
        if (labels)
            labels(SearchFileLabelText(i, total, file.AFILE, lang_), SearchFolderLabelText(file.AFOLDER, lang_));
        ++SEARCHEDFILES;
        const QString path = file.AFOLDER + file.AFILE;
        if (ISREPLACE && replaceThroughTab(path, request)) {
            // the tab has it; its file on disk is not touched here
        } else if (!outcome.error.isEmpty())
            failures.append(outcome.error);
        else if (outcome.decode)
            searchDecoded(path, outcome.bytes, codePage, request);
        else if (outcome.printedHits > 0) {
            printed(outcome.lines, outcome.printedHits);
            FOUNDOBJECTS += outcome.printedHits;
            ++filesWithHits;
        } else
            addHits(path, std::move(outcome.hits));
        outcome = Outcome();
        if (progress)
            progress(i + 1, total);
    };

    if (readerThreads < 2 || !bytesSearch || std::thread::hardware_concurrency() < 2 || total < 2) {
        for (int i = 0; i < total; ++i) {
            Outcome outcome;
            examine(SFILES[size_t(i)], outcome);
            finish(i, outcome);
        }
    } else {
        // This thread and a helper take every other file and read and search it in its bytes; this thread takes
        // the outcomes in file order for the result lines, the decoded searches, the replacements and the labels.
        std::vector<Outcome> outcomes(static_cast<size_t>(total));
        std::vector<std::atomic<bool>> ready(static_cast<size_t>(total));
        std::thread helper([&] {
            for (int i = 1; i < total; i += 2) {
                examine(SFILES[size_t(i)], outcomes[size_t(i)]);
                ready[size_t(i)].store(true, std::memory_order_release);
                ready[size_t(i)].notify_one();
            }
        });
        for (int i = 0; i < total; ++i) {
            if (i % 2 == 0)
                examine(SFILES[size_t(i)], outcomes[size_t(i)]);
            else
                ready[size_t(i)].wait(false, std::memory_order_acquire);
            finish(i, outcomes[size_t(i)]);
        }
        helper.join();
    }
    EndFilesSearch(false, folder, request);
    return true;
}

QString SearchingLabelText(const LanguageText& l)
{
    return l.GetLangString(CheckLine::Searching) + QStringLiteral(" ...");
}

QString SearchFileLabelText(int index, int total, const QString& name, const LanguageText& l)
{
    return l.GetLangString(CheckLine::File) + QStringLiteral(" (") + QString::number(index + 1) + u'/' +
           QString::number(total) + QStringLiteral("): ") + name;
}

QString SearchFolderLabelText(const QString& folder, const LanguageText& l)
{
    return l.GetLangString(CheckLine::Folder) + QStringLiteral(": ") + folder;
}

QString SearchSummaryText(Stopwatch::Elapsed elapsed, int found, int filesWithHits, int searchedFiles,
                          const LanguageText& l)
{
    // Each count after its own name ("Files searched: 1"), which reads right for one and for many in every
    // language; English stands in for a language file that does not have the lines yet.
    const auto named = [&l](int line, const char* english, int count) {
        const QString name = l.GetLangString(line);
        return (name.isEmpty() ? QString::fromLatin1(english) : name) + QStringLiteral(": ") + QString::number(count) +
               u'.';
    };
    return l.GetLangString(CheckLine::SearchFinishedIn) + u' ' + QString::number(elapsed.minutes) +
           l.GetLangString(CheckLine::Minutes) + u' ' + QString::number(elapsed.seconds) +
           l.GetLangString(CheckLine::Seconds) + QStringLiteral(". ") +
           named(CheckLine::OccurrencesFound, "Occurrences found", found) + u' ' +
           named(CheckLine::FilesWithAHit, "Files with a hit", filesWithHits) + u' ' +
           named(CheckLine::FilesSearched, "Files searched", searchedFiles);
}

QString SearchFileHeaderText(const QString& fullName, int hits, const LanguageText& l)
{
    return l.GetLangString(CheckLine::File) + QStringLiteral(": ") + kQuote + FileNameOf(fullName) + kQuote +
           QStringLiteral(". (") + QString::number(hits) + u')';
}

QString SearchFolderHeaderText(const QString& fullName, const LanguageText& l)
{
    return l.GetLangString(CheckLine::Folder) + QStringLiteral(": ") + kQuote + FolderOf(fullName) + kQuote + u'.';
}

// "The replacement is in the open tab only and not saved yet:"
constexpr int kReplacedInTabOnlyLine = 816;

QString ReplacedInTabOnlyText(const QString& fullName, const LanguageText& l)
{
    return l.GetLangString(kReplacedInTabOnlyLine) + u' ' + kQuote + QDir::toNativeSeparators(fullName) + kQuote + u'.';
}

QString WriteFailedText(const QString& fullName, const LanguageText& l)
{
    return l.GetLangString(CheckLine::CouldNotWrite) + QStringLiteral(": ") + kQuote +
           QDir::toNativeSeparators(fullName) + kQuote + u'.';
}
