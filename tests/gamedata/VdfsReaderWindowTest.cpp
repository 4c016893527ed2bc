/*
 * Drives VdfsReaderWindow inside an offscreen QApplication against archives that VdfsTest writes
 * into a temporary folder, with the recording audio output and player taking the place of sound
 * output. Each test first loads an archive. It then selects tree paths by their slash-separated
 * names and clicks child widgets found by object name. Finally it checks labels, the player's
 * recorded calls and the window's playback and archive state. The fixture replaces the error box
 * and picture viewer hooks with lambdas, so errors and picture requests pile up in lists the tests
 * compare.
 */
#include "gamedata/vdfs/VdfsReaderWindow.h"

#include "VdfsTestArchive.h"
#include "core/Language.h"
#include "platform/RecordingFakes.h"
#include "settings/Captions.h"
#include "settings/LanguageFiles.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace VdfsTest;

// Builds the one QApplication on the first call and returns it on every later one. The platform
// variable must be set before construction, and only when the environment leaves it empty. argc
// and argv are static because QApplication keeps referring to them for as long as it lives.
QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vdfs_window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// Fills n bytes with c, so each sample file has contents that can be told apart when the player's
// bytes or an extracted file are compared.
QByteArray bytes(char c, int n)
{
    return QByteArray(n, c);
}

// SOUND holds three sounds (one of only 50 bytes), a picture and a folder with a sound of its own; SPEECH is a
// sibling folder with one voice file.
std::vector<Node> sample()
{
    // The blank in "BIRD S.WAV" lets the tests show that the tree, the player's device name and
    // the extracted file drop it while the window title keeps it. CLICK.WAV's 50 bytes keep it
    // under the 100-byte limit for playing.
    return {
        folder("SOUND", {file("AMBIENT.WAV", bytes('a', 300)), file("CLICK.WAV", bytes('c', 50)),
                         file("STONE.TEX", bytes('t', 120)), folder("DEEP", {file("ECHO.WAV", bytes('e', 400))}),
                         file("BIRD S.WAV", bytes('b', 200))}),
        folder("SPEECH", {file("HELLO.WAV", bytes('h', 150)), file("README.TXT", "read me")}),
    };
}

