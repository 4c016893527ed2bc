/*
 * Runs the command-line tool through cli() in a fresh temporary folder for each test, then checks
 * exit codes, error text and the exact bytes of files on disk. Each test chains several runs, and
 * later steps read files written by earlier ones: dialogue texts are exported and imported again,
 * an OU.BIN archive is written and read back, and a speaker script is built from a dialogue
 * folder. Runs that fail are checked to leave the earlier files byte for byte as they were.
 */
#include "cli/CliHarness.h"

#include <QTemporaryDir>

namespace {

// Each test gets its own temporary directory, which is removed with the fixture. path() joins a
// name under it with "/".
struct TranslationCli : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(TranslationCli, TextsExportThenImportRoundTripsAndRefusesAShortList)
{
    // The script holds two places with text, in this order: the description string and the
    // //comment after AI_Output. Lines end in CR LF, and the one non-ASCII byte is in code page
    // 1252.
    const QByteArray dialogue =
        "instance DIA_A (C_INFO) { description = \"M\xFC"
        "de?\"; };\r\n"
        "func void DIA_A_Info () { AI_Output (self, other, \"DIA_A_12_00\"); //Ja.\r\n};\r\n";
    writeFile(path("Scripts/Story/DIA_A.d"), dialogue);
    // The export reads the scripts as 1252 and writes the list as UTF-8, one CR LF line per place,
    // in the order the places are found.
    CliRun r = cli({"texts", "export", path("Scripts"), "--out", path("list.txt"), "--code-page", "1252"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readFile(path("list.txt")),
              "M\xC3\xBC"
              "de?\r\nJa.\r\n");
    // Unchanged: nothing is written.
    r = cli({"texts", "import", path("list.txt"), path("Scripts"), "--code-page", "1252"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Import reports how many texts differ from the script. With zero, the script keeps every
    // byte, line ends included.
    EXPECT_TRUE(r.out.contains("changed texts: 0"));
    EXPECT_EQ(readFile(path("Scripts/Story/DIA_A.d")), dialogue);
    // Translated into Polish: written in the Central European code page.
    writeFile(path("pl.txt"), "Zm\xC4\x99\x63zony?\r\nTak.\r\n");
    // --code-page says how the scripts are read, and --write-code-page sets the page the script is
    // written in. The new text is encoded in 1250, while the rest of each line stays as it was.
    r = cli({"texts", "import", path("pl.txt"), path("Scripts"), "--code-page", "1252", "--write-code-page", "1250"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(readFile(path("Scripts/Story/DIA_A.d")),
              "instance DIA_A (C_INFO) { description = \"Zm\xEA"
              "czony?\"; };\r\n"
              "func void DIA_A_Info () { AI_Output (self, other, \"DIA_A_12_00\"); //Tak.\r\n};\r\n");
    // Kept so the refused import below can be compared against it.
    const QByteArray translated = readFile(path("Scripts/Story/DIA_A.d"));
    writeFile(path("short.txt"), "Nur eine\r\n");
    // One line for two places: the import fails with exit code 1 before any file is touched, and
    // the error names both counts.
    r = cli({"texts", "import", path("short.txt"), path("Scripts")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("1 lines")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("2 places")) << r.err.toStdString();
    EXPECT_EQ(readFile(path("Scripts/Story/DIA_A.d")), translated);
    // An existing list is not replaced without --force.
    r = cli({"texts", "export", path("Scripts"), "--out", path("list.txt")});
    // list.txt is left from the first export, so without --force this run fails.
    EXPECT_EQ(r.code, 1);
}

TEST_F(TranslationCli, OuExportAndImportKeepTheArchive)
{
    // The names and texts lists run in parallel: line n of one belongs to line n of the other. The
    // second text here is empty.
    writeFile(path("names.txt"), "DIA_A_12_00\r\nDIA_A_15_01\r\n");
    writeFile(path("texts.txt"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n\r\n");
    CliRun r = cli({"ou-import", path("OU.BIN"), "--names", path("names.txt"), "--texts", path("texts.txt"),
                    "--code-page", "1251"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(readFile(path("OU.BIN")).contains("\xCF\xF0\xE8\xE2\xE5\xF2"));
    // Export runs twice, once with --marker-scan added and once with only --code-page. Both ways
    // must give back the input lists byte for byte. --force lets the second pass overwrite n.txt
    // and t.txt.
    for (const char* method : {"--marker-scan", "--code-page"}) {
        QStringList args = {"ou-export",   path("OU.BIN"), "--names", path("n.txt"), "--texts",
                            path("t.txt"), "--code-page",  "1251",    "--force"};
        if (QString(method) == "--marker-scan")
            args << method;
        r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(readFile(path("n.txt")), readFile(path("names.txt")));
        EXPECT_EQ(readFile(path("t.txt")), readFile(path("texts.txt")));
    }
    writeFile(path("nine.txt"), "a\r\n");
    const QByteArray before = readFile(path("OU.BIN"));
    // One text for two names is refused even with --force, and the archive bytes stay as they
    // were.
    r = cli({"ou-import", path("OU.BIN"), "--names", path("names.txt"), "--texts", path("nine.txt"), "--force"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("2 lines and the texts 1")) << r.err.toStdString();
    EXPECT_EQ(readFile(path("OU.BIN")), before);
    // Cyrillic does not fit Windows-1252: nothing is written.
    r = cli({"ou-import", path("OU.BIN"), "--names", path("names.txt"), "--texts", path("texts.txt"), "--code-page",
             "1252", "--force"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(readFile(path("OU.BIN")), before);
}

TEST_F(TranslationCli, SpeakersFromTheDialogueFolder)
{
    const QString dialoge = path("Game/_work/Data/Scripts/Content/Story/Dialoge/");
    writeFile(dialoge + "DIA_Orlun.d",
              "instance DIA_Orlun_Hi (C_INFO) { npc = NPC_901_Orlun; };\r\n"
              "AI_Output (other, self, \"DIA_Orlun_Hi_15_00\"); //Hello.\r\n"
              "AI_Output (self, other, \"DIA_Orlun_Hi_12_01\"); //Hi.\r\n");
    // The test expects this file, with its upper-case .D ending, to be left out of the script.
    writeFile(dialoge + "DIA_Upper.D",
              "instance X (C_INFO) { npc = NPC_2_Upper; };\r\n"
              "AI_Output (self, other, \"DIA_Upper_Hi_12_00\"); //Skipped.\r\n");
    // No spaces inside the AI_Output call, and the voice number in the name is 09.
    writeFile(dialoge + "DIA_Pavel.d",
              "instance DIA_Pavel_Hi (C_INFO) { npc = VLK_455_Pavel; };\r\n"
              "AI_Output(self,other,\"DIA_Pavel_Hi_09_00\"); //Hi.\r\n");
    // A WAV named after the upper-cased output name marks that line as dubbed. Only the file's
    // existence counts here.
    writeFile(path("Game/_work/Data/Sound/Speech/DIA_ORLUN_HI_15_00.WAV"), "RIFF");
    CliRun r = cli({"speakers", path("Game"), "--out", path("script.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString script = QString::fromUtf8(readFile(path("script.txt")));
    EXPECT_TRUE(script.contains("File 1: DIA_Orlun.d\r\n"));
    EXPECT_TRUE(script.contains("File 2: DIA_Pavel.d\r\n"));
    EXPECT_FALSE(script.contains("DIA_Upper.D"));
    // The line spoken by other is listed as Hero and carries the DUBBED mark.
    EXPECT_TRUE(script.contains("1. Hero: \"Hello.\" - DUBBED\r\n")) << script.toStdString();
    // Three lines in the two listed files: one dubbed and two left.
    EXPECT_TRUE(script.contains("Dubbed lines: 1\r\nLines still to dub: 2\r\n"));
    // The Orlun file, whose output names carry 15 and 12, is dropped. Pavel's file stays and
    // becomes File 1.
    r = cli({"speakers", path("Game"), "--voices", "9", "--out", path("nine.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString nine = QString::fromUtf8(readFile(path("nine.txt")));
    EXPECT_FALSE(nine.contains("DIA_Orlun.d"));
    EXPECT_TRUE(nine.contains("File 1: DIA_Pavel.d"));
}

}  // namespace
