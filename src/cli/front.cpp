#include "cli/CheckCommands.h"
#include "cli/OuCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// mervalind-cli: the commands that need no more than Qt Core (the checks, the search and the output units) run
// here, and every other command line goes on, as it is, to mervalind-cli-full beside this program, which holds
// every command. A program that loads the picture, sound and network libraries spends longer starting than a
// search over a whole script folder takes, and these are the commands a build pipeline runs most.
int main(int argc, char* argv[])
{
    const std::vector<char*> original(argv, argv + argc + 1);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::vector<Cli::Command> table = Cli::checkCommands();
    for (Cli::Command& c : Cli::ouCommands())
        table.push_back(std::move(c));
    if (const Cli::Command* command = Cli::findCommand(table, args)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        Cli::Io io{out, err, true};
        const int code = Cli::runCommand(*command, args, io);
        out.flush();
        err.flush();
        return code;
    }
    const QByteArray full = QFile::encodeName(QCoreApplication::applicationDirPath() + "/mervalind-cli-full");
    std::vector<char*> line = original;
    line[0] = const_cast<char*>(full.constData());
    ::execv(full.constData(), line.data());
    std::fprintf(stderr, "mervalind-cli: cannot start %s: %s\n", full.constData(), std::strerror(errno));
    return 1;
}
