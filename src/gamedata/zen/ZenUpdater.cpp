/*
 * Finds numbered ZEN copies below a worlds folder, groups them by their name without the number,
 * and copies each group's highest-numbered copy over the plain world file. CreateListOfZens runs
 * ScanFolderForFiles and then ScanZenName on each path found. planLines renders the result for
 * display and updateZens writes it, with every path relative to the given folder. The scan and the
 * update both compare canonical paths, so a link can lead neither the walk nor a write outside
 * that folder.
 */
#include "gamedata/zen/ZenUpdater.h"

#include "core/FolderListing.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace Zen {

namespace {

// True when `path` resolves to `root` or a folder below it (`root` canonical).
bool resolvesInside(const QString& path, const QString& root)
{
    // An empty canonical path means the path does not exist, so it never counts as inside. The '/'
    // after root keeps "/w/Worlds2" from matching the root "/w/Worlds".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + QLatin1Char('/')));
}

// Depth-first in name order, each folder once by its device and node number: a link back up the tree, or two
// links to one folder, cannot make the walk repeat itself. A linked folder that leads outside the worlds folder
// is not entered, as the update would write there.
void scan(const QString& root, bool subfolders, QStringList& out)
{
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    QSet<QString> seen;
    struct Open {
        QString relative;
        QFileInfoList entries;
        qsizetype next = 0;
    };
    // An explicit stack of open folders, each with its listing and next position, takes the place
    // of recursion. A child folder is pushed and walked to its end before its parent continues.
    std::vector<Open> open;
    auto enter = [&](const QString& relative) {
        // An empty identity, or one already seen, means the folder is not entered at all.
        const QString key = FolderListing::identity(root + relative);
        if (key.isEmpty() || seen.contains(key))
            return;
        seen.insert(key);
        open.push_back(
            {relative,
             QDir(root + relative)
                 .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)});
    };
    enter(QString());
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next >= top.entries.size()) {
            open.pop_back();
            continue;
        }
        const QFileInfo info = top.entries[top.next++];
        const QString relative = top.relative;
        const QString name = info.fileName();
        // QDir::Hidden also lists entries that are hidden by attribute, but names starting with a
        // dot are dropped here, files and folders alike.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        // Folders named *.ZEN are walked but never listed. The extension test ignores letter case,
        // so world.zen counts.
        if (dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".ZEN") && info.isFile())
            out << relative + name;
        if (info.isDir() && subfolders && (!info.isSymLink() || resolvesInside(info.filePath(), canonicalRoot)))
            enter(relative + name + QLatin1Char('/'));  // may invalidate `top`
    }
}

bool isNumber(QStringView s, int* value)
{
    // Allowing at most nine digits keeps v below 1,000,000,000, which is inside int range; a tenth
    // digit could overflow it.
    if (s.isEmpty() || s.size() > 9)
        return false;
    int v = 0;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    *value = v;
    return true;
}

}  // namespace

QStringList ScanFolderForFiles(const QString& folder, bool subfolders)
{
    QStringList files;
    QString root = folder;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (QFileInfo(root).isDir())
        scan(root, subfolders, files);
    return files;
}

void ScanZenName(QList<TZenWorld>& worlds, const QString& relativePath)
{
    const int slash = relativePath.lastIndexOf(QLatin1Char('/'));
    const int dot = relativePath.lastIndexOf(QLatin1Char('.'));
    // Example: "Sub/WORLD_003.ZEN" gives withoutExt "Sub/WORLD_003", the stem "Sub/WORLD" and
    // number 3. In "a.b/WORLD_1" the dot lies before the slash, so the whole path is kept, with
    // number 1 and stem "a.b/WORLD".
    const QString withoutExt = dot > slash ? relativePath.left(dot) : relativePath;
    const int underscore = withoutExt.lastIndexOf(QLatin1Char('_'));
    int number = 0;
    if (underscore < 0 || !isNumber(QStringView(withoutExt).mid(underscore + 1), &number))
        return;
    const QString stem = withoutExt.left(underscore);
    if (stem.isEmpty())
        return;
    for (TZenWorld& world : worlds) {
        if (world.NAME == stem) {
            // Only a strictly higher number replaces FULLNAME, so of WORLD_1 and WORLD_01 the one
            // found first stays.
            if (world.MAXNUMBER < number) {
                world.MAXNUMBER = number;
                world.FULLNAME = relativePath;
            }
            return;
        }
    }
    worlds.append({stem, relativePath, number});
}

ZenPlan CreateListOfZens(const QString& folder, bool subfolders)
{
    ZenPlan plan;
    plan.files = ScanFolderForFiles(folder, subfolders);
    for (const QString& file : plan.files)
        ScanZenName(plan.worlds, file);
    return plan;
}

QStringList planLines(const QList<TZenWorld>& worlds)
{
    QStringList lines;
    for (int i = 0; i < worlds.size(); ++i) {
        lines << QStringLiteral("%1.:").arg(i + 1) << worlds[i].FULLNAME << QStringLiteral("---->")
              << worlds[i].NAME + QStringLiteral(".ZEN") << QString();
    }
    return lines;
}

UpdateReport updateZens(const QString& folder, const QList<TZenWorld>& worlds, const Progress& progress)
{
    UpdateReport report;
    QString root = folder;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const int total = int(worlds.size());
    for (int i = 0; i < total; ++i) {
        const TZenWorld& world = worlds[i];
        const QString target = world.NAME + QStringLiteral(".ZEN");
        // Progress is reported before each world with the count done so far, and once more at the
        // end with done equal to total.
        if (progress)
            progress(i, total, target);
        // Never through a link: the world file is replaced, not whatever a link names.
        const QFileInfo targetInfo(root + target);
        if (targetInfo.isSymLink()) {
            report.failed << QStringLiteral("%1: is a link; the world is not written through it").arg(target);
            continue;
        }
        // The target's folder differs from root when NAME holds subfolders, as in Sub/WORLD.ZEN; a
        // linked subfolder that leads elsewhere fails this check.
        if (!resolvesInside(targetInfo.absolutePath(), canonicalRoot)) {
            report.failed << QStringLiteral("%1: its folder lies outside the worlds folder").arg(target);
            continue;
        }
        // A read error skips the write and becomes the failure reason; otherwise the write's own
        // error, if there is one, is the reason.
        auto bytes = TextFile::readBytes(root + world.FULLNAME);
        QString error = bytes.error;
        if (error.isEmpty())
            error = TextFile::writeBytes(root + target, bytes.value);
        if (error.isEmpty())
            report.updated << target;
        else
            report.failed << QStringLiteral("%1: %2").arg(target, error);
    }
    if (progress)
        progress(total, total, QString());
    return report;
}

}  // namespace Zen
