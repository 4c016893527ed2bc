#pragma once

#include "core/AppInfo.h"
#include "core/Language.h"
#include "gamedata/ou/OuArchive.h"
#include "gamedata/ou/OuData.h"
#include "gamedata/ou/OuScanner.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The actions of the output-unit updater without a window: "Update OU" and "Check Audio Dubbing", the lists
// they build (script files, archives, special files) and the report they write. The OU Updater window reads its
// check boxes into `options`, runs an action and shows `report()`.
namespace Ou {

// The file the special-files list is kept in, in the program's data folder.
inline const QString FILENAMESPECIALFILES = QStringLiteral("spf_lst.dat");
// Under the game folder.
inline const QString FOLDERCUTSCENE = QStringLiteral("_work\\Data\\Scripts\\Content\\Cutscene\\");
inline const QString FILENAMEOUCSL = QStringLiteral("OU.CSL");
inline const QString FILENAMEOUBIN = QStringLiteral("OU.BIN");

struct OuOptions {
    bool writeBin = true;            // "Ou.bin"
    bool writeCsl = true;            // "Ou.csl"
    bool excludeTestScripts = true;  // "Exclude Test Scripts"
    bool onlyDialogeFolder = false;  // "Only Dialoge folder scan"
    bool scanOriginalVdf = true;     // "Scan also original VDF files"
    bool specialFiles = false;       // "Special files"
    bool scanModFiles = true;        // "Scan also MOD files"
    bool old = false;                // "Old"
};

// What an action ends with besides the report.
struct ActionResult {
    QString error;     // a file that could not be read or written; the action stopped there
    QString status;    // the final status line
    int files = 0;     // script files in the file list
    int problems = 0;  // problem count of the report's summary line
    QString cslPath;   // archives written (empty when not)
    QString binPath;
    std::vector<int> skippedInBin;  // OUData indices left out of OU.BIN (a string too long for it)
    bool ok() const { return error.isEmpty(); }
};

// The special-files list: paths relative to "_work\Data\Scripts\", one a line.
QStringList defaultSpecialFiles();
TextFile::Result<QStringList> loadSpecialFiles(const QString& path);
QString saveSpecialFiles(const QString& path, const QStringList& entries);

class OuUpdater {
public:
    explicit OuUpdater(const LanguageText& lang);

    OuOptions options;
    QString gameFolder;       // PATHGOTHIC
    int ansiCodePage = 1252;  // the system ANSI code page (script files, OU.BIN subtitles)
    AppIdentity app;          // for the archives' user line
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    QStringList specialFiles = defaultSpecialFiles();
    // Status line changes and per-file progress.
    Progress progress;
    DuplicateSearch duplicateSearch = DuplicateSearch::Indexed;
    // 1: everything on the calling thread. 2: a helper reads and decodes the script files while the calling
    // thread scans them, and builds OU.CSL while the calling thread builds OU.BIN; the units, the report and
    // the archives are the same.
    int threads = 2;

    // "Update OU" (Button13Click).
    ActionResult updateOutputUnits();
    // "Check Audio Dubbing" (Button14Click).
    ActionResult checkAudioDubbing();

    // RecreateCutsceneFolder: false (with the report line) when the game folder does not exist.
    bool RecreateCutsceneFolder();
    // ScanFolder: appends the ".d" files below `folder` to the file list.
    void ScanFolder(const QString& folder);
    // CreateFileList: the scripts under "_work\Data\Scripts\Content\".
    void CreateFileList();
    // ReadData: the file list and OUData with problem reporting on; false when a script cannot be read.
    bool ReadData(QString* error);
    // Scans every file of the file list with the chosen scanner.
    bool scanFiles(bool report, QString* error);
    // CreateListOfAudio: AudioFiles from loose .WAV files and the archives the options choose.
    void CreateListOfAudio(QStringList* unreadable = nullptr);

    const TOUData& OUData() const { return scanner_.OUData(); }
    TOUData& OUData() { return scanner_.OUData(); }
    const Report& report() const { return report_; }
    const std::vector<TProblemItem>& Problems() const { return problems_; }
    const TAudioFiles& AudioFiles() const { return audioFiles_; }
    const QStringList& fileList() const { return fileList_; }
    const QStringList& archiveList() const { return archiveList_; }
    int ProblemsNum() const { return scanner_.ProblemsNum(); }

    // Paths under the game folder, found case-insensitively.
    QString gamePath(const QString& relative) const;

private:
    void status(const QString& text, int done = 0, int total = 0);
    void CreateListOfObjects();
    void CheckAudioDubbing();
    void addTimeLine(int startLine, qint64 elapsedMs);
    void ScanFolderForSounds(const QString& folder);

    const LanguageText& lang_;
    Report report_;
    OuScanner scanner_;
    std::vector<TProblemItem> problems_;
    TAudioFiles audioFiles_;
    QStringList fileList_;
    QStringList archiveList_;
};

}  // namespace Ou
