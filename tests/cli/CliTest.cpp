/*
 * Calls the command-line front through the in-process harness and checks exit codes, printed text
 * and written files for the help, vdf, tex, zen and play commands. Archives are built in memory by
 * the VdfsTest helpers and pictures by Tex::SavePicture, all in temporary folders. In these tests
 * a command line that cannot be parsed gives code 2, and failing work gives code 1. The play test
 * installs a recording audio factory, needs a QCoreApplication made lazily by cliApp(), and
 * removes the factory at its end.
 */
#include "cli/CliHarness.h"
#include "cli/GameDataCommands.h"
#include "gamedata/VdfsTestArchive.h"
#include "gamedata/tex/TexConverter.h"
#include "platform/RecordingFakes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

TEST(Cli, HelpListsEveryCommandAndMistakesExitNonZero)
{
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const Cli::Command& c : Cli::commands())
        EXPECT_TRUE(help.out.contains("  " + c.name + " ")) << c.name.toStdString();
    EXPECT_TRUE(help.out.contains("tex convert <in> <out> [--format 2|6|8|10|12]"));

    struct Case {
        QStringList args;
        int code;
        const char* errorPart;
    };
    // Code 2 marks a command line that cannot be parsed; code 1 marks one that parsed but whose
    // archive or folder could not be used.
    const std::vector<Case> cases = {
        {{}, 2, "Usage"},
        {{"vdf"}, 2, "unknown command"},
        {{"vdf", "list"}, 2, "expects <archive>"},
        {{"vdf", "list", "/nonexistent.vdf"}, 1, "nonexistent.vdf"},
        {{"tex", "convert", "a.png", "b.tex", "--format", "9"}, 2, "--format takes"},
        {{"tex", "convert", "a.png", "b.tex", "--mipmaps"}, 2, "--mipmaps needs a value"},
        {{"tex", "convert", "a.png", "b.tex", "--alpha-color", "FF00"}, 2, "RRGGBB"},
        {{"tex", "convert", "a.png", "b.tex", "--bogus"}, 2, "unknown option --bogus"},
        {{"tex", "convert", "a.png", "b.tex", "--quality", "good"}, 2, "--quality takes fast or best"},
        {{"zen", "plan", "/nonexistent/worlds"}, 1, "not a folder"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.errorPart)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
}

TEST(Cli, VdfListsAndExtractsAndReportsSkippedEntries)
{
    using namespace VdfsTest;
    QTemporaryDir dir;
    const QString archive = dir.filePath("speech.vdf");
    // The archive holds a folder entry, a plain file, a file whose name climbs out with ../, and a
    // file that the listing shows under SOUND/.
    writeFile(
        archive,
        build(
            {{"SOUND", Dir, {}, 3}, {"README.TXT", 0, "hi"}, {"../EVIL.TXT", Last, "evil"}, {"A.WAV", Last, "RIFF"}}));

    const CliRun list = cli({"vdf", "list", archive});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, QString("      <dir>  SOUND/\n"
                                "          2  README.TXT\n"
                                "          4  ../EVIL.TXT\n"
                                "          4  SOUND/A.WAV\n"));
    // The climbing name is still listed, but a warning about its path separator goes to err.
    EXPECT_TRUE(list.err.contains("path separator"));

    // The lowercase name still finds the entry, and a single extracted entry lands directly in the
    // target folder without its SOUND folder.
    const CliRun one = cli({"vdf", "extract", archive, dir.filePath("one"), "sound/a.wav"});
    EXPECT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_EQ(readFile(dir.filePath("one/A.WAV")), QByteArray("RIFF"));

    const CliRun all = cli({"vdf", "extract", archive, dir.filePath("all")});
    // Code 1 because the climbing entry is skipped; the safe entries are still written and nothing
    // appears outside the target.
    EXPECT_EQ(all.code, 1);
    EXPECT_TRUE(all.err.contains("skipped")) << all.err.toStdString();
    EXPECT_EQ(readFile(dir.filePath("all/SOUND/A.WAV")), QByteArray("RIFF"));
    EXPECT_EQ(readFile(dir.filePath("all/README.TXT")), QByteArray("hi"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("EVIL.TXT")));

    // An entry name that matches nothing is a failure, not an empty success.
    EXPECT_EQ(cli({"vdf", "extract", archive, dir.filePath("x"), "NOPE"}).code, 1);
}

