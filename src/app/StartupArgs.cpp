#include "app/StartupArgs.h"

#include <QDir>

StartupArgs StartupArgs::parse(const QStringList& args, bool (*fileExists)(const QString&))
{
    StartupArgs result;
    // Example: one argument naming an existing file sets ISASSOCIATED and FILENAME; a missing file
    // leaves both unset.
    if (args.size() == 1) {
        if (fileExists(args[0])) {
            result.ISASSOCIATED = true;
            result.FILENAME = args[0];
        }
        return result;
    }
    if (args.size() >= 2) {
        bool isNumber = false;
        const qlonglong first = args[0].toLongLong(&isNumber);
        // Example: "1 out.txt" selects Query mode with output "out.txt"; "2 x" or "a b" leave the
        // defaults.
        if (isNumber && first == 1) {
            result.mode = Mode::Query;
            result.queryOutput = args[1];
        }
    }
    return result;
}

QStringList StartupArgs::absolutePaths(const QStringList& args, const QString& folder)
{
    QStringList out;
    out.reserve(args.size());
    for (const QString& a : args) {
        bool isNumber = false;
        a.toLongLong(&isNumber);
        // Numbers, empty strings and absolute paths pass through unchanged. With folder "/work",
        // "notes.txt" becomes "/work/notes.txt" and "../a.txt" becomes "/a.txt".
        if (a.isEmpty() || isNumber || QDir::isAbsolutePath(a))
            out << a;
        else
            out << QDir::cleanPath(QDir(folder).absoluteFilePath(a));
    }
    return out;
}
