/*
 * Maps a Windows-style relative path onto the real file system below a base folder, fixing the
 * letter case of each component while the path still exists; exists checks the fixed path.
 */
#include "core/GamePaths.h"

#include <QDir>
#include <QFileInfo>

namespace GamePaths {

QString resolve(const QString& base, const QString& relative)
{
    QString current = QDir::cleanPath(QDir::fromNativeSeparators(base));
    QString rel = relative;
    rel.replace(u'\\', u'/');
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    // `matching` stays true only while every component so far is an existing folder. Once it is
    // false, the rest is appended as spelled.
    bool matching = QFileInfo(current).isDir();
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        // Any ".." refuses the whole path, even "a/../b", which would stay under the base.
        if (part == u"..")
            return {};
        QString next = current + u'/' + part;
        // An exact spelling that exists wins without a listing. Otherwise the first
        // case-insensitive match in listing order is used, so "SCRIPTS" becomes "Scripts".
        if (matching && !QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString found;
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
            }
            if (found.isEmpty())
                matching = false;
            else
                next = current + u'/' + found;
        }
        current = next;
        // Nothing can lie below a file or below a missing folder.
        if (matching && !QFileInfo(current).isDir())
            matching = false;
    }
    return current;
}

bool exists(const QString& base, const QString& relative)
{
    const QString path = resolve(base, relative);
    // An empty result means the path was refused.
    return !path.isEmpty() && QFileInfo::exists(path);
}

}  // namespace GamePaths
