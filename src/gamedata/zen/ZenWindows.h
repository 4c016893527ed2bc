#pragma once

#include "gamedata/zen/ZenUpdater.h"
#include "widgets/ToolWindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the two ZEN windows ask of the program: the question, the error box and the file dialogs (tests answer
// these without a dialog).
struct ZenWindowHost {
    std::function<bool()> confirm;  // AreYouSure (0)
    std::function<void(const QString&)> showError;
    std::function<QString(const QString& folder)> openFile;  // "Load ZEN"; empty: cancelled
    std::function<QString(const QString& path)> saveFile;    // "Save ZEN"; empty: cancelled
};

// Language lines of the reports.
namespace ZenLine {
enum : int {
    UpdaterTitle = 830,  // shared with the menu commands that open the windows
    RepairerTitle = 831,
    Report = 682,
    AllUpdated = 685,
    Updating = 687,
    Repairing = 700,
    ItemsRepaired = 701,
    ItemsRepairedCount = 1099,  // "Report: " + [1099] + ": " + n + "."
};
}

// The ZEN Files Updater: the numbered copies of each world and the copy of the newest over the world.
class ZenUpdaterWindow : public ToolWindow {
    Q_OBJECT
public:
    ZenUpdaterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, ZenWindowHost host,
                     QWidget* parent = nullptr);

    QString worldsFolder() const;
    const Zen::ZenPlan& plan() const { return plan_; }

public slots:
    // CreateListOfZens over the worlds folder ("Rescan", and on show).
    void rescan();
    // "Update ZENs".
    void updateZens();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ZenWindowHost host_;
    Zen::ZenPlan plan_;
    QPlainTextEdit* all_ = nullptr;
    QPlainTextEdit* updating_ = nullptr;
    QCheckBox* subfolders_ = nullptr;
    QLabel* report_ = nullptr;
};

// The ZEN Repairer: a world saved as text, loaded byte for byte, repaired and saved with CR LF.
class ZenRepairerWindow : public ToolWindow {
    Q_OBJECT
public:
    ZenRepairerWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, ZenWindowHost host,
                      QWidget* parent = nullptr);

    // Loads a world; a world that cannot go through the text editor is refused and the editor kept.
    bool loadZen(const QString& path);
    bool saveZen(const QString& path);
    QString loadedFile() const { return file_; }

public slots:
    void loadZenDialog();
    void saveZenDialog();
    // "Repair Invisible Items" (BitBtn4Click).
    void repairInvisibleItems();
    // "Search": from the caret, not case-sensitive.
    void search();

private:
    void updateStatus();

    ZenWindowHost host_;
    QString file_;
    QPlainTextEdit* editor_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QLabel* report_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* column_ = nullptr;
    QLabel* line_ = nullptr;
    QLabel* lines_ = nullptr;
    QLabel* size_ = nullptr;
};

using TForm25 = ZenUpdaterWindow;
using TForm27 = ZenRepairerWindow;
