/*
 * Matches a command line against a table by its leading words, strips those words and hands the
 * rest to the handler, and formats usage errors (exit 2) and failures (exit 1). Options consumes
 * arguments as it reads them, so handlers take flags and values first and call positional() last.
 * positional() then reports any "--" word that nothing took.
 */
#include "cli/Cli.h"

// The pieces of the command line that a single command needs, apart from the table of every command, so a
// program with a few commands links only those.
namespace Cli {

const Command* findCommand(const std::vector<Command>& table, const QStringList& arguments)
{
    for (const Command& c : table) {
        // The name "vdf list" gives two words, so ["vdf","list","a.vdf"] matches on its first two
        // items. The comparison is case-sensitive.
        const QStringList words = c.name.split(QLatin1Char(' '));
        if (arguments.size() >= words.size() && arguments.mid(0, words.size()) == words)
            return &c;
    }
    return nullptr;
}

int usageError(Io& io, const QString& command, const QString& message)
{
    io.err << "mervalind-cli " << command << ": " << message << '\n';
    return 2;
}

int failure(Io& io, const QString& message)
{
    io.err << "mervalind-cli: " << message << '\n';
    return 1;
}

int runCommand(const Command& command, const QStringList& arguments, Io& io)
{
    // The word count is the spaces plus one. For "vdf list" that is 1+1, so rest starts at index
    // 2.
    const QStringList rest = arguments.mid(command.name.count(QLatin1Char(' ')) + 1);
    // --help anywhere after the command words wins, even where it would be another option's value.
    if (rest.contains(QLatin1String("--help"))) {
        io.out << "Usage: mervalind-cli " << command.name << ' ' << command.usage << '\n' << command.summary << '\n';
        return 0;
    }
    return command.handler(rest, io);
}

bool Options::flag(const QString& name)
{
    return args_.removeAll(name) > 0;
}

bool Options::value(const QString& name, QString* value)
{
    // Only the first occurrence is taken. In "--format 2 --format 6" the second "--format" stays
    // behind and positional() reports it as unknown.
    const qsizetype i = args_.indexOf(name);
    if (i < 0)
        return false;
    // The name is the last word, so no value follows. The name is removed; the recorded error
    // already keeps positional() from overwriting it.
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
        // Only the first unknown option is recorded, and an error set by value() takes precedence.
        // The list is returned with those words still in it.
        if (a.startsWith(QLatin1String("--")) && error_.isEmpty())
            error_ = QStringLiteral("unknown option %1").arg(a);
    }
    return args_;
}

}  // namespace Cli
