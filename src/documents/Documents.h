#pragma once

#include "core/Dialog.h"
#include "core/Hooks.h"
#include "core/Language.h"
#include "documents/DocumentEditor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct TextFileResult {
    QString text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// One editor tab.
struct TEdit {
    QString FILENAME;                 // file name with extension, no folder; also the tab caption
    QString FILEPATH;                 // folder with trailing separator
    bool CHANGED = false;             // edits not yet written
    DocumentEditor* EDIT = nullptr;   // owned by the tab page
    TDialog DIALOG;                   // dialog-builder header of this document
    int HIGHLIGHT = 0;                // highlighter kind
    int AUTOCOMPLETOR = 0;            // completion kind
    int LASTBOOKMARKLINE = -1;        // 1-based line of the most recent bookmark, -1 for none
    QObject* SPELLCHECKER = nullptr;  // spelling markup of this tab's editor, when spell checking exists
    // A hash of the file's bytes as this tab last read or wrote them; empty while the tab never did. Another
    // hash on disk means another program changed the file behind the tab.
    QByteArray diskHash;
    QByteArray keptOverDiskHash;  // a change on disk the user chose to keep the tab's text over
    int saveCodePage = 0;         // 0: the ANSI code page; else the one the user chose for this tab (65001 UTF-8)

    QString fullName() const { return FILEPATH + FILENAME; }
};

// What the New File window answered.
struct NewFileAnswer {
    enum Kind { Create, Cancelled, ClosedByCommand } kind = Cancelled;
    QString name;  // the name field, for Create
};

// The window side of the document operations: tab pages, questions and messages.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // Appends a tab page with a fresh editor, makes it current and returns the editor.
    virtual DocumentEditor* addTabPage(const QString& caption, int icon) = 0;
    // Destroys tab page `index` and its editor without raising a tab-change refresh.
    virtual void removeTabPage(int index) = 0;
    virtual int currentTabIndex() const = 0;
    virtual void setCurrentTabIndex(int index) = 0;
    virtual void setTabCaption(int index, const QString& caption) = 0;
    virtual void setTabIcon(int index, int icon) = 0;
    // Yes/No box; true unless the answer is No.
    virtual bool askYesNo(const QString& text) = 0;
    // Information box with a single "Yes" button.
    virtual void inform(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    // A question with several answers: the index of the chosen button. The last button is the cancelling one,
    // and closing the box answers it.
    virtual int askChoice(const QString& text, const QStringList& buttons) = 0;
    // A code page to save in, picked from those the Encoding menu knows; 0 when cancelled.
    virtual int chooseCodePage() = 0;
    // The New File window, modal.
    virtual NewFileAnswer runNewFileWindow(bool exitEnabled, bool blankPanel) = 0;
    // The status lines and tabs button should show the current state again.
    virtual void refreshLabels() = 0;
};

// Calls into later features. Each does nothing until its feature sets it.
// Calls a document operation makes into later features. Every list runs all its handlers in the order they
// were added; the one answer (the first recent file) comes from a single slot.
struct DocumentHooks {
    HookList<void(int index)> chooseHighlighter;  // by the file's extension
    HookList<void(int index)> scanDialogHeader;   // .d files: fill DIALOG from the text
    HookList<void()> dialogCaptionChanged;        // the header label follows the current tab
    HookList<void(int index, bool keepExpansion)> buildOutline;
    HookList<void(const QString& fileName)> removeFromOutline;
    HookList<void(int index)> checkSpelling;
    HookList<void(const QString& fullName)> addRecentFile;
    HookList<void()> clearRecentFiles;
    HookList<void()> saveOpenTabs;
    HookSlot<QString()> currentRecentFile;  // first entry of the recent-files list
};

// The open documents (EDITS) and every operation on them. Entry i describes tab i.
class DocumentTabs {
public:
    DocumentTabs(DocumentHost& host, const LanguageText& language, QString applicationFolder, int ansiCodePage);

    QList<TEdit> EDITS;
    DocumentHooks hooks;
    // True while the last session's tabs are opened one after the other: work meant for the tab in front
    // (the automatic spelling check) waits for the last of them.
    bool restoringTabs = false;

    int current() const;
    TEdit* currentEdit();
    // The text of tab `index`. While a file is being opened, the text it was read into, without asking the
    // editor for a copy of what it was just given.
    QString textOf(int index) const;
    int indexOfEditor(const DocumentEditor* editor) const;
    int changedCount() const;
    // The tab that shows this file (exact name), or -1.
    int indexOfFile(const QString& fullName) const;
    void setAnsiCodePage(int codePage) { ansiCodePage_ = codePage; }
    int ansiCodePage() const { return ansiCodePage_; }

