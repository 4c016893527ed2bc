/*
 * Handlers for the game-data commands: listing and extracting VDFS archives, inspecting and
 * converting TEX pictures, playing a sound entry from an archive, and planning, updating and
 * repairing ZEN worlds. Each handler parses with Options, answers bad arguments with usageError
 * (2) and load or write errors with failure (1), and prints progress to io.out and problems to
 * io.err. Sound output comes from a factory kept in a function-local static. It stays empty until
 * setAudioOutputFactory fills it, and play refuses to run while it is empty. gameDataCommands
 * lists the handlers in help order, and zen plan and zen update share one handler through a flag.
 */
#include "cli/GameDataCommands.h"

#include "core/Stopwatch.h"
#include "core/TextFile.h"
#include "gamedata/tex/TexCodec.h"
#include "gamedata/tex/TexConverter.h"
#include "gamedata/tex/TexFile.h"
#include "gamedata/vdfs/VdfsArchive.h"
#include "gamedata/vdfs/VdfsPlayback.h"
#include "gamedata/zen/ZenRepair.h"
#include "gamedata/zen/ZenUpdater.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace Cli {

namespace {

AudioOutputFactory& audioOutputFactory()
{
    // It starts as an empty std::function, which play tests as a bool before calling it.
    static AudioOutputFactory factory;
    return factory;
}

// ---- vdf -----------------------------------------------------------------------------------------------------

int vdfList(const QStringList& args, Io& io)
{
    Options options(args);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() != 1)
        return usageError(io, QStringLiteral("vdf list"),
                          options.error().isEmpty() ? QStringLiteral("expects <archive>") : options.error());
    auto archive = Vdfs::LoadVDF(pos[0]);
    if (!archive.ok())
        return failure(io, archive.error);
    const Vdfs::Archive& a = archive.value;
    const QStringList paths = a.tree.paths();
    // Entries are indexed in step with the tree's nodes, so paths[i] names entries[i].
    for (int i = 0; i < a.tree.size(); ++i) {
        const Vdfs::TVDFSEntry& e = a.entries[size_t(i)];
        if (e.isDirectory())
            io.out << "      <dir>  " << paths[i] << "/\n";
        else
            io.out << qSetFieldWidth(11) << e.SIZE << qSetFieldWidth(0) << "  " << paths[i] << '\n';
    }
    // Problems found while loading are only warnings; the listing still exits with 0.
    for (const QString& p : a.problems)
        io.err << "warning: " << p << '\n';
    return 0;
}

int vdfExtract(const QStringList& args, Io& io)
{
    Options options(args);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() < 2)
        return usageError(io, QStringLiteral("vdf extract"),
                          options.error().isEmpty() ? QStringLiteral("expects <archive> <target folder> [entry...]")
                                                    : options.error());
    auto archive = Vdfs::LoadVDF(pos[0]);
    if (!archive.ok())
        return failure(io, archive.error);
    const Vdfs::Archive& a = archive.value;
    std::vector<int> nodes;
    // Every named entry is looked up before anything is written, so one unknown name aborts the
    // whole extraction.
    for (const QString& entry : pos.mid(2)) {
        const int n = a.tree.find(entry);
        if (n < 0)
            return failure(io, QStringLiteral("no entry \"%1\" in %2").arg(entry, QDir::toNativeSeparators(pos[0])));
        nodes.push_back(n);
    }
    // With no entry named, the top-level nodes stand for the whole archive.
    if (pos.size() == 2)
        nodes = a.tree.topLevel();
    const Vdfs::ExtractReport report = Vdfs::ExtractVDFS(a, nodes, pos[1]);
    for (const QString& s : report.staleRemoved)
        io.out << "Removed " << s << ", left by an interrupted extraction\n";
    for (const QString& s : report.skipped)
        io.err << "skipped: " << s << '\n';
    for (const QString& s : report.collisions)
        io.err << "not written: " << s << '\n';
    io.out << "Extracted " << report.filesWritten << " files (" << report.bytesWritten << " bytes) into "
           << QDir::toNativeSeparators(pos[1]) << '\n';
    // The summary is printed first. A report error then gives exit 1, and skipped or colliding
    // files also give 1.
    if (!report.ok())
        return failure(io, report.error);
    return report.skipped.isEmpty() && report.collisions.isEmpty() ? 0 : 1;
}

