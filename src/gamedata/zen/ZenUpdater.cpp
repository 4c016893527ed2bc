#include "gamedata/zen/ZenUpdater.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace Zen {

namespace {

void scan(const QString& root, const QString& relative, bool subfolders, QStringList& out, int depth)
{
    // Deeper than any real worlds folder; a link loop ends here.
    if (depth > 64)
        return;
    QDir dir(root + relative);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".ZEN") && info.isFile())
            out << relative + name;
        if (info.isDir() && subfolders)
            scan(root, relative + name + QLatin1Char('/'), subfolders, out, depth + 1);
    }
}

bool isNumber(QStringView s, int* value)
{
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
        scan(root, QString(), subfolders, files, 0);
    return files;
}

void ScanZenName(QList<TZenWorld>& worlds, const QString& relativePath)
{
    const int slash = relativePath.lastIndexOf(QLatin1Char('/'));
    const int dot = relativePath.lastIndexOf(QLatin1Char('.'));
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
    const int total = int(worlds.size());
    for (int i = 0; i < total; ++i) {
        const TZenWorld& world = worlds[i];
        const QString target = world.NAME + QStringLiteral(".ZEN");
        if (progress)
            progress(i, total, target);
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