    // Creation and files.
    void NewFile(const QString& name);
    void NewFileAuto(const QString& path, const QString& name);
    void NewFileFull(bool exitEnabled, bool createOnCancel, bool blankPanel);
    // Opens a file in a new tab or activates and reloads the tab that shows it. False when it could not be read.
    bool OpenFile(const QString& fullName, bool ansi);
    void IfOpenFile(const QString& fullName);
    // True when the user refused and the tab stays.
    bool CloseFile(int index);
    // False when the file could not be written; CHANGED then stays true.
    bool SaveMyFile(int index, bool ansi);
    void ReloadFile();
    bool saveAs(int index, const QString& fullName);
    void saveAll();
    // The text's bytes as default writing produces them.
    QByteArray encodeForSave(const QString& text, bool ansi) const;
    // Before the program ends: true when it may end. Unsaved tabs are named in one question that offers
    // Save All, Discard and Cancel; without any, `askWhenClean` asks the plain exit question.
    bool confirmQuit(bool askWhenClean);
    // Compares every tab with its file on disk: an unchanged tab whose file changed is read again (caret and
    // bookmarks stay where the lines allow); a tab with unsaved changes asks first, once per change on disk.
    // A file that disappeared marks its tab as changed, so its text is not closed away unasked.
    void checkDiskChanges();
    // The files of the tabs that came from disk or went there, for a watcher.
    QStringList filesOnDisk() const;

    // Encoding menu: re-reads files from disk in a chosen code page.
    bool actualFileOnly = true;         // "Apply Encoding to Actual File Only"
    bool encodingSaveIfChanged = true;  // "Save File If Changed"
    bool ApplyEncoding(DocumentEditor* editor, const QString& fullName, int code, int direction);
    void ApplyEncodingE(int index, int code, int direction);

    // Renames the document: writes it under the new name first and removes the old file only when that
    // write succeeded (renaming to the same name just saves). An empty name keeps the current one.
    bool renameFile(int index, const QString& newName);

    // Close commands.
    void closeAll();
    void closeAllButThis();
    void closeAllToTheLeft();
    void closeAllToTheRight();

    // Editing.
    void InsertText(const QString& text);
    void editorChanged(const DocumentEditor* editor);
    bool AreYouSure(int kind);
    // The same question with what it is about (a file's full name) on a line of its own below it.
    bool AreYouSure(int kind, const QString& about);
    void TellMe(int kind);

    // Tabs and labels.
    void SetLabelsModified(int index);
    QString tabsButtonCaption() const;
    QString changedMarker(int index) const;
    static int GetImageIndexByExt(const QString& extension);
    void SetImageIndexOfEdit(int index);
    void ChangePages(int a, int b);
    void ChangeRangeOfPages(int from, int to);
    void activate(int index);

    // Navigation targets of the tab buttons.
    enum class Step { First, Last, Previous, Next, BackFive, ForwardFive };
    int stepTarget(Step step) const;

    // Bookmarks of the current document. Lines are 1-based as the user sees them.
    void gutterClicked(int line);
    void goToBookmark(int n);
    void deleteBookmarks();

private:
    void afterLoad(int index, bool scanDialog);
    // Writes tab `index`; `checkDisk` asks first when the file on disk is not the one the tab last saw.
    bool writeTab(int index, bool ansi, bool checkDisk);
    bool diskAllowsSave(int index);
    // The bytes to write, after asking when the code page would lose characters; empty when cancelled.
    std::optional<QByteArray> bytesToSave(int index, bool ansi);
    void reloadKeepingPlace(int index, const QByteArray& bytes);
    // A name for a new document in the application folder that is neither on disk nor open.
    QString freeNewFileName() const;
    QString nativeName(const QString& fullName) const;
    void closeLeftOf(int c);
    void closeRightOf(int c);

    DocumentHost& host_;
    const LanguageText& language_;
    QString applicationFolder_;
    // The text an opening file was read into, while the tab's hooks run.
    const QString* openingText_ = nullptr;
    int openingIndex_ = -1;
    int ansiCodePage_;
    bool checkingDisk_ = false;
};

// The line "Go" moves the caret to (1-based): numbers below 1 give 1, beyond the end the last line.
// Empty when the text is not a whole number.
std::optional<int> goToLineTarget(const QString& text, int lineCount);

// Whole-file helpers for windows that read or write a file without a tab: default reading, and the text's
// UTF-8 bytes without a mark (written atomically). Errors come back as text; empty means success.
TextFileResult LoadAFile(const QString& fileName, int ansiCodePage);
QString SaveAFile(const QString& fileName, const QString& text);

// "NewFile.d" style names: the file part and the folder part (with its separator) of a full name.
QString fileNamePart(const QString& fullName);
QString folderPart(const QString& fullName);
