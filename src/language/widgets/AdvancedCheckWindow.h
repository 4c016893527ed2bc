#pragma once

#include "language/checks/CheckRun.h"
#include "language/checks/SyntaxResults.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>
#include <vector>

class CaptionRegistry;
class LanguageText;
class SettingsStore;
class QCheckBox;
class QLabel;
class QLineEdit;

// Language lines of the window's captions; the result lines are named in CheckLines.h.
namespace AdvancedCheckLine {
enum : int {
    Title = 712,  // shared with the menu command that opens the window
    Close = Lang::CloseToolWindow,
    Report = 682,
    SyntaxCheck = 702,
    AllOpenedFiles = 703,
    ActualFile = 704,
    AllScriptsFolder = 705,
    DialogFolder = 706,
    ItemsFolder = 707,
    StoryFolder = 708,
    SpecifyFolder = 709,
    OldAlgorithm = 710,
    All = 711,
    ChooseFolder = 748,
};
}

// An open document as the check sees it: its full path and its current text (unsaved changes included).
struct CheckDocument {
    QString path;
    QString text;
};

// What the window needs from the main window.
struct CheckHost {
    // Every open document in tab order, and the current one (empty path when there is none).
    std::function<std::vector<CheckDocument>()> documents;
    std::function<CheckDocument()> currentDocument;
    // Shows the check result panel with its lines.
    std::function<void()> showResults;
};

// The Advanced Syntax Check window: checks open documents and script folders in one run, comparing the
// output ids of all of them, and writes the findings to the check result panel.
class AdvancedCheckWindow : public ToolWindow {
    Q_OBJECT
public:
    AdvancedCheckWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                        SyntaxResults& results, CheckHost host, QWidget* parent = nullptr);

    // The library state of the last run (counts, checked files).
    const AdvancedCheckRun& lastRun() const { return run_; }
    QString reportText() const;

public slots:
    // "Syntax Check": one run over the ticked sources.
    void runCheck();
    // "...": chooses the folder of "Specify Folder".
    void chooseFolder();
    // Ticks or unticks all seven sources.
    void tickAll(bool on);

private:
    void setReport(const QString& text);
    QString gameSubfolder(const QString& relative) const;

    SyntaxResults& results_;
    CheckHost host_;
    AdvancedCheckRun run_;

    QCheckBox* all_ = nullptr;
    QCheckBox* allOpened_ = nullptr;
    QCheckBox* actualFile_ = nullptr;
    QCheckBox* scriptsFolder_ = nullptr;
    QCheckBox* dialogFolder_ = nullptr;
    QCheckBox* itemsFolder_ = nullptr;
    QCheckBox* storyFolder_ = nullptr;
    QCheckBox* specifyFolder_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* oldAlgorithm_ = nullptr;
    QLabel* report_ = nullptr;
};

using TForm28 = AdvancedCheckWindow;
