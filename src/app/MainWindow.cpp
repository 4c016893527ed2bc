#include "app/MainWindow.h"

#include "app/AdvancedSettingsWindow.h"
#include "app/EditorSettingsWindow.h"
#include "app/FolderViewPanel.h"
#include "app/MenuTable.h"
#include "app/NewFileWindow.h"
#include "app/SessionKeeper.h"
#include "app/SlideOutPanel.h"
#include "app/SmallDialogs.h"
#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "documents/DiskWatch.h"
#include "documents/DocumentLines.h"
#include "documents/Encodings.h"
#include "documents/FolderView.h"
#include "gamedata/ou/OuUpdaterWindow.h"
#include "generators/DialogHeader.h"
#include "generators/pages/DialogPage.h"
#include "generators/pages/NpcPage.h"
#include "language/GothicTokens.h"
#include "language/HighlighterKinds.h"
#include "language/checks/AdvancedCheck.h"
#include "language/widgets/AdvancedCheckWindow.h"
#include "language/widgets/CheckResultsPanel.h"
#include "language/widgets/EditorLookup.h"
#include "language/widgets/GothicCompletion.h"
#include "language/widgets/GothicHighlighter.h"
#include "language/widgets/HighlighterMenus.h"
#include "language/widgets/ObjectPanel.h"
#include "language/widgets/OutlineTree.h"
#include "language/widgets/SearchReplaceWindow.h"
#include "settings/Layout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* statusField(const QString& name, int minWidth, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(minWidth);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    return l;
}

}  // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      documents_(*this, context.language, context.APPLICATIONFOLDER, CodePage::systemAnsiCodePage())
{
    setObjectName(QStringLiteral("MainWindow"));
    setMinimumSize(900, 600);
    setAcceptDrops(true);
    setWindowIcon(QIcon(QStringLiteral(":/icons/mervalind.png")));

    buildMenus();
    buildToolBars();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildCentre(), 1);
    layout->addWidget(buildStatusLines());
    setCentralWidget(central);

    newFileWindow_ = new NewFileWindow(context_, this);
    newFileWindow_->openFile = [this] {
        openDocuments();
        return !documents_.EDITS.isEmpty();
    };
    newFileWindow_->openChangeLog = [this] {
        documents_.OpenFile(context_.changeLogPath(), false);
        return !documents_.EDITS.isEmpty();
    };
    newFileWindow_->exitProgram = [this] { exitProgram(); };

    // Files changed behind a tab (another program, Replace In Files) are looked at when they change and
    // when the program comes back to the front.
    diskWatch_ = new DiskWatch(this);
    diskWatch_->changed = [this] { checkDiskChanges(); };
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkDiskChanges();
    });

    advancedSettings_ = new AdvancedSettingsWindow(*context_.store, context_.captions, this);
    advancedSettings_->applied = [this] {
        documents_.setAnsiCodePage(context_.settings().ANSICODEPAGE > 0 ? context_.settings().ANSICODEPAGE
                                                                        : CodePage::systemAnsiCodePage());
        CodePage::setAnsiCodePageOverride(context_.settings().ANSICODEPAGE);
        folderView_->FillFolderView(context_.settings().PATHGOTHIC);
        ouUpdater_->refreshGameFolder();
    };
    startupHooks.fillFolderView = [this] { folderView_->FillFolderView(context_.settings().PATHGOTHIC); };
    settingsAppliers.push_back([this](const TSettings&) { folderView_->applyFilterSettings(); });

    startupHooks.programWasUpdated = [this] {
        return context_.store->LASTVERSION.value() != 0 &&
               !IsEqual(context_.store->LASTVERSION, context_.identity.VERSION);
    };
    startupHooks.contributeOnStart = [this] { return context_.settings().CONTRIBUTEONSTART; };
    startupHooks.readLibrarySettings = [this] { context_.store->ReadLibrarySettings(); };

    setUpLanguageServices();
    session_ = new SessionKeeper(context_, *this);
    renameWindow_ = new RenameFileWindow(context_, *this);
    goToWindow_ = new GoToWindow(context_, *this);
    missingWindow_ = new FeatureNotAvailableWindow(context_, this);
    ouUpdater_ = new OuUpdaterWindow(
        *context_.store, context_.captions, context_.language, context_.APPLICATIONFOLDER,
        [this](const QString& file, int line) { openAt(file, line); }, this);
    ouUpdater_->setAppIdentity(context_.identity);
    ouUpdater_->setChangeGameFolder([this] { showAdvancedSettings(); });
    settingsAppliers.push_back([this](const TSettings& s) {
        ouUpdater_->refreshGameFolder();
        ouUpdater_->setWindowFlag(Qt::WindowStaysOnTopHint, s.STAYONTOP.OUUPDATER);
    });
    SearchHost searchHost;
    searchHost.currentEditor = [this]() -> QsciScintilla* { return currentEditor(); };
    searchHost.documents = [this] {
        std::vector<SearchDocument> list;
        for (const TEdit& e : std::as_const(documents_.EDITS))
            list.push_back({dynamic_cast<ScintillaEditor*>(e.EDIT), e.FILENAME, e.FILEPATH, e.CHANGED});
        return list;
    };
    searchHost.saveDocument = [this](QsciScintilla* editor) {
        return documents_.SaveMyFile(documents_.indexOfEditor(dynamic_cast<ScintillaEditor*>(editor)), false);
    };
    searchHost.showResults = [this](const QString& highlight) { showResults(highlight); };
    searchWindow_ = new SearchReplaceWindow(*context_.store, context_.captions, context_.language, syntaxResults_,
                                            context_.folder(QStringLiteral("data")), std::move(searchHost), this);
    CheckHost checkHost;
    checkHost.documents = [this] {
        std::vector<CheckDocument> list;
        for (const TEdit& e : std::as_const(documents_.EDITS))
            list.push_back({e.fullName(), e.EDIT->text()});
        return list;
    };
    checkHost.currentDocument = [this] {
        const TEdit* e = documents_.currentEdit();
        return e ? CheckDocument{e->fullName(), e->EDIT->text()} : CheckDocument{};
    };
    checkHost.showResults = [this] {
        showResults();
        results_->editor()->repaint();
    };
    checkWindow_ = new AdvancedCheckWindow(*context_.store, context_.captions, context_.language, syntaxResults_,
                                           std::move(checkHost), this);
    settingsAppliers.push_back([this](const TSettings&) {
        searchWindow_->applySettings();
        checkWindow_->applySettings();
    });
    editorSettings_ = new EditorSettingsWindow(context_, this);
    editorSettings_->applied = [this] { applyEditorLook(); };
    editorSettings_->highlightsPreview = [this](const THight& colours) {
        if (startupHooks.previewHighlights)
            startupHooks.previewHighlights(colours);
    };
    connectActions();
    connectSettingsMenu();
    connectEncodingMenu();
    connectGameFolderMenus();
    connectSmallDialogs();
    connectViewMenu();
    for (const CommandTable& table : {dialogPage_->commands(), npcPage_->commands()}) {
        for (const auto& [id, handler] : table) {
            if (QAction* a = action(id)) {
                a->setEnabled(true);
                connect(a, &QAction::triggered, this, handler);
            }
        }
    }
    documents_.hooks.scanDialogHeader = [this](int i) {
        TEdit& e = documents_.EDITS[i];
        ScanForDialog(e.DIALOG, e.EDIT->text());
    };
    SetFormCaption();
    refreshLabels();
}

MainWindow::~MainWindow()
{
    // The children outlive this body; none of their signals may reach members that are gone by then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    context_.captions.removeOwner(this);
    if (startupHooks.onShutdown)
        startupHooks.onShutdown();
}

// ---------------------------------------------------------------- settings

