/*
 * Tests SettingsStore, which keeps a TSettings record and writes it as a file of CR LF lines, one
 * value per line at fixed positions. The file holds three version numbers, then the fields, then
 * the ANSI code page at index 94. The tests write such files by hand or through settingsToLines,
 * and load them with SettingsLoad. They check which values survive and which lines are reported as
 * unreadable. They also check when the file is discarded or copied to a ".bak" beside it, and how
 * setSettingsSaved, applySavingRule and NOSAVEPERIOD decide whether the file exists. Colour text,
 * the library version file, the default game folders and a tool's XML file are checked too.
 */
#include "settings/SettingsStore.h"

#include "core/TextFile.h"

#include <qplatformdefs.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Each test starts from an empty temporary folder that holds only a data subfolder.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir.filePath("data"))); }

    // Ends each line with CR LF, the same way fileLines splits them, so a hand-made file reads
    // like a saved one.
    void writeLines(const QStringList& lines)
    {
        QByteArray bytes;
        for (const QString& l : lines)
            bytes += l.toUtf8() + "\r\n";
        ASSERT_TRUE(TextFile::writeBytes(store.settingsFile(), bytes).isEmpty());
    }
    QStringList fileLines() const
    {
        QString text = QString::fromUtf8(TextFile::readBytes(store.settingsFile()).value);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting on CR LF leaves an empty piece after the final line end; dropping it leaves
        // only the values.
        lines.removeLast();
        return lines;
    }

    QTemporaryDir dir;
    // The version 4.9.0 given here is what SettingsSave writes as the first three lines.
    SettingsStore store{dir.path() + "/", TVersion{4, 9, 0}};
};

TEST_F(SettingsTest, FirstStartUsesTheDefaultsAndWritesNothing)
{
    // With no file, load keeps the defaults, leaves LASTVERSION at 0 and creates nothing.
    store.SettingsLoad();
    const TSettings& s = store.SETTINGS;
    EXPECT_TRUE(s.USEGOTHIC2);
    EXPECT_EQ(s.PATHGOTHIC, s.PATHGOTHIC2);
    EXPECT_TRUE(s.PATHGOTHIC2.endsWith("Gothic II"));
    EXPECT_EQ(s.FONTNAME, "DejaVu Sans Mono");
    EXPECT_EQ(s.COLORBACKGROUND, 0x002F2F2Fu);
    EXPECT_EQ(s.SPELLCHECK.LANGUAGE, -1);
    EXPECT_EQ(store.LASTVERSION.value(), 0);
    EXPECT_FALSE(QFile::exists(store.settingsFile()));
}