// Every test gets a fresh temporary folder, store and window, so no selection, player state or
// recorded error carries over between tests.
class VdfsReaderWindowTest : public ::testing::Test {
protected:
    // The application must exist before any widget, and the English language lines before the
    // window that shows them; a failing assert here ends the test before any window is used.
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        appFolder = dir.filePath(QStringLiteral("app")) + u'/';
        // Saves/Other is made up front because the extract test expects the folder chooser to
        // start there.
        ASSERT_TRUE(QDir().mkpath(appFolder + QStringLiteral("Saves/Other")));
        const LanguageFiles::Loaded loaded =
            LanguageFiles::load(QStringLiteral(MERVALIND_DATA_FOLDER "/"), LanguageFiles::kEnglish, {});
        ASSERT_TRUE(loaded.fatal.isEmpty()) << loaded.fatal.toStdString();
        language.setLines(loaded.lines);
        store = std::make_unique<SettingsStore>(appFolder, TVersion{4, 9, 0});
        store->SETTINGS.SETTINGSSAVED = false;
        window = std::make_unique<VdfsReaderWindow>(*store, captions, language, audio, appFolder, VdfsTreePictures{});
        // Error boxes become entries in errors, and each picture request becomes
        // "archive|name|size|offset", e.g. "…/Sounds.vdf|STONE.TEX|120|<offset>".
        window->showError = [this](const QString& text) { errors << text; };
        window->showPicture = [this](const QString& archive, const QString& name, quint32 size, quint32 offset) {
            pictures << QStringLiteral("%1|%2|%3|%4").arg(archive, name).arg(size).arg(offset);
        };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Showing the window must have made exactly one player; every playback check reads that
        // player's recorded calls.
        ASSERT_EQ(audio.players.size(), 1);
        player = audio.players[0];
    }

    // Always writes to Sounds.vdf with truncation, so each call replaces the previous archive; a
    // Header with values of -1 keeps the real entry count and table position.
    QString writeArchive(const std::vector<Entry>& table, Header header = {})
    {
        const QString path = dir.filePath(QStringLiteral("Sounds.vdf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(build(table, header));
        return path;
    }
    // Writes the sample tree in the chosen layout and loads it, recording a failure if LoadVDF
    // returns false; returns the archive path for tests that compare it.
    QString load(Layout layout = Layout::DepthFirst)
    {
        const QString path = writeArchive(layOut(sample(), layout));
        EXPECT_TRUE(window->LoadVDF(path));
        return path;
    }

    // Looks a widget up by object name; a missing one is reported with its name and nullptr is
    // returned.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // The sources the player was handed, in order.
    QStringList devices() const { return player->calls.filter(QStringLiteral("device ")); }

    QTemporaryDir dir;
    QString appFolder;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    RecordingAudioOutput audio;
    RecordingAudioPlayer* player = nullptr;
    // Declared last so it is destroyed first, before the store, captions, language and audio
    // passed to its constructor.
    std::unique_ptr<VdfsReaderWindow> window;
    QStringList errors;
    QStringList pictures;
};

TEST_F(VdfsReaderWindowTest, TreeShowsTheArchiveExpandedWithBlanksRemoved)
{
    load();
    QTreeView* tree = child<QTreeView>("vdfsTree");
    QAbstractItemModel* m = tree->model();
    // Only SOUND and SPEECH sit at the top level.
    ASSERT_EQ(m->rowCount(), 2);
    const QModelIndex sound = m->index(0, 0);
    EXPECT_EQ(sound.data().toString(), QStringLiteral("SOUND"));
    EXPECT_TRUE(tree->isExpanded(sound));
    QStringList names;
    for (int r = 0; r < m->rowCount(sound); ++r)
        names << m->index(r, 0, sound).data().toString();
    // "BIRD S.WAV" appears here as "BIRDS.WAV": the tree drops blanks from names.
    EXPECT_EQ(names, (QStringList{"AMBIENT.WAV", "CLICK.WAV", "STONE.TEX", "DEEP", "BIRDS.WAV"}));
    // Row 3 of SOUND is DEEP; subfolders are expanded too, not only the top level.
    EXPECT_TRUE(tree->isExpanded(m->index(3, 0, sound)));
    EXPECT_EQ(label("nameLabel"), QStringLiteral("Sounds.vdf"));
    EXPECT_TRUE(label("statusLabel").startsWith(QStringLiteral("Entries: "))) << label("statusLabel").toStdString();
}

TEST_F(VdfsReaderWindowTest, ActionOnAFolderPlaysItsDirectSoundsAboveOneHundredBytesFromTheArchive)
{
    const QString archive = load();
    child<QCheckBox>("repeatBox")->setChecked(false);
    // With Repeat off each playable sound is played once and then the list stops.
    window->selectPaths({QStringLiteral("SOUND")});
    click("actionButton");

    // CLICK.WAV has 50 bytes and DEEP/ECHO.WAV is not a direct child.
    ASSERT_EQ(window->playback().Sounds().size(), 2u);
    // Only the first sound of the list is handed to the player at once; of SOUND's files
    // AMBIENT.WAV (300 bytes) and BIRD S.WAV (200) qualify, giving the 2 above.
    EXPECT_EQ(devices(), QStringList{"device AMBIENT.WAV"});
    EXPECT_EQ(player->state(), PlayState::Playing);
    EXPECT_EQ(player->deviceBytes(), bytes('a', 300)) << "the sound is read straight from the archive's bytes";
    EXPECT_TRUE(player->calls.contains(QStringLiteral("loop off")));
    EXPECT_TRUE(label("playlistLabel").startsWith(QStringLiteral("(1 / 2) - ")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mervalind VDFS Reader - AMBIENT.WAV"));
    EXPECT_EQ(label("sizeLabel"), QStringLiteral("Size: 300"));
    EXPECT_TRUE(window->playback().pollActive());

    // Repeat off: each sound once, then the list stops.
    window->playback().poll();
    // poll only moves on once the player has finished.
    EXPECT_EQ(devices().size(), 1) << "a sound that still plays is not replaced";
    // finish makes the player report that its sound has ended, so the next poll moves on.
    player->finish();
    window->playback().poll();
    EXPECT_EQ(devices().last(), QStringLiteral("device BIRDS.WAV"));
    EXPECT_EQ(player->deviceBytes(), bytes('b', 200));
    // The title keeps the blank that the device name drops.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mervalind VDFS Reader - BIRD S.WAV"));
    player->finish();
    // After the last sound, with Repeat off, poll stops the list instead of starting again.
    window->playback().poll();
    EXPECT_EQ(devices().size(), 2);
    EXPECT_FALSE(window->playback().pollActive());
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_FALSE(player->deviceOpen) << "the stopped stream is freed";
}

TEST_F(VdfsReaderWindowTest, RepeatLoopsOneSoundUntilTheLabelIsClickedAndFreesTheOneBefore)
{
    load();
    window->selectPaths({QStringLiteral("SOUND")});
    click("actionButton");
    EXPECT_TRUE(player->looping);
    player->finish();  // a looping sound does not end
    window->playback().poll();
    window->playback().poll();
    EXPECT_EQ(devices(), QStringList{"device AMBIENT.WAV"});

    // A click on the playlist label moves to the next sound by hand, since a looping sound never
    // ends by itself.
    QTest::mouseClick(child<QLabel>("playlistLabel"), Qt::LeftButton);
    EXPECT_EQ(devices().last(), QStringLiteral("device BIRDS.WAV"));
    // The stream before was stopped and freed before the next one was made.
    const int next = int(player->calls.lastIndexOf(QStringLiteral("device BIRDS.WAV")));
    EXPECT_EQ(player->calls.mid(next - 2, 2), (QStringList{"clear", "loop on"}));
    // With Repeat the list starts over at its end.
    QTest::mouseClick(child<QLabel>("playlistLabel"), Qt::LeftButton);
    EXPECT_EQ(devices().last(), QStringLiteral("device AMBIENT.WAV"));
    EXPECT_TRUE(label("playlistLabel").startsWith(QStringLiteral("(1 / 2)")));

    // Stop halts the player and ends polling whatever position the list had reached.
    click("stopButton");
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_FALSE(window->playback().pollActive());
    EXPECT_GE(audio.refreshes, 2) << "showing and Stop look for the sound output again";
}

TEST_F(VdfsReaderWindowTest, ActionOnAPictureShowsItInTheConverterFromTheArchive)
{
    const QString archive = load();
    window->selectPaths({QStringLiteral("SOUND/STONE.TEX")});
    click("actionButton");
    ASSERT_EQ(pictures.size(), 1);
    // Finds the entry by its path in the tree to get the OFFSET the reader must pass on with the
    // picture's name and size of 120.
    const Vdfs::TVDFSEntry& e = window->archive().entries[size_t(window->archive().tree.find(u"SOUND/STONE.TEX"))];
    EXPECT_EQ(pictures[0], QStringLiteral("%1|STONE.TEX|120|%2").arg(archive).arg(e.OFFSET));
    EXPECT_TRUE(devices().isEmpty());
}

TEST_F(VdfsReaderWindowTest, WithoutSoundOutputTheReaderSaysSoOnceAndDoesNotStepThroughTheList)
{
    // The output reports no device and the player carries the same fault, so play fails with that
    // reason.
    audio.reason = QStringLiteral("no audio output device");
    player->backendFault = audio.reason;
    load();
    window->selectPaths({QStringLiteral("SOUND")});
    click("actionButton");
    EXPECT_FALSE(window->playback().pollActive());
    EXPECT_TRUE(label("statusLabel").contains(QStringLiteral("no audio output device")));
    // The label is cleared by hand so that a second report of the same fault would show up.
    child<QLabel>("statusLabel")->clear();
    click("actionButton");
    EXPECT_TRUE(label("statusLabel").isEmpty()) << "told once";
    // Both clicks still try to play; only the message is held back after the first.
    EXPECT_EQ(player->calls.count(QStringLiteral("play")), 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(VdfsReaderWindowTest, ExtractWritesNestedFoldersAndCountsEverySelectedNode)
{
    // The breadth-first layout puts DEEP's block after SPEECH's, so extraction must follow each
    // directory's OFFSET rather than the order of the table.
    load(Layout::BreadthFirst);
    const QString target = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(target));
    QString offered;
    // The folder dialog becomes a lambda that keeps the start folder it was offered and answers
    // with target.
    window->chooseFolder = [&](const QString& start) {
        offered = start;
        return target;
    };
    window->selectPaths({QStringLiteral("SOUND"), QStringLiteral("SPEECH")});
    click("extractButton");
    EXPECT_EQ(QDir(offered).canonicalPath(), QDir(appFolder + QStringLiteral("Saves/Other")).canonicalPath())
        << "the default folder is found whatever its letter case";
    QFile echo(target + QStringLiteral("/SOUND/DEEP/ECHO.WAV"));
    ASSERT_TRUE(echo.open(QIODevice::ReadOnly));
    EXPECT_EQ(echo.readAll(), bytes('e', 400));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/SOUND/BIRDS.WAV")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/SPEECH/README.TXT")));
    // SOUND with its 6 nodes below and SPEECH with its 2: the bar ends full.
    QProgressBar* progress = child<QProgressBar>("extractProgress");
    // SOUND counts 1 + 6 (five children plus ECHO.WAV in DEEP), SPEECH 1 + 2, giving 10 steps.
    EXPECT_EQ(progress->maximum(), 7 + 3);
    EXPECT_EQ(progress->value(), progress->maximum());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(VdfsReaderWindowTest, SelectionStaysAmongSiblings)
{
    load();
    // A file in SOUND and the top-level SPEECH are not siblings, so only the first of them stays
    // selected.
    window->selectPaths({QStringLiteral("SOUND/AMBIENT.WAV"), QStringLiteral("SPEECH")});
    const std::vector<int> nodes = window->selectedNodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(window->archive().tree.path(nodes[0]), QStringLiteral("SOUND/AMBIENT.WAV"));
}

TEST_F(VdfsReaderWindowTest, ATruncatedArchiveKeepsThePartialTreeAndSaysSo)
{
    std::vector<Entry> table = layOut(sample(), Layout::DepthFirst);
    QByteArray whole = build(table);
    // The table claims two more entries than the file holds.
    Header h;
    // The sample gives 10 entries (2 at the top, 5 in SOUND, 1 in DEEP, 2 in SPEECH), so the
    // header claims 12.
    h.entryCount = qint64(table.size()) + 2;
    const QString path = writeArchive(table, h);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The header takes 296 bytes and each entry 80, so 296 + 80 × 10 = 1096 bytes keeps the
        // header and table but drops all file data.
        ASSERT_TRUE(f.resize(296 + 80 * qint64(table.size())));
    }
    // The damaged archive still loads: the partial tree is shown and the status label says so,
    // with no error box.
    EXPECT_TRUE(window->LoadVDF(path));
    EXPECT_GT(child<QTreeView>("vdfsTree")->model()->rowCount(), 0);
    EXPECT_TRUE(label("statusLabel").contains(QStringLiteral("damaged"))) << label("statusLabel").toStdString();
    EXPECT_TRUE(errors.isEmpty());

    // A file shorter than its header is an error box, and the window stays empty.
    QFile tiny(dir.filePath(QStringLiteral("tiny.vdf")));
    ASSERT_TRUE(tiny.open(QIODevice::WriteOnly));
    tiny.write("too short");
    tiny.close();
    EXPECT_FALSE(window->LoadVDF(tiny.fileName()));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(child<QTreeView>("vdfsTree")->model()->rowCount(), 0);
}

}  // namespace
