#pragma once

#include "app/StartupHooks.h"
#include "core/CommandTable.h"
#include "core/Hooks.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DocumentTabs;
class IconList;
class QAction;
class QMenu;
class QWidget;
class QsciScintilla;
class ScintillaEditor;
class Opener;
class ProcessRunner;
class ExtensionSettings;
class AudioOutput;
struct EditorLook;
struct TDialog;
struct TSettings;
struct AppContext;
struct UpdateState;
struct DownloadLocations;

// Where a feature's panel goes in the main window.
enum class PanelPlace {
    DialogPanel,  // the generator pages on the side
    FolderView,   // the folder tree on the side
    Outline,      // the outline tree on the side
    Bottom,       // below the editors (check results, object description)
};

// A feature's panel: its content, where it goes, and the title of its frame (the frame has an "X" that hides
// it). Side places take the frame the main window already has; bottom panels stack by `order`, lowest first.
struct PanelSpec {
    PanelPlace place;
    QWidget* content = nullptr;
    QString title;
    int titleLine = -1;
    int order = 0;
};

// Moments of the main window a feature may join besides the start-up steps.
struct WindowHooks {
    HookList<void()> currentTabChanged;
    HookList<void(ScintillaEditor*)> editorCreated;       // a new tab's editor, before it shows
    HookList<void(const EditorLook&)> editorLookChanged;  // background, text colour, font
    HookSlot<QString(const TDialog&)> dialogCaption;      // the status line's dialog header text
    HookList<void()> gameFolderReplaced;                  // the user chose another game folder and closed the settings
};

// What the program offers a feature. The main window fills it once; features keep a reference.
struct FeatureHost {
    AppContext& context;
    DocumentTabs& documents;
    const IconList& icons;
    QWidget* parent = nullptr;  // parent of tool windows and panels
    StartupHooks& startup;
    WindowHooks& window;
    ProcessRunner& processes;
    Opener& opener;
    ExtensionSettings& extensions;
    AudioOutput& audio;

    std::function<QAction*(const QString& id)> action;
    std::function<QMenu*(const QString& id)> menu;
    // Puts a panel in the window and answers its frame (to show or hide it).
    std::function<QWidget*(const PanelSpec&)> placePanel;
    // Puts a widget (a field) on the tool bar that holds `actionId`, just before that action's button; an id that
    // names a widget on a tool bar ("languagePanel") puts it before that widget, one that names a tool bar
    // ("toolbar.main") at its end.
    std::function<void(const QString& actionId, QWidget*)> insertToolBarWidget;
    std::function<QWidget*()> editorArea;
    std::function<const EditorLook&()>
        editorLook;  // the editors' colours and font  // the editor tabs' area (generators centre their windows on it)
    std::function<void(const QString& file, int line)> openAt;
    std::function<ScintillaEditor*()> currentEditor;
    std::function<void(QsciScintilla*)> registerAuxiliaryEditor;  // takes the editors' colours
    std::function<void()> showAdvancedSettings;
    std::function<void()> showEditorSettings;
    std::function<void()> saveCurrent;    // "Save" of the current tab
    std::function<void()> saveCurrentAs;  // "Save As ..." of the current tab
    std::function<void()> refreshLabels;
    std::function<void()> languageChanged;           // tells every feature the interface language changed
    std::function<void(const QString&)> showNotice;  // the status line's notice field
    std::function<void(QWidget*)> addStatusField;    // a field at the end of the second status line
    std::function<void(const QString&)> showError;
    std::function<void(const QString&)> openInSplitWindow;
    std::function<bool(int index, int major, int minor, int patch)> isPluginOfVersionAvailable;
    // The window that names a missing script library of at least that version.
    std::function<void(int major, int minor, int patch)> showMissingLibrary;
    // The same window for one of the plugin packages (1..4).
    std::function<void(int index, int major, int minor, int patch)> showMissingPlugin;
    // Folder and file choices; empty when cancelled.
    std::function<QString(const QString& title, const QString& startFolder)> chooseFolder;
    std::function<QString(const QString& title, const QString& filter)> chooseFile;

    // A Yes/No question with its own caption; true for Yes.
    std::function<bool(const QString& caption, const QString& text)> askYesNo;
    // What the version checks found and where the downloads are (the update-notices feature owns them; null
    // until it is installed). `updatesChanged` runs when an answer arrived.
    const UpdateState* updates = nullptr;
    const DownloadLocations* updateLocations = nullptr;
    HookList<void()> updatesChanged;

    // Makes the action checkable and sets its check (menu entries that show a stored switch).
    void setChecked(const QString& id, bool on) const;

    // The start options switched the game: every feature hears gameFolderChanged.
    std::function<void()> gameFolderSwitched;

    // Services one feature offers the others (the Gothic highlighter for a tool window's editor).
    HookSlot<void(QsciScintilla*)> attachGothicHighlighter;
    // The project actions with their questions (New File window, Text Ex-Importer).
    struct ProjectServices {
        HookSlot<bool()> openProject;  // true when a project was opened
        HookSlot<void()> openProjectFiles;
        HookSlot<void()> closeAllNonProject;
    } project;
    // The letter converter for the text panes of the translation windows (the letter-conversion feature answers).
    struct LetterServices {
        // Converts `text` (toPseudo: C->P) and refreshes the converter's status; false leaves `text` as it was
        // and says why in `error`.
        HookSlot<bool(QString& text, bool toPseudo, QString& error)> convert;
        // Whether the last check or conversion found the converter (the Text Ex-Importer's buttons follow it).
        HookList<void(bool present)> presenceChanged;
    } letters;
    // The texture converter shows a picture stored inside an archive (the VDFS Reader's "Action").
    HookSlot<void(const QString& archive, const QString& name, quint32 size, quint32 offset)> showPictureFromArchive;
    // The music around a game launch and the music switches (MUSIC) that the player panel and the User panel
    // both show; the music player joins these lists when it is installed.
    HookList<void()> gameLaunched;          // stop the normal and the ambient music
    HookList<void()> gameEnded;             // play them again where they are enabled
    HookList<void()> musicSwitchesChanged;  // one panel changed MUSIC; the others show it (without answering)
};

// A part of the program that owns its windows and actions. The main window calls it at the right moments;
// it reaches the rest of the program through the FeatureHost only.
class Feature {
public:
    virtual ~Feature() = default;
    // Menu and tool-bar ids with what they do; the main window enables and connects them.
    virtual CommandTable commands() { return {}; }
    // The loaded or changed settings, while saving is suspended.
    virtual void applySettings(const TSettings&) {}
    // The game folder setting changed (Advanced Settings).
    virtual void gameFolderChanged() {}
    // Captions follow the language through the caption registry; this is for anything more.
    virtual void languageChanged() {}
    // The main window is going away; the windows still exist.
    virtual void shutdown() {}
};

using FeatureList = std::vector<std::unique_ptr<Feature>>;

// Every feature of the program, in the order they are installed (src/app/features/Features.cpp).
FeatureList installFeatures(FeatureHost& host);
