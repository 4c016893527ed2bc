#include "app/StartupArgs.h"

StartupArgs StartupArgs::parse(const QStringList& args, bool (*fileExists)(const QString&))
{
    StartupArgs result;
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
        if (isNumber && first == 1) {
            result.mode = Mode::Query;
            result.queryOutput = args[1];
        }
    }
    return result;
}