void MainWindow::setChecked(const QString& id, bool on)
{
    if (QAction* a = actions_.value(id)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

void MainWindow::applyEditorLook()
{
    const TSettings& s = context_.settings();
    auto color = [](TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    look_.background = color(s.COLORBACKGROUND);
    look_.text = color(s.COLORTEXT);
    look_.fontName = s.FONTNAME;
    look_.fontSize = s.FONTSIZE > 0 ? s.FONTSIZE : 10;
    for (int i = 0; i < tabs_->count(); ++i)
        if (auto* e = qobject_cast<ScintillaEditor*>(tabs_->widget(i)))
            e->applyLook(look_);
    SetSynsColors();
    // The trees take the editors' background and text colour.
    for (QTreeWidget* tree : {folderView_->tree(), static_cast<QTreeWidget*>(outline_)}) {
        if (!tree)
            continue;
        QPalette pal = tree->palette();
        pal.setColor(QPalette::Base, look_.background);
        pal.setColor(QPalette::Text, look_.text);
        tree->setPalette(pal);
    }
    if (startupHooks.setAllHighlighters)
        startupHooks.setAllHighlighters();
}

void MainWindow::registerAuxiliaryEditor(QsciScintilla* editor)
{
    if (editor && !auxiliaryEditors_.contains(editor))
        auxiliaryEditors_.append(editor);
}

void MainWindow::unregisterAuxiliaryEditor(QsciScintilla* editor)
{
    auxiliaryEditors_.removeAll(editor);
}

void MainWindow::SetSynsColors()
{
    for (QsciScintilla* e : auxiliaryEditors_) {
        e->setPaper(look_.background);
        e->setColor(look_.text);
    }
}

bool MainWindow::SettingsSet()
{
    SettingsStore& store = *context_.store;
    TSettings& s = store.SETTINGS;
    store.NOSAVEPERIOD = true;
    // The language step saves the file (when saving is on), so every start writes the running version.
    const bool languageLoaded = context_.interfaceLanguage->LanguageChange(s.LANGUAGE, true);
    showNotice(context_.interfaceLanguage->notice());
    setChecked(QStringLiteral("settings.saved_on_change"), s.SETTINGSSAVED);
    setChecked(QStringLiteral("settings.open_last_tabs"), s.OPENLASTTABSONSTART);
    setChecked(QStringLiteral("settings.start_maximized"), s.STARTMAXIMILIZED);
    setChecked(QStringLiteral("settings.reopen_active"), s.REOPENACTIVE);
    setChecked(QStringLiteral("settings.search_for_updates"), s.SEARCHFORUPDATES);
    setChecked(QStringLiteral("settings.user.only_user"), s.YOUAREUSERONLY);
    setChecked(QStringLiteral("settings.user.show_on_start"), s.SHOWUSERPANEL);
    setChecked(QStringLiteral("settings.user.texts_to_right"), s.TEXTSGOINGTOTHERIGHT);
    setChecked(QStringLiteral("settings.user.texts_stopped"), s.MOVINGTEXTSSTOPPED);
    setChecked(QStringLiteral("file.encoding.save_if_changed"), s.ENCODINGSAVEFILEIFCHANGED);
    documents_.encodingSaveIfChanged = s.ENCODINGSAVEFILEIFCHANGED;
    CodePage::setAnsiCodePageOverride(s.ANSICODEPAGE);
    documents_.setAnsiCodePage(CodePage::systemAnsiCodePage());
    if (s.STARTMAXIMILIZED)
        setWindowState(windowState() | Qt::WindowMaximized);
    applyEditorLook();
    context_.settings().ALWAYSONTOP = false;
    syncViewMenu();
    relayoutPanels();
    for (const auto& apply : settingsAppliers)
        apply(s);
    store.NOSAVEPERIOD = false;
    refreshLabels();
    return languageLoaded;
}

void MainWindow::showNotice(const QString& text)
{
    noticeLabel_->setText(text);
    noticeLabel_->setVisible(!text.isEmpty());
}

void MainWindow::showAdvancedSettings()
{
    const QString before = context_.settings().PATHGOTHIC;
    advancedSettings_->exec();
    // F1 and the hints need the symbol database of the new game.
    if (context_.settings().PATHGOTHIC != before)
        objectPanel_->offerToBuild(context_.settings().PATHGOTHIC);
}

void MainWindow::connectSettingsMenu()
{
    SettingsStore& store = *context_.store;
    TSettings& s = store.SETTINGS;
    struct Toggle {
        const char* id;
        bool* field;
    };
    const Toggle toggles[] = {
        {"settings.open_last_tabs", &s.OPENLASTTABSONSTART},
        {"settings.start_maximized", &s.STARTMAXIMILIZED},
        {"settings.search_for_updates", &s.SEARCHFORUPDATES},
        {"settings.user.only_user", &s.YOUAREUSERONLY},
        {"settings.user.show_on_start", &s.SHOWUSERPANEL},
        {"settings.user.texts_to_right", &s.TEXTSGOINGTOTHERIGHT},
        {"settings.user.texts_stopped", &s.MOVINGTEXTSSTOPPED},
        {"settings.reopen_active", &s.REOPENACTIVE},
        {"file.encoding.save_if_changed", &s.ENCODINGSAVEFILEIFCHANGED},
    };
    for (const Toggle& t : toggles) {
        QAction* a = actions_.value(QString::fromLatin1(t.id));
        if (!a)
            continue;
        a->setEnabled(true);
        a->setCheckable(true);
        a->setChecked(*t.field);
        bool* field = t.field;
        const QString id = QString::fromLatin1(t.id);
        connect(a, &QAction::triggered, this, [this, field, id, &store](bool on) {
            *field = on;
            if (id == u"file.encoding.save_if_changed")
                documents_.encodingSaveIfChanged = on;
            if (id == u"settings.reopen_active" && !on && documents_.hooks.clearRecentFiles)
                documents_.hooks.clearRecentFiles();
            store.applySavingRule();
        });
    }
    if (QAction* a = actions_.value(QStringLiteral("settings.saved_on_change"))) {
        a->setEnabled(true);
        a->setCheckable(true);
        a->setChecked(s.SETTINGSSAVED);
        connect(a, &QAction::triggered, this, [&store](bool on) { store.setSettingsSaved(on); });
    }

    const char* languages[] = {"settings.language.english",    "settings.language.deutsch", "settings.language.cestina",
                               "settings.language.slovencina", "settings.language.russian", "settings.language.polski",
                               "settings.language.francais"};
    for (int code = 0; code < 7; ++code) {
        QAction* a = actions_.value(QString::fromLatin1(languages[code]));
        if (!a)
            continue;
        a->setEnabled(true);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, code] {
            if (!context_.interfaceLanguage->LanguageChange(code, true))
                showError(context_.interfaceLanguage->error());
            showNotice(context_.interfaceLanguage->notice());
            refreshLabels();
        });
    }
    context_.interfaceLanguage->languageChecked = [this, languages](int code) {
        for (int c = 0; c < 7; ++c)
            setChecked(QString::fromLatin1(languages[c]), c == code);
    };
    onAction(QStringLiteral("settings.advanced_settings"), [this] { showAdvancedSettings(); });
    onAction(QStringLiteral("settings.editor_settings"), [this] {
        editorSettings_->setWindowFlag(Qt::WindowStaysOnTopHint, context_.settings().STAYONTOP.EDITORSETTINGS);
        editorSettings_->show();
        editorSettings_->raise();
    });
}

void MainWindow::relayoutPanels()
{
    const TPanels& p = context_.settings().PANELS;
    struct Place {
        QWidget* panel;
        bool visible;
        bool right;
        int width;
    } const places[] = {
        {dialogPanel_, p.DIALOGPANEL, p.DIALOGONRIGHT, 240},
        {outlinePanel_, p.TREEVIEWPANEL, p.TREEVIEWONRIGHT, panelWidthFor(p.TREEVIEWWIDTH)},
        {folderPanel_, p.FOLDERVIEWPANEL, p.FOLDERVIEWONRIGHT, panelWidthFor(p.FOLDERVIEWWIDTH)},
    };
    int leftWidth = 0, rightWidth = 0;
    for (const Place& place : places) {
        QSplitter* column = place.right ? rightColumn_ : leftColumn_;
        if (place.panel->parentWidget() != column)
            column->addWidget(place.panel);
        place.panel->setVisible(place.visible);
        if (place.visible)
            (place.right ? rightWidth : leftWidth) = std::max(place.right ? rightWidth : leftWidth, place.width);
    }
    leftColumn_->setVisible(leftWidth > 0);
    rightColumn_->setVisible(rightWidth > 0);
    const int total = std::max(panelSplitter_->width(), 900);
    panelSplitter_->setSizes({leftWidth, std::max(total - leftWidth - rightWidth, 200), rightWidth});
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (bar->objectName() == u"toolbar.main")
            bar->setVisible(p.MAINTOOLBAR);
        else if (bar->objectName() == u"toolbar.dialog")
            bar->setVisible(p.TOOLBAR1);
        else if (bar->objectName() == u"toolbar.right")
            bar->setVisible(p.RIGHTTOOLBAR);
    }
    lowerLine_->setVisible(p.LOWERLINE1);
    lowerLine2_->setVisible(p.LOWERLINE2);
}

void MainWindow::syncViewMenu()
{
    const TPanels& p = context_.settings().PANELS;
    const std::pair<const char*, bool> checks[] = {
        {"view.main_toolbar", p.MAINTOOLBAR},
        {"view.dialog_toolbar", p.TOOLBAR1},
        {"view.right_toolbar", p.RIGHTTOOLBAR},
        {"view.dialog_panel", p.DIALOGPANEL},
        {"view.treeview_panel", p.TREEVIEWPANEL},
        {"view.folderview_panel", p.FOLDERVIEWPANEL},
        {"view.lower_line", p.LOWERLINE1},
        {"view.lower_line2", p.LOWERLINE2},
        {"view.dialog_panel_right", p.DIALOGONRIGHT},
        {"view.treeview_right", p.TREEVIEWONRIGHT},
        {"view.folderview_right", p.FOLDERVIEWONRIGHT},
        {"view.always_on_top", context_.settings().ALWAYSONTOP},
    };
    for (auto [id, on] : checks)
        setChecked(QString::fromLatin1(id), on);
    const char* widths[] = {"200", "240", "285", "320"};
    for (int i = 0; i < 4; ++i) {
        setChecked(QStringLiteral("view.treeview_width.") + QLatin1String(widths[i]),
                   panelWidthFor(p.TREEVIEWWIDTH) == panelWidthFor(i));
        setChecked(QStringLiteral("view.folderview_width.") + QLatin1String(widths[i]),
                   panelWidthFor(p.FOLDERVIEWWIDTH) == panelWidthFor(i));
    }
}

