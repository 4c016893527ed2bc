#pragma once

#include "language/checks/SyntaxResults.h"
#include "language/search/FilesSearch.h"
#include "language/search/TextSearch.h"
#include "widgets/ToolWindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

class CaptionRegistry;
class LanguageText;
class SettingsStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QsciScintilla;

// Language lines of the window's own captions; the result lines and labels are named in CheckLines.h.
namespace SearchWindowLine {
enum : int {
    Title = 353,  // shared with the tool button that opens the window
    File = 207,
    Folder = 741,
    SearchLabel = 880,
    ReplaceLabel = 881,
    GetSelectedText = 882,
    MatchCase = 883,
    WholeWord = 884,
    Backwards = 885,
    EntireScope = 886,
    SelectedOnly = 887,
    Prompt = 888,
    SearchButton = 889,
    ReplaceButton = 891,
    ReplaceAll = 892,
    Cancel = 894,
    ReplaceInOpenedFiles = 895,
    SearchInOpenedFiles = 896,
    SearchInFiles = 897,
    ReplaceInFiles = 898,
    FolderBox = 899,
    Browse = 900,
    OnlyDFiles = 902,
    Subfolders = 903,
    QuickSearchHint = 904,
};
}

// An open document as the window reaches it: its editor, name and folder (with a trailing separator).
struct SearchDocument {
    QsciScintilla* editor = nullptr;
    QString FILENAME;
    QString FILEPATH;
    bool changed = false;  // the tab has unsaved changes
};

// What the window needs from the main window.
struct SearchHost {
    // The current tab's editor, or null.
    std::function<QsciScintilla*()> currentEditor;
    // Every open document in tab order.
    std::function<std::vector<SearchDocument>()> documents;
    // Shows the check result panel with its lines; highlights `highlight` in it when not empty.
    std::function<void(const QString& highlight)> showResults;
    // Saves the tab of this editor; false when it was not written.
    std::function<bool(QsciScintilla* editor)> saveDocument;
};

// The combo box of the folder: fills its list just before it drops down.
class FolderComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> aboutToDropDown;
    void showPopup() override;

protected:
    void enterEvent(QEnterEvent* event) override;
};

// The Search and Replace window: finds and replaces in the current document, in all open documents, or in
// the files of a folder. Hits of the multi-document and folder operations go to the check result panel.
class SearchReplaceWindow : public ToolWindow {
    Q_OBJECT
public:
    // `dataFolder` holds the folder history "src_fld.dat".
    SearchReplaceWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                        SyntaxResults& results, const QString& dataFolder, SearchHost host, QWidget* parent = nullptr);

    // The option bits of the check boxes; also used while the window is hidden.
    int options() const;
    SearchChecks checks() const;
    // Searches `what` in the current document from its caret, wrapping once (the quick search as well).
    bool searchCurrent(const QString& what);

    QString searchText() const;
    QString replaceText() const;
    QString folderText() const;
    // The library state of the last multi-document or folder operation.
    const FilesSearch& lastRun() const { return run_; }

public slots:
    void search();                // "Search"
    void replace();               // "Replace"
    void replaceAll();            // "Replace All"
    void replaceInOpenedFiles();  // "Replace In Opened Files"
    void searchInOpenedFiles();   // "Search In Opened Files"
    void searchInFiles();         // "Search In Files"
    void replaceInFiles();        // "Replace In Files"
    void browse();                // "Browse"
    void swapTexts();             // "<------>"
    // Fills the folder box's list: the game folders, then the remembered folders.
    void fillFolderList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inFolder(bool replace);
    FilesSearchRequest request() const;
    void startLabels();
    void showLabels(const QString& file, const QString& folder);
    void showProgress(int done, int total);
    void finish();
    void takeSelection(QLineEdit* field);
    QString historyFile() const;

    SyntaxResults& results_;
    QString dataFolder_;
    SearchHost host_;
    FilesSearch run_;

    QLineEdit* search_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QLabel* swap_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* backwards_ = nullptr;
    QCheckBox* entireScope_ = nullptr;
    QCheckBox* selectedOnly_ = nullptr;
    QCheckBox* prompt_ = nullptr;
    QCheckBox* onlyD_ = nullptr;
    QCheckBox* subfolders_ = nullptr;
    FolderComboBox* folder_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QElapsedTimer repainted_;
    bool labelsIdle_ = true;
};

using TForm10 = SearchReplaceWindow;
