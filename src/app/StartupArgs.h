#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for.
struct StartupArgs {
    enum class Mode { Normal, Query };
    Mode mode = Mode::Normal;
    bool ISASSOCIATED = false;  // a file to open once the main window is shown
    QString FILENAME;
    QString queryOutput;  // query mode: where to write the version answer

    // `args` without the program name. `fileExists` decides whether a lone argument names a file.
    static StartupArgs parse(const QStringList& args, bool (*fileExists)(const QString&));
};
