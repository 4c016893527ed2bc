#include "language/search/FilesSearch.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "language/ScriptBuffer.h"
#include "language/checks/CheckLines.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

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

QString hitText(int line, QStringView lineText, const LanguageText& l)
{
    QString s = u'(' + l.GetLangString(CheckLine::Line) + u' ' + QString::number(line) + QStringLiteral(") ");
    s.append(lineText);
    return s;
}

bool isAsciiText(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 128; });
}

// Whether the bytes of a file can hold `what` (ASCII, letter case ignored). Files in UTF-8, UTF-8 with mark or
// an ASCII-based code page spell every ASCII character as that byte, so a file without the bytes has no hit and
// need not be decoded. Files in UTF-16 or UTF-32 are always decoded.
bool mayHold(const QByteArray& bytes, const QByteArray& lower, const QByteArray& upper)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const auto b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || (b0 == 0x00 && b1 == 0x00))
            return true;
    }
    const qsizetype m = lower.size();
    if (m == 0 || bytes.size() < m)
        return false;
    const char* s = bytes.constData();
    const char* end = s + bytes.size() - m + 1;
    const char a = lower[0];
    const char b = upper[0];
    for (const char* p = s; p < end;) {
        const void* hitA = std::memchr(p, a, size_t(end - p));
        const void* hitB = a == b ? nullptr : std::memchr(p, b, size_t(end - p));
        const char* hit = static_cast<const char*>(hitA);
        if (!hit || (hitB && static_cast<const char*>(hitB) < hit))
            hit = static_cast<const char*>(hitB);
        if (!hit)
            return false;
        qsizetype k = 1;
        while (k < m && (hit[k] == lower[k] || hit[k] == upper[k]))
            ++k;
        if (k == m)
            return true;
        p = hit + 1;
    }
    return false;
}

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
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
    const QDir dir(folder);
    const QString prefix = QDir::toNativeSeparators(QDir::cleanPath(dir.path()) + u'/');
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::vector<std::pair<QString, QFileInfo>> sorted;
    sorted.reserve(size_t(entries.size()));
    for (const QFileInfo& e : entries)
        sorted.emplace_back(AsciiUpper(e.fileName()), e);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [upper, entry] : sorted) {
        if (upper.startsWith(u'.'))
            continue;
        if (entry.isDir()) {
            if (subfolders)
                collect(entry.filePath(), subfolders, onlyD, files, seen);
        } else if (!onlyD || upper.endsWith(QStringLiteral(".D"))) {
            files.push_back({entry.fileName(), prefix});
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
    if (!replacement) {
        for (; at >= 0; at = matcher.findForward(original, at + m, n)) {
            const int line = lines.lineOf(at + m);
            const qsizetype start = lines.lineStart(line);
            hits.push_back({hitText(line + 1, QStringView(original).mid(start, lines.lineEnd(line) - start), l), line + 1});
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
        hits.push_back({hitText(line, lineText, l), line});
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
    failures.clear();
    results_.clear();
}

void FilesSearch::SearchThroughFileBody(const QString& fullName, QString& text, const FilesSearchRequest& request)
{
    const std::vector<TFoundItem> hits =
        FindHits(text, request.what, ISREPLACE ? &request.replacement : nullptr, request.options, lang_);
    if (hits.empty())
        return;
    results_.Syntax_AddVoid(SearchFileHeaderText(fullName, int(hits.size()), lang_));
    results_.Syntax_AddVoid(SearchFolderHeaderText(fullName, lang_));
    for (const TFoundItem& hit : hits)
        results_.Syntax_AddLine(hit.ITEM, hit.LINE, fullName);
    FOUNDOBJECTS += int(hits.size());
}

void FilesSearch::EndFilesSearch(bool opened, const QString& folder, const FilesSearchRequest& request)
{
    summary = SearchSummaryText(watch_.MeasureEnd(), FOUNDOBJECTS, SEARCHEDFILES, lang_);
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

bool FilesSearch::SearchInFolder(const QString& folder, const FilesSearchRequest& request, bool replace)
{
    if (!QFileInfo(folder).isDir())
        return false;
    ISREPLACE = replace;
    StartFilesSearch();
    SFILES = FindMyFiles(folder, request.subfolders, request.onlyD);
    const int codePage = ansiCodePage > 0 ? ansiCodePage : CodePage::systemAnsiCodePage();
    const bool prefilter = !request.what.isEmpty() && isAsciiText(request.what)
        && !(request.options & SEARCHMATCHCASE);
    const QByteArray lower = request.what.toLower().toLatin1();
    const QByteArray upper = request.what.toUpper().toLatin1();
    const int total = int(SFILES.size());
    for (int i = 0; i < total; ++i) {
        const TSFile& file = SFILES[size_t(i)];
        if (labels)
            labels(SearchFileLabelText(i, total, file.AFILE, lang_), SearchFolderLabelText(file.AFOLDER, lang_));
        const QString path = file.AFOLDER + file.AFILE;
        ++SEARCHEDFILES;
        const auto bytes = TextFile::readBytes(path);
        if (!bytes.ok()) {
            failures.append(bytes.error);
        } else if (!prefilter || mayHold(bytes.value, lower, upper)) {
            TextFile::Decoded decoded = TextFile::decode(bytes.value, codePage);
            const int before = FOUNDOBJECTS;
            SearchThroughFileBody(path, decoded.text, request);
            if (ISREPLACE && FOUNDOBJECTS > before) {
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
        }
        if (progress)
            progress(i + 1, total);
    }
    EndFilesSearch(false, folder, request);
    return true;
}

QString SearchingLabelText(const LanguageText& l) { return l.GetLangString(CheckLine::Searching) + QStringLiteral(" ..."); }

QString SearchFileLabelText(int index, int total, const QString& name, const LanguageText& l)
{
    return l.GetLangString(CheckLine::File) + QStringLiteral(" (") + QString::number(index + 1) + u'/'
        + QString::number(total) + QStringLiteral("): ") + name;
}

QString SearchFolderLabelText(const QString& folder, const LanguageText& l)
{
    return l.GetLangString(CheckLine::Folder) + QStringLiteral(": ") + folder;
}

QString SearchSummaryText(Stopwatch::Elapsed elapsed, int found, int files, const LanguageText& l)
{
    return l.GetLangString(CheckLine::SearchFinishedIn) + u' ' + QString::number(elapsed.minutes)
        + l.GetLangString(CheckLine::Minutes) + u' ' + QString::number(elapsed.seconds)
        + l.GetLangString(CheckLine::Seconds) + QStringLiteral(". ") + l.GetLangString(CheckLine::SearchFound) + u' '
        + QString::number(found) + u' ' + l.GetLangString(CheckLine::OccurrencesIn) + u' ' + QString::number(files)
        + u' ' + l.GetLangString(CheckLine::Files) + u'.';
}

QString SearchFileHeaderText(const QString& fullName, int hits, const LanguageText& l)
{
    return l.GetLangString(CheckLine::File) + QStringLiteral(": ") + kQuote + FileNameOf(fullName) + kQuote
        + QStringLiteral(". (") + QString::number(hits) + u')';
}

QString SearchFolderHeaderText(const QString& fullName, const LanguageText& l)
{
    return l.GetLangString(CheckLine::Folder) + QStringLiteral(": ") + kQuote + FolderOf(fullName) + kQuote + u'.';
}

QString WriteFailedText(const QString& fullName, const LanguageText& l)
{
    return l.GetLangString(CheckLine::CouldNotWrite) + QStringLiteral(": ") + kQuote
        + QDir::toNativeSeparators(fullName) + kQuote + u'.';
}
