#pragma once

#include "gamedata/vdfs/VdfsArchive.h"
#include "gamedata/vdfs/VdfsPlayback.h"
#include "gamedata/vdfs/VdfsTreeModel.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>
#include <vector>

class AudioOutput;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

// Language lines of the reader's captions.
namespace VdfsReaderLine {
enum : int {
    PlayingCaption = 893,  // the window's caption; while a sound plays + " - " + entry name
    Size = 901,            // + ": " + SIZE
    LoadArchive = 980,
    Action = 981,
    Stop = 982,
    Extract = 983,
    Repeat = 984,
    NoArchive = 985,   // the name label before an archive is loaded
    NoPlaylist = 986,  // the playlist label before a sound plays
    Entries = 987,
    EntriesCount = 1100,  // [1100] + ": " + n
    Damaged = 955,        // [955] + ":" then the first problems, + "(" n " " [956] ")"
    More = 956,
    Extracted = 957,  // [957] + " " + n + " " + [958] + " " + folder
    FilesInto = 958,
    Skipped = 959,           // [959] + ":" then the entries
    NotWritten = 960,        // [960] + ":" then the entries
    SoundUnavailable = 961,  // [961] + " (" + reason + ")."
    NextSound = 962,         // the playlist label's hint
    ToolMissing = 963,       // [963] + ":" + path
    ToolFailed = 964,        // "GothicVDFS.exe " + [964] + ": " + reason
};
}

// The VDFS Reader: opens one archive read-only, shows its tree, extracts the selected files and folders, plays
// the sounds inside it straight from the archive and hands pictures to the texture converter.
class VdfsReaderWindow : public ToolWindow {
    Q_OBJECT
public:
    VdfsReaderWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, AudioOutput& audio,
                     const QString& applicationFolder, VdfsTreePictures pictures, QWidget* parent = nullptr);
    ~VdfsReaderWindow() override;

    // LoadVDF: reads the archive and shows its tree, expanded. A damaged table keeps what could be read and the
    // status line says what was left out; an archive that cannot be read at all leaves the window empty and is
    // reported through `showError`. False when nothing could be read.
    bool LoadVDF(const QString& path);

    const Vdfs::Archive& archive() const { return archive_; }
    Vdfs::SoundPlayback& playback() { return playback_; }
    // The selected table indices, in the order they were selected.
    std::vector<int> selectedNodes() const;
    // Selects nodes by their paths ("SOUND/SPEECH"), for scripted use and tests.
    void selectPaths(const QStringList& paths);

    // Choosers, replaceable for tests: the archive to open (empty: cancelled), the folder to extract into.
    std::function<QString(const QString& startFolder)> chooseArchive;
    std::function<QString(const QString& startFolder)> chooseFolder;
    // A failure that ends an action.
    std::function<void(const QString&)> showError;
    // "Action" on a picture: the texture converter shows it (OpenPictureFromOffset).
    std::function<void(const QString& archive, const QString& name, quint32 size, quint32 offset)> showPicture;

public slots:
    // "Load VDF / MOD".
    void loadArchive();
    // "Extract": the selected nodes into a chosen folder.
    void extractSelected();
    // "Action" (and a double click on the tree): pictures to the converter, sounds to the playlist.
    void runAction();
    // "Stop": ends the playlist and looks for the sound output again.
    void stopSound();
    // A click on the playlist label: the next sound at once.
    void skipToNextSound();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPlaying(const Vdfs::NowPlaying& now);
    void showSelectionSize();
    void keepSiblingsOnly();
    void setStatus(const QString& text);
    void resetCaption();

    AudioOutput& audio_;
    QString applicationFolder_;
    Vdfs::Archive archive_;
    Vdfs::SoundPlayback playback_;
    VdfsTreeModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* playlistLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QCheckBox* repeat_ = nullptr;
    QString text(int line) const;

    QString sizeCaption_;
    QString playingCaption_;
    bool soundUnavailableTold_ = false;
};

using TForm33 = VdfsReaderWindow;
