/*
 * Builds the game folder's tree of names and the Search menu's file lists, deletes paths confined
 * to a root, and moves mod archives between Data and Data/ModVDF. Every walk lists folders through
 * entries, which sorts by upper-cased names, so trees and lists always come out in the same order.
 * fillInto and scan stop 64 levels deep and never descend into symbolic links. removeInside checks
 * the target's resolved parent against the canonical root before removeRecursively deletes
 * anything. Folders below the game folder are found through GamePaths::resolve.
 */
#include "documents/FolderView.h"

#include "core/GamePaths.h"
#include "core/StringHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace FolderView {
namespace {

QString upperExtension(const QString& name)
{
    // Taken from the last dot, so "a.b.d" gives ".D"; a name without a dot gives an empty
    // extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : AsciiUpper(name.mid(dot));
}

// A folder's entries in the order the game's platform lists them: by the upper-cased names, so letter case
// does not count and "_" comes after the letters (names that differ only in case, which that platform cannot
// hold side by side, in a fixed order).
QFileInfoList entries(const QString& folder)
{
    // Hidden and system entries are listed too, and callers skip names starting with a dot. The
    // list is unsorted because the order is set below.
    const QFileInfoList list = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    struct Key {
        QString upper, name;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString name = list[i].fileName();
        keys.push_back({name.toUpper(), name, i});
    }
    // Equal upper-cased names fall back to the plain names, so "ABC" always comes before "Abc"
    // ('B' sorts before 'b').
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const int c = a.upper.compare(b.upper);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    QFileInfoList sorted;
    sorted.reserve(list.size());
    for (const Key& k : keys)
        sorted.append(list[k.index]);
    return sorted;
}

void fillInto(const QString& folder, const Filter& filter, QList<Node>& out, int depth)
{
    if (depth > 64)  // a loop of links cannot run away with the tree
        return;
    const QFileInfoList list = entries(folder);
    for (const QFileInfo& e : list) {
        // First pass: folders only, each filled with its whole subtree before the next one, so
        // every folder comes before the files at its level.
        if (e.fileName().startsWith(u'.') || !e.isDir())
            continue;
        Node n{e.fileName(), FolderIcon, {}};
        // A linked folder still appears, but with no children.
        if (!e.isSymLink())
            fillInto(e.filePath(), filter, n.children, depth + 1);
        out.append(std::move(n));
    }
    for (const QFileInfo& e : list) {
        const QString name = e.fileName();
        if (name.startsWith(u'.'))
            continue;
        const QString ext = upperExtension(name);
        // With `any`, every file is shown with the icon its extension gives, and the d, src and
        // ini switches are ignored.
        if (filter.any) {
            if (e.isDir())
                continue;
            out.append({name, iconForFile(name), {}});
            continue;
        }
        // Without `any`, only the three known extensions pass, each only when its switch is on.
        if (filter.d && ext == u".D")
            out.append({name, DIcon, {}});
        else if (filter.src && ext == u".SRC")
            out.append({name, SrcIcon, {}});
        else if (filter.ini && ext == u".INI")
            out.append({name, IniIcon, {}});
    }
}

bool removeRecursively(const QString& path)
{
    const QFileInfo info(path);
    // A link is deleted as a link, never followed; a missing path is neither a link nor a folder,
    // so it ends here and QFile::remove reports failure.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    bool ok = true;
    // The child is removed before `ok` is tested, so every entry is tried even after a failure;
    // rmdir then fails when anything is left.
    for (const QFileInfo& e : entries(path))
        ok = removeRecursively(e.filePath()) && ok;
    return QDir().rmdir(path) && ok;
}

const FileListKind kKinds[] = {
    {0, "System", ".INI", false, 0},
    {1, "System", ".INI", false, 90},
    {2, "_work/Tools/VDFS", ".VM", false, 91},
    {3, "_work/Data/Scripts", ".SRC", true, 92},
    {4, "_work/Tools/data", ".PML", false, 93},
    {5, "_work/Data/Anims", ".MDS", true, 94},
    {6, "_work/Data/Anims", ".ASC", true, 95},
};

void scan(const QString& top, const QString& folder, const FileListKind& k, QStringList& out, int depth)
{
    if (depth > 64)
        return;
    for (const QFileInfo& e : entries(folder)) {
        const QString name = e.fileName();
        if (name.startsWith(u'.'))
            continue;
        // The extension must match the row's upper-case extension exactly; GOTHIC.INI is compared
        // upper-cased, so any letter case is dropped.
        if (upperExtension(name) == QLatin1String(k.extension) && !(k.kind == 0 && AsciiUpper(name) == u"GOTHIC.INI"))
            out << (k.subFolders ? QDir::toNativeSeparators(e.filePath().mid(top.size())) : name);
        // `top` is passed on unchanged so that deeper captions stay relative to the first folder
        // scanned.
        if (e.isDir() && !e.isSymLink() && k.subFolders)
            scan(top, e.filePath() + u'/', k, out, depth + 1);
    }
}

}  // namespace

