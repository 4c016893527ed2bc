#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

// The command table of mervalind-cli. A command is a group word and an action word ("vdf list"); a later
// command joins by adding one entry to its group's table.
namespace Cli {

struct Io {
    QTextStream& out;
    QTextStream& err;
    // The process ends when the command returns: a command may leave large structures for the system to
    // take back instead of freeing them piece by piece.
    bool processEndsAfter = false;
};

// Receives the arguments after the command words; returns the exit code (0 success).
using Handler = std::function<int(const QStringList& args, Io& io)>;

struct Command {
    QString name;     // "vdf list"
    QString usage;    // "<archive>"
    QString summary;  // one line for --help
    Handler handler;
};

// Every command, in --help order.
const std::vector<Command>& commands();

// Runs a command line (without the program name). Usage errors exit with 2, failures with 1.
int run(const QStringList& arguments, Io& io);

// The command of `table` whose words start the line (the first in the table's order), if any.
const Command* findCommand(const std::vector<Command>& table, const QStringList& arguments);
// Runs `command` with the line that names it; "--help" after its words prints its usage instead.
int runCommand(const Command& command, const QStringList& arguments, Io& io);

// "mervalind-cli <command>: <message>" on the error stream; answers the exit code of a usage error (2).
int usageError(Io& io, const QString& command, const QString& message);
// "mervalind-cli: <message>" on the error stream; answers the exit code of a failed command (1).
int failure(Io& io, const QString& message);

// Option parsing shared by the handlers: pulls "--name value" and "--flag" out of args.
class Options {
public:
    explicit Options(QStringList args) : args_(std::move(args)) {}
    bool flag(const QString& name);
    // True when present; `value` receives its argument. A missing argument sets error().
    bool value(const QString& name, QString* value);
    // What is left: the positional arguments. Any remaining "--x" is reported as unknown.
    QStringList positional();
    const QString& error() const { return error_; }

private:
    QStringList args_;
    QString error_;
};

}  // namespace Cli