// The first start finds a Steam or Wine installation of either game in the home folder, by the game's program
// in its System folder (in any letter case); without one, the folder the Wine installer would use.
TEST(DefaultGameFolders, FoundInTheUsualPlacesOfTheHomeFolder)
{
    QTemporaryDir home;
    const QString h = home.path();
    // With nothing installed, each game number gets a fixed folder under .wine/drive_c/Program
    // Files.
    EXPECT_EQ(defaultGothicFolder(1, h), h + "/.wine/drive_c/Program Files/Gothic I");
    EXPECT_EQ(defaultGothicFolder(2, h), h + "/.wine/drive_c/Program Files/Gothic II");
    // Creates a System folder holding an empty program file; only the file's name marks an
    // installation.
    const auto install = [](const QString& folder, const QString& program) {
        QDir().mkpath(folder + "/System");
        QFile f(folder + "/System/" + program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // A folder without the game's program is not an installation.
    QDir().mkpath(h + "/.steam/steam/steamapps/common/Gothic II/System");
    EXPECT_EQ(defaultGothicFolder(2, h), h + "/.wine/drive_c/Program Files/Gothic II");
    install(h + "/.steam/steam/steamapps/common/Gothic II", "GOTHIC2.EXE");
    install(h + "/.local/share/Steam/steamapps/common/Gothic", "Gothic.exe");
    // Each game number finds its own folder, one under .steam and one under .local/share.
    EXPECT_EQ(defaultGothicFolder(2, h), h + "/.steam/steam/steamapps/common/Gothic II");
    EXPECT_EQ(defaultGothicFolder(1, h), h + "/.local/share/Steam/steamapps/common/Gothic");
    // The Wine prefix's program folders come first.
    install(h + "/.wine/drive_c/Program Files (x86)/Gothic 2", "Gothic2.exe");
    EXPECT_EQ(defaultGothicFolder(2, h), h + "/.wine/drive_c/Program Files (x86)/Gothic 2");
}

TEST_F(SettingsTest, SavingWritesTheTabledLinesFirstAndTheCodePageAfterThem)
{
    store.SETTINGS.ANSICODEPAGE = 1250;
    ASSERT_TRUE(store.SettingsSave().isEmpty());
    const QStringList lines = fileLines();
    // There are 95 lines: indices 0 to 93 come from the table of fields, and index 94 holds the
    // code page 1250.
    ASSERT_EQ(lines.size(), 95);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"4", "9", "0"}));
    // Indices are 0-based: 3 is the language, 15 CONTRIBUTEONSTART, 46 the background, 47 the text
    // (written as a colour name), 48 the font name, 49 the size and 82 the spelling language.
    struct Row {
        int line;
        const char* text;
    } rows[] = {{3, "0"},   {4, "1"},          {11, "1"},       {15, "1"},
                {36, "0"},  {46, "$002F2F2F"}, {47, "clWhite"}, {48, "DejaVu Sans Mono"},
                {49, "10"}, {50, "$002974CF"}, {82, "-1"},      {89, "0"},
                {93, "0"},  {94, "1250"}};
    for (const Row& r : rows)
        EXPECT_EQ(lines[r.line], r.text) << r.line;
}

