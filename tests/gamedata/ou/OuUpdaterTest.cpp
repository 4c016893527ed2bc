/*
 * Tests OuUpdater against a small game folder built in a temporary directory. The GameFolder
 * fixture writes scripts, loose voice files and VDFS archives, points the updater at them and
 * fixes its clock. Each test then calls updateOutputUnits or checkAudioDubbing and compares units,
 * report lines, status and archive bytes. The language comes from markedLanguage, so report and
 * status strings read "L" plus the index of the language line used instead of words. Report
 * targets are looked up by 1-based line number, matching each problem's LINE, and a last test
 * saves and loads the special-files list.
 */
#include "gamedata/ou/OuUpdater.h"

#include "OuTestSupport.h"
#include "VdfsTestArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

using namespace Ou;

namespace {

// Writes bytes to path, creating missing parent folders first. A failed open records a fatal
// failure, which in gtest returns from put only, so the calling test goes on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A small game folder. The script folder is spelled "content" to show that game paths ignore letter case.
class GameFolder : public ::testing::Test {
protected:
    // Each file shows one rule. There are hidden names, a System folder outside content, and
    // scripts in both Test_Skripts and Test_skripts. There is also a lower-case voice file in a
    // subfolder, voices inside Speech.VDF and a mod archive, and a loose voice under ModVDF.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        scripts = root + "/_work/Data/Scripts/content/";
        put(scripts + "Story/Dialoge/DIA_A.d",
            "AI_Output(self,other,\"DIA_A_15_00\");//Hallo\r\nAI_Output(self,other,\"DIA_A_15_01\");//Zwei\r\n");
        put(scripts + "Story/Dialoge/DIA_B.d", "AI_Output(self,other,\"DIA_A_15_00\");//Other\r\n");
        put(scripts + "Story/EXTERNALS.d", "AI_Output(self,other,\"EXT_1\");//e\r\n");
        put(scripts + "Story/Items_Functions.d", "AI_Output(self,other,\"ITEM_1\");//i\r\n");
        put(scripts + "Story/SVM.d", "instance SVM_1 (C_SVM)\r\n{\r\n\tX = \"SVM_1_X\"; //x\r\n};\r\n");
        put(scripts + "Story/Caps.D", "AI_Output(self,other,\"CAPS_1\");//c\r\n");
        put(scripts + "Test_Skripts/T.d", "AI_Output(self,other,\"TEST_1\");//t\r\n");
        put(scripts + "Test_skripts/U.d", "AI_Output(self,other,\"TEST_2\");//u\r\n");
        put(scripts + ".hidden/H.d", "AI_Output(self,other,\"HIDDEN_1\");//h\r\n");
        put(scripts + ".h.d", "AI_Output(self,other,\"HIDDEN_2\");//h\r\n");
        put(root + "/_work/Data/Scripts/System/Sys.d", "AI_Output(self,other,\"SYS_1\");//s\r\n");
        put(root + "/_work/Data/Sound/Speech/sub/dia_a_15_00.wav", "RIFF");
        // Speech.VDF holds DIA_A_15_01.WAV and an entry named SVM_1_X.WA; the audio test's
        // expected voice list contains only the first of them.
        put(root + "/Data/Speech.VDF",
            VdfsTest::build({{"DIA_A_15_01.WAV", 0, "RIFF"}, {"SVM_1_X.WA", VdfsTest::Last, "RIFF"}}));
        put(root + "/Data/ModVDF/mod.mod", VdfsTest::build({{"TEST_2.WAV", VdfsTest::Last, "RIFF"}}));
        put(root + "/Data/ModVDF/extra/ITEM_1.WAV", "RIFF");
        updater.gameFolder = root;
        // A fixed clock gives the same archive stamp on every run, so written archives can be
        // compared byte for byte with ones built in the test.
        updater.clock = [] { return QDateTime(QDate(2026, 12, 13), QTime(1, 35, 1)); };
    }

    // Unit names in the order the updater holds them, repeats included.
    QStringList names() const
    {
        QStringList n;
        for (const TOUDataItem& i : updater.OUData())
            n << i.NAME;
        return n;
    }

    QTemporaryDir dir;
    QString root, scripts;
    // Declared before updater so it is built first, since members are initialised in declaration
    // order and updater takes lang in its constructor.
    LanguageText lang = markedLanguage();
    OuUpdater updater{lang};
};

