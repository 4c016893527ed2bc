/*
 * Starts outside programs and checks whether they still run. Off Windows, WindowsLauncher puts a
 * launcher program in front of ".exe", ".bat" and ".com" requests and adds the prefix variable to
 * the environment. SystemProcessRunner applies both, then either starts the program detached and
 * returns its id at once, or waits with merged output and stops it when the timeout passes.
 * isRunning asks the system by process id.
 */
#include "platform/ProcessRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

bool WindowsLauncher::isWindowsProgram(const QString& program)
{
    const QString suffix = QFileInfo(program).suffix().toLower();
    // The suffix is lowercased first, so "SETUP.EXE" counts while a file with no suffix does not.
    return suffix == u"exe" || suffix == u"bat" || suffix == u"com";
}

ProcessRequest WindowsLauncher::wrap(const ProcessRequest& request) const
{
#ifdef Q_OS_WIN
    return request;
#else
    // With no launcher configured, or for any other kind of program, the request passes through
    // unchanged.
    if (program.isEmpty() || !isWindowsProgram(request.program))
        return request;
    ProcessRequest wrapped = request;
    wrapped.program = program;
    // Example: program "tools/editor.exe" with arguments ["-a"] becomes program "wine" with
    // arguments ["tools/editor.exe", "-a"].
    wrapped.arguments = QStringList{request.program} + request.arguments;
    return wrapped;
#endif
}

QProcessEnvironment WindowsLauncher::environment(const QProcessEnvironment& base) const
{
    QProcessEnvironment env = base;
    if (!prefix.isEmpty())
        env.insert(QStringLiteral("WINEPREFIX"), prefix);
    return env;
}

bool WindowsLauncher::available() const
{
    if (program.isEmpty())
        return false;
    // An absolute path must point at an executable file. A bare name must be found on the search
    // path.
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ProcessResult SystemProcessRunner::run(const ProcessRequest& request)
{
    const ProcessRequest real = launcher.wrap(request);
    ProcessResult result;
    QProcess process;
    process.setProgram(real.program);
    process.setArguments(real.arguments);
    if (!real.workingFolder.isEmpty())
        process.setWorkingDirectory(real.workingFolder);
    // The launcher's environment is applied to every run, including programs that are not wrapped.
    process.setProcessEnvironment(launcher.environment(QProcessEnvironment::systemEnvironment()));
    if (!real.wait) {
        qint64 pid = 0;
        // A detached start gives no output and no exit code. exitCode stays -1 and finished stays
        // false, so ok() depends only on started and error.
        result.started = process.startDetached(&pid);
        result.processId = pid;
        if (!result.started)
            result.error = process.errorString();
        return result;
    }
    // Merged channels put standard error into the same buffer that readAll() returns.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    result.processId = process.processId();
    // On timeout the program is killed and given up to 2000 ms to end. The partial output is still
    // kept. The message names the program that was requested, not the launcher.
    if (!process.waitForFinished(real.timeoutMs)) {
        result.timedOut = true;
        result.error = QStringLiteral("%1 did not end within %2 ms and was stopped.")
                           .arg(QFileInfo(request.program).fileName())
                           .arg(real.timeoutMs);
        process.kill();
        process.waitForFinished(2000);
        result.output = process.readAll();
        return result;
    }
    result.finished = true;
    result.output = process.readAll();
    result.exitCode = process.exitCode();
    // A crash sets error while exitCode is still recorded, so ok() is false even though finished
    // is true.
    if (process.exitStatus() == QProcess::CrashExit)
        result.error = QStringLiteral("%1 ended abnormally.").arg(QFileInfo(request.program).fileName());
    return result;
}

bool ProcessRunner::isRunning(qint64 processId) const
{
    // 0 is ProcessResult's default id when nothing started, so non-positive ids never count as
    // running.
    if (processId <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (!h)
        return false;
    DWORD code = 0;
    // A process that has not ended reports the STILL_ACTIVE exit code. A failed query counts as
    // not running.
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    // Signal 0 only asks whether the process exists; a process of another user answers EPERM.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
#endif
}