void MainWindow::connectViewMenu()
{
    TPanels& p = context_.settings().PANELS;
    const std::pair<const char*, bool*> toggles[] = {
        {"view.main_toolbar", &p.MAINTOOLBAR},
        {"view.dialog_toolbar", &p.TOOLBAR1},
        {"view.right_toolbar", &p.RIGHTTOOLBAR},
        {"view.dialog_panel", &p.DIALOGPANEL},
        {"view.treeview_panel", &p.TREEVIEWPANEL},
        {"view.folderview_panel", &p.FOLDERVIEWPANEL},
        {"view.lower_line", &p.LOWERLINE1},
        {"view.lower_line2", &p.LOWERLINE2},
        {"view.dialog_panel_right", &p.DIALOGONRIGHT},
        {"view.treeview_right", &p.TREEVIEWONRIGHT},
        {"view.folderview_right", &p.FOLDERVIEWONRIGHT},
    };
    for (auto [id, field] : toggles) {
        QAction* a = actions_.value(QString::fromLatin1(id));
        if (!a)
            continue;
        a->setEnabled(true);
        a->setCheckable(true);
        bool* f = field;
        connect(a, &QAction::triggered, this, [this, f](bool on) {
            *f = on;
            relayoutPanels();
            context_.store->applySavingRule();
        });
    }
    const char* widths[] = {"200", "240", "285", "320"};
    for (int i = 0; i < 4; ++i) {
        for (auto [menu, field] : {std::pair{"view.treeview_width.", &p.TREEVIEWWIDTH},
                                   std::pair{"view.folderview_width.", &p.FOLDERVIEWWIDTH}}) {
            QAction* a = actions_.value(QLatin1String(menu) + QLatin1String(widths[i]));
            if (!a)
                continue;
            a->setEnabled(true);
            a->setCheckable(true);
            int* f = field;
            connect(a, &QAction::triggered, this, [this, f, i] {
                *f = i;
                syncViewMenu();
                relayoutPanels();
                context_.store->applySavingRule();
            });
        }
    }
    if (QAction* a = actions_.value(QStringLiteral("view.always_on_top"))) {
        a->setEnabled(true);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this](bool on) {
            context_.settings().ALWAYSONTOP = on;
            setWindowFlag(Qt::WindowStaysOnTopHint, on);
            show();
        });
    }
    // The "X" of a side panel hides it like its View menu entry does.
    const std::pair<QWidget*, const char*> closers[] = {{dialogPanel_, "view.dialog_panel"},
                                                        {outlinePanel_, "view.treeview_panel"},
                                                        {folderPanel_, "view.folderview_panel"}};
    for (auto [panel, id] : closers) {
        auto* close = panel->findChild<QToolButton*>(QStringLiteral("panelClose"));
        QAction* a = actions_.value(QString::fromLatin1(id));
        if (!close || !a)
            continue;
        disconnect(close, nullptr, panel, nullptr);
        connect(close, &QToolButton::clicked, a, [a] {
            if (a->isChecked())
                a->trigger();
        });
    }
    syncViewMenu();
}

void MainWindow::setUpLanguageServices()
{
    const QString data = context_.folder(QStringLiteral("data"));
    highlighters_ = new HighlighterSet(GothicVocabulary::fromDataFolder(data), this);
    highlighters_->attach(results_->editor(), HIGHGOTHIC);
    completion_ = new GothicCompletion(this);
    completion_->setWords(GothicCompletion::CompletionWordsFromDataFolder(data, &helpList_));
    highlighterMenus_ =
        new HighlighterMenus(documents_, *highlighters_, *completion_, context_.captions, context_.language, this);
    if (QMenu* view = findChild<QMenu*>(QStringLiteral("view"))) {
        view->addSeparator();
        view->addMenu(highlighterMenus_->highlighterMenu());
        view->addMenu(highlighterMenus_->completionMenu());
    }
    objectPanel_->gameFolder = [this] { return context_.settings().PATHGOTHIC; };
    objectPanel_->ansiCodePage = [this] { return context_.settings().ANSICODEPAGE; };
    connect(objectPanel_, &ObjectPanel::helpListChanged, this, [this] {
        completion_->setWords(
            GothicCompletion::CompletionWordsFromDataFolder(context_.folder(QStringLiteral("data")), &helpList_));
    });
    connect(objectPanel_, &ObjectPanel::problem, this, [this](const QString& text) { showError(text); });
    lookup_ = new EditorLookup(helpList_, descriptions_, context_.language, this);
    lookup_->openDefinition = [this](int index) { objectPanel_->goToDefinition(index); };

    startupHooks.setAllHighlighters = [this] {
        QFont font(look_.fontName, look_.fontSize);
        highlighters_->applyHighlightColours(context_.settings().HIGHT);
        highlighters_->setEditorLook(look_.background, look_.text, font);
        highlighters_->setAllHighlighters();
    };
    startupHooks.previewHighlights = [this](const THight& c) { highlighters_->applyHighlightColours(c); };
    startupHooks.loadSymbolDatabase = [this] {
        for (const QString& p : objectPanel_->loadSymbolDatabase())
            showNotice(p);
        completion_->setWords(
            GothicCompletion::CompletionWordsFromDataFolder(context_.folder(QStringLiteral("data")), &helpList_));
    };
    documents_.hooks.chooseHighlighter = [this](int i) { highlighterMenus_->HighlighterOnStart(i); };
    documents_.hooks.buildOutline = [this](int i, bool refresh) { outline_->NewTreeNodeA(i, refresh); };
    documents_.hooks.removeFromOutline = [this](const QString& name) { outline_->removeDocument(name); };
    onAction(QStringLiteral("main.syntax_check"), [this] { checkCurrentDocument(); });
    onAction(QStringLiteral("main.check_panel"), [this] { resultPanel_->setVisible(!resultPanel_->isVisible()); });
    onAction(QStringLiteral("search.object_information"), [this] { objectPanel_->showObjectInformation(); });
    onAction(QStringLiteral("search.object_description"), [this] { objectPanel_->showObjectDescription(); });
}

void MainWindow::checkCurrentDocument()
{
    TEdit* e = documents_.currentEdit();
    if (!e)
        return;
    // The started line shows while the check runs; the check then writes the panel afresh.
    syntaxResults_.clear();
    resultPanel_->show();
    results_->showNow(CheckStartedText(e->fullName(), context_.language));
    OUTPUTITEMS outputs;
    SyntaxCheckA(e->EDIT->text(), e->fullName(), false, syntaxResults_, outputs, context_.language);
    showResults();
}

void MainWindow::showResults()
{
    showResults(QString());
}

void MainWindow::showResults(const QString& highlight)
{
    resultPanel_->show();
    results_->showLines(highlight);
}

void MainWindow::quickSearch()
{
    if (quickSearch_)
        searchWindow_->searchCurrent(quickSearch_->text());
}

void MainWindow::openAt(const QString& file, int line)
{
    // Result lines may name a file with the system's separators, an open document with "/".
    const QString wanted = QDir::fromNativeSeparators(file);
    const auto same = [&wanted](const TEdit& e) { return QDir::fromNativeSeparators(e.fullName()) == wanted; };
    const auto open = std::find_if(documents_.EDITS.cbegin(), documents_.EDITS.cend(), same);
    documents_.IfOpenFile(open != documents_.EDITS.cend() ? open->fullName() : file);
    TEdit* e = documents_.currentEdit();
    ScintillaEditor* editor = currentEditor();
    if (!e || !editor || !same(*e))
        return;
    // The whole line is selected with the caret at its start (column 1).
    const int index = std::clamp(line - 1, 0, std::max(editor->lines() - 1, 0));
    if (index + 1 < editor->lines())
        editor->setSelection(index + 1, 0, index, 0);
    else
        editor->setSelection(index, editor->text(index).size(), index, 0);
    editor->ensureLineVisible(index);
    editor->setFocus();
}