// Returns an empty array when the file cannot be opened, so a missing archive compares as empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(GameFolder, UpdateWritesBothArchivesAndTheReport)
{
    QStringList statuses;
    std::vector<std::pair<int, int>> steps;
    // Records every progress call: first the starting message, then one per scanned file counted
    // against the total of six.
    updater.progress = [&](int done, int total, QStringView what) {
        statuses << what.toString();
        steps.emplace_back(done, total);
    };
    const ActionResult r = updater.updateOutputUnits();
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_GE(statuses.size(), 8);
    EXPECT_EQ(statuses.first(), "L391 ...");
    // A file's status is "(n/total) " plus its native path; the first of six files is reported
    // with done still 0.
    EXPECT_EQ(statuses[1], "(1/6) " + QDir::toNativeSeparators(scripts + "Story/Dialoge/DIA_A.d"));
    EXPECT_EQ(steps[1], std::make_pair(0, 6));
    EXPECT_EQ(statuses.last(), r.status);
    EXPECT_EQ(steps.back(), std::make_pair(6, 6));
    // Caps.D, the hidden entries, Test_Skripts/T.d and the System folder are absent. EXTERNALS.d
    // is in the list, yet EXT_1 is not among the expected units.
    const QStringList files = {scripts + "Story/Dialoge/DIA_A.d", scripts + "Story/Dialoge/DIA_B.d",
                               scripts + "Story/EXTERNALS.d",     scripts + "Story/Items_Functions.d",
                               scripts + "Story/SVM.d",           scripts + "Test_skripts/U.d"};
    EXPECT_EQ(updater.fileList(), files);
    EXPECT_EQ(names(), (QStringList{"DIA_A_15_00", "DIA_A_15_01", "DIA_A_15_00", "ITEM_1", "SVM_1_X", "TEST_2"}));
    const QString folder = QDir::toNativeSeparators(scripts + "Story/Dialoge/");
    // DIA_B.d gives DIA_A_15_00 again with other text, which produces the lines naming that unit
    // and both files, and r.problems of 2.
    const QStringList report = {"L207: \"DIA_B.d\".",
                                "L741: \"" + folder + "\".",
                                "L725 \"DIA_A_15_00\" L726! (L720 1)",
                                "L727 \"DIA_A.d\". (L720 1)",
                                "L1094: 2.",
                                "L403 0L404 0L405.",
                                "L406: 6."};
    EXPECT_EQ(updater.report().lines(), report);
    EXPECT_EQ(updater.report().ProblemItems().size(), size_t(report.size()));
    ASSERT_NE(updater.report().target(3), nullptr);
    EXPECT_EQ(updater.report().target(3)->FILENAMEPATH, scripts + "Story/Dialoge/DIA_B.d");
    EXPECT_EQ(updater.report().target(1), nullptr);
    EXPECT_EQ(r.problems, 2);
    EXPECT_EQ(r.status, "L1095: 6. L1096: 6.");

    // The cutscene folder is made inside the existing "content" folder.
    const QString cutscene = scripts + "Cutscene/";
    EXPECT_EQ(r.cslPath, cutscene + "OU.CSL");
    EXPECT_EQ(r.binPath, cutscene + "OU.BIN");
    // Builds the expected archives from the same units and stamp with code page 1252, which the
    // written files must equal.
    const ArchiveStamp stamp = makeStamp(updater.app, updater.clock());
    EXPECT_EQ(readAll(r.cslPath), buildOUCSL(updater.OUData(), stamp, 1252));
    EXPECT_EQ(readAll(r.binPath), buildOUBin(updater.OUData(), stamp, 1252));
}