TEST(Cli, VdfCountsWhatWasWrittenAndRefusesPipes)
{
    using namespace VdfsTest;
    QTemporaryDir dir;
    // Two folders of one name, each with a file X.TXT: only the first reaches the disk.
    const QString archive = dir.filePath("twice.vdf");
    writeFile(archive, build(layOut({folder("A", {file("X.TXT", "first")}), folder("A", {file("X.TXT", "second")})},
                                    Layout::BreadthFirst)));
    const CliRun twice = cli({"vdf", "extract", archive, dir.filePath("out")});
    // The extraction count covers only files that reached the disk, so the second X.TXT leaves it
    // at 1 and turns the exit code to 1.
    EXPECT_EQ(twice.code, 1);
    EXPECT_TRUE(twice.out.contains("Extracted 1 files")) << twice.out.toStdString();
    EXPECT_TRUE(twice.err.contains("not written: A/X.TXT")) << twice.err.toStdString();
    EXPECT_EQ(readFile(dir.filePath("out/A/X.TXT")), QByteArray("first"));

    // A part file of a killed extraction is cleared away, and the output says so.
    writeFile(dir.filePath("out/A/.X.TXT.mervalind-part"), "half");
    const CliRun again = cli({"vdf", "extract", archive, dir.filePath("out")});
    EXPECT_TRUE(again.out.contains("Removed A/.X.TXT.mervalind-part")) << again.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out/A/.X.TXT.mervalind-part")));

    const QString fifo = dir.filePath("pipe.vdf");
    // A POSIX named pipe with owner read and write; the command must reject it before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QStringList& args :
         {QStringList{"vdf", "list", fifo}, QStringList{"vdf", "extract", fifo, dir.path()}}) {
        const CliRun r = cli(args);  // would wait for a writer for ever
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("not a regular file")) << r.err.toStdString();
    }
}

