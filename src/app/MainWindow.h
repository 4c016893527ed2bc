#pragma once

#include "app/ActionRegistry.h"
#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/ScintillaEditor.h"
#include "app/StartupHooks.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "settings/Settings.h"

#include <QHash>

class DiskWatch;
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class NewFileWindow;
struct MenuItemDef;

// The main window: menus, tool bars, the editor tabs with the split window, the panels around them and
// the two status lines. The document logic lives in DocumentTabs; this class is its window side.
class MainWindow : public QMainWindow, public DocumentHost {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    DocumentTabs& documents() { return documents_; }
    StartupHooks startupHooks;
    WindowHooks windowHooks;
    const FeatureList& features() const { return features_; }
    // One more feature after those of the list (tests, optional parts): its commands connect at once and it
    // takes part in settings, game-folder changes and shutdown like the others.
    Feature* installFeature(const std::function<std::unique_ptr<Feature>(FeatureHost&)>& make);
    QAction* action(const QString& id) const { return actions_.action(id); }
    const IconList& icons() const { return icons_; }
    ScintillaEditor* currentEditor() const;
    ScintillaEditor* splitEditor() const;
    QTabWidget* tabs() const { return tabs_; }
    NewFileWindow* newFileWindow() const { return newFileWindow_; }
    class SessionKeeper* session() const { return session_; }
    class RenameFileWindow* renameWindow() const { return renameWindow_; }
    class GoToWindow* goToWindow() const { return goToWindow_; }
    class FeatureNotAvailableWindow* missingWindow() const { return missingWindow_; }
    class EditorSettingsWindow* editorSettings() const { return editorSettings_; }
    // Shows a place of a report: the file's tab (opened when needed) with the line selected.
    void openAt(const QString& file, int line);
    // Whether an optional package of at least that version is installed (its installed-version file says;
    // tests may answer through `pluginAvailable`).
    bool isPluginOfVersionAvailable(int index, int major, int minor, int patch) const;
    // Editors of tool windows and result panels take the editors' background and text colour; a window
    // registers its editors once when it is built (they must outlive the main window or unregister).
    void registerAuxiliaryEditor(QsciScintilla* editor);
    void unregisterAuxiliaryEditor(QsciScintilla* editor);
    void SetSynsColors();
    // Puts the side panels, tool bars and status lines where the settings say.
    void relayoutPanels();
    int dialogPanelWidth() const;
    std::function<bool(int index, const TVersion& version)> pluginAvailable;

    // The sequence that runs when the splash shows the window for the first time.
    void firstShow();
    void SetFormCaption();
    // Applies the loaded settings to the windows (language, menu checks, colours, layout).
    // False when not even the English language file could be read.
    bool SettingsSet();
    // The status line's notice field (language fallback and similar short notes).
    void showNotice(const QString& text);
    void showAdvancedSettings();
    void showEditorSettings();
    // Files handed over by a later start or dropped on the window.
    void openFiles(const QStringList& files);
    // Ends the program without the shutdown questions.
    void endProgram();

    // DocumentHost
    DocumentEditor* addTabPage(const QString& caption, int icon) override;
    void removeTabPage(int index) override;
    int currentTabIndex() const override;
    void setCurrentTabIndex(int index) override;
    void setTabCaption(int index, const QString& caption) override;
    void setTabIcon(int index, int icon) override;
    bool askYesNo(const QString& text) override;
    void inform(const QString& text) override;
    void showError(const QString& text) override;
    int askChoice(const QString& text, const QStringList& buttons) override;
    int chooseCodePage() override;
    NewFileAnswer runNewFileWindow(bool exitEnabled, bool blankPanel) override;
    void refreshLabels() override;

    // Questions are answered by this function when set (tests, automation); otherwise a box asks.
    std::function<bool(const QString&)> answerQuestion;
    std::function<int(const QString&, const QStringList&)> answerChoice;
    std::function<int()> answerCodePage;
    // Folder and file choices of the features are answered by this function when set (title, start or filter).
    std::function<QString(const QString&, const QString&)> answerFolder;

public slots:
    void newDocument();
    bool openDocuments();
    void saveCurrent();
    void saveCurrentAs();
    void closeCurrent();
    void exitProgram();
    void toggleSplitWindow();
    void copyToSplitWindow();
    void openInSplitWindow(const QString& fileName);
    void showTabList();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Compares the open tabs with their files, unless a modal window is asking something already.
    void checkDiskChanges();
    void connectSmallDialogs();
    void connectViewMenu();
    void syncViewMenu();
    void applyEditorLook();
    void captionOf(QWidget* widget, int line, const char* english, const QString& suffix = {});
    QWidget* buildCentre();
    QWidget* buildStatusLines();
    QWidget* placeholderPanel(const QString& title, const QString& text, QWidget* content, int titleLine);
    void connectActions();
    void currentTabChanged();
    void refreshStatus(bool fromCaret);
    void editEvent(void (QsciScintilla::*editorOp)(), const char* lineEditSlot);
    void changeSelectionCase(bool upper);
    void deleteContent(bool requireFocus);

    AppContext& context_;
    IconList icons_;
    DocumentTabs documents_;
    EditorLook look_;
    ActionRegistry actions_;
    QTabWidget* tabs_ = nullptr;
    QStackedWidget* centreStack_ = nullptr;
    QWidget* blankPanel_ = nullptr;
    QSplitter* editorSplitter_ = nullptr;
    class SplitWindowPanel* splitPanel_ = nullptr;
    class AdvancedSettingsWindow* advancedSettings_ = nullptr;
    class SessionKeeper* session_ = nullptr;
    QWidget* dialogPanel_ = nullptr;
    QWidget* folderPanel_ = nullptr;
    QWidget* outlinePanel_ = nullptr;
    QSplitter* leftColumn_ = nullptr;
    QSplitter* rightColumn_ = nullptr;
    QSplitter* panelSplitter_ = nullptr;
    class RenameFileWindow* renameWindow_ = nullptr;
    class GoToWindow* goToWindow_ = nullptr;
    class FeatureNotAvailableWindow* missingWindow_ = nullptr;
    class EditorSettingsWindow* editorSettings_ = nullptr;
    QList<QsciScintilla*> auxiliaryEditors_;
    NewFileWindow* newFileWindow_ = nullptr;
    class StatusLines* statusLines_ = nullptr;
    DiskWatch* diskWatch_ = nullptr;
    bool removingPage_ = false;
    std::unique_ptr<FeatureHost> host_;
    FeatureList features_;
    void installFeatures();
    void languageChanged();
    QWidget* placePanel(const PanelSpec& spec);
    void insertToolBarWidget(const QString& actionId, QWidget* widget);
    QSplitter* bottomSplitter_ = nullptr;
    bool ending_ = false;
};

using TForm1 = MainWindow;