void MainWindow::connectSmallDialogs()
{
    onAction(QStringLiteral("tools.ou_updater"), [this] {
        ouUpdater_->show();
        ouUpdater_->raise();
        ouUpdater_->activateWindow();
    });
    onAction(QStringLiteral("search.replace"), [this] {
        searchWindow_->show();
        searchWindow_->raise();
        searchWindow_->activateWindow();
    });
    onAction(QStringLiteral("tools.advanced_syntax_check"), [this] {
        checkWindow_->show();
        checkWindow_->raise();
        checkWindow_->activateWindow();
    });
    onAction(QStringLiteral("dialog.search"), [this] { quickSearch(); });
    onAction(QStringLiteral("file.rename"), [this] { renameWindow_->exec(); });
    onAction(QStringLiteral("search.goto"), [this] {
        goToWindow_->show();
        goToWindow_->raise();
    });
    // The catalogues are files of the script library, opened with the system's viewer.
    static const std::pair<const char*, const char*> catalogues[] = {
        {"catalogue.vob", "VOBcatalog/vobcatalog.htm"},
        {"catalogue.tex", "Texture Library/Texturkatalog.chm"},
        {"catalogue.mob", "G2 Mob Catalog/G2MobCatalog.htm"},
        {"catalogue.pfx", "PFX Datenbank/PFX-Datenbank Version 1.26.html"},
    };
    for (const auto& [id, file] : catalogues) {
        const QString path =
            context_.folder(QStringLiteral("library")) + QStringLiteral("catalogs/") + QString::fromUtf8(file);
        onAction(QString::fromLatin1(id), [this, path] {
            if (isPluginOfVersionAvailable(0, 1, 0, 0))
                QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            else
                missingWindow_->ShowMissingLibrary(1, 0, 0);
        });
    }
}

bool MainWindow::isPluginOfVersionAvailable(int index, int major, int minor, int patch) const
{
    if (pluginAvailable)
        return pluginAvailable(index, TVersion{major, minor, patch});
    // Until the package list exists, the script library's own version file answers for it.
    const TVersion wanted{major, minor, patch};
    return index == 0 && !IsGreaterVersion(wanted, context_.store->VERSIONLIB);
}

void MainWindow::connectGameFolderMenus()
{
    // Go To Folder: each entry opens a folder of the game in the file manager.
    static const std::pair<const char*, const char*> folders[] = {
        {"gothic", ""},
        {"system", "System"},
        {"data", "Data"},
        {"modvdf", "Data/ModVDF"},
        {"tools", "_work/Tools"},
        {"vdfs", "_work/Tools/VDFS"},
        {"anims", "_work/Data/Anims"},
        {"meshes", "_work/Data/Meshes"},
        {"music", "_work/Data/Music"},
        {"scripts", "_work/Data/Scripts"},
        {"items", "_work/Data/Scripts/Content/Items"},
        {"story", "_work/Data/Scripts/Content/Story"},
        {"dialoge", "_work/Data/Scripts/Content/Story/Dialoge"},
        {"npc", "_work/Data/Scripts/Content/Story/NPC"},
        {"monster", "_work/Data/Scripts/Content/Story/NPC/Monster"},
        {"sound", "_work/Data/Sound"},
        {"textures", "_work/Data/Textures"},
        {"video", "_work/Data/Video"},
        {"worlds", "_work/Data/Worlds"},
    };
    for (const auto& [id, sub] : folders) {
        const QString relative = QString::fromLatin1(sub);
        onAction(QStringLiteral("search.goto_folder.") + QLatin1String(id), [this, relative] {
            QDesktopServices::openUrl(
                QUrl::fromLocalFile(GamePaths::resolve(context_.settings().PATHGOTHIC, relative)));
        });
    }
    // The file lists are read anew each time their menu opens.
    const char* lists[] = {nullptr,           "search.open_ini", "search.open_vm", "search.open_src",
                           "search.open_pml", "search.open_mds", "search.open_asc"};
    for (int kind = 1; kind <= 6; ++kind) {
        QMenu* menu = findChild<QMenu*>(QString::fromLatin1(lists[kind]));
        if (!menu)
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this, menu, kind] {
            menu->clear();
            const FolderView::FileListKind& k = FolderView::fileListKind(kind);
            const QString gameFolder = context_.settings().PATHGOTHIC;
            for (const QString& caption : FolderView::FindFilesOfExt(gameFolder, kind)) {
                QAction* a = menu->addAction(icons_.icon(k.icon), caption);
                connect(a, &QAction::triggered, this, [this, caption, gameFolder, &k] {
                    if (!caption.isEmpty())
                        documents_.OpenFile(
                            GamePaths::resolve(gameFolder, QString::fromLatin1(k.folder) + u'/' + caption), false);
                });
            }
        });
    }
}

void MainWindow::connectEncodingMenu()
{
    const QString directions[] = {QStringLiteral("file.encoding.to_utf8"), QStringLiteral("file.encoding.from_utf8")};
    for (int direction = 0; direction < 2; ++direction) {
        QMenu* menu = findChild<QMenu*>(directions[direction]);
        if (!menu)
            continue;
        int code = 0;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->menu())
                continue;
            a->setEnabled(true);
            const int c = code++;
            connect(a, &QAction::triggered, this,
                    [this, c, direction] { documents_.ApplyEncodingE(documents_.current(), c, direction); });
        }
    }
    if (QAction* a = actions_.value(QStringLiteral("file.encoding.actual_file_only"))) {
        a->setEnabled(true);
        a->setCheckable(true);
        a->setChecked(true);  // not stored: every start applies to the current file only
        connect(a, &QAction::triggered, this, [this](bool on) { documents_.actualFileOnly = on; });
    }
    onAction(QStringLiteral("file.open_ansi"), [this] {
        const QStringList files = QFileDialog::getOpenFileNames(this);
        for (const QString& f : files)
            documents_.OpenFile(f, true);
    });
    // Both write like "Save" and "Save As ...": the text in the ANSI code page.
    onAction(QStringLiteral("file.save_ansi"), [this] { saveCurrent(); });
    onAction(QStringLiteral("file.save_as_ansi"), [this] { saveCurrentAs(); });
}

void MainWindow::captionOf(QWidget* widget, int line, const char* english, const QString& suffix)
{
    widget->setProperty("text", QString::fromUtf8(english) + suffix);
    context_.captions.add(this, line, suffix, [widget](const QString& t) { widget->setProperty("text", t); });
}

// ---------------------------------------------------------------- menus and tool bars

QMenu* MainWindow::buildMenu(const MenuItemDef* defs, std::size_t count, QWidget* owner, const QString& rootId)
{
    QHash<QString, QMenu*> menus;
    auto* root = new QMenu(owner);
    menus.insert(rootId, root);
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItemDef& d = defs[i];
        const QString id = QString::fromLatin1(d.id);
        QMenu* parentMenu = menus.value(QString::fromLatin1(d.parent), root);
        switch (d.kind) {
        case MenuKind::Menu: {
            QMenu* m = parentMenu->addMenu(QString::fromUtf8(d.english));
            m->setObjectName(id);
            context_.captions.add(this, d.langLine, QString::fromUtf8(d.suffix),
                                  [m](const QString& t) { m->setTitle(t); });
            if (d.icon >= 0)
                m->setIcon(icons_.icon(d.icon));
            menus.insert(id, m);
            break;
        }
        case MenuKind::Separator: parentMenu->addSeparator(); break;
        case MenuKind::Action:
        case MenuKind::Check: {
            QAction* a = parentMenu->addAction(QString::fromUtf8(d.english));
            a->setObjectName(id);
            context_.captions.add(this, d.langLine, QString::fromUtf8(d.suffix),
                                  [a](const QString& t) { a->setText(t); });
            a->setCheckable(d.kind == MenuKind::Check);
            if (d.icon >= 0)
                a->setIcon(icons_.icon(d.icon));
            if (d.shortcut && *d.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
            a->setEnabled(false);  // enabled when a feature connects to it
            actions_.insert(id, a);
            break;
        }
        }
    }
    return root;
}

void MainWindow::buildMenus()
{
    QMenu* root = buildMenu(kMainMenu, kMainMenuCount, this, QString());
    for (QAction* a : root->actions())
        menuBar()->addAction(a);
    editorContextMenu_ = buildMenu(kEditorContextMenu, kEditorContextMenuCount, this, QString());
    tabContextMenu_ = buildMenu(kTabContextMenu, kTabContextMenuCount, this, QString());
    // Shortcuts of the main menu work everywhere in the window, also with the menu bar hidden.
    addActions(actions_.values());
}

