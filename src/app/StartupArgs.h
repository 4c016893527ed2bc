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
    // The arguments with every relative path made absolute against `folder` (the working folder the program
    // was started in), before anything changes that folder or hands the arguments to a running instance.
    // Numbers (the query mode's "1") and empty arguments stay as they are.
    static QStringList absolutePaths(const QStringList& args, const QString& folder);
};
