/*
 * Runs the command-line entry point in-process on a small game folder and checks its exit codes
 * and printed output. The fixture writes two Windows-1252 dialogue scripts that use the name
 * DIA_A_15_00 with two different texts, plus one voice file. Each test calls ou-update, ou-dump or
 * dubbing through run, which collects both output streams as strings.
 */
#include "OuTestSupport.h"
#include "cli/Cli.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

struct CliRun {
    int code = 0;
    QString out, err;
};

// Captures what the command prints into the result's strings. The flush calls push any buffered
// text into them before the result is returned.
CliRun run(const QStringList& args)
{
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    Cli::Io io{out, err};
    r.code = Cli::run(args, io);
    out.flush();
    err.flush();
    return r;
}

void put(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders first, so any path under the temporary folder can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class OuCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = dir.path();
        const QString dialoge = game + "/_work/Data/Scripts/Content/Story/Dialoge/";
        // Windows-1252 text, as the game's scripts are written.
        put(dialoge + "DIA_A.d",
            "AI_Output(self,other,\"DIA_A_15_00\");//Gr\xfc\xdf dich\r\n"
            "AI_Output(self,other,\"DIA_A_15_01\"); // Zwei\r\n");
        // A second file reuses DIA_A_15_00 with another text; this gives the clash the tests
        // expect in the output.
        put(dialoge + "DIA_B.d", "AI_Output(self,other,\"DIA_A_15_00\");//Other\r\n");
        // Only DIA_A_15_01 has a voice file, so dubbing lists just the two DIA_A_15_00 units.
        put(game + "/_work/Data/Sound/Speech/DIA_A_15_01.WAV", "RIFF");
        // ou-update writes OU.BIN or OU.CSL into this folder.
        cutscene = game + "/_work/Data/Scripts/Content/Cutscene/";
    }
    QTemporaryDir dir;
    QString game, cutscene;
};

}  // namespace

TEST_F(OuCommands, UpdateThenDumpListsEveryUnit)
{
    const CliRun update = run({"ou-update", game});
    ASSERT_EQ(update.code, 0) << update.err.toStdString();
    EXPECT_TRUE(update.out.contains("Output ID \"DIA_A_15_00\" is used with a different text! (line 1)"))
        << update.out.toStdString();
    EXPECT_TRUE(update.out.contains("Problems found: 2.")) << update.out.toStdString();
    EXPECT_TRUE(update.out.contains("Output units: 3.")) << update.out.toStdString();
    EXPECT_TRUE(update.out.contains("Wrote " + QDir::toNativeSeparators(cutscene + "OU.BIN")));

    // One tab-separated line per unit, in script order. The duplicate name is kept with its second
    // text, and the blank before "Zwei" survives.
    const QString expected = QStringLiteral("DIA_A_15_00\tGrüß dich\nDIA_A_15_01\t Zwei\nDIA_A_15_00\tOther\n");
    for (const QStringList& args :
         {QStringList{"ou-dump", cutscene + "OU.BIN"}, QStringList{"ou-dump", cutscene + "OU.BIN", "--marker-scan"},
          QStringList{"ou-dump", cutscene + "OU.CSL"}}) {
        const CliRun dump = run(args);
        ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
        EXPECT_EQ(dump.out, expected) << args.join(' ').toStdString();
    }
}

TEST_F(OuCommands, DumpListsTheUnitsOfTheGameBinaryArchive)
{
    put(dir.filePath("OU.BIN"), Ou::kGameBinary);
    for (const QStringList& args : {QStringList{"ou-dump", dir.filePath("OU.BIN")},
                                    QStringList{"ou-dump", dir.filePath("OU.BIN"), "--marker-scan"}}) {
        const CliRun dump = run(args);
        ASSERT_EQ(dump.code, 0) << dump.err.toStdString();
        EXPECT_EQ(dump.out,
                  QStringLiteral("DIA_Kestrel_Hello_15_00\tGrüß dich, Fremder.\nDIA_Kestrel_Bye_08_01\tBis bald.\n"));
    }
}

TEST_F(OuCommands, OptionsAndErrors)
{
    // --csl on its own writes only the text archive.
    ASSERT_EQ(run({"ou-update", game, "--csl"}).code, 0);
    EXPECT_TRUE(QFileInfo::exists(cutscene + "OU.CSL"));
    EXPECT_FALSE(QFileInfo::exists(cutscene + "OU.BIN"));

    const CliRun old = run({"ou-update", game, "--old", "--bin"});
    ASSERT_EQ(old.code, 0);
    EXPECT_TRUE(old.out.contains("Duplicate output unit: \"DIA_A_15_00\" (2x) in \"DIA_A.d\" and \"DIA_B.d\"."))
        << old.out.toStdString();

    const CliRun dubbing = run({"dubbing", game});
    ASSERT_EQ(dubbing.code, 0) << dubbing.err.toStdString();
    const QString dialoge = QDir::toNativeSeparators(game + "/_work/Data/Scripts/Content/Story/Dialoge/");
    EXPECT_EQ(dubbing.out, "DIA_A_15_00\t" + dialoge + "DIA_A.d\nDIA_A_15_00\t" + dialoge + "DIA_B.d\n");

    // Exit code 2 marks a usage error, such as a missing argument or an unknown option. Code 1
    // marks a folder or file that cannot be used.
    EXPECT_EQ(run({"ou-update"}).code, 2);
    EXPECT_EQ(run({"ou-update", game, "--bogus"}).code, 2);
    EXPECT_EQ(run({"ou-update", game + "/missing"}).code, 1);
    EXPECT_EQ(run({"dubbing", game + "/missing"}).code, 1);
    EXPECT_EQ(run({"ou-dump"}).code, 2);
    // A BIN_SAFE header followed by a byte that is not the string tag.
    put(dir.filePath("bad.bin"),
        "ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\nsaveGame 0\ndate x\nuser y\nEND\n\x02");
    const CliRun bad = run({"ou-dump", dir.filePath("bad.bin")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains("bad.bin")) << bad.err.toStdString();
}