TEST(Cli, TexInfoAndConvert)
{
    QTemporaryDir dir;
    // 8 × 8 magenta with one blue corner pixel: both sides are multiples of 4, and the corner
    // gives one block two colours.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    image.setPixel(0, 0, qRgb(0, 0, 248));
    ASSERT_TRUE(Tex::SavePicture(image, dir.filePath("in.png")).ok());

    // Nine mipmaps is more than an 8 × 8 picture allows; --add-c writes out-C.tex in place of
    // out.tex.
    const CliRun convert = cli({"tex", "convert", dir.filePath("in.png"), dir.filePath("out.tex"), "--format", "12",
                                "--mipmaps", "9", "--alpha-color", "ff00FF", "--add-c"});
    ASSERT_EQ(convert.code, 0) << convert.err.toStdString();
    EXPECT_TRUE(convert.out.contains("out-C.tex"));

    const CliRun info = cli({"tex", "info", dir.filePath("out-C.tex")});
    EXPECT_EQ(info.code, 0);
    EXPECT_TRUE(info.out.contains("Format: 12 (DXT3)"));
    // Two levels remain, 8 × 8 and 4 × 4; the smaller is one 4 × 4 DXT3 block of 16 bytes.
    EXPECT_TRUE(info.out.contains("MipMaps: 2"));
    EXPECT_TRUE(info.out.contains("Level 2: 4 x 4, 16 bytes"));
    // 63 pixels of (255, 0, 255) and one of (0, 0, 248): the channels as the game stores them, alpha 0xFF.
    EXPECT_TRUE(info.out.contains("Average colour: red 251, green 0, blue 254, alpha 255 (FFFB00FE, AARRGGBB)"))
        << info.out.toStdString();

    // Not a texture at all.
    const CliRun notTex = cli({"tex", "info", dir.filePath("in.png")});
    // A PNG given to tex info fails with code 1 and names the file in the error.
    EXPECT_EQ(notTex.code, 1);
    EXPECT_TRUE(notTex.err.contains("in.png: not a TEX file")) << notTex.err.toStdString();

    // --quality best chooses the other encoder setting; its output is decoded back and compared
    // pixel by pixel.
    const CliRun best = cli({"tex", "convert", dir.filePath("in.png"), dir.filePath("best.tex"), "--quality", "best"});
    ASSERT_EQ(best.code, 0) << best.err.toStdString();
    auto bestBack = Tex::OpenPicture(dir.filePath("best.tex"));
    ASSERT_TRUE(bestBack.ok());
    const QRgb blue = bestBack.value.image.pixel(0, 0);  // libsquish's colour may lie between the two
    // The summed distance from (0, 0, 248) may be at most 8.
    EXPECT_LE(qRed(blue) + qGreen(blue) + std::abs(qBlue(blue) - 248), 8) << std::hex << blue;
    EXPECT_EQ(bestBack.value.image.pixel(5, 5), qRgb(255, 0, 255));

    // Converting the TEX back to TGA decodes it, which shows what happened to the alpha colour and
    // to the blue corner.
    ASSERT_EQ(cli({"tex", "convert", dir.filePath("out-C.tex"), dir.filePath("back.tga")}).code, 0);
    auto back = Tex::OpenPicture(dir.filePath("back.tga"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(qAlpha(back.value.image.pixel(3, 3)), 0);        // the alpha colour became transparent
    EXPECT_EQ(back.value.image.pixel(0, 0), qRgb(0, 0, 255));  // 248 widened from five bits

    const CliRun refused = cli({"tex", "convert", dir.filePath("in.png"), dir.filePath("odd.tex")});
    EXPECT_EQ(refused.code, 0);  // 8 x 8 is fine
    // Width 6 is not a multiple of 4, so conversion fails with code 1 and says why.
    QImage odd(6, 8, QImage::Format_RGB32);
    odd.fill(0);
    ASSERT_TRUE(Tex::SavePicture(odd, dir.filePath("odd.png")).ok());
    const CliRun oddRun = cli({"tex", "convert", dir.filePath("odd.png"), dir.filePath("odd.tex")});
    EXPECT_EQ(oddRun.code, 1);
    EXPECT_TRUE(oddRun.err.contains("multiples of 4"));
}

TEST(Cli, ZenPlanUpdateAndRepair)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("WORLD_001.ZEN"), "one");
    writeFile(dir.filePath("WORLD_002.ZEN"), "two");
    writeFile(dir.filePath("Sub/CAVE_004.ZEN"), "cave");

    // Without --subfolders only the top folder is planned, and WORLD_002.ZEN, not WORLD_001.ZEN,
    // is planned to become WORLD.ZEN.
    const CliRun plan = cli({"zen", "plan", dir.path()});
    EXPECT_EQ(plan.code, 0);
    EXPECT_TRUE(plan.out.contains("1.:\nWORLD_002.ZEN\n---->\nWORLD.ZEN\n")) << plan.out.toStdString();
    EXPECT_FALSE(plan.out.contains("CAVE"));

    // --subfolders takes Sub in as well, so CAVE_004.ZEN becomes Sub/CAVE.ZEN.
    const CliRun update = cli({"zen", "update", dir.path(), "--subfolders"});
    EXPECT_EQ(update.code, 0) << update.err.toStdString();
    EXPECT_EQ(readFile(dir.filePath("WORLD.ZEN")), QByteArray("two"));
    EXPECT_EQ(readFile(dir.filePath("Sub/CAVE.ZEN")), QByteArray("cave"));

    // A text world whose item has an empty itemInstance; repair fills it from vobName and rewrites
    // every line ending as CR LF.
    writeFile(dir.filePath("in.zen"),
              "ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\n"
              "[% oCItem:oCVob 1 2]\nvobName=string:ITFO_APPLE\nitemInstance=string:\n[]\n");
    const CliRun repair = cli({"zen", "repair", dir.filePath("in.zen"), dir.filePath("out.zen")});
    EXPECT_EQ(repair.code, 0) << repair.err.toStdString();
    EXPECT_TRUE(repair.out.contains("Repaired 1 items"));
    EXPECT_EQ(readFile(dir.filePath("out.zen")),
              QByteArray("ZenGin Archive\r\nver 1\r\nzCArchiverGeneric\r\nASCII\r\n[% oCItem:oCVob 1 2]\r\n"
                         "vobName=string:ITFO_APPLE\r\nitemInstance=string:ITFO_APPLE\r\n[]\r\n"));

    // The header of a binary world and its first two bytes (the zero byte included: sizeof less the end).
    const char binSafe[] = "ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\n\x02\x00";
    writeFile(dir.filePath("bin.zen"), QByteArray(binSafe, qsizetype(sizeof binSafe) - 1));
    // A binary world is refused with code 1, and no output file is left behind.
    EXPECT_EQ(cli({"zen", "repair", dir.filePath("bin.zen"), dir.filePath("bin-out.zen")}).code, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("bin-out.zen")));

    // A text world with a compiled mesh would have CR LF written into its binary bytes.
    writeFile(dir.filePath("mesh.zen"), QByteArray("ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nEND\n"
                                                   "[% oCWorld:zCWorld 64513 0]\n\t[MeshAndBsp % 0 0]\n\x01\x0a\x00\n",
                                                   101));
    // The explicit byte-array length keeps the embedded zero byte in the data; repair refuses the
    // file, names the binary block and writes nothing.
    const CliRun mesh = cli({"zen", "repair", dir.filePath("mesh.zen"), dir.filePath("mesh-out.zen")});
    EXPECT_EQ(mesh.code, 1);
    EXPECT_TRUE(mesh.err.contains("binary block")) << mesh.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("mesh-out.zen")));
}