TEST_F(SettingsTest, EveryFieldSurvivesARoundTrip)
{
    TSettings& s = store.SETTINGS;
    s.LANGUAGE = 4;
    s.PANELS = {false, false, false, false, false, false, false, true, 3, 2, false, false, false};
    s.SETTINGSSAVED = true;
    s.OPENLASTTABSONSTART = false;
    s.REOPENACTIVE = false;
    s.CONTRIBUTEONSTART = false;
    s.STARTMAXIMILIZED = true;
    // Paths and a font name with letters outside ASCII check that the file keeps UTF-8 text
    // intact.
    s.PATHGOTHIC1 = QString::fromUtf8("/home/modder/Hry/Gothic Ĺ");
    s.PATHGOTHIC2 = QString::fromUtf8("/home/modder/Игры/Gothic II");
    s.USEGOTHIC2 = false;
    // PATHGOTHIC is set to the first game's path because USEGOTHIC2 is false; the load below
    // expects the same pairing.
    s.PATHGOTHIC = s.PATHGOTHIC1;
    s.FOLDERVIEWSETTINGS = {false, false, false, true, false};
    s.MUSIC = {true, false, false, false};
    s.GOTHIC = {true, true, true, true, true, 8, true, true, true, true, true};
    s.SEARCHFORUPDATES = false;
    s.ENCODINGSAVEFILEIFCHANGED = false;
    s.COLORBACKGROUND = 0x00123456;
    s.COLORTEXT = 0x00000000;  // clBlack
    s.FONTNAME = QString::fromUtf8("Noto Sans Mono CJK 日本");
    s.FONTSIZE = 13;
    s.HIGHT = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00C0C0C0, 0x00010203, 0x00A0B0C0, 0x00FFFFFF};
    TStayOnTop& t = s.STAYONTOP;
    for (bool* f :
         {&t.EXPORTFORSPEAKERS, &t.OUUPDATER, &t.GOTHICMUSICPLAYER, &t.USERPANEL, &t.GSTARTER, &t.DVDFS, &t.PLUGINS})
        *f = true;
    s.YOUAREUSERONLY = true;
    s.SHOWUSERPANEL = false;
    s.TEXTSGOINGTOTHERIGHT = true;
    s.MOVINGTEXTSSTOPPED = true;
    s.SPELLCHECK = {false, 3, false, true, false, false, false, true, true, false};
    s.ANSICODEPAGE = 1251;
    ASSERT_TRUE(store.SettingsSave().isEmpty());

    // A second store on the same folder loads the file and then saves over it with its own record.
    SettingsStore loaded(dir.path() + "/", TVersion{4, 9, 0});
    loaded.SettingsLoad();
    // Writing the loaded record again must give the very same file.
    const QStringList first = fileLines();
    ASSERT_TRUE(loaded.SettingsSave().isEmpty());
    EXPECT_EQ(fileLines(), first);
    const TSettings& l = loaded.SETTINGS;
    EXPECT_EQ(l.LANGUAGE, 4);
    EXPECT_EQ(l.PANELS.TREEVIEWWIDTH, 3);
    EXPECT_TRUE(l.PANELS.DIALOGONRIGHT);
    EXPECT_EQ(l.PATHGOTHIC1, s.PATHGOTHIC1);
    EXPECT_EQ(l.PATHGOTHIC2, s.PATHGOTHIC2);
    EXPECT_EQ(l.PATHGOTHIC, s.PATHGOTHIC1);
    EXPECT_FALSE(l.USEGOTHIC2);
    EXPECT_EQ(l.GOTHIC.ZSPY, 8);
    EXPECT_TRUE(l.GOTHIC.FPSLIMIT);
    EXPECT_EQ(l.COLORBACKGROUND, 0x00123456u);
    EXPECT_EQ(l.COLORTEXT, 0u);
    EXPECT_EQ(l.FONTNAME, s.FONTNAME);
    EXPECT_EQ(l.HIGHT.NUMBERS, 0x00C0C0C0u);
    EXPECT_TRUE(l.STAYONTOP.USERPANEL && l.STAYONTOP.GSTARTER && l.STAYONTOP.DVDFS && l.STAYONTOP.PLUGINS);
    EXPECT_FALSE(l.STAYONTOP.INICREATOR);
    EXPECT_FALSE(l.CONTRIBUTEONSTART);
    EXPECT_TRUE(l.SPELLCHECK.SET50LINESONLYCHECK);
    EXPECT_TRUE(l.SPELLCHECK.SETSUPERGLOW);
    EXPECT_FALSE(l.SPELLCHECK.SETFULLFILEWHILEAUTO);
    EXPECT_EQ(l.SPELLCHECK.LANGUAGE, 3);
    EXPECT_EQ(l.ANSICODEPAGE, 1251);
    // LASTVERSION is VERSION*100 + SUBVERSION*10 + SUBSUBVERSION, so 4.9.0 gives 490.
    EXPECT_EQ(loaded.LASTVERSION.value(), 490);
}

TEST_F(SettingsTest, AShortFileKeepsTheRestAtTheirDefaultsAndAsksForContribution)
{
    QStringList lines{"4", "5", "1", "2"};  // version 4.5.1, German
    lines << "1"
          << "1";
    // Indices 6 to 14 are zeros and 16 to 59 are ones, so the file ends after index 59, well
    // before index 82.
    while (lines.size() < 15)
        lines << "0";
    lines << "0";  // line 15: CONTRIBUTEONSTART off in the file
    while (lines.size() < 60)
        lines << "1";
    writeLines(lines);
    store.SettingsLoad();
    EXPECT_EQ(store.SETTINGS.LANGUAGE, 2);
    // CONTRIBUTEONSTART is on despite the 0 in the file, because a short file turns it back on.
    EXPECT_TRUE(store.SETTINGS.CONTRIBUTEONSTART);
    EXPECT_EQ(store.SETTINGS.COLORBACKGROUND, 1u);      // line 46 is there, as the colour number 1
    EXPECT_EQ(store.SETTINGS.SPELLCHECK.LANGUAGE, -1);  // line 82 is not there
    EXPECT_FALSE(store.SETTINGS.GOTHIC.FPSLIMIT);
    // 4.5.1 gives 4*100 + 5*10 + 1 = 451.
    EXPECT_EQ(store.LASTVERSION.value(), 451);
}

