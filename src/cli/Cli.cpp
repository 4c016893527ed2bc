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
        printHelp(arguments.isEmpty() ? io.err : io.out);
        return arguments.isEmpty() ? 2 : 0;
    }
    // The longest command whose words start the line wins.
    for (const Command& c : commands()) {
        const QStringList words = c.name.split(QLatin1Char(' '));
        if (arguments.size() < words.size() || arguments.mid(0, words.size()) != words)
            continue;
        const QStringList rest = arguments.mid(words.size());
        if (rest.contains(QLatin1String("--help"))) {
            io.out << "Usage: mervalind-cli " << c.name << ' ' << c.usage << '\n' << c.summary << '\n';
            return 0;
        }
        return c.handler(rest, io);
    }
    io.err << "mervalind-cli: unknown command \"" << arguments.join(QLatin1Char(' ')) << "\"\n\n";
    printHelp(io.err);
    return 2;
}

bool Options::flag(const QString& name)
{
    return args_.removeAll(name) > 0;
}

bool Options::value(const QString& name, QString* value)
{
    const qsizetype i = args_.indexOf(name);
    if (i < 0)
        return false;
    if (i + 1 >= args_.size()) {
        error_ = QStringLiteral("%1 needs a value").arg(name);
        args_.removeAt(i);
        return false;
    }
    *value = args_[i + 1];
    args_.remove(i, 2);
    return true;
}

QStringList Options::positional()
{
    for (const QString& a : args_) {
        if (a.startsWith(QLatin1String("--")) && error_.isEmpty())
            error_ = QStringLiteral("unknown option %1").arg(a);
    }
    return args_;
}

}  // namespace Cli
