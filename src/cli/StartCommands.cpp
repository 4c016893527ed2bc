/*
 * Provides "start", which launches the game with a mod INI through a GameLauncher and waits for it
 * to end, and "ini new", which writes the INI Creator's generated mod INI. start builds TGothic
 * launch options from its flags and lets the launcher recover from an earlier launch recorded in
 * the journal. It refuses while a game is still active, then polls every 250 ms until the game
 * ends and prints any restore problems. ini new fills IniFields from the creator's defaults and
 * the given options and generates CR LF text. It prints that text, or writes it to a file only
 * when no file of that name exists.
 */
#include "cli/StartCommands.h"

#include "core/AppInfo.h"
#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/TextFile.h"
#include "gamedata/ini/IniCreator.h"
#include "gamedata/start/GameLaunch.h"
#include "generators/CodeConventions.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace Cli {

namespace {

// The launch's own messages stand alone, without the program's name.
int launchFailure(Io& io, const QString& what)
{
    io.err << what << '\n';
    return 1;
}

// The journal of the command line's launches, unless one is named.
QString defaultJournal()
{
    // This path under the user's generic data folder is passed to GameLauncher as the journal when
    // --journal is absent.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return folder + QStringLiteral("/mervalind/launch-cli.json");
}

int start(const QStringList& args, Io& io)
{
    Options options(args);
    TGothic o;
    const bool gothic1 = options.flag(QStringLiteral("--gothic1"));
    o.SPACER = options.flag(QStringLiteral("--spacer"));
    o.REPARSE = options.flag(QStringLiteral("--reparse"));
    o.WINDOW = options.flag(QStringLiteral("--window"));
    o.NOMUSIC = options.flag(QStringLiteral("--no-music"));
    o.NOSOUND = options.flag(QStringLiteral("--no-sound"));
    o.CONVERTTEXTURES = options.flag(QStringLiteral("--convert-textures"));
    o.CONVERTDATA = options.flag(QStringLiteral("--convert-data"));
    o.CONVERTALL = options.flag(QStringLiteral("--convert-all"));
    o.VDFSPHYSFIRST = options.flag(QStringLiteral("--vdfs-physical-first"));
    o.FPSLIMIT = options.flag(QStringLiteral("--fps-limit"));
    QString zSpy, launcher, prefix, journal = defaultJournal();
    const bool hasZSpy = options.value(QStringLiteral("--zspy"), &zSpy);
    const bool hasLauncher = options.value(QStringLiteral("--launcher"), &launcher);
    options.value(QStringLiteral("--wine-prefix"), &prefix);
    options.value(QStringLiteral("--journal"), &journal);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, QStringLiteral("start"), options.error());
    if (pos.size() != 2)
        return usageError(io, QStringLiteral("start"), QStringLiteral("expects <game folder> <mod.ini>"));
    // --zspy must be an integer and one of 0, 4, 5, 8 or 10; for example "6" or "x" is a usage
    // error.
    if (hasZSpy) {
        bool ok = false;
        o.ZSPY = zSpy.toInt(&ok);
        if (!ok || !QList<int>{0, 4, 5, 8, 10}.contains(o.ZSPY))
            return usageError(io, QStringLiteral("start"), QStringLiteral("--zspy takes 0, 4, 5, 8 or 10"));
    }

    SystemProcessRunner runner;
    // Without --launcher the runner keeps its own launcher program. The prefix is always assigned
    // and stays empty when --wine-prefix is absent.
    if (hasLauncher)
        runner.launcher.program = launcher;
    runner.launcher.prefix = prefix;
    GameStart::GameLauncher game(runner, journal);
    // recover runs before the active check, so problems left from an earlier launch are printed
    // first; they do not change this run's exit code.
    const GameStart::RestoreReport earlier = game.recover();
    for (const QString& p : earlier.problems)
        io.err << p << '\n';
    if (game.active())
        return launchFailure(io, QStringLiteral("A game started earlier is still running; wait for it to end."));

    const GameStart::LaunchResult r =
        game.launch({QDir::fromNativeSeparators(pos[0]), QFileInfo(pos[1]).fileName(), !gothic1, o});
    if (!r.started)
        return launchFailure(io, r.error);
    io.out << "Started: " << r.program.join(QLatin1Char(' ')) << '\n';
    io.out.flush();
    GameStart::RestoreReport report;
    // The command blocks here, polling every 250 ms. Each poll replaces report, so its state once
    // the game is no longer active decides the output and the exit code.
    while (game.active()) {
        QThread::msleep(250);
        report = game.poll();
    }
    for (const QString& p : report.problems)
        io.err << p << '\n';
    io.out << "The game ended; the game folder is as it was before the start"
           << (report.problems.isEmpty() ? "" : ", except as reported") << ".\n";
    // Exit code 1 when restoring the game folder reported problems, 0 otherwise.
    return report.problems.isEmpty() ? 0 : 1;
}

