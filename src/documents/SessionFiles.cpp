#include "documents/SessionFiles.h"

namespace LastTabs {

QByteArray serialize(const QStringList& paths, int current)
{
    QByteArray out;
    for (const QString& p : paths)
        out += p.toUtf8() + "\r\n";
    out += QByteArray::number(current) + "\r\n";
    return out;
}

int load(const QStringList& lines, const std::function<bool(const QString&)>& exists,
         const std::function<void(const QString&)>& open,
         const std::function<void(int k, int total, const QString& path)>& progress)
{
    if (lines.isEmpty())
        return 0;
    bool ok = false;
    const int stored = lines.last().trimmed().toInt(&ok);
    // Every missing file that stood before the current tab moves it one place to the left. Compared with the
    // stored index, not the corrected one, so several missing files in a row are all counted.
    int current = ok ? stored : 0;
    const int total = int(lines.size());
    for (int k = 0; k + 1 < total; ++k) {
        const QString& path = lines[k];
        if (progress)
            progress(k, total, path);
        if (!path.isEmpty() && exists(path))
            open(path);
        else if (ok && k < stored)
            --current;
    }
    return current;
}

}  // namespace LastTabs

void RecentFiles::add(const QString& path)
{
    if (path.isEmpty())
        return;
    items_.prepend(path);
    while (items_.size() > kCapacity)
        items_.removeLast();
}

void RecentFiles::removeFirst()
{
    if (!items_.isEmpty())
        items_.removeFirst();
}

void RecentFiles::setFromLines(const QStringList& lines)
{
    items_.clear();
    for (const QString& l : lines) {
        if (items_.size() >= kCapacity)
            break;
        items_.append(l);
    }
}

QByteArray RecentFiles::serialize() const
{
    QByteArray out;
    for (const QString& p : items_)
        out += p.toUtf8() + "\r\n";
    return out;
}