// ---- tex -----------------------------------------------------------------------------------------------------

int texInfo(const QStringList& args, Io& io)
{
    Options options(args);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() != 1)
        return usageError(io, QStringLiteral("tex info"),
                          options.error().isEmpty() ? QStringLiteral("expects <file>") : options.error());
    auto tex = Tex::readTexFile(pos[0]);
    if (!tex.ok())
        return failure(io, tex.error);
    const Tex::TTexInfo& info = tex.value.header.INFO;
    // AVGCOLOR is split as AARRGGBB. For example, 0x80FF4020 prints red 255, green 64, blue 32 and
    // alpha 128, then the value as eight upper-case hex digits.
    io.out << "File: " << QDir::toNativeSeparators(pos[0]) << '\n'
           << "Format: " << info.FORMAT << " (" << Tex::formatName(tex.value.format()) << ")\n"
           << "Width: " << info.WIDTH << "\nHeight: " << info.HEIGHT << '\n'
           << "MipMaps: " << tex.value.levels.size() << '\n'
           << "Average colour: red " << ((info.AVGCOLOR >> 16) & 255) << ", green " << ((info.AVGCOLOR >> 8) & 255)
           << ", blue " << (info.AVGCOLOR & 255) << ", alpha " << (info.AVGCOLOR >> 24) << " ("
           << QStringLiteral("%1").arg(info.AVGCOLOR, 8, 16, QLatin1Char('0')).toUpper() << ", AARRGGBB)\n";
    // Levels are numbered from 1 for display.
    for (size_t k = 0; k < tex.value.levels.size(); ++k) {
        const Tex::TTexData& level = tex.value.levels[k];
        io.out << "Level " << (k + 1) << ": " << level.WIDTH << " x " << level.HEIGHT << ", " << level.DATA.size()
               << " bytes\n";
    }
    return 0;
}

// Every picture of a folder into the target format, as the converter window's automatic conversion does.
int texConvertBatch(const QString& folder, const QString& toExt, const Tex::SaveOptions& save, bool replace, Io& io)
{
    if (!QFileInfo(folder).isDir())
        return failure(io, QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder)));
    const QStringList files = Tex::picturesOfFolder(folder);
    Tex::BatchOptions batch;
    batch.replaceExisting = replace;
    Stopwatch watch;
    watch.MeasureStart();
    const Tex::BatchReport report = Tex::convertFiles(
        files, toExt, save,
        [&io](int done, int total, QStringView what) {
            // A call with done 0 prints nothing, so only finished files are listed.
            if (done > 0)
                io.out << "Converted (" << done << '/' << total << "): " << QDir::toNativeSeparators(what.toString())
                       << '\n';
        },
        batch);
    const Stopwatch::Elapsed took = watch.MeasureEnd();
    for (const QString& f : report.failures)
        io.err << "not converted: " << f << '\n';
    if (!report.failureNote.isEmpty())
        io.err << "Width and height must be multiples of 4! (" << report.failureNote << ").\n";
    if (!report.exists.isEmpty())
        io.err << "Files that exist were left alone; --replace writes over them.\n";
    io.out << "Files converted: " << report.converted << " (" << took.minutes << " min " << took.seconds << " s).\n";
    // Only files that failed make the exit code 1. Files left alone because they exist only add a
    // note.
    return report.failures.isEmpty() ? 0 : 1;
}