TEST_F(SettingsTest, AFileWithoutTheCodePageLineIsNotShort)
{
    // The 94 lines, indices 0 to 93, leave out only the code page. Such a file still counts as
    // complete, so the 0 at index 15 is kept and the code page stays 0.
    QStringList lines = settingsToLines(store.SETTINGS, TVersion{4, 8, 0}).mid(0, 94);
    lines[15] = "0";
    writeLines(lines);
    store.SettingsLoad();
    EXPECT_FALSE(store.SETTINGS.CONTRIBUTEONSTART);
    EXPECT_EQ(store.SETTINGS.ANSICODEPAGE, 0);
}

TEST_F(SettingsTest, FilesOlderThan340AreDiscarded)
{
    // 3.3 is below 3.4.0, so the file is deleted and the record keeps its defaults: LANGUAGE stays
    // 0 instead of the 5 in the file.
    QStringList lines{"3", "3", "9", "5"};
    writeLines(lines);
    store.SettingsLoad();
    EXPECT_FALSE(QFile::exists(store.settingsFile()));
    EXPECT_EQ(store.SETTINGS.LANGUAGE, 0);
    EXPECT_EQ(store.LASTVERSION.value(), 330);  // only the first two numbers are read before the check

    // 3.4.0 is the lowest version kept, so this file stays and its LANGUAGE 1 is read.
    writeLines({"3", "4", "0", "1"});
    store.SettingsLoad();
    EXPECT_TRUE(QFile::exists(store.settingsFile()));
    EXPECT_EQ(store.SETTINGS.LANGUAGE, 1);
}

TEST_F(SettingsTest, DamagedLinesKeepTheirDefaults)
{
    QStringList lines = settingsToLines(store.SETTINGS, TVersion{4, 9, 0});
    lines[3] = "zwei";   // LANGUAGE
    lines[4] = "yes";    // a boolean that is not "1" reads as false
    lines[46] = "$ZZZ";  // colour
    lines[47] = "";      // empty colour keeps the default
    lines[48] = "";      // empty font name keeps the default
    lines[49] = "12pt";  // FONTSIZE
    // A number too large for its field counts as unreadable, and ZSPY keeps 0.
    lines[36] = "99999999999999999999";
    writeLines(lines);
    QString warning;
    store.SettingsLoad(&warning);
    // Indices 3, 4, 36, 46 and 49 are reported. The empty lines at 47 and 48 are not, since empty
    // means "keep the default". "yes" at index 4 is both reported and read as false.
    EXPECT_TRUE(warning.contains("lines 4, 5, 37, 47, 50 could not be read")) << warning.toStdString();
    EXPECT_EQ(store.SETTINGS.LANGUAGE, 0);
    EXPECT_FALSE(store.SETTINGS.SETTINGSSAVED);
    EXPECT_EQ(store.SETTINGS.COLORBACKGROUND, 0x002F2F2Fu);
    EXPECT_EQ(store.SETTINGS.COLORTEXT, 0x00FFFFFFu);
    EXPECT_EQ(store.SETTINGS.FONTNAME, "DejaVu Sans Mono");
    EXPECT_EQ(store.SETTINGS.FONTSIZE, 10);
    EXPECT_EQ(store.SETTINGS.GOTHIC.ZSPY, 0);

    // Binary rubbish loads too, without a crash.
    ASSERT_TRUE(
        TextFile::writeBytes(store.settingsFile(), QByteArray("\xFF\xFE\x00\x01garbage\x00\x00", 12)).isEmpty());
    store.SettingsLoad();
    // Twelve bytes with zeros and no line ends still load, and the font size stays at its default
    // of 10.
    EXPECT_EQ(store.SETTINGS.FONTSIZE, 10);
}