namespace {

// Made only when no application exists, so the play test works whether or not an application was
// created earlier; argc and argv stay static for the application's life.
QCoreApplication& cliApp()
{
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

}  // namespace

TEST(Cli, PlayPlaysASoundStraightFromTheArchiveUntilItEnds)
{
    cliApp();
    QTemporaryDir dir;
    // A WAV entry of 304 bytes, the four-byte RIFF tag plus 300 filler bytes, which is the size
    // play prints.
    const QByteArray wav = "RIFF" + QByteArray(300, 'w');
    writeFile(dir.filePath("speech.vdf"),
              VdfsTest::build(VdfsTest::layOut({VdfsTest::folder("SPEECH", {VdfsTest::file("HELLO.WAV", wav)})},
                                               VdfsTest::Layout::DepthFirst)));
    int made = 0;
    QString reason;
    // reason is captured by reference and read when an output is made, so setting it later affects
    // only later runs. Each output ends after three checks, so play returns instead of waiting.
    Cli::setAudioOutputFactory([&](bool) -> std::unique_ptr<AudioOutput> {
        auto output = std::make_unique<RecordingAudioOutput>();
        output->reason = reason;
        output->endsAfterChecks = 3;  // the sound ends a few polls after it started
        ++made;
        return output;
    });
    // The full path and a bare lowercase file name both find SPEECH/HELLO.WAV.
    for (const char* entry : {"SPEECH/HELLO.WAV", "hello.wav"}) {
        SCOPED_TRACE(entry);
        const CliRun r = cli({"play", dir.filePath("speech.vdf"), entry});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("Playing SPEECH/HELLO.WAV (304 bytes)")) << r.out.toStdString();
        EXPECT_TRUE(r.out.endsWith("Done\n")) << r.out.toStdString();
    }
    // The two successful plays made two outputs.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(cli({"play", dir.filePath("speech.vdf"), "SPEECH"}).code, 1) << "a folder is no sound";
    EXPECT_EQ(cli({"play", dir.filePath("speech.vdf"), "NONE.WAV"}).code, 1);

    // An output that reports a reason makes play fail with code 1 and passes the reason on to err.
    reason = "no audio output device";
    const CliRun none = cli({"play", dir.filePath("speech.vdf"), "HELLO.WAV"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains("no audio output device")) << none.err.toStdString();
    // Removed so no later test gets the recording outputs.
    Cli::setAudioOutputFactory({});
}

TEST(Cli, TexConvertBatchConvertsAFolderAndNamesWhatItCouldNot)
{
    QTemporaryDir dir;
    // Four inputs: a convertible 8 × 8 TGA, a PNG 250 pixels wide, a PNG with no picture inside,
    // and a text file that batch mode never tries.
    QImage good(8, 8, QImage::Format_RGB32);
    good.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(Tex::SavePicture(good, dir.filePath("X.tga")).ok());
    QImage wide(250, 256, QImage::Format_RGB32);
    wide.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(wide.save(dir.filePath("WIDE.png")));
    writeFile(dir.filePath("BROKEN.png"), "not a picture");
    writeFile(dir.filePath("notes.txt"), "not a picture either, and not tried");

    // Batch mode takes a folder and the target extension, and with --add-c X.tga becomes X-C.TEX.
    // Any failing file makes the code 1, while the good one is still written.
    const CliRun r = cli({"tex", "convert", "--batch", dir.path(), ".TEX", "--add-c", "--mipmaps", "2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("X-C.TEX")));
    EXPECT_TRUE(r.out.contains("Files converted: 1 (0 min ")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("Width and height must be multiples of 4! (WIDE.png).")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("BROKEN.png")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("notes.txt"));

    // Run again: the TEX that exists is left alone without --replace.
    const QDateTime stamp = QFileInfo(dir.filePath("X-C.TEX")).lastModified();
    const CliRun again = cli({"tex", "convert", "--batch", dir.path(), ".TEX", "--add-c"});
    EXPECT_TRUE(again.err.contains("exists, not replaced")) << again.err.toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath("X-C.TEX")).lastModified(), stamp);
    // Without the target extension the command line is incomplete, so the code is 2.
    EXPECT_EQ(cli({"tex", "convert", "--batch", dir.path()}).code, 2);
}