// The files read and decoded beside the scan, or between the scans: the same units, report and archives, and
// the same error where a file cannot be read (the scan stops at that file either way).
TEST_F(GameFolder, OneOrTwoThreadsGiveTheSameResult)
{
    // Thirty more dialogue files, each with a unit DIA_N_(i%7) whose text differs per file and a
    // DIA_A_15_0(i%2) line with the same text "other" every time.
    for (int i = 0; i < 30; ++i) {
        put(scripts + QStringLiteral("Story/Dialoge/DIA_N%1.d").arg(i, 2, 10, QChar(u'0')),
            QStringLiteral("AI_Output(self,other,\"DIA_N_%1\");//Gr\u00FC\u00DF %2\r\n"
                           "AI_Output(self,other,\"DIA_A_15_0%3\");//other\r\n")
                .arg(i % 7)
                .arg(i)
                .arg(i % 2)
                .toLatin1());
    }
    // Runs once with every file readable, then, on Unix, with a fifo among the scripts that the
    // updater must fail on.
    for (bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable);
#if defined(Q_OS_UNIX)
        if (unreadable) {
            // DIA_N15b.d sorts right after DIA_N15.d, so DIA_N00 to DIA_N15 are scanned before the
            // error.
            ASSERT_EQ(::mkfifo(QFile::encodeName(scripts + "Story/Dialoge/DIA_N15b.d").constData(), 0600), 0);
        }
#else
        // Elsewhere no unreadable file is made, so only the readable run is checked.
        if (unreadable)
            break;
#endif
        struct Run {
            ActionResult result;
            QStringList report, names;
            QByteArray csl, bin;
        };
        Run runs[2];
        for (int threads : {1, 2}) {
            // Removing the archives first keeps the one-thread run's files from standing in for
            // the two-thread run's.
            QFile::remove(scripts + "Cutscene/OU.CSL");
            QFile::remove(scripts + "Cutscene/OU.BIN");
            updater.threads = threads;
            Run& run = runs[threads - 1];
            run.result = updater.updateOutputUnits();
            run.report = updater.report().lines();
            run.names = names();
            run.csl = readAll(scripts + "Cutscene/OU.CSL");
            run.bin = readAll(scripts + "Cutscene/OU.BIN");
        }
        EXPECT_EQ(runs[0].result.ok(), !unreadable);
        EXPECT_EQ(runs[0].result.error, runs[1].result.error);
        EXPECT_EQ(runs[0].result.status, runs[1].result.status);
        EXPECT_EQ(runs[0].report, runs[1].report);
        EXPECT_EQ(runs[0].names, runs[1].names);
        EXPECT_EQ(runs[0].csl, runs[1].csl);
        EXPECT_EQ(runs[0].bin, runs[1].bin);
        // No archive is written when a file cannot be read. Counts: 6 fixture units, plus 30 DIA_N
        // units, plus DIA_A_15_00 and DIA_A_15_01 with "other" once each, gives 38. With the fifo,
        // 3 units from DIA_A.d and DIA_B.d plus 2 each from 16 files gives 21.
        EXPECT_EQ(runs[0].csl.isEmpty(), unreadable);
        // Same name and text as the unit before of that name: left out. The fifo comes after DIA_N15.d.
        EXPECT_EQ(runs[0].names.size(), unreadable ? 21 : 38);
    }
}

TEST_F(GameFolder, ScriptsInEveryEncodingGiveTheirUnits)
{
    // The game's scripts are in the ANSI code page; a modder's may be UTF-8, with or without a mark, or UTF-16.
    const QString line = QStringLiteral("AI_Output(self,other,\"DIA_\u00C4_%1\");//Gr\u00FC\u00DF %1\r\n");
    // UTF-16 little endian with its byte order mark FF FE, low byte of each code unit first.
    auto utf16 = [](const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : text)
            bytes += char(c.unicode() & 0xFF), bytes += char(c.unicode() >> 8);
        return bytes;
    };
    // E1 is Latin-1, read through ANSI code page 1252; E2 is UTF-8 without a mark, E3 UTF-8 with
    // one, E4 UTF-16.
    put(scripts + "Story/Dialoge/E1.d", line.arg(1).toLatin1());
    put(scripts + "Story/Dialoge/E2.d", line.arg(2).toUtf8());
    put(scripts + "Story/Dialoge/E3.d", "\xEF\xBB\xBF" + line.arg(3).toUtf8());
    put(scripts + "Story/Dialoge/E4.d", utf16(line.arg(4)));
    updater.ansiCodePage = 1252;
    ASSERT_TRUE(updater.updateOutputUnits().ok());
    QStringList found;
    for (const TOUDataItem& i : updater.OUData()) {
        if (i.NAME.startsWith(u"DIA_\u00C4"))
            found << i.NAME + u'|' + i.NAMEUP + u'|' + i.TEXT + u'|' + QString::number(i.LINE);
    }
    QStringList expected;
    for (int k = 1; k <= 4; ++k)
        expected << QStringLiteral("DIA_\u00C4_%1|DIA_\u00C4_%1|Gr\u00FC\u00DF %1|1").arg(k);
    EXPECT_EQ(found, expected);
}