// One changed character must not cost every setting: only a version that was read and is below 3.4.0
// discards the file.
TEST_F(SettingsTest, ADamagedFileIsReadAsFarAsItGoesAndKeptBesideOnce)
{
    struct Case {
        const char* what;
        QStringList version;
        const char* warning;  // part of the warning; empty: none
        qint64 lastVersion;
    };
    // Each case breaks only the first three lines, and LANGUAGE 2 at index 3 must still load. An
    // unreadable part counts as 0, so "A",9,0 gives 90 and 4,"9x",0 gives 400. 22222222,2,2 gives
    // 2222222222, which fits in qint64 and is kept without a warning.
    const std::vector<Case> cases = {
        {"a letter in the version", {"A", "9", "0"}, "line 1 could not be read", 90},
        {"a letter in the sub-version", {"4", "9x", "0"}, "line 2 could not be read", 400},
        {"a negative version", {"-4", "9", "0"}, "line 1 could not be read", 90},
        {"a version beyond any number", {"4", "99999999999", "0"}, "line 2 could not be read", 400},
        {"a version that overflowed the comparison", {"22222222", "2", "2"}, "", 2222222222},
        {"an intact file", {"4", "9", "0"}, "", 490},
    };
    for (const Case& c : cases) {
        QStringList lines = settingsToLines(store.SETTINGS, TVersion{4, 9, 0});
        lines[3] = "2";  // LANGUAGE
        for (int i = 0; i < 3; ++i)
            lines[i] = c.version[i];
        writeLines(lines);
        const QByteArray before = TextFile::readBytes(store.settingsFile()).value;
        QString warning;
        store.SettingsLoad(&warning);
        EXPECT_EQ(store.SETTINGS.LANGUAGE, 2) << c.what;
        EXPECT_EQ(store.LASTVERSION.value(), c.lastVersion) << c.what;
        // A load never rewrites the file, whatever it held.
        EXPECT_EQ(TextFile::readBytes(store.settingsFile()).value, before) << c.what;
        const QString backup = store.settingsFile() + ".bak";
        if (*c.warning) {
            // The warning names the unreadable line and the backup path in native separators, and
            // the backup holds the bytes exactly as they were.
            EXPECT_TRUE(warning.contains(c.warning)) << c.what << ": " << warning.toStdString();
            EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(backup))) << warning.toStdString();
            EXPECT_EQ(TextFile::readBytes(backup).value, before) << c.what;
            // Told once: the next start finds the copy and says nothing more.
            QString again;
            store.SettingsLoad(&again);
            EXPECT_TRUE(again.isEmpty()) << c.what << ": " << again.toStdString();
            // Saving now writes a sound file; the copy stays.
            ASSERT_TRUE(store.SettingsSave().isEmpty());
            EXPECT_EQ(TextFile::readBytes(backup).value, before) << c.what;
            // The backup is removed so the next case starts without one and is warned again.
            QFile::remove(backup);
        } else {
            EXPECT_TRUE(warning.isEmpty()) << c.what << ": " << warning.toStdString();
            EXPECT_FALSE(QFile::exists(backup)) << c.what;
        }
    }
}

