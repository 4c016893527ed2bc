#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starting outside programs: the game, the world editor, converters. Everything goes through one runner so that
// tests can record what would have started, and so that Windows programs start the same way everywhere.

struct ProcessRequest {
    QString program;  // a full path, or a name the system finds on its search path
    QStringList arguments;
    QString workingFolder;  // empty: the runner's own
    bool wait = false;      // true: wait until the program ends (or the timeout passes)
    int timeoutMs = 30000;  // only while waiting; the program is stopped when it passes
};

struct ProcessResult {
    bool started = false;
    bool finished = false;  // ended on its own while we waited
    bool timedOut = false;  // stopped by us after the timeout
    int exitCode = -1;
    qint64 processId = 0;
    QString error;      // why it did not start or did not end well; empty when all went fine
    QByteArray output;  // standard output and error together, when waited for

    bool ok() const { return started && error.isEmpty() && (!finished || exitCode == 0); }
};

// How Windows programs (".exe", ".bat", ".com") start on other systems: through a launcher, Wine by default,
// optionally with a prefix of its own. On Windows they start directly.
struct WindowsLauncher {
    QString program = QStringLiteral("wine");  // empty: start them directly
    QString prefix;                            // WINEPREFIX; empty: the launcher's default

    static bool isWindowsProgram(const QString& program);
    // The request that really starts: the launcher in front where one is needed.
    ProcessRequest wrap(const ProcessRequest& request) const;
    // The environment the launcher needs (the prefix), on top of `base`.
    QProcessEnvironment environment(const QProcessEnvironment& base) const;
    // Whether the launcher can be found on this system.
    bool available() const;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const ProcessRequest& request) = 0;
    // Whether a program started without waiting still runs (asked of the system by its process id).
    virtual bool isRunning(qint64 processId) const;
};

// Starts real processes; a program started without waiting runs on after we return (detached).
class SystemProcessRunner : public ProcessRunner {
public:
    WindowsLauncher launcher;
    ProcessResult run(const ProcessRequest& request) override;
};