void MainWindow::buildToolBars()
{
    QHash<QString, QToolBar*> bars;
    auto bar = [&](const QString& name, const QString& title, Qt::ToolBarArea area) {
        auto* tb = new QToolBar(title, this);
        tb->setObjectName(QStringLiteral("toolbar.") + name);
        tb->setIconSize(QSize(20, 20));
        tb->setMovable(false);
        addToolBar(area, tb);
        bars.insert(name, tb);
        return tb;
    };
    QToolBar* mainBar = bar(QStringLiteral("main"), QStringLiteral("Main Toolbar"), Qt::TopToolBarArea);
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* dialogBar = bar(QStringLiteral("dialog"), QStringLiteral("Dialog Toolbar"), Qt::TopToolBarArea);
    QToolBar* right = bar(QStringLiteral("right"), QStringLiteral("Right Toolbar"), Qt::RightToolBarArea);
    right->setOrientation(Qt::Vertical);
    // Tool bar titles are the captions of their View menu entries.
    for (auto [toolbar, menuId] : {std::pair{mainBar, "view.main_toolbar"}, std::pair{dialogBar, "view.dialog_toolbar"},
                                   std::pair{right, "view.right_toolbar"}}) {
        if (QAction* item = actions_.value(QString::fromLatin1(menuId))) {
            QToolBar* target = toolbar;
            connect(item, &QAction::changed, target, [target, item] { target->setWindowTitle(item->text()); });
        }
    }

    for (std::size_t i = 0; i < kToolButtonCount; ++i) {
        const ToolButtonDef& d = kToolButtons[i];
        const QString barName = QString::fromLatin1(d.toolbar);
        QString target = barName;
        if (barName == u"lower2" || barName == u"bookmark")
            continue;  // these live on the second status line
        if (barName == u"language" || barName == u"catalogue") {
            // These buttons fold into a slide-out panel at the end of their bar.
            const bool language = barName == u"language";
            SlideOutPanel*& panel = language ? languagePanel_ : cataloguePanel_;
            if (!panel) {
                panel = language ? new SlideOutPanel(167, 4000, this) : new SlideOutPanel(229, 10000, this);
                panel->setObjectName(language ? QStringLiteral("languagePanel") : QStringLiteral("cataloguePanel"));
                bars.value(language ? QStringLiteral("main") : QStringLiteral("dialog"))->addWidget(panel);
            }
            if (QString::fromLatin1(d.id).endsWith(u".slide"))
                continue;
            auto* b = new QToolButton(panel);
            b->setObjectName(QString::fromLatin1(d.id));
            b->setAutoRaise(true);
            QAction* twin = actions_.value(QString::fromLatin1(d.actionId));
            QAction* a = twin;
            if (!a) {
                a = new QAction(QString::fromUtf8(d.english), this);
                a->setObjectName(QString::fromLatin1(d.id));
                a->setEnabled(false);
                actions_.insert(QString::fromLatin1(d.id), a);
                context_.captions.add(this, d.langLine, [a](const QString& t) {
                    a->setText(t);
                    a->setToolTip(t);
                });
            }
            b->setDefaultAction(a);
            if (d.icon >= 0 && icons_.has(d.icon)) {
                b->setIcon(icons_.icon(d.icon));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            } else {
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
            b->setToolTip(QString::fromUtf8(d.english));
            if (twin)
                context_.captions.add(this, d.langLine, [b](const QString& t) { b->setToolTip(t); });
            panel->addButton(b);
            continue;
        }
        QToolBar* tb = bars.value(target);
        if (!tb)
            continue;
        const QString id = QString::fromLatin1(d.id);
        const QString text = QString::fromUtf8(d.english);
        QAction* menuAction = actions_.value(QString::fromLatin1(d.actionId));
        if (id == u"dialog.tabs") {
            tabsButton_ = new QToolButton(tb);
            tabsButton_->setObjectName(id);
            tabsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            if (d.icon >= 0)
                tabsButton_->setIcon(icons_.icon(d.icon));
            connect(tabsButton_, &QToolButton::clicked, this, &MainWindow::showTabList);
            tb->addWidget(tabsButton_);
            continue;
        }
        if (id == u"dialog.search") {
            // The quick search: the field left of its button.
            quickSearch_ = new QLineEdit(tb);
            quickSearch_->setObjectName(QStringLiteral("quickSearch"));
            quickSearch_->setFixedWidth(150);
            quickSearch_->setClearButtonEnabled(true);
            context_.captions.add(this, SearchWindowLine::QuickSearchHint, [this](const QString& t) {
                quickSearch_->setPlaceholderText(t);
                quickSearch_->setToolTip(t);
            });
            connect(quickSearch_, &QLineEdit::returnPressed, this, &MainWindow::quickSearch);
            tb->addWidget(quickSearch_);
        }
        QAction* a = nullptr;
        if (menuAction) {
            a = menuAction;
            tb->addAction(a);
            if (d.icon < 0 && a->icon().isNull()) {
                // A text button standing for a menu command keeps its short caption.
                auto* w = qobject_cast<QToolButton*>(tb->widgetForAction(a));
                if (w)
                    w->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
        } else {
            a = tb->addAction(text);
            a->setObjectName(id);
            a->setEnabled(false);
            actions_.insert(id, a);
        }
        if (d.icon >= 0 && icons_.has(d.icon)) {
            if (!menuAction)
                a->setIcon(icons_.icon(d.icon));
        }
        if (a->icon().isNull()) {
            if (auto* w = qobject_cast<QToolButton*>(tb->widgetForAction(a)))
                w->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        a->setToolTip(text);
        if (!menuAction) {
            context_.captions.add(this, d.langLine, [a](const QString& t) {
                a->setText(t);
                a->setToolTip(t);
            });
        } else {
            // The button's hint may have a line of its own; the menu entry keeps its caption.
            QToolButton* w = qobject_cast<QToolButton*>(tb->widgetForAction(a));
            if (w) {
                w->setToolTip(text);
                context_.captions.add(this, d.langLine, [w](const QString& t) { w->setToolTip(t); });
            }
        }
    }
}

QWidget* MainWindow::placeholderPanel(const QString& title, const QString& text, QWidget* content, int titleLine)
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    auto* label = new QLabel(panel);
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setText(title);
    if (titleLine >= 0)
        context_.captions.add(this, titleLine, [label](const QString& t) { label->setText(t); });
    header->addWidget(label, 1);
    auto* close = new QToolButton(panel);
    close->setText(QStringLiteral("X"));
    close->setObjectName(QStringLiteral("panelClose"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, panel, &QWidget::hide);
    header->addWidget(close);
    layout->addLayout(header);
    if (content) {
        layout->addWidget(content, 1);
    } else {
        auto* note = new QLabel(text, panel);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setEnabled(false);
        layout->addWidget(note, 1);
    }
    return panel;
}

QWidget* MainWindow::buildCentre()
{
    auto* vertical = new QSplitter(Qt::Vertical, this);
    auto* horizontal = new QSplitter(Qt::Horizontal, vertical);
    horizontal->setObjectName(QStringLiteral("panels"));

    // Left: the generator pages.
    auto* generatorPages = new QTabWidget(this);
    generatorPages->setObjectName(QStringLiteral("dialogPanel"));
    // The generators write through the document operations only.
    generatorContext_.insertText = [this](const QString& line) { documents_.InsertText(line); };
    generatorContext_.currentDialog = [this]() -> TDialog* {
        TEdit* e = documents_.currentEdit();
        return e ? &e->DIALOG : nullptr;
    };
    generatorContext_.currentText = [this] {
        const TEdit* e = documents_.currentEdit();
        return e ? e->EDIT->text() : QString();
    };
    generatorContext_.dialogHeaderChanged = [this] { refreshLabels(); };
    generatorContext_.editorArea = [this] { return static_cast<QWidget*>(centreStack_); };
    generatorContext_.captions = &context_.captions;
    generatorContext_.language = &context_.language;
    generatorContext_.identity = context_.identity;
    generatorContext_.applicationFolder = context_.APPLICATIONFOLDER;
    dialogPage_ = new DialogPage(generatorContext_, generatorPages);
    npcPage_ = new NpcPage(generatorContext_, {}, generatorPages);
    const char* pages[] = {"Dialog", "NPC", "Item", "Animal"};
    for (int i = 0; i < 4; ++i) {
        QWidget* page = nullptr;
        if (i == 0) {
            page = dialogPage_;
        } else if (i == 1) {
            page = npcPage_;
        } else {
            auto* note =
                new QLabel(QStringLiteral("The %1 generator appears here.").arg(QLatin1String(pages[i])), this);
            note->setAlignment(Qt::AlignCenter);
            note->setWordWrap(true);
            note->setEnabled(false);
            context_.captions.add(this, Lang::PageNoteDialog + i, [note](const QString& t) { note->setText(t); });
            page = note;
        }
        generatorPages->addTab(page, QLatin1String(pages[i]));
        context_.captions.add(this, Lang::PageDialog + i,
                              [generatorPages, i](const QString& t) { generatorPages->setTabText(i, t); });
    }
    dialogPanel_ = placeholderPanel(QStringLiteral("Dialog Panel"), {}, generatorPages, Lang::PanelDialog);
    QWidget* dialogPanel = dialogPanel_;
    dialogPanel->setMinimumWidth(180);

    folderView_ = new FolderViewPanel(context_, *this, this);
    folderPanel_ = placeholderPanel(QStringLiteral("Folder View"), {}, folderView_, Lang::PanelFolderView);

    // The side panels live in a column on either side of the editor; which side is a setting.
    leftColumn_ = new QSplitter(Qt::Vertical, horizontal);
    leftColumn_->setObjectName(QStringLiteral("leftColumn"));
    rightColumn_ = new QSplitter(Qt::Vertical, horizontal);
    rightColumn_->setObjectName(QStringLiteral("rightColumn"));
    leftColumn_->addWidget(dialogPanel);
    leftColumn_->addWidget(folderPanel_);

    // Centre: the editor tabs, or the blank panel while no file is open; the split window beside them.
    editorSplitter_ = new QSplitter(Qt::Horizontal, horizontal);
    centreStack_ = new QStackedWidget(editorSplitter_);
    tabs_ = new QTabWidget(centreStack_);
    tabs_->setObjectName(QStringLiteral("editorTabs"));
    tabs_->setMovable(true);
    tabs_->setDocumentMode(true);
    tabs_->setUsesScrollButtons(true);
    tabs_->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    tabs_->tabBar()->installEventFilter(this);
    connect(tabs_->tabBar(), &QTabBar::customContextMenuRequested, this, [this](const QPoint& p) {
        const int index = tabs_->tabBar()->tabAt(p);
        if (index >= 0)
            tabs_->setCurrentIndex(index);
        tabContextMenu_->popup(tabs_->tabBar()->mapToGlobal(p));
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (!removingPage_)
            currentTabChanged();
    });
    connect(tabs_->tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
        documents_.ChangeRangeOfPages(from, to);
        documents_.SetImageIndexOfEdit(to);
        currentTabChanged();
    });
    auto* blank = new QLabel(centreStack_);
    blankPanel_ = blank;
    blank->setObjectName(QStringLiteral("blankPanel"));
    blank->setAlignment(Qt::AlignCenter);
    captionOf(blank, Lang::NoFileOpened, "No file opened at the moment.");
    centreStack_->addWidget(tabs_);
    centreStack_->addWidget(blankPanel_);

    splitPanel_ = new QWidget(editorSplitter_);
    splitPanel_->setObjectName(QStringLiteral("splitWindow"));
    auto* splitLayout = new QVBoxLayout(splitPanel_);
    splitLayout->setContentsMargins(2, 2, 2, 2);
    auto* splitHeader = new QHBoxLayout;
    splitName_ = new QLabel(splitPanel_);
    splitName_->setObjectName(QStringLiteral("splitName"));
    splitPath_ = new QLabel(splitPanel_);
    splitPath_->setObjectName(QStringLiteral("splitPath"));
    splitPath_->setEnabled(false);
    // Long folders must not widen the panel; the label shows what fits.
    splitPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    splitName_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* open = new QPushButton(splitPanel_);
    captionOf(open, Lang::SplitOpen, "Open");
    auto* saveAs = new QPushButton(splitPanel_);
    captionOf(saveAs, Lang::SplitSaveAs, "Save As");
    auto* close = new QToolButton(splitPanel_);
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    splitHeader->addWidget(splitName_);
    splitHeader->addWidget(splitPath_, 1);
    splitHeader->addWidget(open);
    splitHeader->addWidget(saveAs);
    splitHeader->addWidget(close);
    splitLayout->addLayout(splitHeader);
    splitEditor_ = new ScintillaEditor(look_, splitPanel_);
    splitEditor_->setObjectName(QStringLiteral("splitEditor"));
    registerAuxiliaryEditor(splitEditor_);
    splitLayout->addWidget(splitEditor_, 1);
    connect(open, &QPushButton::clicked, this, &MainWindow::splitOpen);
    connect(saveAs, &QPushButton::clicked, this, &MainWindow::splitSaveAs);
    connect(close, &QToolButton::clicked, this, &MainWindow::toggleSplitWindow);
    editorSplitter_->addWidget(centreStack_);
    editorSplitter_->addWidget(splitPanel_);
    editorSplitter_->setStretchFactor(0, 3);
    editorSplitter_->setStretchFactor(1, 2);
    splitPanel_->hide();

    outline_ = new OutlineTree(documents_, context_.captions, context_.language, this);
    outline_->setIconProvider([this](int i) { return icons_.icon(i); });
    outlinePanel_ = placeholderPanel(QStringLiteral("TreeView"), {}, outline_, Lang::PanelTreeView);
    rightColumn_->addWidget(outlinePanel_);

    horizontal->addWidget(leftColumn_);
    horizontal->addWidget(editorSplitter_);
    horizontal->addWidget(rightColumn_);
    horizontal->setStretchFactor(0, 0);
    horizontal->setStretchFactor(1, 1);
    horizontal->setStretchFactor(2, 0);
    horizontal->setSizes({240, 800, 240});
    panelSplitter_ = horizontal;

    // Bottom: the check results and the object description share the lower area.
    results_ = new CheckResultsPanel(syntaxResults_, context_.captions, context_.language, this);
    resultPanel_ = placeholderPanel(QStringLiteral("Syntax Check"), {}, results_, Lang::PanelSyntaxCheck);
    QWidget* resultPanel = resultPanel_;
    resultPanel->hide();
    results_->openAt = [this](const QString& file, int line) { openAt(file, line); };
    results_->close = [this] { resultPanel_->hide(); };
    results_->advanced = [this] {
        checkWindow_->show();
        checkWindow_->raise();
        checkWindow_->activateWindow();
    };
    registerAuxiliaryEditor(results_->editor());
    objectPanel_ = new ObjectPanel(helpList_, descriptions_, documents_, context_.captions, context_.language,
                                   context_.APPLICATIONFOLDER, this);
    vertical->addWidget(horizontal);
    vertical->addWidget(resultPanel);
    vertical->addWidget(objectPanel_);
    vertical->setStretchFactor(0, 1);
    return vertical;
}

QWidget* MainWindow::buildStatusLines()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(2, 1, 2, 1);
    v->setSpacing(1);

    lowerLine_ = new QWidget(box);
    lowerLine_->setObjectName(QStringLiteral("lowerLine"));
    auto* h1 = new QHBoxLayout(lowerLine_);
    h1->setContentsMargins(0, 0, 0, 0);
    caretFirst_ = statusField(QStringLiteral("caretLine"), 50, lowerLine_);
    caretSecond_ = statusField(QStringLiteral("caretColumn"), 40, lowerLine_);
    caretFirst_->setToolTip(QStringLiteral("Line"));
    caretSecond_->setToolTip(QStringLiteral("Column"));
    context_.captions.add(this, Lang::CaretLineHint, [this](const QString& t) { caretFirst_->setToolTip(t); });
    context_.captions.add(this, Lang::CaretColumnHint, [this](const QString& t) { caretSecond_->setToolTip(t); });
    linesLabel_ = statusField(QStringLiteral("lineCount"), 70, lowerLine_);
    sizeLabel_ = statusField(QStringLiteral("textSize"), 80, lowerLine_);
    changedLabel_ = statusField(QStringLiteral("changedMarker"), 70, lowerLine_);
    pathLabel_ = statusField(QStringLiteral("fullPath"), 200, lowerLine_);
    pathLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    selectionLabel_ = statusField(QStringLiteral("selection"), 110, lowerLine_);
    for (QLabel* l : {caretFirst_, caretSecond_, linesLabel_, sizeLabel_, changedLabel_})
        h1->addWidget(l);
    h1->addWidget(pathLabel_, 1);
    h1->addWidget(selectionLabel_);

    lowerLine2_ = new QWidget(box);
    lowerLine2_->setObjectName(QStringLiteral("lowerLine2"));
    auto* h2 = new QHBoxLayout(lowerLine2_);
    h2->setContentsMargins(0, 0, 0, 0);
    h2->setSpacing(2);
    dialogLabel_ = statusField(QStringLiteral("dialogHeader"), 300, lowerLine2_);
    h2->addWidget(dialogLabel_, 1);
    noticeLabel_ = new QLabel(lowerLine2_);
    noticeLabel_->setObjectName(QStringLiteral("notice"));
    noticeLabel_->setStyleSheet(QStringLiteral("color: #c06000;"));
    h2->addWidget(noticeLabel_);
    auto* bookmarkTitle = new QLabel(lowerLine2_);
    captionOf(bookmarkTitle, Lang::Bookmarks, "Bookmarks", QStringLiteral(":"));
    h2->addWidget(bookmarkTitle);
    bookmarkPanel_ = new SlideOutPanel(229, 8000, lowerLine2_);
    bookmarkPanel_->setObjectName(QStringLiteral("bookmarkPanel"));
    h2->addWidget(bookmarkPanel_);
    auto* del = new QToolButton(bookmarkPanel_);
    del->setObjectName(QStringLiteral("bookmark.del"));
    captionOf(del, Lang::BookmarksDelete, "Del");
    del->setAutoRaise(true);
    connect(del, &QToolButton::clicked, this, [this] { documents_.deleteBookmarks(); });
    bookmarkPanel_->addButton(del);
    for (int n = 1; n <= 9; ++n) {
        auto* b = new QToolButton(bookmarkPanel_);
        b->setObjectName(QStringLiteral("bookmark.%1").arg(n));
        b->setText(QString::number(n));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, n] { documents_.goToBookmark(n); });
        bookmarkPanel_->addButton(b);
    }

    v->addWidget(lowerLine_);
    v->addWidget(lowerLine2_);
    return box;
}

