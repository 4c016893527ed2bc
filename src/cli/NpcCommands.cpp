/*
 * Provides two commands: "npcs create" turns a file of names into NPC scripts and exit dialogues
 * through the batch generator, and "camp check" reads a camp file and prints its list sizes. npcs
 * create reads its options into BatchNpcFields, then reads the names and an optional camp in the
 * system ANSI code page. It then generates the documents and encodes every one of them, with every
 * check passing, before any file is written. The generator's output lines go to stdout and its
 * report to stderr.
 */
#include "cli/NpcCommands.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "generators/BatchNpcs.h"
#include "generators/Campsite.h"
#include "generators/NpcCatalogues.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Cli {

namespace {

// Empty text is rejected; "12" passes, while "-1" and "1.5" fail. QChar::isDigit also accepts
// decimal digits from other scripts.
bool digits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

int npcsCreate(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("npcs create");
    Options options(args);
    BatchNpcFields f;
    QString camp, value, seed;
    // Giving a camp file makes the NPCs intelligent; the file itself is read only after the
    // options are checked.
    if (options.value(QStringLiteral("--camp"), &camp))
        f.intelligent = true;
    f.male = !options.flag(QStringLiteral("--female"));
    // The default first voice depends on sex: 1 for male, 16 for female. --start-voice, read in
    // the loop below, replaces it.
    f.startVoice = f.male ? QStringLiteral("1") : QStringLiteral("16");
    // Each of these options must be a whole number. --seed goes into a local string, not into the
    // fields.
    const std::pair<const char*, QString*> numbers[] = {{"--start-id", &f.startId},
                                                        {"--start-voice", &f.startVoice},
                                                        {"--strength", &f.strength},
                                                        {"--routines", &f.routines},
                                                        {"--seed", &seed}};
    for (const auto& [name, field] : numbers) {
        if (options.value(QLatin1String(name), &value)) {
            if (!digits(value))
                return usageError(io, command, QStringLiteral("%1 expects a whole number").arg(QLatin1String(name)));
            *field = value;
        }
    }
    // The waypoint is copied as given, without any check.
    options.value(QStringLiteral("--wp"), &f.waypoint);
    // The armour must be in the catalogue for the chosen sex, so a male armour name is rejected
    // together with --female. Without --armor, a random armour is chosen.
    if (options.value(QStringLiteral("--armor"), &value)) {
        if (!NpcCatalogues::armours(f.male).contains(value))
            return usageError(io, command, QStringLiteral("unknown armour %1").arg(value));
        f.armour = value;
    } else {
        f.randomArmour = true;
    }
    if (options.value(QStringLiteral("--guild"), &value)) {
        // Looked up by exact name in the guild list; without --guild the field keeps its default.
        f.guildIndex = int(NpcCatalogues::guilds().indexOf(value));
        if (f.guildIndex < 0)
            return usageError(io, command, QStringLiteral("unknown guild %1").arg(value));
    }
    options.value(QStringLiteral("--created-by"), &f.createdBy);
    f.createDialogFiles = !options.flag(QStringLiteral("--no-dialogs"));
    f.basicRoutines = !options.flag(QStringLiteral("--all-routines"));
    f.rotateGuards = !options.flag(QStringLiteral("--fixed-guards"));
    f.guardsCanGoPeeing = !options.flag(QStringLiteral("--guards-stay"));
    const QStringList pos = options.positional();
    // Exactly two positional arguments are needed: the names file and the output folder.
    if (!options.error().isEmpty() || pos.size() != 2)
        return usageError(
            io, command,
            options.error().isEmpty() ? QStringLiteral("expects <names file> <output folder>") : options.error());

    // This one code page is used to read the names and the camp and to encode every file written.
    const int codePage = CodePage::systemAnsiCodePage();
    const auto names = TextFile::readText(pos[0], codePage);
    if (!names.ok())
        return failure(io, names.error);
    f.names = TextFile::splitLines(names.value.text);
    TCampsite site;
    if (f.intelligent) {
        const CampParse read = readCampFile(camp, codePage);
        if (!read.ok())
            return failure(io, read.error);
        site = read.camp;
        // A camp that reads without error but holds no waypoints is still refused, because the day
        // plans are made over its waypoints.
        if (!site.isSet())
            return failure(io, QStringLiteral("%1 holds no waypoints").arg(camp));
    }

    const LanguageText english;
    AppIdentity identity;
    // Without --seed the generator is default-constructed. With it, the digits are parsed by
    // toULongLong and narrowed to unsigned.
    SeededRandom random = seed.isEmpty() ? SeededRandom() : SeededRandom(unsigned(seed.toULongLong()));
    const BatchRun run = GenerateNpcs(f, site, random, identity, english);
    if (!run.error.isEmpty())
        return failure(io, QStringLiteral("%1:\n%2").arg(pos[0], run.error));

    // Every file is new: an NPC file that exists already is not written over; then all are written or none.
    const QString out = QDir(pos[1]).absolutePath() + QLatin1Char('/');
    std::vector<TextFile::FileBytes> files;
    for (const BatchDocument& d : run.documents) {
        // Documents whose folder starts with "saves/npcs" go to npcs/, and all others go to
        // dialogs/.
        const QString folder = out + (d.folder.startsWith(QLatin1String("saves/npcs")) ? QStringLiteral("npcs/")
                                                                                       : QStringLiteral("dialogs/"));
        const QString path = folder + d.fileName;
        // An existing target stops the command before anything is written, so an earlier NPC file
        // is never overwritten.
        if (QFileInfo::exists(path))
            return failure(
                io, QStringLiteral("%1 exists already; nothing was written").arg(QDir::toNativeSeparators(path)));
        int replaced = 0;
        // Lines are joined with CR LF, and one more CR LF ends the file. `replaced` counts the
        // characters the code page could not hold, and any such character stops the command.
        const QByteArray bytes =
            CodePage::fromUnicode(d.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), codePage, &replaced);
        if (replaced > 0)
            return failure(io, QStringLiteral("%1: code page %2 cannot hold every character; nothing was written")
                                   .arg(d.fileName)
                                   .arg(codePage));
        // The folder is created here, while encoding, so the writes below can find it.
        QDir().mkpath(folder);
        files.push_back({path, bytes});
    }
    // All files are handed over together; a non-empty result is the error text.
    const QString error = TextFile::writeTogether(files);
    if (!error.isEmpty())
        return failure(io, error);
    for (const QString& line : run.output)
        io.out << line << '\n';
    for (const QString& line : run.report)
        io.err << line << '\n';
    return 0;
}

