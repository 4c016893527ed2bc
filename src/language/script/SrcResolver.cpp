/*
 * Expands the given paths into an ordered, duplicate-free file list. A plain path is added
 * directly, while a ".src" path goes to readList. readList reads the list line by line, cuts
 * comments and blanks, and resolves each entry with match, descending into nested lists. match
 * walks an entry part by part over folder listings cached by listing. The caches listings_, seen_
 * and listsOpen_ live on the resolver, so a second resolve call on the same object skips files the
 * first already returned and reuses the earlier folder listings.
 */
#include "language/script/SrcResolver.h"

#include "core/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace Script {

namespace {

bool hasWildcard(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool isSrcList(const QString& path)
{
    return path.endsWith(QLatin1String(".src"), Qt::CaseInsensitive);
}

bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// "*" any run of characters, "?" one character, letter case ignored: what the lists' wildcards mean. Patterns
// with "[" sets go through QRegularExpression instead; compiling one costs more than matching a whole folder.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    // starAt is the last "*" seen and resumeAt is the name position it currently swallows up to.
    // For example, with "a*c" against "abc", "a" matches, the star sets resumeAt=1, "c" fails on
    // "b", so the star takes "b", and "c" then matches.
    qsizetype p = 0, n = 0;
    qsizetype starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            // On a mismatch, the last star swallows one more name character and the pattern
            // restarts just after it; with no star before, the match fails.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// Lists nest a handful deep; a list that includes itself, directly or not, is read once.
constexpr int kMaxDepth = 32;

}  // namespace

SrcResolution SrcResolver::resolve(const QStringList& srcFiles)
{
    SrcResolution out;
    for (const QString& src : srcFiles) {
        // Paths are made absolute so that the seen_ check compares them in the same form as the
        // paths match builds.
        const QString path = QFileInfo(src).absoluteFilePath();
        if (isSrcList(path)) {
            readList(path, out, 0);
        } else if (!seen_.contains(path)) {
            // seen_ is kept across calls, so a file is added at its first reach in any list or
            // call.
            seen_.insert(path, true);
            out.files.append(path);
        }
    }
    return out;
}

// The kinds come with the folder's listing (the directory entries tell them on most systems), so a list of a
// thousand scripts does not ask the system about each file once more.
const QList<SrcResolver::Entry>& SrcResolver::listing(const QString& folder)
{
    // A folder is listed once per resolver; entries added to it later are not seen by this object.
    auto it = listings_.find(folder);
    if (it == listings_.end()) {
        QList<Entry> entries;
#if defined(Q_OS_UNIX)
        // Straight from the directory: the general iterator costs more than all the rest of a project's lists.
        // A link is taken as what it leads to; a kind the directory does not tell is asked for.
        if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
            const QByteArray prefix = QFile::encodeName(folder) + '/';
            while (const dirent* e = ::readdir(dir)) {
                const char* name = e->d_name;
                // Skips "." and "..", so a wildcard never yields the folder itself or its parent.
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                bool isFile = e->d_type == DT_REG;
                bool isDir = e->d_type == DT_DIR;
                // If stat fails, for example on a dangling link, both kinds stay false and the
                // entry can never match.
                if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                    struct stat st {};
                    if (::stat((prefix + name).constData(), &st) == 0) {
                        isFile = S_ISREG(st.st_mode);
                        isDir = S_ISDIR(st.st_mode);
                    }
                }
                entries.append(Entry{QFile::decodeName(name), isFile, isDir});
            }
            ::closedir(dir);
        }
#else
        QDirIterator entry(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        while (entry.hasNext()) {
            entry.next();
            const QFileInfo info = entry.fileInfo();
            entries.append(Entry{info.fileName(), info.isFile(), info.isDir()});
        }
#endif
        // Letter case ignored; names that differ only in it keep one fixed order.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            const int byLetters = a.name.compare(b.name, Qt::CaseInsensitive);
            // "A.d" and "a.d" tie case-insensitively and then sort by code, uppercase first. This
            // order sets the order of wildcard hits and so the compile order.
            return byLetters != 0 ? byLetters < 0 : a.name < b.name;
        });
        it = listings_.insert(folder, entries);
    }
    return *it;
}