int texConvert(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("tex convert");
    Options options(args);
    Tex::SaveOptions save;
    // Every flag and value is taken before positional(), since positional() reports whatever is
    // left that starts with "--".
    save.addC = options.flag(QStringLiteral("--add-c"));
    QString value;
    if (options.value(QStringLiteral("--format"), &value)) {
        bool ok = false;
        const int f = value.toInt(&ok);
        // The number must parse and map to a format the writer accepts. The message lists those
        // formats.
        if (!ok || !Tex::isWritableFormat(Tex::IntToTexFormat(quint32(f))))
            return usageError(io, command, QStringLiteral("--format takes 2, 6, 8, 10 or 12"));
        save.tex.format = Tex::TTexFormat(f);
    }
    if (options.value(QStringLiteral("--mipmaps"), &value)) {
        bool ok = false;
        save.tex.mipMaps = value.toInt(&ok);
        if (!ok || save.tex.mipMaps < 1 || save.tex.mipMaps > 9)
            return usageError(io, command, QStringLiteral("--mipmaps takes 1 to 9"));
    }
    if (options.value(QStringLiteral("--alpha-color"), &value)) {
        bool ok = false;
        // Exactly six hex digits are required. For example, "FF8000" gives red 255, green 128 and
        // blue 0.
        const uint rgb = value.toUInt(&ok, 16);
        if (!ok || value.size() != 6)
            return usageError(io, command, QStringLiteral("--alpha-color takes a colour as RRGGBB"));
        save.tex.alphaColor = qRgb(int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255);
    }
    if (options.value(QStringLiteral("--quality"), &value)) {
        if (value == QLatin1String("fast"))
            save.tex.quality = Tex::Quality::Fast;
        else if (value == QLatin1String("best"))
            save.tex.quality = Tex::Quality::Best;
        else
            return usageError(io, command, QStringLiteral("--quality takes fast or best"));
    }
    QString batchFolder;
    // With --batch the folder is the option's value. The one positional word is then the target
    // extension, which must start with a dot.
    const bool batch = options.value(QStringLiteral("--batch"), &batchFolder);
    const bool replace = options.flag(QStringLiteral("--replace"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (batch) {
        if (pos.size() != 1 || !pos[0].startsWith(u'.'))
            return usageError(io, command, QStringLiteral("--batch <folder> expects the target extension (.tex)"));
        return texConvertBatch(batchFolder, pos[0], save, replace, io);
    }
    if (pos.size() != 2)
        return usageError(io, command, QStringLiteral("expects <in> <out>"));
    auto picture = Tex::OpenPicture(pos[0]);
    if (!picture.ok())
        return failure(io, picture.error);
    // The target format is chosen from the extension of <out>. The path in written.value is the
    // one printed.
    auto written = Tex::SavePicture(picture.value.image, pos[1], save);
    if (!written.ok())
        return failure(io, written.error);
    io.out << "Written " << QDir::toNativeSeparators(written.value) << '\n';
    return 0;
}

// ---- play ----------------------------------------------------------------------------------------------------

// A sound entry of an archive, played straight from it until it ends.
int play(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("play");
    Options options(args);
    const bool silent = options.flag(QStringLiteral("--silent"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() != 2)
        return usageError(io, command,
                          options.error().isEmpty() ? QStringLiteral("expects <archive> <entry>") : options.error());
    auto archive = Vdfs::LoadVDF(pos[0]);
    if (!archive.ok())
        return failure(io, archive.error);
    const Vdfs::Archive& a = archive.value;
    // The entry by its path, or by its name alone wherever it lies.
    int node = a.tree.find(pos[1]);
    if (node < 0) {
        // The fallback takes the first non-directory entry whose own name equals the argument,
        // ignoring case, in tree order. The node < 0 condition ends the loop at that match.
        for (int i = 0; i < a.tree.size() && node < 0; ++i)
            if (!a.entries[size_t(i)].isDirectory() && a.tree.node(i).text.compare(pos[1], Qt::CaseInsensitive) == 0)
                node = i;
    }
    // A path that names a folder is refused like a missing one.
    if (node < 0 || a.entries[size_t(node)].isDirectory())
        return failure(io, QStringLiteral("no sound %1 in %2").arg(pos[1], QDir::toNativeSeparators(pos[0])));
    if (!audioOutputFactory())
        return failure(io, QStringLiteral("sound output is not part of this build"));
    std::unique_ptr<AudioOutput> output = audioOutputFactory()(silent);
    // --silent skips the device check, so an output without a device can still run the playback.
    if (!silent && !output->available())
        return failure(io, QStringLiteral("no sound here: %1 (--silent checks the entry without a device)")
                               .arg(output->unavailableReason()));

    Vdfs::SoundPlayback playback(*output);
    // Repeat is off so the sound reaches Stopped and the wait below can end.
    playback.setRepeat(false);
    QString fault;
    // The fault handler records the message by reference. Any message ends the wait and turns the
    // result into a failure.
    playback.player().onFault = [&fault](AudioFault, const QString& message) { fault = message; };
    const Vdfs::TVDFSEntry& e = a.entries[size_t(node)];
    io.out << "Playing " << a.tree.path(node) << " (" << e.SIZE << " bytes)\n";
    // Flushes so the line appears before the wait, which may be long.
    io.out.flush();
    playback.start(a, {node});
    // The back end reports on its own time; wait until the sound has ended or failed.
    // A back end that never ends the sound is given up after far longer than any sound of this size lasts.
    QEventLoop loop;
    QTimer poll;
    // started guards against a Stopped state seen before the back end begins. Only Stopped after
    // Playing counts as the end.
    bool started = playback.player().state() == PlayState::Playing;
    // The limit is min(SIZE/8000 + 10, 3600) seconds at 20 ticks per second. For example, 800000
    // bytes gives 110 s, or 2200 ticks, and the ceiling is 72000 ticks.
    const int limitTicks = int(qMin<qint64>(e.SIZE / 8000 + 10, 3600) * 20);
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const PlayState state = playback.player().state();
        started = started || state == PlayState::Playing;
        if (!fault.isEmpty() || (started && state == PlayState::Stopped) || ++ticks > limitTicks)
            loop.quit();
    });
    poll.start(50);
    // When start() already reported a fault, the loop is not entered at all.
    if (fault.isEmpty())
        loop.exec();
    // Playback is stopped on every path out of the wait, including the tick limit.
    playback.Stop();
    if (!fault.isEmpty())
        return failure(io, QStringLiteral("%1 cannot be played: %2").arg(a.tree.path(node), fault));
    io.out << "Done\n";
    return 0;
}

// ---- zen -----------------------------------------------------------------------------------------------------

int zenPlanOrUpdate(const QStringList& args, Io& io, bool update)
{
    const QString command = update ? QStringLiteral("zen update") : QStringLiteral("zen plan");
    Options options(args);
    const bool subfolders = options.flag(QStringLiteral("--subfolders"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() != 1)
        return usageError(io, command,
                          options.error().isEmpty() ? QStringLiteral("expects <worlds folder>") : options.error());
    if (!QFileInfo(pos[0]).isDir())
        return failure(io, QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(pos[0])));
    const Zen::ZenPlan plan = Zen::CreateListOfZens(pos[0], subfolders);
    // Plan mode only prints the found files and the planned copies; nothing is written.
    if (!update) {
        io.out << "All ZENs:\n";
        for (const QString& f : plan.files)
            io.out << f << '\n';
        io.out << "\nUpdating ZENs:\n";
        for (const QString& line : Zen::planLines(plan.worlds))
            io.out << line << '\n';
        return 0;
    }
    const Zen::UpdateReport report = Zen::updateZens(pos[0], plan.worlds);
    for (int i = 0; i < plan.worlds.size(); ++i) {
        const Zen::TZenWorld& w = plan.worlds[i];
        // A world is printed only when its plain name plus ".ZEN" is among the files the update
        // reports as written.
        if (report.updated.contains(w.NAME + QStringLiteral(".ZEN")))
            io.out << w.FULLNAME << " ----> " << w.NAME << ".ZEN\n";
    }
    for (const QString& f : report.failed)
        io.err << "failed: " << f << '\n';
    io.out << "Updated " << report.updated.size() << " of " << plan.worlds.size() << " worlds\n";
    // Any failed world makes the exit code 1, after the count has been printed.
    return report.failed.isEmpty() ? 0 : 1;
}

int zenRepair(const QStringList& args, Io& io)
{
    Options options(args);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty() || pos.size() != 2)
        return usageError(io, QStringLiteral("zen repair"),
                          options.error().isEmpty() ? QStringLiteral("expects <in.zen> <out.zen>") : options.error());
    auto bytes = TextFile::readBytes(pos[0]);
    if (!bytes.ok())
        return failure(io, bytes.error);
    // A non-empty reason refuses the file before any output is written.
    const QString refused = Zen::whyNotRepairable(bytes.value);
    if (!refused.isEmpty())
        return failure(io, QStringLiteral("%1 is not repaired: %2").arg(QDir::toNativeSeparators(pos[0]), refused));
    // The lines are joined with '\n' for the repair and split again on '\n' for saving.
    QString text = Zen::loadZenLines(bytes.value).join(QLatin1Char('\n'));
    const Zen::RepairResult result = Zen::repairInvisibleItems(text);
    const QString error = TextFile::writeBytes(pos[1], Zen::saveZenLines(text.split(QLatin1Char('\n'))));
    if (!error.isEmpty())
        return failure(io, error);
    // The output is written even when the repair stopped at an incomplete item; the message says
    // so.
    io.out << "Repaired " << result.repaired << " items" << (result.completed ? "" : " (stopped at an incomplete item)")
           << '\n';
    return 0;
}

}  // namespace

