#pragma once

#include <QString>
#include <QStringList>

// Interface texts are numbered lines of a language file. Code names the lines it uses here instead of
// writing bare numbers.
namespace Lang {
enum Line : int {
    ChangedMarker = 4,
    AskGeneric = 9,  // also the question before closing all tabs to one side
    AskExit = 10,
    AskReloadChanged = 11,
    AskCloseChanged = 12,
    AskCloseOthers = 13,
    MenuFile = 14,
    Cancel = 68,
    Default = 69,
    Clear = 70,
    ExitProgram = 78,
    GoToTitle = 42,
    NewFileTitle = 80,
    NewFileNameLabel = 81,
    ChangeLogLink = 82,
    RenameTitle = 87,
    RenameButton = 89,
    NewFileBaseName = 90,
    GoToMaximum = 95,
    GoToDestination = 96,
    GoToGo = 97,
    GoToNowhere = 98,
    GoToMinimum = 99,
    CreateFile = 100,
    OpenFile = 101,
    OpenProject = 102,
    FileDoesNotExist = 103,
    DialogHeaderNpc = 189,
    DialogHeaderNpcName = 190,
    DialogHeaderNpcVoice = 191,
    DialogHeaderHeroVoice = 192,
    FolderText = 354,
    FolderGothicSrc = 355,
    FolderFile = 365,
    FolderFolder = 366,
    FolderDelete = 367,
    FolderNewFile = 368,
    FolderNewFolder = 369,
    FolderOpen = 370,
    FolderOpenAll = 371,
    FolderOpenExplorer = 372,
    FolderOpenSplit = 373,
    FolderCollapse = 374,
    FolderExpand = 375,
    FolderFilterD = 376,
    FolderFilterSrc = 377,
    FolderFilterIni = 378,
    FolderFilterAny = 379,
    FolderScriptsOnly = 380,
    FolderReload = 381,
    FolderCreate = 382,
    FolderNotice = 383,
    FolderNoticeButton = 384,
    FolderDialoge = 385,
    FolderItems = 386,
    FolderNpcs = 387,
    FolderStory = 388,
    FolderStartup = 389,
    FolderStoryGlobals = 390,
    TabsLoadingHeading = 316,
    TabsLoadingFile = 317,
    PanelDialog = 318,
    PanelFolderView = 319,
    PanelTreeView = 320,
    PanelSyntaxCheck = 321,
    ResultsPlaceholder = 322,
    PageDialog = 323,  // the four generator pages: 323..326, their notes 327..330
    PageNoteDialog = 327,
    NoFileOpened = 331,
    SplitOpen = 332,
    SplitSaveAs = 333,
    Bookmarks = 335,
    BookmarksDelete = 336,
    CaretLineHint = 337,
    CaretColumnHint = 338,
    TabsButton = 343,
    AdvancedSettingsTitle = 419,
    EditorBackground = 520,
    EditorText = 521,
    EditorFontName = 522,
    EditorFontSize = 523,
    EditorExport = 524,
    EditorImport = 525,
    EditorCopy = 526,
    EditorPaste = 527,
    EditorShowExport = 528,
    EditorDefault = 529,
    EditorComments = 530,  // the seven highlight colours: 530..536
    EditorSet = 537,
    EditorUse = 538,
    EditorClose = 539,
    EditorStyle = 540,
    EditorSettingsTitle = 541,
    TopCheckBox = 606,
    RenameNameLabel = 430,
    GoToNotANumber = 431,
    PathGothic1 = 420,
    PathGothic2 = 421,
    Browse = 422,
    UseGame = 423,
    Ok = 424,
    CancelButton = 425,
    AnsiCodePage = 426,
    AutomaticCodePage = 427,
    UseGothic1 = 428,
    UseGothic2 = 429,
    QuitUnsavedBefore = 817,
    QuitUnsavedAfter = 818,
    MissingHeading = 936,
    MissingDownloadAll = 937,
    MissingDoNothing = 938,
    MissingText = 939,
    MissingDownload = 940,
    LanguageFallbackNotice = 941,
};
}  // namespace Lang

// The loaded language file. Until one is loaded (or where it lacks a line) the built-in English text
// of the line is returned, so every caption already comes through here.
class LanguageText {
public:
    QString GetLangString(int line) const;
    // Lines of a loaded file, line 0 first.
    void setLines(const QStringList& lines) { lines_ = lines; }
    bool isLoaded() const { return !lines_.isEmpty(); }
    // True when the loaded file has this line (an empty line counts: it is an empty text on purpose).
    bool has(int line) const { return line >= 0 && line < lines_.size(); }

    static QString builtInEnglish(int line);

private:
    QStringList lines_;
};
