/*
 * Builds one table from every group's command list, prints help from it, and sends a command line
 * to the first command whose words start it. An empty line and an unknown command are usage errors
 * that print the help on the error stream and exit with 2.
 */
#include "cli/Cli.h"

#include "cli/CheckCommands.h"
#include "cli/GameDataCommands.h"
#include "cli/GenerateCommands.h"
#include "cli/LanguageCommands.h"
#include "cli/NpcCommands.h"
#include "cli/OuCommands.h"
#include "cli/ScriptCommands.h"
#include "cli/SpellCommands.h"
#include "cli/StartCommands.h"
#include "cli/TranslationCommands.h"

namespace Cli {

const std::vector<Command>& commands()
{
    // The lambda runs once, on the first call, as a function-local static. The order of the
    // appends is the --help order. It also decides ties, because findCommand returns the first
    // match.
    static const std::vector<Command> all = [] {
        std::vector<Command> list;
        for (const Command& c : gameDataCommands())
            list.push_back(c);
        for (const Command& c : languageCommands())
            list.push_back(c);
        for (const Command& c : ouCommands())
            list.push_back(c);
        for (const Command& c : checkCommands())
            list.push_back(c);
        for (const Command& c : npcCommands())
            list.push_back(c);
        for (const Command& c : scriptCommands())
            list.push_back(c);
        for (const Command& c : generateCommands())
            list.push_back(c);
        for (const Command& c : translationCommands())
            list.push_back(c);
        for (const Command& c : startCommands())
            list.push_back(c);
        for (const Command& c : spellCommands())
            list.push_back(c);
        for (const Command& c : packageCommands())
            list.push_back(c);
        return list;
    }();
    return all;
}

namespace {

void printHelp(QTextStream& s)
{
    s << "Usage: mervalind-cli <command> [arguments]\n\nCommands:\n";
    for (const Command& c : commands())
        s << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    s << "\nmervalind-cli --help shows this list.\n";
}

}  // namespace

int run(const QStringList& arguments, Io& io)
{
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        // An empty line is a mistake, so help goes to err with exit 2. An explicit --help or -h is
        // a request, so help goes to out with exit 0.
        printHelp(arguments.isEmpty() ? io.err : io.out);
        return arguments.isEmpty() ? 2 : 0;
    }
    if (const Command* c = findCommand(commands(), arguments))
        return runCommand(*c, arguments, io);
    // Echoes the whole line joined by spaces, since no leading words matched any command name.
    io.err << "mervalind-cli: unknown command \"" << arguments.join(QLatin1Char(' ')) << "\"\n\n";
    printHelp(io.err);
    return 2;
}

}  // namespace Cli
