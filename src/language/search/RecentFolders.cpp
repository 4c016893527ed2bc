/*
 * Keeps the folder history as a text file of lines and builds the box's drop-down from it. Load
 * reads the list, Remember rewrites it with one folder moved to the front, and DropDownFolders
 * puts each existing game folder with its two script folders ahead of the stored entries.
 */
#include "language/search/RecentFolders.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace RecentFolders {

QStringList Load(const QString& file)
{
    const auto read = TextFile::readText(file);
    if (!read.ok())
        return {};
    QString text = read.value.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The closing line break leaves an empty last piece; this drops it, along with any blank
    // lines.
    lines.removeAll(QString());
    return lines;
}

QString Remember(const QString& file, const QString& folder)
{
    QStringList lines = Load(file);
    // The comparison is exact, so the same folder spelled with other letter case or separators
    // stays a separate entry.
    lines.removeAll(folder);
    lines.prepend(folder);
    while (lines.size() > MaxFolders)
        lines.removeLast();
    return TextFile::writeUtf8(file, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList DropDownFolders(const QString& gothic2, const QString& gothic1, const QStringList& stored,
                            const std::function<bool(const QString&)>& isFolder)
{
    const auto exists = [&](const QString& path) { return isFolder ? isFolder(path) : QFileInfo(path).isDir(); };
    QStringList items;
    for (const QString& game : {gothic2, gothic1}) {
        if (game.isEmpty() || !exists(game))
            continue;
        // Checked with forward slashes so that a path already ending in a backslash gets no second
        // separator.
        const QString base = QDir::fromNativeSeparators(game).endsWith(u'/') ? game : game + QDir::separator();
        items << game << QDir::toNativeSeparators(base + QStringLiteral("_work/Data/Scripts"))
              << QDir::toNativeSeparators(base + QStringLiteral("_work/Data/Scripts/Content/Story"));
    }
    for (const QString& folder : stored) {
        if (folder.size() > 4 && !items.contains(folder) && exists(folder))
            items << folder;
    }
    return items;
}

}  // namespace RecentFolders