// ---------------------------------------------------------------- commands

void MainWindow::onAction(const QString& id, std::function<void()> handler)
{
    for (const QString& key :
         {id, QStringLiteral("ctx.") + id.section(u'.', 1), QStringLiteral("tab.") + id.section(u'.', 1)}) {
        if (QAction* a = actions_.value(key)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [handler] { handler(); });
        }
    }
}

void MainWindow::connectActions()
{
    onAction(QStringLiteral("file.new"), [this] { newDocument(); });
    onAction(QStringLiteral("file.open"), [this] { openDocuments(); });
    onAction(QStringLiteral("file.save"), [this] { saveCurrent(); });
    onAction(QStringLiteral("file.save_as"), [this] { saveCurrentAs(); });
    onAction(QStringLiteral("file.save_all"), [this] { documents_.saveAll(); });
    onAction(QStringLiteral("file.reload"), [this] { documents_.ReloadFile(); });
    onAction(QStringLiteral("file.close"), [this] { closeCurrent(); });
    onAction(QStringLiteral("file.close_all"), [this] { documents_.closeAll(); });
    onAction(QStringLiteral("file.close_all_but_this"), [this] { documents_.closeAllButThis(); });
    onAction(QStringLiteral("file.close_all_left"), [this] { documents_.closeAllToTheLeft(); });
    onAction(QStringLiteral("file.close_all_right"), [this] { documents_.closeAllToTheRight(); });
    onAction(QStringLiteral("file.exit"), [this] { exitProgram(); });
    onAction(QStringLiteral("file.copy_to_split"), [this] { copyToSplitWindow(); });
    onAction(QStringLiteral("edit.undo"), [this] { editEvent(&QsciScintilla::undo, "undo"); });
    onAction(QStringLiteral("edit.redo"), [this] { editEvent(&QsciScintilla::redo, "redo"); });
    onAction(QStringLiteral("edit.cut"), [this] { editEvent(&QsciScintilla::cut, "cut"); });
    onAction(QStringLiteral("edit.copy"), [this] { editEvent(&QsciScintilla::copy, "copy"); });
    onAction(QStringLiteral("edit.paste"), [this] { editEvent(&QsciScintilla::paste, "paste"); });
    onAction(QStringLiteral("edit.select_all"), [this] {
        if (ScintillaEditor* e = currentEditor())
            e->selectAll(true);
    });
    onAction(QStringLiteral("edit.uppercase"), [this] { changeSelectionCase(true); });
    onAction(QStringLiteral("edit.lowercase"), [this] { changeSelectionCase(false); });
    onAction(QStringLiteral("view.split_window"), [this] { toggleSplitWindow(); });
    if (QAction* a = actions_.value(QStringLiteral("edit.delete_content"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { deleteContent(false); });
    }
    if (QAction* a = actions_.value(QStringLiteral("ctx.delete_content"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { deleteContent(true); });
    }
    if (QAction* a = actions_.value(QStringLiteral("tab.copy_to_split"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { copyToSplitWindow(); });
    }
    using Step = DocumentTabs::Step;
    const std::pair<const char*, Step> steps[] = {
        {"dialog.first", Step::First}, {"dialog.last", Step::Last},      {"dialog.prev", Step::Previous},
        {"dialog.next", Step::Next},   {"dialog.prev5", Step::BackFive}, {"dialog.next5", Step::ForwardFive}};
    for (const auto& [id, step] : steps) {
        if (QAction* a = actions_.value(QString::fromLatin1(id))) {
            a->setEnabled(true);
            const Step s = step;
            connect(a, &QAction::triggered, this, [this, s] { documents_.activate(documents_.stepTarget(s)); });
        }
    }
}

void MainWindow::newDocument()
{
    documents_.NewFileFull(false, false, false);
}

bool MainWindow::openDocuments()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QString(), documents_.currentEdit() ? documents_.currentEdit()->FILEPATH : QString());
    for (const QString& f : files)
        documents_.OpenFile(f, false);
    return !files.isEmpty();
}

void MainWindow::saveCurrent()
{
    documents_.SaveMyFile(documents_.current(), false);
}

void MainWindow::saveCurrentAs()
{
    TEdit* e = documents_.currentEdit();
    if (!e)
        return;
    const QString name = QFileDialog::getSaveFileName(this, QString(), e->fullName());
    if (!name.isEmpty())
        documents_.saveAs(documents_.current(), name);
}

void MainWindow::closeCurrent()
{
    documents_.CloseFile(documents_.current());
}

void MainWindow::endProgram()
{
    ending_ = true;
    QCoreApplication::exit(0);
}

void MainWindow::exitProgram()
{
    if (documents_.confirmQuit(true))
        endProgram();
}

void MainWindow::checkDiskChanges()
{
    if (!QApplication::activeModalWidget())
        documents_.checkDiskChanges();
    diskWatch_->follow(documents_.filesOnDisk());
}

void MainWindow::editEvent(void (QsciScintilla::*editorOp)(), const char* lineEditSlot)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        QMetaObject::invokeMethod(line, lineEditSlot);
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        QMetaObject::invokeMethod(plain, lineEditSlot);
        return;
    }
    if (focus == splitEditor_) {
        (splitEditor_->*editorOp)();
        return;
    }
    if (ScintillaEditor* e = currentEditor())
        (e->*editorOp)();
}

