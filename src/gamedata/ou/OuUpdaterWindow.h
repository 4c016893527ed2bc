#pragma once

#include "core/AppInfo.h"
#include "gamedata/ou/OuUpdater.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>

class CaptionRegistry;
class LanguageText;
class SettingsStore;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QsciScintilla;

// Language lines of the window's own captions (the report's lines are named in OuText.h).
namespace OuWindowLine {
enum : int {
    Title = 825,  // shared with the menu command that opens the window
    Cancel = 411,
    PathToGothic = 432,
    Change = 433,
    WriteCsl = 434,
    WriteBin = 435,
    ExcludeTestScripts = 436,
    Old = 437,
    OnlyDialogeFolder = 438,
    SpecialFiles = 439,
    ScanOriginalVdf = 440,
    ScanModFiles = 441,
    UpdateOu = 442,
    CheckAudioDubbing = 443,
    Redefix = 444,
    More = 445,
    SecretFileList = 737,
    ArchiveListToggle = 738,
    RedefixMissing = 739,
    RedefixFailed = 740,
};
}

// The OU Updater window: reads its options, runs "Update OU" or "Check Audio Dubbing" of the output-unit
// library, shows the report and leads a double click on a report line to the script it names.
class OuUpdaterWindow : public ToolWindow {
    Q_OBJECT
public:
    // Report navigation: open `file` in the editor and select its 1-based `line`.
    using OpenAt = std::function<void(const QString& file, int line)>;

    // `applicationFolder` is the program's folder (with or without a trailing separator): the special-files
    // list lives in its "data" folder and the Redefix tool under "progs/Redefix/".
    OuUpdaterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                    const QString& applicationFolder, OpenAt openAt, QWidget* parent = nullptr);

    // "Change": opens the window where the game folder is set. The button is disabled while this is empty.
    void setChangeGameFolder(std::function<void()> open);
    // The archives' user line names the program and its version.
    void setAppIdentity(const AppIdentity& identity) { updater_.app = identity; }

    // The library state behind the window: OUData, AudioFiles, the report. The OU Im/Exporter and the
    // speaker export read these after an action.
    Ou::OuUpdater& updater() { return updater_; }
    const Ou::OuUpdater& updater() const { return updater_; }

    // The scan options the speaker export sets before it runs the audio check.
    void setAudioScanOptions(bool onlyDialogeFolder, bool scanOriginalVdf, bool scanModFiles);

    // Where the Redefix tool is looked for.
    QString redefixProgram() const;

public slots:
    // "Update OU" (Button13Click).
    void updateOutputUnits();
    // "Check Audio Dubbing" (Button14Click).
    void checkAudioDubbing();
    // "Redefix": starts the outside subtitle tool without waiting for it.
    void startRedefix();
    // Opens the place report line `line` (1-based) names; lines without a place do nothing.
    void openReportLine(int line);
    // Shows the current game folder in the path label (after the Advanced Settings changed it).
    void refreshGameFolder();
    // "More": shows or hides the special-files list.
    void toggleSpecialFiles();
    // "Secret File List" and ";)": show or hide the file list and the archive list.
    void toggleFileList();
    void toggleArchiveList();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readOptions();
    void beginAction();
    void finishAction(const Ou::ActionResult& result);
    void showReport();
    void showProgress(int done, int total, QStringView what);
    void loadSpecialFiles();
    void saveSpecialFiles();
    void updateRedefixButton();
    void updateSideLists();
    QString caption(int line) const;

    QString applicationFolder_;
    OpenAt openAt_;
    std::function<void()> changeGameFolder_;
    Ou::OuUpdater updater_;
    bool loadingSpecialFiles_ = false;

    QLabel* gamePath_ = nullptr;
    QPushButton* change_ = nullptr;
    QCheckBox* writeCsl_ = nullptr;
    QCheckBox* writeBin_ = nullptr;
    QCheckBox* excludeTestScripts_ = nullptr;
    QCheckBox* old_ = nullptr;
    QCheckBox* onlyDialogeFolder_ = nullptr;
    QCheckBox* specialFiles_ = nullptr;
    QCheckBox* scanOriginalVdf_ = nullptr;
    QCheckBox* scanModFiles_ = nullptr;
    QPushButton* redefix_ = nullptr;
    QsciScintilla* report_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* showFileList_ = nullptr;
    QLabel* showArchiveList_ = nullptr;
    QPlainTextEdit* fileList_ = nullptr;
    QPlainTextEdit* archiveList_ = nullptr;
    QPlainTextEdit* specialList_ = nullptr;
    QWidget* sidePanel_ = nullptr;
};

using TForm18 = OuUpdaterWindow;