std::vector<Command> gameDataCommands()
{
    // Within the group, this order is the --help order. The two zen lambdas fix the update flag of
    // the shared handler.
    return {
        {QStringLiteral("vdf list"), QStringLiteral("<archive>"),
         QStringLiteral("Lists the entries of a VDFS archive (.vdf, .mod) as a tree of paths."), vdfList},
        {QStringLiteral("vdf extract"), QStringLiteral("<archive> <target folder> [entry...]"),
         QStringLiteral("Extracts the named entries (files or folders), or everything, into the target folder."),
         vdfExtract},
        {QStringLiteral("tex info"), QStringLiteral("<file>"),
         QStringLiteral("Shows the header and the mip-map levels of a TEX texture."), texInfo},
        {QStringLiteral("tex convert"),
         QStringLiteral("<in> <out> [--format 2|6|8|10|12] [--mipmaps N] [--alpha-color RRGGBB] [--add-c] "
                        "[--quality fast|best]  |  --batch <folder> <.ext> [same options] [--replace]"),
         QStringLiteral("Converts between .TEX, .TGA, .PNG, .JPG and .BMP by extension (TEX default: DXT1, 1 level, "
                        "fast DXT encoder; best uses libsquish). --batch converts every picture of a folder, names "
                        "what it could not convert and leaves files that exist alone unless --replace."),
         texConvert},
        {QStringLiteral("play"), QStringLiteral("<archive> <entry> [--silent]"),
         QStringLiteral("Plays a sound of an archive (a path, or a name found anywhere in it) straight from the "
                        "archive; --silent checks that it plays without a sound device."),
         play},
        {QStringLiteral("zen plan"), QStringLiteral("<worlds folder> [--subfolders]"),
         QStringLiteral("Shows which numbered world copy (WORLD_003.ZEN ...) would be copied to which world."),
         [](const QStringList& a, Io& io) { return zenPlanOrUpdate(a, io, false); }},
        {QStringLiteral("zen update"), QStringLiteral("<worlds folder> [--subfolders]"),
         QStringLiteral("Copies the highest numbered copy of every world over its plain name."),
         [](const QStringList& a, Io& io) { return zenPlanOrUpdate(a, io, true); }},
        {QStringLiteral("zen repair"), QStringLiteral("<in.zen> <out.zen>"),
         QStringLiteral("Gives items with an empty instance name the name of their vob (worlds saved as text)."),
         zenRepair},
    };
}

void setAudioOutputFactory(AudioOutputFactory factory)
{
    // Replaces the factory that play reads; until it is called, play reports that sound output is
    // unavailable.
    audioOutputFactory() = std::move(factory);
}

}  // namespace Cli