TEST_F(SettingsTest, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    // A FIFO stands where the settings file belongs.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store.settingsFile()).constData(), 0600), 0);
    QString warning;
    store.SettingsLoad(&warning);  // a pipe must neither block nor be written over later
    EXPECT_TRUE(warning.contains("could not be read")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("not a regular file")) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(store.settingsFile() + ".bak"))) << warning.toStdString();
    EXPECT_EQ(store.SETTINGS.FONTSIZE, 10);
    // The pipe is no longer at the settings path; lstat below shows it was moved to the .bak path
    // and is still a FIFO.
    EXPECT_FALSE(QFileInfo::exists(store.settingsFile()));
    QT_STATBUF st;
    ASSERT_EQ(QT_LSTAT(QFile::encodeName(store.settingsFile() + ".bak").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsTest, TurningSavingOffDeletesTheFile)
{
    // Saving creates the file. setSettingsSaved(false) then deletes it at once, applySavingRule
    // keeps it away, and setSettingsSaved(true) writes it again.
    store.SettingsSave();
    ASSERT_TRUE(QFile::exists(store.settingsFile()));
    store.setSettingsSaved(false);
    EXPECT_FALSE(QFile::exists(store.settingsFile()));
    store.applySavingRule();  // changes now live only in memory
    EXPECT_FALSE(QFile::exists(store.settingsFile()));
    store.setSettingsSaved(true);
    EXPECT_TRUE(QFile::exists(store.settingsFile()));
    // With NOSAVEPERIOD set, applySavingRule writes nothing even though saving is on.
    store.NOSAVEPERIOD = true;
    QFile::remove(store.settingsFile());
    store.applySavingRule();
    EXPECT_FALSE(QFile::exists(store.settingsFile()));
}

TEST(SettingsColors, NamesAndHexReadBackToTheSameColour)
{
    // Known colours are written by name and all others as $ followed by eight hex digits; either
    // form reads back to the same value, a nonzero top byte included.
    struct Row {
        TColor color;
        const char* text;
    } rows[] = {{0x00FFFFFF, "clWhite"},   {0x00000000, "clBlack"},   {0x000000FF, "clRed"},
                {0x00FF0000, "clBlue"},    {0x00C0C0C0, "clSilver"},  {0x002F2F2F, "$002F2F2F"},
                {0x002974CF, "$002974CF"}, {0xFF000005, "$FF000005"}, {0x00F0CAA6, "clSkyBlue"}};
    for (const Row& r : rows) {
        EXPECT_EQ(colorToString(r.color), r.text);
        // back starts at 1, so a read that leaves it untouched cannot pass for black.
        TColor back = 1;
        ASSERT_TRUE(colorFromString(r.text, back)) << r.text;
        EXPECT_EQ(back, r.color) << r.text;
    }
    TColor c = 7;
    // An unknown name and a hex value longer than eight digits both fail and leave the target at
    // 7.
    EXPECT_FALSE(colorFromString("clNoSuchColour", c));
    EXPECT_FALSE(colorFromString("$1FFFFFFFF", c));
    EXPECT_EQ(c, 7u);
}

TEST_F(SettingsTest, LibraryVersionWithMissingLines)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("library")));
    store.SETTINGS.CONTRIBUTEONSTART = false;
    // With no library file, VERSIONLIB stays 0 and CONTRIBUTEONSTART stays off.
    store.ReadLibrarySettings();
    EXPECT_EQ(store.VERSIONLIB.value(), 0);
    EXPECT_FALSE(store.SETTINGS.CONTRIBUTEONSTART);  // no file: nothing to complain about

    // Two lines fill VERSION and SUBVERSION, and the missing third stays 0. As with a short
    // settings file, CONTRIBUTEONSTART is turned on.
    ASSERT_TRUE(TextFile::writeBytes(store.libraryFile(), "1\r\n2\r\n").isEmpty());
    store.ReadLibrarySettings();
    EXPECT_EQ(store.VERSIONLIB.VERSION, 1);
    EXPECT_EQ(store.VERSIONLIB.SUBVERSION, 2);
    EXPECT_EQ(store.VERSIONLIB.SUBSUBVERSION, 0);
    EXPECT_TRUE(store.SETTINGS.CONTRIBUTEONSTART);
}

TEST_F(SettingsTest, RedefixSettingsAreWrittenOnlyWhenItsFolderExists)
{
    store.SETTINGS.PATHGOTHIC = dir.filePath("Gothic & Co");
    // With neither the game's script folder nor progs/Redefix present, ResetRedefix reports no
    // error and writes nothing.
    EXPECT_TRUE(store.ResetRedefix().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("progs/Redefix/Settings.xml")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Gothic & Co/_WORK/DATA/scripts/content")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("progs/Redefix")));
    EXPECT_TRUE(store.ResetRedefix().isEmpty());
    const QByteArray xml = TextFile::readBytes(dir.filePath("progs/Redefix/Settings.xml")).value;
    const QList<QByteArray> lines = xml.split('\n');
    ASSERT_EQ(lines.size(), 19);  // 18 lines, each ended by CR LF
    EXPECT_EQ(lines[0], "<?xml version='1.0' encoding='UTF-8'?>\r");
    // The path is XML-escaped, so & becomes &amp;.
    EXPECT_TRUE(lines[2].contains("Gothic &amp; Co</GothicPath>"));
    // The source file follows the folders as they are spelt on disk.
    EXPECT_TRUE(lines[3].contains("_WORK/DATA/scripts/content/Gothic.src</SrcFile>") ||
                lines[3].contains("_WORK\\DATA\\scripts\\content\\Gothic.src</SrcFile>"));
    // The last of the 18 lines closes the root element, again ended by CR.
    EXPECT_EQ(lines[17], "</Settings>\r");
}

}  // namespace