int campCheck(const QStringList& args, Io& io)
{
    Options options(args);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() != 1)
        return usageError(io, QStringLiteral("camp check"),
                          options.error().isEmpty() ? QStringLiteral("expects <camp file>") : options.error());
    const CampParse read = readCampFile(pos[0], CodePage::systemAnsiCodePage());
    if (!read.ok())
        return failure(io, read.error);
    io.out << "Camp \"" << read.camp.name << "\", smalltalk " << (read.camp.inPairs ? "in pairs" : "in triples")
           << '\n';
    // Prints one line for each of the ListCount lists, with the caption at the same index as its
    // list.
    for (int i = 0; i < Campsite::ListCount; ++i)
        io.out << Campsite::captions().at(i) << ' ' << read.camp.lists[std::size_t(i)].size() << '\n';
    return 0;
}

}  // namespace

std::vector<Command> npcCommands()
{
    return {
        {QStringLiteral("npcs create"),
         QStringLiteral("[--camp <file.cmp>] [--female] [--start-id N] [--start-voice N] [--strength N] "
                        "[--routines N] [--wp W] [--armor A] [--guild G] [--created-by NAME] [--no-dialogs] "
                        "[--all-routines] [--fixed-guards] [--guards-stay] [--seed N] <names file> <output folder>"),
         QStringLiteral("One NPC per name line into <output folder>/npcs (and its exit dialogue into dialogs); "
                        "with --camp the day plans are made for the group over the camp. Prints the Wld_InsertNpc "
                        "lines; the report goes to stderr."),
         npcsCreate},
        {QStringLiteral("camp check"), QStringLiteral("<camp file>"),
         QStringLiteral("Reads a .cmp camp file whole and prints its lists' sizes, or says which line is wrong."),
         campCheck},
    };
}

}  // namespace Cli
