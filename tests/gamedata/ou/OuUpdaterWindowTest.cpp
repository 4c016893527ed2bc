/*
 * Drives the OU updater window end to end on Qt's offscreen platform. Each test gets a temporary
 * Gothic tree with two dialogue scripts that share one output ID, the English captions, and a
 * fresh window bound to a SettingsStore, a CaptionRegistry and a callback that records each script
 * the window asks to open. Tests click widgets by object name, then check the report editor, the
 * status label, the written OU.CSL and OU.BIN archives, the settings file and the recorded open
 * requests. Members are destroyed in reverse order, so the window goes before the store, registry
 * and language text it refers to, and the temporary folder goes last.
 */
#include "gamedata/ou/OuUpdaterWindow.h"

#include "core/Language.h"
#include "settings/Captions.h"
#include "settings/LanguageFiles.h"
#include "settings/SettingsStore.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Creates the single QApplication of the test program on first use and returns it on every later
// call, since widgets cannot be built before it exists.
QApplication& app()
{
    // Picks the offscreen platform only when none is set, so the tests run without a display while
    // a caller can still choose a real one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps referring to them for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "ou_window_tests";
    static char* argv[] = {name, nullptr};
    // Later fixtures reuse the same instance; it is never deleted.
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

const char* const kSmith =
    "// The smith\r\n"
    "FUNC VOID DIA_Smith_Hello_Info ()\r\n"
    "{\r\n"
    "\tAI_Output (other, self, \"DIA_Smith_Hello_15_00\"); //Hello, smith.\r\n"
    "\tAI_Output (self, other, \"DIA_Smith_Hello_12_01\"); //What do you want?\r\n"
    "};\r\n";

const char* const kThief =
    "FUNC VOID DIA_Thief_Hello_Info ()\r\n"
    "{\r\n"
    "\tAI_Output (other, self, \"DIA_Thief_Hello_15_00\"); //Psst.\r\n"
    "\tAI_Output (self, other, \"DIA_Smith_Hello_12_01\"); //Go away!\r\n"
    "};\r\n";

class OuUpdaterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        // Ends in a slash because the folder is joined directly with names, as in appFolder +
        // "data".
        appFolder = dir.filePath(QStringLiteral("app")) + u'/';
        game = dir.filePath(QStringLiteral("Gothic"));
        // The data subfolder is where the special file list spf_lst.dat is read and saved.
        ASSERT_TRUE(QDir().mkpath(appFolder + QStringLiteral("data")));
        // The captions come from the English language file the program ships.
        const LanguageFiles::Loaded loaded =
            LanguageFiles::load(QStringLiteral(MERVALIND_DATA_FOLDER "/"), LanguageFiles::kEnglish, {});
        // A missing or broken language file stops the test here and prints the loader's message.
        ASSERT_TRUE(loaded.fatal.isEmpty()) << loaded.fatal.toStdString();
        language.setLines(loaded.lines);

        // The full paths are kept to compare against the file list and against the paths given to
        // the open callback.
        smith = write(QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge/DIA_Smith.d"), kSmith);
        thief = write(QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge/DIA_Thief.d"), kThief);
        // Test scripts are left out by default; a capital ".D" is never scanned.
        write(QStringLiteral("_work/Data/Scripts/Content/Test_Skripts/Test.d"),
              "AI_Output (self, other, \"TEST_00\"); //Test\r\n");
        write(QStringLiteral("_work/Data/Scripts/Content/Story/Upper.D"),
              "AI_Output (self, other, \"UPPER_00\"); //Upper\r\n");

        // Each test gets its own store. SETTINGSSAVED is false, so a later toggle must not create
        // the settings file until the Top test sets it to true.
        store = std::make_unique<SettingsStore>(appFolder, TVersion{4, 9, 0});
        store->SETTINGS.PATHGOTHIC = game;
        store->SETTINGS.SETTINGSSAVED = false;
        // Records each (file, line) pair the window asks to open, instead of opening an editor.
        window = std::make_unique<OuUpdaterWindow>(
            *store, captions, language, appFolder,
            [this](const QString& file, int line) { opened.emplace_back(file, line); });
        window->show();
        // Waiting until the window is exposed settles its geometry, which the double-click
        // positions and the isVisible checks depend on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Writes bytes under the game folder and creates missing folders. A failure counts against the
    // test, but the path is still returned.
    QString write(const QString& relative, const QByteArray& bytes)
    {
        QString path = game + u'/' + relative;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Finds a widget by object name. A missing one fails the test with its name and returns null.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QsciScintilla* report() const { return child<QsciScintilla>("report"); }
    // Splits only at '\n', so a trailing newline would appear as an empty last entry, which the
    // exact line counts would catch.
    QStringList reportLines() const { return report()->text().split(u'\n'); }
    // The folder where an update writes OU.CSL and OU.BIN.
    QString cutscene() const { return game + QStringLiteral("/_work/Data/Scripts/Content/Cutscene/"); }

    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // A double click with the mouse on the text of report line `line` (1-based).
    void doubleClickReportLine(int line)
    {
        QsciScintilla* r = report();
        const long pos = r->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1) + 3;
        const int x = int(r->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y = int(r->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        const int h = int(r->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line - 1));
        // Two pixels right of that character and half a text height down, which is the middle of
        // the line.
        const QPoint at(x + 2, y + h / 2);
        // What the system delivers for a double click: press, release, double click, release.
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(r->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(r->viewport(), Qt::LeftButton, {}, at);
    }

    // Deleted with its contents when the fixture ends, taking the game tree, the app folder and
    // any settings file with it.
    QTemporaryDir dir;
    QString appFolder;
    QString game;
    QString smith;
    QString thief;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<OuUpdaterWindow> window;
    // Every open request from the window, in the order it was made.
    std::vector<std::pair<QString, int>> opened;
};

TEST_F(OuUpdaterWindowTest, ShowsItsCaptionsAndTheGameFolder)
{
    EXPECT_EQ(window->windowTitle(), "OU Updater");
    EXPECT_EQ(child<QPushButton>("updateOu")->text(), "Update OU");
    EXPECT_EQ(child<QPushButton>("checkAudioDubbing")->text(), "Check Audio Dubbing");
    EXPECT_EQ(child<QPushButton>("cancel")->text(), "Cancel");
    EXPECT_EQ(child<QLabel>("gamePathCaption")->text(), "Path to Gothic:");
    // The label shows the game path with native separators.
    EXPECT_EQ(child<QLabel>("gamePath")->text(), QDir::toNativeSeparators(game));
    EXPECT_EQ(child<QLabel>("showFileList")->text(), "Secret File List");
    EXPECT_EQ(child<QLabel>("showArchiveList")->text(), ";)");
    // The defaults of the options.
    const std::vector<std::pair<const char*, bool>> defaults = {{"writeBin", true},
                                                                {"writeCsl", true},
                                                                {"excludeTestScripts", true},
                                                                {"onlyDialogeFolder", false},
                                                                {"scanOriginalVdf", true},
                                                                {"specialFiles", false},
                                                                {"scanModFiles", true},
                                                                {"old", false},
                                                                {"top", false}};
    for (const auto& [name, on] : defaults)
        EXPECT_EQ(child<QCheckBox>(name)->isChecked(), on) << name;
    EXPECT_EQ(child<QCheckBox>("scanOriginalVdf")->text(), "Scan also original VDF files");

    // A language change reaches every caption through the registry; closing the window drops its entries.
    QStringList lines;
    // Copies the first 951 English lines and changes only the update button's caption, so the test
    // sees exactly one caption change.
    for (int i = 0; i < 951; ++i)
        lines << language.GetLangString(i);
    lines[442] = QStringLiteral("OU aktualisieren");
    LanguageText german;
    german.setLines(lines);
    // applyAll pushes the new text into every registered caption, the window's included.
    captions.applyAll(german);
    EXPECT_EQ(child<QPushButton>("updateOu")->text(), "OU aktualisieren");
    const std::size_t before = captions.size();
    // The window registered more than fifteen captions, and destroying it must remove every one of
    // them.
    EXPECT_GT(before, 15u);
    window.reset();
    EXPECT_EQ(captions.size(), 0u);
}

TEST_F(OuUpdaterWindowTest, UpdateShowsTheReportAndWritesBothArchives)
{
    click("updateOu");

    // The report names the folder of the file that holds the conflict, ending in a separator, in
    // native form.
    const QString folder = QDir::toNativeSeparators(QFileInfo(thief).absolutePath() + u'/');
    const QStringList lines = reportLines();
    // Seven lines: file, folder, conflict, other use, problem count, time, unit count. The full
    // text is printed on failure.
    ASSERT_EQ(lines.size(), 7) << report()->text().toStdString();
    EXPECT_EQ(lines[0], "File: \"DIA_Thief.d\".");
    EXPECT_EQ(lines[1], "Folder: \"" + folder + "\".");
    EXPECT_EQ(lines[2], "Output ID \"DIA_Smith_Hello_12_01\" is used with a different text! (line 4)");
    EXPECT_EQ(lines[3], "Other use in file \"DIA_Smith.d\". (line 5)");
    EXPECT_EQ(lines[4], "Problems found: 2.");
    // Two tiny files are scanned in under a second, so the time reads 0min 0s.
    EXPECT_EQ(lines[5], "Output units updated in 0min 0s.");
    // Four units are counted even though two of them share an ID.
    EXPECT_EQ(lines[6], "Output units: 4.");
    EXPECT_EQ(child<QLabel>("status")->text(), "Files scanned: 2. Output units found: 4.");
    auto* progress = child<QProgressBar>("progress");
    EXPECT_EQ(progress->value(), progress->maximum());
    // Lines that lead into a script carry the margin arrow.
    EXPECT_EQ(report()->markersAtLine(2) & (1 << 1), 1 << 1);
    EXPECT_EQ(report()->markersAtLine(3) & (1 << 1), 1 << 1);
    EXPECT_EQ(report()->markersAtLine(4), 0u);
    EXPECT_TRUE(report()->isReadOnly());

    QFile csl(cutscene() + "OU.CSL");
    ASSERT_TRUE(csl.open(QIODevice::ReadOnly));
    const QByteArray text = csl.readAll();
    // The CSL is a text archive with CRLF line ends, and NumOfItems equals the four units.
    EXPECT_TRUE(text.startsWith("ZenGin Archive\r\nver 1\r\nzCArchiverGeneric\r\nASCII\r\n"));
    EXPECT_TRUE(text.contains("\tNumOfItems=int:4\r\n"));
    EXPECT_TRUE(text.contains("blockName=string:DIA_Thief_Hello_15_00\r\n"));
    EXPECT_TRUE(text.contains("text=string:Go away!\r\n"));
    // The test script and the file with the capital ".D" were both left out of the archive.
    EXPECT_FALSE(text.contains("TEST_00"));
    EXPECT_FALSE(text.contains("UPPER_00"));
    QFile bin(cutscene() + "OU.BIN");
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    const QByteArray binary = bin.readAll();
    // The binary archive's header uses bare LF line ends, unlike the CSL.
    EXPECT_TRUE(binary.startsWith("ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\n"));
    // The binary archive names each unit's wave file after its ID.
    EXPECT_TRUE(binary.contains("DIA_Smith_Hello_15_00.WAV"));
    EXPECT_EQ(window->updater().OUData().size(), 4u);
    // A picture of the window as the user sees it now, when asked for.
    const QString shot = qEnvironmentVariable("MERVALIND_OU_WINDOW_SCREENSHOT");
    if (!shot.isEmpty()) {
        EXPECT_TRUE(window->grab().save(shot));
    }

    // The file list shows what was scanned.
    QTest::mouseClick(child<QLabel>("showFileList"), Qt::LeftButton);
    auto* files = child<QPlainTextEdit>("fileList");
    EXPECT_TRUE(files->isVisible());
    // Scan order puts smith before thief, joined by '\n' with no trailing newline.
    EXPECT_EQ(files->toPlainText(), QDir::toNativeSeparators(smith) + u'\n' + QDir::toNativeSeparators(thief));

    // With only OU.CSL chosen and the older scanner, OU.BIN is left alone and pairs are reported.
    QFile::remove(cutscene() + "OU.BIN");
    child<QCheckBox>("writeBin")->setChecked(false);
    child<QCheckBox>("old")->setChecked(true);
    click("updateOu");
    EXPECT_TRUE(QFileInfo::exists(cutscene() + "OU.CSL"));
    EXPECT_FALSE(QFileInfo::exists(cutscene() + "OU.BIN"));
    // The older scanner reports the shared ID once, with its count and both file names, instead of
    // two located lines, so it counts a single problem.
    EXPECT_EQ(reportLines().first(),
              "Duplicate output unit: \"DIA_Smith_Hello_12_01\" (2x) in \"DIA_Smith.d\" and \"DIA_Thief.d\".");
    EXPECT_EQ(reportLines().at(1), "Problems found: 1.");
}

TEST_F(OuUpdaterWindowTest, AnArchiveThatCannotBeWrittenEndsTheUpdateWithAnErrorBox)
{
    // A file where the cutscene folder belongs: nothing can be written there.
    write(QStringLiteral("_work/Data/Scripts/Content/Cutscene"), "not a folder");
    QString shown;
    // The error box is modal and blocks inside click, so a timer polling every 10 ms is how the
    // test reads the box and accepts it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start(10);
    click("updateOu");
    closer.stop();
    EXPECT_TRUE(shown.contains("Cutscene")) << shown.toStdString();
    // No archive appears, and the window stays open after the error.
    EXPECT_FALSE(QFileInfo::exists(cutscene() + "OU.CSL"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(OuUpdaterWindowTest, DoubleClickOnAProblemLineOpensItsScriptAtTheLine)
{
    click("updateOu");
    ASSERT_EQ(reportLines().size(), 7);

    doubleClickReportLine(3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, thief);
    EXPECT_EQ(opened[0].second, 4);

    doubleClickReportLine(4);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, smith);
    EXPECT_EQ(opened[1].second, 5);

    // Header and summary lines lead nowhere.
    doubleClickReportLine(1);
    doubleClickReportLine(5);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(OuUpdaterWindowTest, AudioCheckListsTheUnitsWithoutVoiceFile)
{
    // One voice file has a lower-case name directly in Speech and the other an upper-case name in
    // a subfolder. Both count as present, so only DIA_Smith_Hello_12_01 is missing.
    write(QStringLiteral("_work/Data/Sound/Speech/dia_smith_hello_15_00.wav"), "RIFF");
    write(QStringLiteral("_work/Data/Sound/Speech/Hero/DIA_Thief_Hello_15_00.WAV"), "RIFF");
    click("checkAudioDubbing");

    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 4) << report()->text().toStdString();
    // Each use gets its own line, so the ID missing from both scripts is listed twice, each time
    // with the script's full native path.
    EXPECT_EQ(lines[0], "Missing voice file: DIA_Smith_Hello_12_01 in " + QDir::toNativeSeparators(smith) + ".");
    EXPECT_EQ(lines[1], "Missing voice file: DIA_Smith_Hello_12_01 in " + QDir::toNativeSeparators(thief) + ".");
    EXPECT_EQ(lines[2], "Audio dubbing checked in 0min 0s.");
    EXPECT_EQ(lines[3], "Missing voice files: 2.");
    EXPECT_EQ(child<QLabel>("status")->text(), "Files scanned: 2. Missing voice files: 2.");
    EXPECT_EQ(window->updater().AudioFiles().size(), 2);

    doubleClickReportLine(2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(thief, 4));

    // No game folder: one line says so and nothing is scanned.
    store->SETTINGS.PATHGOTHIC = dir.filePath(QStringLiteral("missing"));
    click("checkAudioDubbing");
    // Only this one line appears. The click also refreshes the gamePath label from the changed
    // setting.
    EXPECT_EQ(reportLines(), QStringList{"The path to Gothic does not exist!"});
    EXPECT_EQ(child<QLabel>("gamePath")->text(), QDir::toNativeSeparators(store->SETTINGS.PATHGOTHIC));
}

TEST_F(OuUpdaterWindowTest, TopBoxKeepsTheWindowOnTopAndSavesUnderTheSavingRule)
{
    auto* top = child<QCheckBox>("top");
    EXPECT_EQ(top->text(), "Top");
    // The window starts without the stay-on-top flag, since the setting defaults to false.
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    // Settings that were never saved stay unsaved.
    QTest::mouseClick(top, Qt::LeftButton);
    EXPECT_TRUE(store->SETTINGS.STAYONTOP.OUUPDATER);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Changing window flags hides a Qt widget, so the window must show itself again after the
    // toggle.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(store->settingsFile()));

    // While settings are applied nothing is written either.
    store->SETTINGS.SETTINGSSAVED = true;
    // Settings now count as saved, but NOSAVEPERIOD marks a time when settings are being applied,
    // so the toggle still writes nothing.
    store->NOSAVEPERIOD = true;
    QTest::mouseClick(top, Qt::LeftButton);
    EXPECT_FALSE(store->SETTINGS.STAYONTOP.OUUPDATER);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(QFileInfo::exists(store->settingsFile()));

    store->NOSAVEPERIOD = false;
    // The settings were saved before and no apply is in progress, so this toggle writes the file.
    QTest::mouseClick(top, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(store->settingsFile()));
    // A second store reads the file back to confirm the flag reached the disk and not just memory.
    SettingsStore reread(appFolder, TVersion{4, 9, 0});
    reread.SettingsLoad();
    EXPECT_TRUE(reread.SETTINGS.STAYONTOP.OUUPDATER);

    // Showing the window again takes the flag from the settings.
    window->hide();
    store->SETTINGS.STAYONTOP.OUUPDATER = false;
    window->show();
    // On show, the check box follows the setting that was changed while the window was hidden.
    EXPECT_FALSE(top->isChecked());
}

TEST_F(OuUpdaterWindowTest, RedefixStartsFromItsOwnFolderWhenPresent)
{
    auto* redefix = child<QPushButton>("redefix");
    // There is no Redefix.exe under appFolder/progs/Redefix yet, so the button is disabled and its
    // tooltip says why.
    EXPECT_FALSE(redefix->isEnabled());
    EXPECT_TRUE(redefix->toolTip().startsWith("Redefix was not found: ")) << redefix->toolTip().toStdString();
    // Starting it directly only reports the missing tool in the status label.
    window->startRedefix();
    EXPECT_TRUE(child<QLabel>("status")->text().startsWith("Redefix was not found: "));

    // A stand-in for the tool that notes the folder it was started in.
    const QString folder = appFolder + QStringLiteral("progs/Redefix/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A shell script named like the tool writes its working folder to started.txt, which tells the
    // test where it was started.
    QFile tool(folder + QStringLiteral("Redefix.exe"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\npwd > started.txt\n");
    tool.close();
    // The system only runs the script if it is executable.
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    // Hiding and showing the window again makes it look for the tool afresh.
    window->hide();
    window->show();
    EXPECT_TRUE(redefix->isEnabled());
    QTest::mouseClick(redefix, Qt::LeftButton);
    // The process runs on its own, so the test waits up to five seconds for the file to get
    // content.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(folder + "started.txt").size() > 0, 5000);
    QFile started(folder + "started.txt");
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // Both sides are made canonical so that symlinked temporary folders still compare equal.
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(folder).canonicalFilePath());
}

TEST_F(OuUpdaterWindowTest, SpecialFilesListIsLoadedShownAndSaved)
{
    const QString listFile = appFolder + QStringLiteral("data/spf_lst.dat");
    {
        QFile f(listFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // List entries are relative to the Scripts folder, use backslashes, and end in CRLF.
        f.write("Content\\Story\\Dialoge\\DIA_Smith.d\r\n");
    }
    // A script outside Dialoge that the scan can only reach through the special list.
    write(QStringLiteral("_work/Data/Scripts/Content/Story/Items_Functions.d"),
          "AI_Output (self, other, \"ITEM_00\"); //Item\r\n");
    auto* list = child<QPlainTextEdit>("specialFilesList");
    EXPECT_FALSE(list->isVisible());
    click("more");
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->toPlainText(), "Content\\Story\\Dialoge\\DIA_Smith.d");

    // The list decides which extra files the dialogue-folder check takes.
    list->setPlainText("Content\\Story\\Items_Functions.d");
    QFile saved(listFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Content\\Story\\Items_Functions.d\r\n");
    // Limited to the dialogue folder plus special files, the scan takes DIA_Smith.d, DIA_Thief.d
    // and then Items_Functions.d.
    child<QCheckBox>("onlyDialogeFolder")->setChecked(true);
    child<QCheckBox>("specialFiles")->setChecked(true);
    click("checkAudioDubbing");
    EXPECT_EQ(window->updater().fileList().size(), 3);
    EXPECT_TRUE(window->updater().fileList().last().endsWith("Items_Functions.d"));
    // No voice files exist here, so all five uses are missing: four dialogue calls plus ITEM_00.
    EXPECT_EQ(reportLines().last(), "Missing voice files: 5.");

    click("more");
    EXPECT_FALSE(list->isVisible());
}

}  // namespace