void MainWindow::changeSelectionCase(bool upper)
{
    ScintillaEditor* e = currentEditor();
    if (!e || !e->hasSelectedText())
        return;
    int lineFrom, indexFrom, lineTo, indexTo;
    e->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    const QString selected = e->selectedText();
    e->replaceSelectedText(upper ? AsciiUpper(selected) : AsciiLower(selected));
    e->setSelection(lineFrom, indexFrom, lineTo, indexTo);
}

void MainWindow::deleteContent(bool requireFocus)
{
    ScintillaEditor* e = currentEditor();
    if (!e || (requireFocus && !e->hasFocus()))
        return;
    // An edit, so it can be undone and marks the document changed.
    e->selectAll(true);
    e->replaceSelectedText(QStringLiteral(" "));
}

void MainWindow::toggleSplitWindow()
{
    const bool show = !splitPanel_->isVisible();
    splitPanel_->setVisible(show);
    if (show) {
        const int total = editorSplitter_->width();
        editorSplitter_->setSizes({total / 2, total - total / 2});
    }
    if (QAction* a = actions_.value(QStringLiteral("view.split_window"))) {
        a->setCheckable(true);
        a->setChecked(show);
    }
}

void MainWindow::copyToSplitWindow()
{
    TEdit* e = documents_.currentEdit();
    if (!e)
        return;
    splitEditor_->loadText(e->EDIT->text());
    splitName_->setText(e->FILENAME);
    splitPath_->setText(e->FILEPATH);
    splitHoldsFile_ = true;
    if (!splitPanel_->isVisible())
        toggleSplitWindow();
}

void MainWindow::openInSplitWindow(const QString& fileName)
{
    const TextFileResult read = LoadAFile(fileName, documents_.ansiCodePage());
    if (!read.ok()) {
        showError(read.error);
        return;
    }
    splitEditor_->loadText(read.text);
    splitName_->setText(fileNamePart(fileName));
    splitPath_->setText(folderPart(fileName));
    splitHoldsFile_ = true;
    if (!splitPanel_->isVisible())
        toggleSplitWindow();
}

void MainWindow::splitOpen()
{
    const QString name = QFileDialog::getOpenFileName(this, QString(), splitPath_->text());
    if (!name.isEmpty())
        openInSplitWindow(name);
}

void MainWindow::splitSaveAs()
{
    const QString suggestion = splitHoldsFile_ ? splitPath_->text() + splitName_->text() : QString();
    const QString name = QFileDialog::getSaveFileName(this, QString(), suggestion);
    if (name.isEmpty())
        return;
    const QString error = SaveAFile(name, splitEditor_->text());
    if (!error.isEmpty())
        showError(error);
}

void MainWindow::showTabList()
{
    QMenu menu(this);
    for (int i = 0; i < documents_.EDITS.size(); ++i) {
        const TEdit& e = documents_.EDITS[i];
        QAction* a = menu.addAction(QDir::toNativeSeparators(e.fullName()));
        a->setObjectName(QStringLiteral("tablist.%1").arg(i));
        if (i == documents_.current()) {
            a->setCheckable(true);
            a->setChecked(true);
        } else {
            const QString ext = e.FILENAME.section(u'.', -1);
            const bool script = e.FILENAME.contains(u'.') && (ext == u"d" || ext == u"src");
            a->setIcon(icons_.icon((script ? 3 : 0) + (e.CHANGED ? 1 : 0)));
        }
        connect(a, &QAction::triggered, this, [this, i] { documents_.activate(i); });
    }
    menu.exec(tabsButton_ ? tabsButton_->mapToGlobal(QPoint(0, tabsButton_->height())) : QCursor::pos());
}

// ---------------------------------------------------------------- start-up and shutdown

void MainWindow::SetFormCaption()
{
    setWindowTitle(context_.identity.formCaption());
}