QString rootFor(const QString& gameFolder, bool onlyScriptsFolder)
{
    // Without the scripts-only choice, the game folder is only cleaned and given "/" separators,
    // not resolved.
    QString root = onlyScriptsFolder ? GamePaths::resolve(gameFolder, QStringLiteral("_work/Data/Scripts"))
                                     : QDir::cleanPath(QDir::fromNativeSeparators(gameFolder));
    return root + u'/';
}

int iconForFile(const QString& name)
{
    const QString ext = upperExtension(name);
    if (ext == u".D")
        return DIcon;
    if (ext == u".SRC")
        return SrcIcon;
    if (ext == u".INI")
        return IniIcon;
    return OtherIcon;
}

QList<Node> fill(const QString& root, const Filter& filter)
{
    QList<Node> out;
    fillInto(root, filter, out, 0);
    return out;
}

QString folderOfSelection(const QString& root, const QStringList& labels, bool selectedIsFolder)
{
    QString path = root;
    // A selected file drops its own label. Example: labels Content, Story, a.d on a file give root
    // + "Content/Story/"; Content, Story on a folder give the same.
    const qsizetype take = selectedIsFolder ? labels.size() : labels.size() - 1;
    for (qsizetype i = 0; i < take; ++i)
        path += labels[i] + u'/';
    return path;
}

QString pathOfSelection(const QString& root, const QStringList& labels, bool selectedIsFolder, bool folderOnly)
{
    // Unlike folderOfSelection, an empty selection gives an empty path here, not the root.
    if (labels.isEmpty())
        return {};
    if (folderOnly || selectedIsFolder)
        return folderOfSelection(root, labels, selectedIsFolder);
    return root + labels.join(u'/');
}

bool removeInside(const QString& root, const QString& path)
{
    // A root that does not exist has no canonical path and refuses every deletion.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // The parent is resolved, not the path itself: a link is judged by where it lies, not where it points.
    const QFileInfo target(QDir::cleanPath(path));
    const QString parent = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (canonicalRoot.isEmpty() || parent.isEmpty())
        return false;
    // The prefix check adds "/" so that the root itself and sibling folders whose names begin with
    // the root's name ("/game2" beside "/game") are refused.
    const QString resolved = parent + u'/' + target.fileName();
    if (!resolved.startsWith(canonicalRoot + u'/') || target.fileName().isEmpty() || target.fileName() == u"..")
        return false;
    // A dangling link does not exist as a target but is still a link, so it can be deleted.
    if (!target.exists() && !target.isSymLink())
        return false;
    return removeRecursively(resolved);
}

const FileListKind& fileListKind(int kind)
{
    // Any kind outside 0 to 6 uses row 1.
    return kKinds[(kind >= 0 && kind <= 6) ? kind : 1];
}

QStringList FindFilesOfExt(const QString& gameFolder, int kind)
{
    const FileListKind& k = fileListKind(kind);
    // The trailing "/" on top makes scan's mid(top.size()) yield captions without a leading
    // separator.
    const QString top = GamePaths::resolve(gameFolder, QString::fromLatin1(k.folder)) + u'/';
    QStringList out;
    if (QFileInfo(top).isDir())
        scan(top, top, k, out, 0);
    if (out.isEmpty() && kind != 0)
        out << QString();
    return out;
}

QStringList MoveModFiles(const QString& gameFolder, bool activate, const QStringList& modArchives)
{
    QStringList failed;
    const QString data = GamePaths::resolve(gameFolder, QStringLiteral("Data")) + u'/';
    const QString modVdf = GamePaths::resolve(gameFolder, QStringLiteral("Data/ModVDF")) + u'/';
    // Deactivating always runs first, so activation starts with every archive in ModVDF.
    // QFile::rename fails when the target name already exists, and such an archive is reported as
    // failed.
    for (const QFileInfo& e : entries(data)) {
        if (e.fileName().startsWith(u'.') || upperExtension(e.fileName()) != u".MOD")
            continue;
        if (!QFile::rename(data + e.fileName(), modVdf + e.fileName()))
            failed << e.fileName();
    }
    if (activate) {
        for (const QString& name : modArchives) {
            // Only plain names are moved: names with a separator, "..", or an empty name are
            // skipped and are not reported.
            if (name.contains(u'/') || name.contains(u'\\') || name == u".." || name.isEmpty())
                continue;  // an archive name never leaves its folder
            if (!QFile::rename(modVdf + name, data + name))
                failed << name;
        }
    }
    // Failures from both directions share this one list of bare file names.
    return failed;
}

}  // namespace FolderView