// The paths an entry names, each part found whatever its letter case; wildcards in any part.
QStringList SrcResolver::match(const QString& folder, const QString& entry)
{
    QString cleaned = entry;
    // Empty parts are dropped, so a leading "/" or a doubled slash still resolves below the list's
    // folder.
    cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList current{folder};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i + 1 == parts.size();
        QStringList next;
        if (part == QLatin1String(".")) {
            continue;
        }
        // ".." replaces every candidate with its parent folder.
        if (part == QLatin1String("..")) {
            for (const QString& c : std::as_const(current))
                next.append(QFileInfo(c).path());
            current = next;
            continue;
        }
        const bool wildcard = hasWildcard(part);
        QRegularExpression pattern;
        bool useExpression = false;
        // A part with "[" but no "*" or "?" is compared literally. If the expression is invalid,
        // the plain wildcard matcher is used instead, where "[" is an ordinary character.
        if (wildcard && part.contains(QLatin1Char('['))) {
            pattern = QRegularExpression(QRegularExpression::wildcardToRegularExpression(part),
                                         QRegularExpression::CaseInsensitiveOption);
            useExpression = pattern.isValid() && !pattern.pattern().isEmpty();
        }
        for (const QString& c : std::as_const(current)) {
            for (const Entry& entry : listing(c)) {
                const QString& name = entry.name;
                const bool hit = useExpression ? pattern.match(name).hasMatch()
                                 : wildcard    ? wildcardMatch(part, name)
                                               : name.compare(part, Qt::CaseInsensitive) == 0;
                if (hit && (last ? entry.file : entry.dir))
                    next.append(c + QLatin1Char('/') + name);
            }
        }
        current = next;
        if (current.isEmpty())
            break;
    }
    // An entry made only of "." parts leaves the folder itself, which counts as no match and gets
    // the no-match diagnostic.
    if (current.size() == 1 && current.first() == folder)
        return {};
    return current;
}

void SrcResolver::readList(const QString& path, SrcResolution& out, int depth)
{
    // listsOpen_ holds the lists on the current recursion path. A list reached again inside itself
    // is skipped without a diagnostic.
    if (listsOpen_.contains(path) || depth > kMaxDepth)
        return;
    const auto bytes = TextFile::readBytes(path);
    if (!bytes.ok()) {
        // The diagnostic is raised on an empty source, as there is no text to point a range into.
        SourceText empty(path, QByteArray());
        out.diagnostics.push_back(makeDiagnostic(Code::Unreadable, empty, Range{}, {bytes.error}));
        return;
    }
    // The list is marked open only after it was read, so an unreadable list is never left marked.
    listsOpen_.insert(path, true);
    out.lists.append(path);
    const SourceText source(path, bytes.value);
    const QByteArray& text = source.bytes();
    const QString folder = QFileInfo(path).absolutePath();
    qsizetype lineStart = 0;
    // The "<=" lets an empty list take one pass; the break further down ends the loop after the
    // last line.
    while (lineStart <= text.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        qsizetype end = lineEnd;
        // A "//" anywhere in the line cuts the rest, even in the middle of a path.
        for (qsizetype k = lineStart; k + 1 < lineEnd; ++k) {
            if (text[k] == '/' && text[k + 1] == '/') {
                end = k;
                break;
            }
        }
        qsizetype begin = lineStart;
        while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
            ++begin;
        while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
            --end;
        if (end > begin) {
            const QByteArray raw = text.mid(begin, end - begin);
            const QString entry = source.isUtf8() ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
            const QStringList found = match(folder, entry);
            if (found.isEmpty()) {
                // The range is the byte span of the trimmed entry within the list file.
                out.diagnostics.push_back(makeDiagnostic(Code::SrcNoMatch, source,
                                                         Range{uint32_t(begin), uint32_t(end)},
                                                         {QLatin1Char('"') + entry + QLatin1Char('"')}));
            }
            for (const QString& file : found) {
                if (isSrcList(file)) {
                    readList(QFileInfo(file).absoluteFilePath(), out, depth + 1);
                } else if (!seen_.contains(file)) {
                    seen_.insert(file, true);
                    out.files.append(file);
                }
            }
        }
        if (lineEnd >= text.size())
            break;
        // CR LF counts as a single break, as does a lone CR or LF. Empty lines between breaks are
        // trimmed away and skipped.
        lineStart = lineEnd + (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n' ? 2 : 1);
    }
    // The list is removed once done, so a later line may include it again; its files are already
    // in seen_ and are not added twice.
    listsOpen_.remove(path);
}

}  // namespace Script