TEST_F(GameFolder, ArchivesAreReplacedTogetherOrNotAtAll)
{
    ASSERT_TRUE(updater.updateOutputUnits().ok());
    const QString cutscene = scripts + "Cutscene/";
    const QByteArray oldCsl = readAll(cutscene + "OU.CSL");
    ASSERT_FALSE(oldCsl.isEmpty());

    // OU.CSL could be written, OU.BIN cannot (a folder stands in its place): neither archive is replaced.
    put(scripts + "Story/Dialoge/DIA_C.d", "AI_Output(self,other,\"DIA_C_15_00\");//New\r\n");
    // A new unit makes both archives differ from the old ones, and a folder named OU.BIN then
    // makes the second one unwritable.
    ASSERT_TRUE(QFile::remove(cutscene + "OU.BIN"));
    ASSERT_TRUE(QDir().mkpath(cutscene + "OU.BIN"));
    const ActionResult r = updater.updateOutputUnits();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith(QDir::toNativeSeparators(cutscene + "OU.BIN") + ": ")) << r.error.toStdString();
    EXPECT_TRUE(r.cslPath.isEmpty());
    EXPECT_EQ(readAll(cutscene + "OU.CSL"), oldCsl);
    EXPECT_EQ(QDir(cutscene).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"OU.BIN", "OU.CSL"}));  // no temporary file left behind

    ASSERT_TRUE(QDir(cutscene + "OU.BIN").removeRecursively());
    // With the folder gone the same update succeeds and now includes DIA_C, so OU.CSL changes.
    ASSERT_TRUE(updater.updateOutputUnits().ok());
    EXPECT_NE(readAll(cutscene + "OU.CSL"), oldCsl);
    EXPECT_TRUE(QFileInfo(cutscene + "OU.BIN").isFile());
}

#if defined(Q_OS_UNIX)
TEST_F(GameFolder, AFileThatCannotBeWrittenCompletelyIsNamedWithTheReason)
{
    // A file-size limit stops the writing part way, as a full disk does: the message names the file and gives
    // the system's reason instead of "Unknown error".
    ASSERT_TRUE(updater.updateOutputUnits().ok());
    const QString csl = scripts + "Cutscene/OU.CSL";
    const QByteArray old = readAll(csl);
    put(scripts + "Story/Dialoge/DIA_C.d", "AI_Output(self,other,\"DIA_C_15_00\");//New\r\n");
    // Keeps the current file-size limit so it can be put back.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an over-limit write fail with EFBIG instead of ending the test
    // process.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ActionResult r = updater.updateOutputUnits();
    // Limit and handler are restored before the checks, so test output and later tests are not
    // capped at 300 bytes.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.startsWith(QDir::toNativeSeparators(csl) + ": ")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QString::fromLocal8Bit(strerror(EFBIG)))) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains("Unknown error")) << r.error.toStdString();
    EXPECT_EQ(readAll(csl), old);
}
#endif

TEST_F(GameFolder, OptionsChooseArchivesAndTestScripts)
{
    // With test scripts included, Test_Skripts/T.d adds TEST_1 and a seventh file.
    updater.options.writeCsl = false;
    updater.options.excludeTestScripts = false;
    const ActionResult r = updater.updateOutputUnits();
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.cslPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scripts + "Cutscene/OU.CSL"));
    EXPECT_TRUE(QFileInfo::exists(scripts + "Cutscene/OU.BIN"));
    EXPECT_TRUE(names().contains("TEST_1"));
    EXPECT_EQ(r.files, 7);
}

TEST_F(GameFolder, OldScannerReportsPairs)
{
    updater.options.old = true;
    const ActionResult r = updater.updateOutputUnits();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(names(), (QStringList{"DIA_A_15_00", "DIA_A_15_01", "DIA_A_15_00", "ITEM_1", "SVM_1_X", "TEST_2"}));
    const QStringList report = {"L392: \"DIA_A_15_00\" (2x) L393 \"DIA_A.d\" L394 \"DIA_B.d\".", "L1094: 1.",
                                "L403 0L404 0L405.", "L406: 6."};
    EXPECT_EQ(updater.report().lines(), report);
    ASSERT_EQ(updater.Problems().size(), 1u);
    EXPECT_EQ(updater.Problems()[0].LINE, 1);
}

TEST_F(GameFolder, UnwritableCutsceneFolderIsAnError)
{
    // A plain file where the Cutscene folder belongs: the update fails and keeps no units.
    put(scripts + "Cutscene", "a file where the folder belongs");
    const ActionResult r = updater.updateOutputUnits();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.binPath.isEmpty());
    EXPECT_TRUE(updater.OUData().empty());
}