void MainWindow::firstShow()
{
    auto run = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    run(startupHooks.initSpelling);
    run(startupHooks.versionCheck);
    SetFormCaption();
    run(startupHooks.releaseCandidateNotice);
    run(startupHooks.letterConverterCheck);
    run(startupHooks.readLibrarySettings);
    run(startupHooks.updateBanners);
    run(startupHooks.sizeLetterConversionPanel);
    run(startupHooks.loadLastTabs);
    run(startupHooks.fillRecentFiles);
    if (startupHooks.programWasUpdated && startupHooks.programWasUpdated())
        documents_.OpenFile(context_.changeLogPath(), false);
    if (startupHooks.contributeOnStart && startupHooks.contributeOnStart())
        run(startupHooks.showContribute);
    if (context_.ASSOCFILE.ISASSOCIATED)
        documents_.OpenFile(context_.ASSOCFILE.FILENAME, false);
    if (documents_.EDITS.isEmpty() && QFileInfo::exists(context_.changeLogPath()))
        documents_.OpenFile(context_.changeLogPath(), false);
    while (documents_.EDITS.isEmpty() && !ending_)
        documents_.NewFileFull(false, true, true);
    run(startupHooks.setAllHighlighters);
    run(startupHooks.loadSymbolDatabase);
    run(startupHooks.fillFolderView);
    if (ScintillaEditor* e = currentEditor())
        e->setFocus();
    if (!(startupHooks.contributeOnStart && startupHooks.contributeOnStart()))
        run(startupHooks.showAbout);
    run(startupHooks.initNpcLists);
    run(startupHooks.startMusicTimer);
    refreshLabels();
}

void MainWindow::openFiles(const QStringList& files)
{
    for (const QString& f : files) {
        // A later start hands over everything it was given; only names of existing files open.
        if (QFileInfo(f).isFile())
            documents_.OpenFile(QFileInfo(f).absoluteFilePath(), false);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    if (startupHooks.saveLastTabsAndRecent)
        startupHooks.saveLastTabsAndRecent();
    if (!documents_.confirmQuit(false)) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            documents_.OpenFile(url.toLocalFile(), false);
    event->acceptProposedAction();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabs_->tabBar() && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::MiddleButton) {
            closeCurrent();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the window side of the documents

ScintillaEditor* MainWindow::currentEditor() const
{
    return qobject_cast<ScintillaEditor*>(tabs_->currentWidget());
}

DocumentEditor* MainWindow::addTabPage(const QString& caption, int icon)
{
    auto* editor = new ScintillaEditor(look_, tabs_);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint& p) { editorContextMenu_->popup(editor->mapToGlobal(p)); });
    connect(editor, &ScintillaEditor::edited, this, [this, editor] {
        documents_.editorChanged(editor);
        if (editor == currentEditor())
            refreshStatus(true);
    });
    connect(editor, &QsciScintilla::cursorPositionChanged, this, [this, editor] {
        if (editor == currentEditor())
            refreshStatus(true);
    });
    connect(editor, &QsciScintilla::selectionChanged, this, [this, editor] {
        if (editor == currentEditor())
            refreshStatus(true);
    });
    connect(editor, &ScintillaEditor::gutterClicked, this, [this](int line) { documents_.gutterClicked(line); });
    // The stored size stays; new tabs and the next start use it.
    connect(editor, &ScintillaEditor::fontStepRequested, this, [this](int delta) {
        for (int i = 0; i < tabs_->count(); ++i)
            if (auto* e = qobject_cast<ScintillaEditor*>(tabs_->widget(i)))
                e->stepFontSize(delta);
    });
    if (lookup_)
        lookup_->attach(editor);
    const int index = tabs_->addTab(editor, icons_.icon(icon), caption);
    centreStack_->setCurrentWidget(tabs_);
    tabs_->setCurrentIndex(index);
    return editor;
}

void MainWindow::removeTabPage(int index)
{
    removingPage_ = true;
    QWidget* page = tabs_->widget(index);
    tabs_->removeTab(index);
    delete page;
    removingPage_ = false;
    currentTabChanged();
}

int MainWindow::currentTabIndex() const
{
    return tabs_->currentIndex();
}

void MainWindow::setCurrentTabIndex(int index)
{
    tabs_->setCurrentIndex(index);
}

void MainWindow::setTabCaption(int index, const QString& caption)
{
    tabs_->setTabText(index, caption);
}

void MainWindow::setTabIcon(int index, int icon)
{
    tabs_->setTabIcon(index, icons_.icon(icon));
}

bool MainWindow::askYesNo(const QString& text)
{
    if (answerQuestion)
        return answerQuestion(text);
    return QMessageBox::question(this, QStringLiteral("Mervalind"), text, QMessageBox::Yes | QMessageBox::No) !=
           QMessageBox::No;
}

void MainWindow::inform(const QString& text)
{
    if (answerQuestion) {
        answerQuestion(text);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Mervalind"), text, QMessageBox::Yes);
}

void MainWindow::showError(const QString& text)
{
    if (answerQuestion) {
        answerQuestion(text);
        return;
    }
    QMessageBox::critical(this, QStringLiteral("Mervalind"), text);
}

int MainWindow::askChoice(const QString& text, const QStringList& buttons)
{
    if (answerChoice)
        return answerChoice(text, buttons);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Mervalind"), text, QMessageBox::NoButton, this);
    QList<QAbstractButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        const bool cancel = i == buttons.size() - 1;
        added << box.addButton(buttons[i], cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    if (!added.isEmpty())
        box.setEscapeButton(added.last());
    box.exec();
    const int chosen = int(added.indexOf(box.clickedButton()));
    return chosen < 0 ? int(buttons.size()) - 1 : chosen;
}

int MainWindow::chooseCodePage()
{
    if (answerCodePage)
        return answerCodePage();
    QStringList captions;
    QList<int> pages;
    const int ansi = documents_.ansiCodePage();
    for (int code = 0; code < Encodings::kCodeCount; ++code) {
        const int page = Encodings::codePageOf(code, ansi);
        if (code == Encodings::Utf8Bom || code == Encodings::Ucs2LE || code == Encodings::Ucs2BE ||
            pages.contains(page) || !CodePage::isSupported(page))
            continue;
        captions << Encodings::caption(code);
        pages << page;
    }
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, QStringLiteral("Mervalind"),
                              context_.language.GetLangString(DocLine::CodePageToSaveIn), captions, 0, false, &ok);
    return ok ? pages.value(int(captions.indexOf(chosen)), 0) : 0;
}

NewFileAnswer MainWindow::runNewFileWindow(bool exitEnabled, bool blankPanel)
{
    newFileWindow_->closedByCommand = false;
    newFileWindow_->setExitEnabled(exitEnabled);
    if (blankPanel)
        centreStack_->setCurrentWidget(blankPanel_);
    const int result = newFileWindow_->exec();
    centreStack_->setCurrentWidget(tabs_);
    NewFileAnswer answer;
    if (newFileWindow_->closedByCommand)
        answer.kind = NewFileAnswer::ClosedByCommand;
    else if (result == QDialog::Accepted)
        answer = {NewFileAnswer::Create, newFileWindow_->fileName()};
    return answer;
}

void MainWindow::currentTabChanged()
{
    if (highlighterMenus_)
        highlighterMenus_->Highlighter();
    refreshStatus(false);
    documents_.SetLabelsModified(documents_.current());
    if (documents_.hooks.dialogCaptionChanged)
        documents_.hooks.dialogCaptionChanged();
}

void MainWindow::refreshLabels()
{
    if (diskWatch_)
        diskWatch_->follow(documents_.filesOnDisk());
    if (tabsButton_)
        tabsButton_->setText(documents_.tabsButtonCaption());
    refreshStatus(false);
}

void MainWindow::refreshStatus(bool fromCaret)
{
    Q_UNUSED(fromCaret);
    const int i = documents_.current();
    ScintillaEditor* e = currentEditor();
    if (i < 0 || !e) {
        for (QLabel* l :
             {caretFirst_, caretSecond_, linesLabel_, sizeLabel_, changedLabel_, pathLabel_, selectionLabel_})
            l->clear();
        return;
    }
    // Line first, column second, after a tab change and after a caret move alike.
    caretFirst_->setText(QString::number(e->caretLine() + 1));
    caretSecond_->setText(QString::number(e->caretColumn() + 1));
    linesLabel_->setText(QStringLiteral("L: %1").arg(e->lines()));
    sizeLabel_->setText(QStringLiteral("S: %1").arg(e->textLengthInBytes()));
    changedLabel_->setText(documents_.changedMarker(i));
    pathLabel_->setText(QDir::toNativeSeparators(documents_.EDITS[i].fullName()));
    if (e->hasSelectedText()) {
        int lineFrom, indexFrom, lineTo, indexTo;
        e->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        selectionLabel_->setText(
            QStringLiteral("Sel-%1-%2-%3").arg(lineFrom + 1).arg(lineTo + 1).arg(e->selectedLengthInBytes()));
    } else {
        selectionLabel_->clear();
    }
    const TDialog& d = documents_.EDITS[i].DIALOG;
    dialogLabel_->setText(WriteDialogCaption(d, context_.language));
}
