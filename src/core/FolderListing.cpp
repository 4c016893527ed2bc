/*
 * Lists a folder's entries and gives each folder a key that stays the same through links. Unix
 * builds use opendir, readdir and stat, and other systems use QDir and QFileInfo. listForWalk
 * joins the two: it takes the folder's key from identity and refuses a key the caller's `seen` set
 * already holds. It then takes list's entries, drops names starting with a dot and sorts the rest
 * by their ASCII upper-case names. The caller owns `seen`, which grows by one key per folder
 * walked, so one set has to last a whole walk.
 */
#include "core/FolderListing.h"

#include "core/StringHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace FolderListing {

#if defined(Q_OS_UNIX)

std::optional<std::vector<Entry>> list(const QString& folder)
{
    // The name is encoded once; `path` reuses these bytes as the prefix for the status calls
    // below.
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir)
        return std::nullopt;
    std::vector<Entry> entries;
    QByteArray path = encoded;
    if (!path.endsWith('/'))
        path += '/';
    // `base` marks where entry names begin. Each stat cuts the buffer back to it and appends the
    // name, so "/a/b/" plus "x.d" gives "/a/b/x.d" without a new string.
    const qsizetype base = path.size();
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        // Only "." and ".." are skipped here; other dot names stay in this listing.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        bool isDir = e->d_type == DT_DIR;
        bool isFile = e->d_type == DT_REG;
        // A link, or a type the listing does not give, costs one stat, which follows links. A
        // dangling link or a failed stat leaves both flags false.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            path.truncate(base);
            path += name;
            struct stat st {};
            const bool found = ::stat(path.constData(), &st) == 0;
            isDir = found && S_ISDIR(st.st_mode);
            isFile = found && S_ISREG(st.st_mode);
        }
        entries.push_back({QFile::decodeName(name), isDir, isFile});
    }
    ::closedir(dir);
    return entries;
}

QString identity(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    // Device 2049 and node 131 give "2049:131".
    return QString::number(quint64(st.st_dev)) + u':' + QString::number(quint64(st.st_ino));
}

#else

std::optional<std::vector<Entry>> list(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return std::nullopt;
    std::vector<Entry> entries;
    for (const QFileInfo& e :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted))
        entries.push_back({e.fileName(), e.isDir(), e.isFile()});
    return entries;
}

QString identity(const QString& folder)
{
    // The canonical path has links resolved; QFileInfo gives an empty string for a path that does
    // not exist.
    return QFileInfo(folder).canonicalFilePath();
}

#endif

std::optional<std::vector<SortedEntry>> listForWalk(const QString& folder, QSet<QString>& seen)
{
    const QString key = identity(folder);
    // An empty key means the path is missing or not a folder. A known key means a link led back to
    // a folder already walked. In both cases `seen` is left unchanged.
    if (key.isEmpty() || seen.contains(key))
        return std::nullopt;
    // The key is recorded before listing, so a folder that then cannot be read still counts as
    // visited.
    seen.insert(key);
    auto entries = list(folder);
    if (!entries)
        return std::nullopt;
    std::vector<SortedEntry> sorted;
    sorted.reserve(entries->size());
    for (Entry& e : *entries) {
        QString upper = AsciiUpper(e.name);
        if (!upper.startsWith(u'.'))
            sorted.push_back({std::move(upper), std::move(e)});
    }
    // Names that differ only in ASCII case compare equal, and std::sort keeps no fixed order
    // between them.
    std::sort(sorted.begin(), sorted.end(),
              [](const SortedEntry& a, const SortedEntry& b) { return a.upper < b.upper; });
    return sorted;
}

}  // namespace FolderListing