// The INI Creator's "Generate" without a window: the form's defaults, replaced by the options given.
int iniNew(const QStringList& args, Io& io)
{
    Options options(args);
    IniCreator::IniFields f = IniCreator::defaults();
    // Pairs each option name with an IniFields member so one loop reads them all through pointers
    // to members; absent options keep the defaults.
    const std::pair<const char*, QString IniCreator::IniFields::*> keys[] = {
        {"--title", &IniCreator::IniFields::title},
        {"--version", &IniCreator::IniFields::version},
        {"--authors", &IniCreator::IniFields::authors},
        {"--webpage", &IniCreator::IniFields::webpage},
        {"--description", &IniCreator::IniFields::description},
        {"--icon", &IniCreator::IniFields::icon},
        {"--vdf", &IniCreator::IniFields::vdf},
        {"--world", &IniCreator::IniFields::world},
        {"--player", &IniCreator::IniFields::player}};
    bool hasTitle = false;
    for (const auto& [key, member] : keys) {
        const bool given = options.value(QString::fromLatin1(key), &(f.*member));
        // Only an explicitly given --title counts: the default title alone fails the check below.
        hasTitle = hasTitle || (given && member == &IniCreator::IniFields::title);
    }
    // Subtitles are forced on unless --no-subtitles is given.
    f.forceSubtitles = !options.flag(QStringLiteral("--no-subtitles"));
    QString out;
    const bool toFile = options.value(QStringLiteral("--out"), &out);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, QStringLiteral("ini new"), options.error());
    if (!pos.isEmpty() || !hasTitle)
        return usageError(io, QStringLiteral("ini new"), QStringLiteral("expects --title T and options only"));
    const QString text =
        IniCreator::generate(f, GetCodeGeneratedByMervalind(AppIdentity())).join(QStringLiteral("\r\n")) +
        QStringLiteral("\r\n");
    if (!toFile) {
        io.out << text;
        return 0;
    }
    // An empty --out value or a folder takes its file name from the title; when fileNameForTitle
    // returns no name, its error message ends the command with 1.
    if (out.isEmpty() || QFileInfo(out).isDir()) {
        QString error;
        const QString name = IniCreator::fileNameForTitle(f.title, &error);
        if (name.isEmpty())
            return launchFailure(io, error);
        // A file of that name in any letter case counts as existing: the game finds it whatever its case.
        out = out.isEmpty() ? name : GamePaths::resolve(out, name);
    }
    // An existing file is never replaced; the command ends with 1 and writes nothing.
    if (QFileInfo::exists(out))
        return launchFailure(io, QStringLiteral("%1 exists; it is left as it is.").arg(QDir::toNativeSeparators(out)));
    // The INI is written in the system ANSI code page.
    const QString error = TextFile::writeAnsi(out, text, CodePage::systemAnsiCodePage());
    if (!error.isEmpty())
        return launchFailure(io, error);
    io.out << "Written: " << QDir::toNativeSeparators(out) << '\n';
    return 0;
}

}  // namespace

std::vector<Command> startCommands()
{
    return {
        {QStringLiteral("start"),
         QStringLiteral("<game folder> <mod.ini> [--gothic1] [--spacer] [--reparse] [--window] [--no-music] "
                        "[--no-sound] [--zspy 0|4|5|8|10] [--convert-textures] [--convert-data] [--convert-all] "
                        "[--vdfs-physical-first] [--fps-limit] [--launcher PROGRAM] [--wine-prefix DIR] "
                        "[--journal FILE]"),
         QStringLiteral("Starts the game (Gothic 2 unless --gothic1) with a mod INI of its System folder: activates "
                        "the mod's archives, waits for the game to end and puts everything back. Windows programs "
                        "start through --launcher (wine by default; \"\" starts them directly)."),
         start},
        {QStringLiteral("ini new"),
         QStringLiteral("--title T [--version V] [--authors A] [--webpage W] [--description D] [--icon I] [--vdf V] "
                        "[--world W] [--player P] [--no-subtitles] [--out FILE|FOLDER]"),
         QStringLiteral("Writes the commented mod INI of the INI Creator (to standard output, or to FILE, or to "
                        "FOLDER as <title>.ini); an existing file is never replaced."),
         iniNew},
    };
}

}  // namespace Cli