TEST_F(GameFolder, MissingGameFolderWritesNothing)
{
    // Only the "L398" line is reported, and neither action creates the missing folder.
    updater.gameFolder = root + "/missing";
    const ActionResult r = updater.updateOutputUnits();
    EXPECT_EQ(updater.report().lines(), QStringList{"L398"});
    EXPECT_TRUE(r.binPath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + "/missing"));
    updater.checkAudioDubbing();
    EXPECT_EQ(updater.report().lines(), QStringList{"L398"});
}

TEST_F(GameFolder, AudioCheckListsUnitsWithoutVoice)
{
    // Each case sets the four scan options and gives the unit names expected without a voice and
    // the number of script files read.
    struct Case {
        const char* label;
        bool onlyDialoge, special, vdf, mod;
        QStringList missing;
        int files;
    };
    // The third case misses DIA_A_15_01 because its voice lies only in Speech.VDF. The fourth also
    // misses ITEM_1 and TEST_2, whose voices are under Data/ModVDF.
    const Case cases[] = {
        {"everything", false, false, true, true, {"SVM_1_X", "SYS_1"}, 7},
        {"dialogue folder and special files", true, true, true, true, {}, 3},
        {"dialogue folder without archives", true, false, false, false, {"DIA_A_15_01"}, 2},
        {"no mod archives", false, false, true, false, {"ITEM_1", "SVM_1_X", "TEST_2", "SYS_1"}, 7},
    };
    for (const Case& c : cases) {
        updater.options.onlyDialogeFolder = c.onlyDialoge;
        updater.options.specialFiles = c.special;
        updater.options.scanOriginalVdf = c.vdf;
        updater.options.scanModFiles = c.mod;
        const ActionResult r = updater.checkAudioDubbing();
        ASSERT_TRUE(r.ok()) << c.label << r.error.toStdString();
        QStringList missing;
        for (const TProblemItem& p : updater.Problems())
            missing << p.NAME;
        EXPECT_EQ(missing, c.missing) << c.label;
        EXPECT_EQ(r.files, c.files) << c.label;
        const QStringList& lines = updater.report().lines();
        // One line per missing unit plus two more, the last giving the count.
        ASSERT_EQ(lines.size(), c.missing.size() + 2) << c.label;
        EXPECT_EQ(lines.last(), QStringLiteral("L416: %1.").arg(c.missing.size())) << c.label;
        EXPECT_EQ(r.status, QStringLiteral("L1095: %1. L416: %2.").arg(c.files).arg(c.missing.size())) << c.label;
        // Problem i+1 sits on report line i+1, and its target is the script it came from.
        for (int i = 0; i < int(updater.Problems().size()); ++i) {
            const TProblemItem& p = updater.Problems()[size_t(i)];
            EXPECT_EQ(p.LINE, i + 1);
            EXPECT_EQ(lines[i], "L395: " + p.NAME + " L393 " + QDir::toNativeSeparators(p.FILENAME1) + ".");
            EXPECT_EQ(updater.report().target(i + 1)->FILENAMEPATH, p.FILENAME1);
        }
    }
    // The voice names as found: loose files by name, archive entries up to their extension.
    updater.options = {};
    updater.CreateListOfAudio();
    EXPECT_EQ(updater.AudioFiles(), (QStringList{"dia_a_15_00", "ITEM_1", "DIA_A_15_01", "TEST_2"}));
}

TEST_F(GameFolder, DamagedArchiveEndsTheAudioCheckWithAnError)
{
    // A five-byte file with a .vdf name in Data ends the check with an error that names it.
    put(root + "/Data/Broken.vdf", "short");
    const ActionResult r = updater.checkAudioDubbing();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("Broken.vdf")) << r.error.toStdString();
}

TEST(OuSpecialFiles, SaveAndLoad)
{
    QTemporaryDir dir;
    // FILENAMESPECIALFILES serves only as a file name inside the temporary directory.
    const QString path = dir.filePath(FILENAMESPECIALFILES);
    EXPECT_EQ(defaultSpecialFiles(), QStringList{"Content\\Story\\Items_Functions.d"});
    const QStringList list = {"Content\\Story\\Items_Functions.d", "Content\\Story\\B_Functions.d"};
    ASSERT_TRUE(saveSpecialFiles(path, list).isEmpty());
    // Entries are saved one per line with CRLF endings, backslashes kept.
    EXPECT_EQ(readAll(path), "Content\\Story\\Items_Functions.d\r\nContent\\Story\\B_Functions.d\r\n");
    const auto loaded = loadSpecialFiles(path);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value, list);
    // Loading a file that does not exist reports failure.
    EXPECT_FALSE(loadSpecialFiles(dir.filePath("none.dat")).ok());
}
