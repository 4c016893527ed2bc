/*
 * Builds and runs the editor's main window: side-panel columns around the editor tabs and an
 * optional split-window copy, with status lines below and menus and tool bars built by actions_.
 * The document list documents_ drives the tabs through the window-side methods at the end, such as
 * addTabPage, removeTabPage, askYesNo and chooseCodePage. Features are installed through a
 * FeatureHost whose callbacks lead back into this window. Panel visibility, sides and widths live
 * in the settings' PANELS record: View menu toggles write it, relayoutPanels applies it and
 * syncViewMenu mirrors it into the check marks. The answerQuestion, answerChoice, answerFolder and
 * answerCodePage callbacks, when set, answer in place of real dialogs. Start-up work is split
 * between the constructor, SettingsSet and firstShow, and ending_ marks a shutdown already under
 * way.
 */
#include "app/MainWindow.h"

#include "app/AdvancedSettingsWindow.h"
#include "app/EditorSettingsWindow.h"
#include "app/NewFileWindow.h"
#include "app/SessionKeeper.h"
#include "app/SlideOutPanel.h"
#include "app/SmallDialogs.h"
#include "app/SplitWindowPanel.h"
#include "app/StatusLines.h"
#include "core/CodePage.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "documents/DiskWatch.h"
#include "documents/DocumentLines.h"
#include "documents/Encodings.h"
#include "online/Packages.h"
#include "online/UpdateNotices.h"
#include "online/VersionCheck.h"
#include "settings/Layout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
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
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The widgets are built before anything that looks them up. connectViewMenu finds the panels'
// close buttons, and installFeatures places panels in the frames made by buildCentre, so both have
// to run after it.
MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      documents_(*this, context.language, context.APPLICATIONFOLDER, CodePage::systemAnsiCodePage()),
      actions_(*this, context.captions, icons_)
{
    setObjectName(QStringLiteral("MainWindow"));
    setMinimumSize(900, 600);
    setAcceptDrops(true);
    // The program's picture lives in this library's resources, which a static library registers only when asked.
    Q_INIT_RESOURCE(resources);
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/icons/mervalind.png"), "PNG")));

    // Menus and tool bars exist before the centre is built, so the tabs button can be wired here
    // and the View actions found later.
    actions_.buildMenus();
    actions_.buildToolBars();
    if (QToolButton* tabs = actions_.tabsButton())
        connect(tabs, &QToolButton::clicked, this, &MainWindow::showTabList);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildCentre(), 1);
    layout->addWidget(buildStatusLines());
    setCentralWidget(central);

    // Each new-file callback reports whether any document is open afterwards. For example,
    // openFile gives false when the file dialog was cancelled and no tab existed yet.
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
    // After the advanced settings are applied, a positive ANSICODEPAGE replaces the system page
    // and 0 or less falls back to it. Every feature is then told that the game folder may have
    // moved.
    advancedSettings_->applied = [this] {
        documents_.setAnsiCodePage(context_.settings().ANSICODEPAGE > 0 ? context_.settings().ANSICODEPAGE
                                                                        : CodePage::systemAnsiCodePage());
        CodePage::setAnsiCodePageOverride(context_.settings().ANSICODEPAGE);
        for (const auto& feature : features_)
            feature->gameFolderChanged();
    };

    // This counts as updated only when a version was stored before (not 0, as on a first start)
    // and that version differs from the running one. firstShow then opens the change log.
    startupHooks.programWasUpdated.set([this] {
        return context_.store->LASTVERSION.value() != 0 &&
               !IsEqual(context_.store->LASTVERSION, context_.identity.VERSION);
    });
    startupHooks.contributeOnStart.set([this] { return context_.settings().CONTRIBUTEONSTART; });
    // This is added to the hook list, so firstShow's readLibrarySettings step reads the store's
    // library settings as well as anything features add.
    startupHooks.readLibrarySettings += [this] { context_.store->ReadLibrarySettings(); };

    session_ = new SessionKeeper(context_, *this);
    renameWindow_ = new RenameFileWindow(context_, *this);
    goToWindow_ = new GoToWindow(context_, *this);
    missingWindow_ = new FeatureNotAvailableWindow(context_, this);
    editorSettings_ = new EditorSettingsWindow(context_, this);
    editorSettings_->applied = [this] { applyEditorLook(); };
    editorSettings_->highlightsPreview = [this](const THight& colours) { startupHooks.previewHighlights(colours); };
    // Commands are wired only after all the windows they open exist. SetFormCaption and
    // refreshLabels run last, so the title and the tabs button show the finished state.
    connectActions();
    connectSmallDialogs();
    connectViewMenu();
    installFeatures();
    SetFormCaption();
    refreshLabels();
}

MainWindow::~MainWindow()
{
    // The children outlive this body; none of their signals may reach members that are gone by then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // Caption callbacks owned by this window capture its widgets, so they are dropped before those
    // widgets are destroyed.
    context_.captions.removeOwner(this);
    // Features shut down first; the shutdown hooks they may have added run after them.
    for (const auto& feature : features_)
        feature->shutdown();
    startupHooks.onShutdown();
}

// ---------------------------------------------------------------- settings

void MainWindow::applyEditorLook()
{
    const TSettings& s = context_.settings();
    // TColor holds red in its lowest byte, green in the next and blue in the third. For example,
    // 0x0080FF gives red 255, green 128, blue 0.
    auto color = [](TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    look_.background = color(s.COLORBACKGROUND);
    look_.text = color(s.COLORTEXT);
    look_.fontName = s.FONTNAME;
    // A stored size of 0 or less falls back to 10.
    look_.fontSize = s.FONTSIZE > 0 ? s.FONTSIZE : 10;
    // Every open tab takes the new look. Auxiliary editors follow through SetSynsColors, and then
    // features and highlighters are told.
    for (int i = 0; i < tabs_->count(); ++i)
        if (auto* e = qobject_cast<ScintillaEditor*>(tabs_->widget(i)))
            e->applyLook(look_);
    SetSynsColors();
    windowHooks.editorLookChanged(look_);
    startupHooks.setAllHighlighters();
}

void MainWindow::registerAuxiliaryEditor(QsciScintilla* editor)
{
    // Auxiliary editors are the split window's editor and any a feature registers; they take only
    // the background and text colours. A null editor, or one already listed, is ignored, so
    // registering twice cannot duplicate it.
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
    // NOSAVEPERIOD stays raised while the settings are applied and is cleared before the labels
    // refresh. A step added here must not return before it is cleared.
    store.NOSAVEPERIOD = true;
    // The language step saves the file (when saving is on), so every start writes the running version.
    const bool languageLoaded = context_.interfaceLanguage->LanguageChange(s.LANGUAGE, true);
    showNotice(context_.interfaceLanguage->notice());
    documents_.encodingSaveIfChanged = s.ENCODINGSAVEFILEIFCHANGED;
    // The override is set before documents_ takes its page from CodePage::systemAnsiCodePage.
    CodePage::setAnsiCodePageOverride(s.ANSICODEPAGE);
    documents_.setAnsiCodePage(CodePage::systemAnsiCodePage());
    // The maximised state is only ever added here; when the setting is off, the window state is
    // left as it is.
    if (s.STARTMAXIMILIZED)
        setWindowState(windowState() | Qt::WindowMaximized);
    applyEditorLook();
    // Always-on-top is reset to off on every start, before syncViewMenu, so its menu entry starts
    // unchecked.
    context_.settings().ALWAYSONTOP = false;
    // The menu checks and the panel layout follow the loaded PANELS record. languageChanged then
    // runs so the dialog panel can widen for the loaded language's captions.
    syncViewMenu();
    relayoutPanels();
    languageChanged();
    for (const auto& feature : features_)
        feature->applySettings(s);
    store.NOSAVEPERIOD = false;
    refreshLabels();
    // The result reports whether the language loaded, not whether every step succeeded.
    return languageLoaded;
}

void MainWindow::showNotice(const QString& text)
{
    statusLines_->showNotice(text);
}

void MainWindow::showAdvancedSettings()
{
    const QString before = context_.settings().PATHGOTHIC;
    // exec blocks until the dialog closes, so the comparison sees the final folder. Only a changed
    // PATHGOTHIC fires gameFolderReplaced.
    advancedSettings_->exec();
    // F1 and the hints need the symbol database of the new game.
    if (context_.settings().PATHGOTHIC != before)
        windowHooks.gameFolderReplaced();
}

// The dialog panel is as wide as its widest page needs, so that no page scrolls sideways (some languages have
// longer captions), 240 pixels at least and 340 at most.
int MainWindow::dialogPanelWidth() const
{
    int need = 0;
    // Each scrolled page needs its body's minimum width plus a vertical scroll bar. With bodies
    // needing 210 and 290 pixels and a 15-pixel bar, need is 305, and the result is 321 after the
    // 16 for the frame. A need of 200 gives 216, which is clamped up to 240.
    for (QScrollArea* area : dialogPanel_->findChildren<QScrollArea*>()) {
        if (QWidget* body = area->widget())
            need = std::max(need, body->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    }
    // The panel's frame and the page's margins around the scrolled page.
    return std::clamp(need + 16, 240, 340);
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
        {dialogPanel_, p.DIALOGPANEL, p.DIALOGONRIGHT, dialogPanelWidth()},
        {outlinePanel_, p.TREEVIEWPANEL, p.TREEVIEWONRIGHT, panelWidthFor(p.TREEVIEWWIDTH)},
        {folderPanel_, p.FOLDERVIEWPANEL, p.FOLDERVIEWONRIGHT, panelWidthFor(p.FOLDERVIEWWIDTH)},
    };
    int leftWidth = 0, rightWidth = 0;
    // Each panel is moved into the column for its side if it is not there already. A column's
    // width is the widest visible panel in it, and a column with no visible panel is hidden.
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
    // Before the window is laid out, the splitter may report a small width, so 900 is used as the
    // least, and the editor keeps at least 200. With a 1200-pixel splitter, a 260 left column and
    // nothing on the right, the sizes are 260, 940, 0.
    const int total = std::max(panelSplitter_->width(), 900);
    panelSplitter_->setSizes({leftWidth, std::max(total - leftWidth - rightWidth, 200), rightWidth});
    // Tool bars are found by object name; a bar with any other name keeps its visibility.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (bar->objectName() == u"toolbar.main")
            bar->setVisible(p.MAINTOOLBAR);
        else if (bar->objectName() == u"toolbar.dialog")
            bar->setVisible(p.TOOLBAR1);
        else if (bar->objectName() == u"toolbar.right")
            bar->setVisible(p.RIGHTTOOLBAR);
    }
    statusLines_->setLinesVisible(p.LOWERLINE1, p.LOWERLINE2);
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
        actions_.setChecked(QString::fromLatin1(id), on);
    const char* widths[] = {"200", "240", "285", "320"};
    // Width entries are compared through panelWidthFor, so an entry is checked when its index 0 to
    // 3 maps to the same width as the stored value.
    for (int i = 0; i < 4; ++i) {
        actions_.setChecked(QStringLiteral("view.treeview_width.") + QLatin1String(widths[i]),
                            panelWidthFor(p.TREEVIEWWIDTH) == panelWidthFor(i));
        actions_.setChecked(QStringLiteral("view.folderview_width.") + QLatin1String(widths[i]),
                            panelWidthFor(p.FOLDERVIEWWIDTH) == panelWidthFor(i));
    }
}

void MainWindow::connectViewMenu()
{
    TPanels& p = context_.settings().PANELS;
    // Each toggle keeps a pointer into the settings' PANELS record. A click writes the setting
    // itself, lays the panels out again and then lets the store apply its saving rule.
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
        QAction* a = actions_.action(QString::fromLatin1(id));
        // Ids the action set does not have are skipped, so a menu without an entry just loses that
        // toggle.
        if (!a)
            continue;
        a->setEnabled(true);
        a->setCheckable(true);
        // Structured bindings cannot be captured by a lambda before C++20, hence the plain copy.
        bool* f = field;
        connect(a, &QAction::triggered, this, [this, f](bool on) {
            *f = on;
            relayoutPanels();
            context_.store->applySavingRule();
        });
    }
    const char* widths[] = {"200", "240", "285", "320"};
    // Width entries store their index 0 to 3, not the pixel count in the id. syncViewMenu runs
    // before the relayout, so the previous width entry loses its check.
    for (int i = 0; i < 4; ++i) {
        for (auto [menu, field] : {std::pair{"view.treeview_width.", &p.TREEVIEWWIDTH},
                                   std::pair{"view.folderview_width.", &p.FOLDERVIEWWIDTH}}) {
            QAction* a = actions_.action(QLatin1String(menu) + QLatin1String(widths[i]));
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
    if (QAction* a = actions_.action(QStringLiteral("view.always_on_top"))) {
        a->setEnabled(true);
        a->setCheckable(true);
        // setWindowFlag on a visible window hides it, so show() brings it back. This toggle is not
        // passed to the saving rule, and SettingsSet turns it off again at the next start.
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
        QAction* a = actions_.action(QString::fromLatin1(id));
        if (!close || !a)
            continue;
        // The panel's own hide connection from placeholderPanel is removed, so the X goes through
        // the View action. The setting, the check mark and the layout then change together.
        disconnect(close, nullptr, panel, nullptr);
        // Triggering a checked, checkable action unchecks it and emits triggered(false), which
        // runs the toggle above. An unchecked action is left alone.
        connect(close, &QToolButton::clicked, a, [a] {
            if (a->isChecked())
                a->trigger();
        });
    }
    syncViewMenu();
}

void MainWindow::openAt(const QString& file, int line)
{
    // Result lines may name a file with the system's separators, an open document with "/".
    const QString wanted = QDir::fromNativeSeparators(file);
    // Names are compared after separators are turned into '/', so C:\a\b.d and C:/a/b.d match. The
    // open tab's own spelling is then passed on, so IfOpenFile finds that tab.
    const auto same = [&wanted](const TEdit& e) { return QDir::fromNativeSeparators(e.fullName()) == wanted; };
    const auto open = std::find_if(documents_.EDITS.cbegin(), documents_.EDITS.cend(), same);
    documents_.IfOpenFile(open != documents_.EDITS.cend() ? open->fullName() : file);
    TEdit* e = documents_.currentEdit();
    ScintillaEditor* editor = currentEditor();
    // Nothing is selected when opening failed or another document ended up current, so the
    // selection never lands in the wrong file.
    if (!e || !editor || !same(*e))
        return;
    // The whole line is selected with the caret at its start (column 1).
    const int index = std::clamp(line - 1, 0, std::max(editor->lines() - 1, 0));
    // The selection runs from the start of the next line back to the start of this one, so the
    // line break is included and the caret ends at column 1. For index 4 of 10 lines that is (5,0)
    // to (4,0). On the last line the selection starts at the line's end instead.
    if (index + 1 < editor->lines())
        editor->setSelection(index + 1, 0, index, 0);
    else
        editor->setSelection(index, editor->text(index).size(), index, 0);
    editor->ensureLineVisible(index);
    editor->setFocus();
}

void MainWindow::connectSmallDialogs()
{
    actions_.onAction(QStringLiteral("file.rename"), [this] { renameWindow_->exec(); });
    // The go-to window is not modal; raising it brings an already open one to the front.
    actions_.onAction(QStringLiteral("search.goto"), [this] {
        goToWindow_->show();
        goToWindow_->raise();
    });
}

bool MainWindow::isPluginOfVersionAvailable(int index, int major, int minor, int patch) const
{
    // A set pluginAvailable callback answers in place of the check of the packages installed under
    // APPLICATIONFOLDER.
    if (pluginAvailable)
        return pluginAvailable(index, TVersion{major, minor, patch});
    return Packages::IsPluginOfVersionAvailable(context_.APPLICATIONFOLDER, index, major, minor, patch);
}

void MainWindow::captionOf(QWidget* widget, int line, const char* english, const QString& suffix)
{
    // The English text plus suffix shows at once. The line and suffix are registered with the
    // captions list, owned by this window, and the callback writes the widget's text property, so
    // any widget with a text property works.
    widget->setProperty("text", QString::fromUtf8(english) + suffix);
    context_.captions.add(this, line, suffix, [widget](const QString& t) { widget->setProperty("text", t); });
}

// ---------------------------------------------------------------- menus and tool bars

QWidget* MainWindow::placeholderPanel(const QString& title, const QString& text, QWidget* content, int titleLine)
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    auto* label = new QLabel(panel);
    // Plain text, so a translated title is never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setText(title);
    // A negative titleLine keeps the given title untranslated.
    if (titleLine >= 0)
        context_.captions.add(this, titleLine, [label](const QString& t) { label->setText(t); });
    header->addWidget(label, 1);
    auto* close = new QToolButton(panel);
    close->setText(QStringLiteral("X"));
    // connectViewMenu finds this button by the name panelClose and routes it through the View
    // action. For bottom panels the plain hide below stays.
    close->setObjectName(QStringLiteral("panelClose"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, panel, &QWidget::hide);
    header->addWidget(close);
    layout->addLayout(header);
    // Content takes precedence. The greyed note shows only without content and with a non-empty
    // text; with neither, the panel holds just its header, and placePanel can append content
    // later.
    if (content)
        layout->addWidget(content, 1);
    else if (!text.isEmpty()) {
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

    // The side panels' frames; their features fill them.
    dialogPanel_ = placeholderPanel(QStringLiteral("Dialog Panel"), {}, nullptr, Lang::PanelDialog);
    folderPanel_ = placeholderPanel(QStringLiteral("Folder View"), {}, nullptr, Lang::PanelFolderView);
    outlinePanel_ = placeholderPanel(QStringLiteral("TreeView"), {}, nullptr, Lang::PanelTreeView);
    QWidget* dialogPanel = dialogPanel_;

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
    // The tab bar's events pass through eventFilter, which closes a tab on a middle-button
    // release.
    tabs_->tabBar()->installEventFilter(this);
    connect(tabs_->tabBar(), &QTabBar::customContextMenuRequested, this, [this](const QPoint& p) {
        const int index = tabs_->tabBar()->tabAt(p);
        if (index >= 0)
            tabs_->setCurrentIndex(index);
        actions_.tabContextMenu()->popup(tabs_->tabBar()->mapToGlobal(p));
    });
    // While removeTabPage takes out a page, currentChanged fires in a half-removed state. It is
    // ignored then, and removeTabPage calls currentTabChanged itself afterwards.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (!removingPage_)
            currentTabChanged();
    });
    // A dragged tab reorders the document list as well, so the documents' order follows the tab
    // order before the status refreshes.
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

    splitPanel_ = new SplitWindowPanel(look_, context_.captions, this, editorSplitter_);
    // The split window asks for the code page at each use, so a later change in the advanced
    // settings reaches it.
    splitPanel_->ansiCodePage = [this] { return documents_.ansiCodePage(); };
    splitPanel_->showError = [this](const QString& text) { showError(text); };
    splitPanel_->closeRequested = [this] { toggleSplitWindow(); };
    // Registered so that it takes the editor colours from SetSynsColors.
    registerAuxiliaryEditor(splitPanel_->editor());
    editorSplitter_->addWidget(centreStack_);
    editorSplitter_->addWidget(splitPanel_);
    // When both are shown, the editors get three fifths of any extra space and the split window
    // two fifths.
    editorSplitter_->setStretchFactor(0, 3);
    editorSplitter_->setStretchFactor(1, 2);
    splitPanel_->hide();

    rightColumn_->addWidget(outlinePanel_);

    horizontal->addWidget(leftColumn_);
    horizontal->addWidget(editorSplitter_);
    horizontal->addWidget(rightColumn_);
    horizontal->setStretchFactor(0, 0);
    horizontal->setStretchFactor(1, 1);
    horizontal->setStretchFactor(2, 0);
    // These are starting sizes only; relayoutPanels replaces them from the settings.
    horizontal->setSizes({240, 800, 240});
    panelSplitter_ = horizontal;

    // Bottom: the panels of features (check results, object description) below the editors.
    bottomSplitter_ = vertical;
    vertical->addWidget(horizontal);
    vertical->setStretchFactor(0, 1);
    return vertical;
}

QWidget* MainWindow::buildStatusLines()
{
    statusLines_ = new StatusLines(context_.captions, this, documents_, this);
    return statusLines_;
}

// ---------------------------------------------------------------- commands

Feature* MainWindow::installFeature(const std::function<std::unique_ptr<Feature>(FeatureHost&)>& make)
{
    // host_ must already be set by installFeatures. The feature stays owned by features_, and the
    // pointer returned stays valid while it is in that list.
    features_.push_back(make(*host_));
    actions_.connectCommands(features_.back()->commands());
    return features_.back().get();
}

QWidget* MainWindow::placePanel(const PanelSpec& spec)
{
    QWidget* frame = nullptr;
    switch (spec.place) {
    case PanelPlace::DialogPanel: frame = dialogPanel_; break;
    case PanelPlace::FolderView: frame = folderPanel_; break;
    case PanelPlace::Outline: frame = outlinePanel_; break;
    case PanelPlace::Bottom: {
        // A bottom panel without a title goes in bare; with a title it gets a header and an X. Its
        // order is kept as a property for later insertions.
        frame = spec.title.isEmpty() ? spec.content : placeholderPanel(spec.title, {}, spec.content, spec.titleLine);
        frame->setProperty("panelOrder", spec.order);
        // The loop walks past every panel whose order is not greater, so equal orders keep their
        // arrival order. With orders 1 and 3 present, order 2 lands at position 2, between them. A
        // widget without the property reads as 0.
        int at = 1;  // after the editors
        while (at < bottomSplitter_->count() &&
               bottomSplitter_->widget(at)->property("panelOrder").toInt() <= spec.order)
            ++at;
        bottomSplitter_->insertWidget(at, frame);
        return frame;
    }
    }
    // The side frames come from placeholderPanel, whose layout is a QVBoxLayout, so new content is
    // appended below what is already there.
    static_cast<QVBoxLayout*>(frame->layout())->addWidget(spec.content, 1);
    return frame;
}

void MainWindow::insertToolBarWidget(const QString& actionId, QWidget* widget)
{
    // With a known action, the widget goes before that action on whichever bar holds it. Otherwise
    // the id is tried as a bar's name (the widget is appended) or as the object name of a widget
    // on a bar (the widget is inserted before it). Bars are searched in findChildren order and the
    // first match wins; without a match nothing is inserted.
    QAction* a = action(actionId);
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (a && bar->actions().contains(a)) {
            bar->insertWidget(a, widget);
            return;
        }
        // A widget on the bar (a slide-out panel) by its name, or the bar itself: before it, or at the end.
        if (!a) {
            if (bar->objectName() == actionId) {
                bar->addWidget(widget);
                return;
            }
            for (QAction* item : bar->actions()) {
                if (QWidget* w = bar->widgetForAction(item); w && w->objectName() == actionId) {
                    bar->insertWidget(item, widget);
                    return;
                }
            }
        }
    }
}

void MainWindow::showEditorSettings()
{
    // The stay-on-top flag is set before show, so the window has it from the first showing.
    editorSettings_->setWindowFlag(Qt::WindowStaysOnTopHint, context_.settings().STAYONTOP.EDITORSETTINGS);
    editorSettings_->show();
    editorSettings_->raise();
}

void MainWindow::languageChanged()
{
    // Features retranslate first, since their new captions decide the width needed.
    for (const auto& feature : features_)
        feature->languageChanged();
    // Longer captions may need a wider dialog panel; a wider one stays as the user made it.
    if (dialogPanel_->isVisibleTo(this)) {
        // Column 0 or 2 of the three splitter sizes is the dialog panel's side. With sizes 240,
        // 800, 240 and a need of 270 on the left, the editor gives up 30, giving 270, 770, 240.
        // The editor never drops below 200, and a panel already wider is left alone.
        QList<int> sizes = panelSplitter_->sizes();
        const int column = dialogPanel_->parentWidget() == rightColumn_ ? 2 : 0;
        const int need = dialogPanelWidth();
        if (sizes.size() == 3 && sizes[column] < need) {
            sizes[1] = std::max(200, sizes[1] - (need - sizes[column]));
            sizes[column] = need;
            panelSplitter_->setSizes(sizes);
        }
    }
}

void MainWindow::installFeatures()
{
    // The host bundles shared services with callbacks into this window. It is kept in host_
    // because installFeature and the missing-package callbacks below read it after this call.
    host_.reset(new FeatureHost{context_, documents_, icons_, this, startupHooks, windowHooks, *context_.processes,
                                *context_.opener, *context_.extensions, *context_.audio});
    FeatureHost& h = *host_;
    h.action = [this](const QString& id) { return action(id); };
    h.placePanel = [this](const PanelSpec& spec) { return placePanel(spec); };
    h.insertToolBarWidget = [this](const QString& id, QWidget* w) { insertToolBarWidget(id, w); };
    h.editorArea = [this] { return static_cast<QWidget*>(centreStack_); };
    h.editorLook = [this]() -> const EditorLook& { return look_; };
    h.showEditorSettings = [this] { showEditorSettings(); };
    h.saveCurrent = [this] { saveCurrent(); };
    h.saveCurrentAs = [this] { saveCurrentAs(); };
    h.showMissingLibrary = [this](int major, int minor, int patch) {
        missingWindow_->ShowMissingLibrary(major, minor, patch);
    };
    h.showMissingPlugin = [this](int index, int major, int minor, int patch) {
        missingWindow_->ShowMissingPlugin(index, major, minor, patch);
    };
    h.chooseFolder = [this](const QString& title, const QString& start) {
        // A set answerFolder answers in place of the folder dialog.
        if (answerFolder)
            return answerFolder(title, start);
        return QFileDialog::getExistingDirectory(this, title, start);
    };
    h.chooseFile = [this](const QString& title, const QString& filter) {
        if (answerFolder)
            return answerFolder(title, filter);
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };
    h.menu = [this](const QString& id) { return findChild<QMenu*>(id); };
    h.openAt = [this](const QString& file, int line) { openAt(file, line); };
    h.currentEditor = [this] { return currentEditor(); };
    h.registerAuxiliaryEditor = [this](QsciScintilla* e) { registerAuxiliaryEditor(e); };
    h.showAdvancedSettings = [this] { showAdvancedSettings(); };
    h.refreshLabels = [this] { refreshLabels(); };
    h.languageChanged = [this] { languageChanged(); };
    h.gameFolderSwitched = [this] {
        for (const auto& feature : features_)
            feature->gameFolderChanged();
    };
    h.showNotice = [this](const QString& text) { showNotice(text); };
    h.addStatusField = [this](QWidget* field) { statusLines_->addField(field); };
    h.showError = [this](const QString& text) { showError(text); };
    // This variant takes its caption from the caller and counts only an explicit Yes as yes.
    h.askYesNo = [this](const QString& caption, const QString& text) {
        if (answerQuestion)
            return answerQuestion(text);
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    h.openInSplitWindow = [this](const QString& file) { openInSplitWindow(file); };
    h.isPluginOfVersionAvailable = [this](int index, int major, int minor, int patch) {
        return isPluginOfVersionAvailable(index, major, minor, patch);
    };
    // The feature list is replaced as a whole. Host members read below (updates, updateLocations,
    // project, attachGothicHighlighter) may be null or empty, so each use checks first.
    features_ = ::installFeatures(h);
    // The missing-package window names the packages and links their downloads.
    missingWindow_->packageName = [](int index) { return Packages::GetPluginName(index); };
    missingWindow_->availableVersion = [this](int index) {
        // Only the library can have a known newer version, and only when an update check is
        // attached; any other index gets an empty TVersion.
        return index == Packages::Library && host_->updates ? host_->updates->VERSIONLIBNEWER : TVersion{};
    };
    missingWindow_->downloadLink = [this](int index, const TVersion& version) {
        // A version of 0, or no known update locations, yields an empty link.
        return host_->updateLocations && version.VERSION != 0
                   ? Packages::GetPluginDownloadLink(host_->updateLocations->libraryBase, index, version)
                   : QString();
    };
    missingWindow_->allPluginsLink = [this] {
        return host_->updateLocations ? Packages::GetPluginAllDownloadLink(host_->updateLocations->libraryBase)
                                      : QString();
    };
    for (const auto& feature : features_)
        actions_.connectCommands(feature->commands());
    if (h.project.openProject)
        newFileWindow_->setOpenProject([this] { return host_->project.openProject(); });
    // The split window's copy is coloured like the script it was taken from.
    if (h.attachGothicHighlighter)
        h.attachGothicHighlighter(splitPanel_->editor());
}

void MainWindow::connectActions()
{
    actions_.onAction(QStringLiteral("file.new"), [this] { newDocument(); });
    actions_.onAction(QStringLiteral("file.open"), [this] { openDocuments(); });
    actions_.onAction(QStringLiteral("file.save"), [this] { saveCurrent(); });
    actions_.onAction(QStringLiteral("file.save_as"), [this] { saveCurrentAs(); });
    actions_.onAction(QStringLiteral("file.save_all"), [this] { documents_.saveAll(); });
    actions_.onAction(QStringLiteral("file.reload"), [this] { documents_.ReloadFile(); });
    actions_.onAction(QStringLiteral("file.close"), [this] { closeCurrent(); });
    actions_.onAction(QStringLiteral("file.close_all"), [this] { documents_.closeAll(); });
    actions_.onAction(QStringLiteral("file.close_all_but_this"), [this] { documents_.closeAllButThis(); });
    actions_.onAction(QStringLiteral("file.close_all_left"), [this] { documents_.closeAllToTheLeft(); });
    actions_.onAction(QStringLiteral("file.close_all_right"), [this] { documents_.closeAllToTheRight(); });
    actions_.onAction(QStringLiteral("file.exit"), [this] { exitProgram(); });
    actions_.onAction(QStringLiteral("file.copy_to_split"), [this] { copyToSplitWindow(); });
    // Undo, redo and clipboard commands go to whichever widget has focus, as editEvent decides.
    // The names passed must match slots of QLineEdit and QPlainTextEdit.
    actions_.onAction(QStringLiteral("edit.undo"), [this] { editEvent(&QsciScintilla::undo, "undo"); });
    actions_.onAction(QStringLiteral("edit.redo"), [this] { editEvent(&QsciScintilla::redo, "redo"); });
    actions_.onAction(QStringLiteral("edit.cut"), [this] { editEvent(&QsciScintilla::cut, "cut"); });
    actions_.onAction(QStringLiteral("edit.copy"), [this] { editEvent(&QsciScintilla::copy, "copy"); });
    actions_.onAction(QStringLiteral("edit.paste"), [this] { editEvent(&QsciScintilla::paste, "paste"); });
    actions_.onAction(QStringLiteral("edit.select_all"), [this] {
        if (ScintillaEditor* e = currentEditor())
            e->selectAll(true);
    });
    actions_.onAction(QStringLiteral("edit.uppercase"), [this] { changeSelectionCase(true); });
    actions_.onAction(QStringLiteral("edit.lowercase"), [this] { changeSelectionCase(false); });
    actions_.onAction(QStringLiteral("view.split_window"), [this] { toggleSplitWindow(); });
    // The menu entry asks for no focus; the context-menu entry acts only while the editor has
    // focus.
    if (QAction* a = actions_.action(QStringLiteral("edit.delete_content"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { deleteContent(false); });
    }
    if (QAction* a = actions_.action(QStringLiteral("ctx.delete_content"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { deleteContent(true); });
    }
    if (QAction* a = actions_.action(QStringLiteral("tab.copy_to_split"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { copyToSplitWindow(); });
    }
    using Step = DocumentTabs::Step;
    // Each dialog step activates the document that stepTarget picks relative to the current one.
    const std::pair<const char*, Step> steps[] = {
        {"dialog.first", Step::First}, {"dialog.last", Step::Last},      {"dialog.prev", Step::Previous},
        {"dialog.next", Step::Next},   {"dialog.prev5", Step::BackFive}, {"dialog.next5", Step::ForwardFive}};
    for (const auto& [id, step] : steps) {
        if (QAction* a = actions_.action(QString::fromLatin1(id))) {
            a->setEnabled(true);
            // Structured bindings cannot be captured by a lambda before C++20, hence the copy.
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
    // The dialog starts at the current document's path. Each chosen file opens in turn, and the
    // result is true whenever anything was picked, whether or not it opened.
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
    // The dialog proposes the document's full name. Cancelling gives an empty name, and nothing is
    // saved.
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
    // ending_ is set before the event loop is told to exit. A later closeEvent then accepts
    // without asking again, and firstShow's new-file loop stops.
    ending_ = true;
    QCoreApplication::exit(0);
}

void MainWindow::exitProgram()
{
    // Quitting from the menu passes true to confirmQuit, where closeEvent passes false.
    if (documents_.confirmQuit(true))
        endProgram();
}

void MainWindow::checkDiskChanges()
{
    // While a modal dialog is open the check waits until the next change or activation, but the
    // watch list is still brought up to date.
    if (!QApplication::activeModalWidget())
        documents_.checkDiskChanges();
    diskWatch_->follow(documents_.filesOnDisk());
}

void MainWindow::editEvent(void (QsciScintilla::*editorOp)(), const char* lineEditSlot)
{
    // A focused line edit or plain-text edit gets the named slot through a meta-call, so paste in
    // a search box acts there and not in the document. The split window's editor comes next and
    // the current tab's editor last. Any other focused widget falls through to the current editor.
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        QMetaObject::invokeMethod(line, lineEditSlot);
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        QMetaObject::invokeMethod(plain, lineEditSlot);
        return;
    }
    if (focus == splitPanel_->editor()) {
        (splitPanel_->editor()->*editorOp)();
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
    // The selection is recorded before the replacement and set again afterwards, so it stays
    // selected once the case has changed.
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
    // Showing the split window divides the editor area evenly: a 1001-pixel splitter gives 500 and
    // 501. Hiding keeps the old sizes. The menu entry is made checkable here and follows the
    // state, including when the split window's own close calls this.
    const bool show = !splitPanel_->isVisible();
    splitPanel_->setVisible(show);
    if (show) {
        const int total = editorSplitter_->width();
        editorSplitter_->setSizes({total / 2, total - total / 2});
    }
    if (QAction* a = actions_.action(QStringLiteral("view.split_window"))) {
        a->setCheckable(true);
        a->setChecked(show);
    }
}

void MainWindow::copyToSplitWindow()
{
    TEdit* e = documents_.currentEdit();
    if (!e)
        return;
    splitPanel_->showText(e->EDIT->text(), e->FILENAME, e->FILEPATH);
    if (!splitPanel_->isVisible())
        toggleSplitWindow();
}

void MainWindow::openInSplitWindow(const QString& fileName)
{
    // The split window opens only when the file loaded; a failed openFile leaves it as it was.
    if (splitPanel_->openFile(fileName) && !splitPanel_->isVisible())
        toggleSplitWindow();
}

void MainWindow::showTabList()
{
    // The menu lists every document in tab order. The current one is checked, every other one
    // shows an icon by kind and state, and choosing an entry activates that index.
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
            // The icon position is 0 for other files and 3 for .d or .src scripts, plus 1 when
            // changed, so a changed script gets 4. A name without a dot never counts as a script.
            a->setIcon(icons_.icon((script ? 3 : 0) + (e.CHANGED ? 1 : 0)));
        }
        connect(a, &QAction::triggered, this, [this, i] { documents_.activate(i); });
    }
    QToolButton* tabs = actions_.tabsButton();
    // The menu opens under the tabs button, or at the cursor when there is none. exec blocks, so
    // the menu and its actions can live on the stack.
    menu.exec(tabs ? tabs->mapToGlobal(QPoint(0, tabs->height())) : QCursor::pos());
}

// ---------------------------------------------------------------- start-up and shutdown

void MainWindow::SetFormCaption()
{
    setWindowTitle(context_.identity.formCaption());
}

void MainWindow::firstShow()
{
    // The steps run in a fixed order. The editors' look is set before the last tabs load, and the
    // change log and any associated file open after those tabs.
    auto run = [](const HookList<void()>& hook) { hook(); };
    run(startupHooks.initSpelling);
    run(startupHooks.versionCheck);
    SetFormCaption();
    run(startupHooks.releaseCandidateNotice);
    run(startupHooks.letterConverterCheck);
    run(startupHooks.readLibrarySettings);
    run(startupHooks.updateBanners);
    run(startupHooks.sizeLetterConversionPanel);
    // The highlighters take their colours and the editors' look before the last tabs open, so that each tab is
    // styled once, as it opens, instead of once more afterwards.
    run(startupHooks.setAllHighlighters);
    run(startupHooks.loadLastTabs);
    run(startupHooks.fillRecentFiles);
    if (startupHooks.programWasUpdated())
        documents_.OpenFile(context_.changeLogPath(), false);
    if (startupHooks.contributeOnStart())
        run(startupHooks.showContribute);
    if (context_.ASSOCFILE.ISASSOCIATED)
        documents_.OpenFile(context_.ASSOCFILE.FILENAME, false);
    // If nothing has opened so far and the change log exists, it is shown.
    if (documents_.EDITS.isEmpty() && QFileInfo::exists(context_.changeLogPath()))
        documents_.OpenFile(context_.changeLogPath(), false);
    // The new-file window keeps coming back until a document exists. It stops early only when the
    // program is ending, as when Exit in that window passes confirmQuit and sets ending_.
    while (documents_.EDITS.isEmpty() && !ending_)
        documents_.NewFileFull(false, true, true);
    run(startupHooks.loadSymbolDatabase);
    run(startupHooks.fillFolderView);
    if (ScintillaEditor* e = currentEditor())
        e->setFocus();
    // The About window appears only when the contribute window did not.
    if (!startupHooks.contributeOnStart())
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
    // Once the program is ending, the window closes without asking again.
    if (ending_) {
        event->accept();
        return;
    }
    // Open tabs and recent files are stored before asking, so they are written even when the user
    // then cancels the close.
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
    // Any drag carrying URLs is accepted; the drop opens only local files among them.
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
    // A middle-button release anywhere on the tab bar closes the current tab and is consumed. All
    // other events go on to the base class.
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

ScintillaEditor* MainWindow::splitEditor() const
{
    return splitPanel_->editor();
}

ScintillaEditor* MainWindow::currentEditor() const
{
    return qobject_cast<ScintillaEditor*>(tabs_->currentWidget());
}

DocumentEditor* MainWindow::addTabPage(const QString& caption, int icon)
{
    auto* editor = new ScintillaEditor(look_, tabs_);
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each editor's caret and selection signals refresh the status only while it is the current
    // tab. Edits always reach documents_, and font steps apply to every tab.
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint& p) { actions_.editorContextMenu()->popup(editor->mapToGlobal(p)); });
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
    // Features get the editor before it joins the tabs, so they can hook it first.
    windowHooks.editorCreated(editor);
    const int index = tabs_->addTab(editor, icons_.icon(icon), caption);
    // The centre stack leaves the blank panel as soon as a tab exists.
    centreStack_->setCurrentWidget(tabs_);
    tabs_->setCurrentIndex(index);
    return editor;
}

void MainWindow::removeTabPage(int index)
{
    // removingPage_ silences currentChanged while the page is taken out and deleted.
    // currentTabChanged then runs once on the settled tabs.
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
    // Anything but an explicit No counts as yes.
    return QMessageBox::question(this, QStringLiteral("Mervalind"), text, QMessageBox::Yes | QMessageBox::No) !=
           QMessageBox::No;
}

void MainWindow::inform(const QString& text)
{
    // A set answering callback is told the text, and its answer is ignored.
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
    // The last button is both the cancel button and the escape button. For Save, Discard, Cancel,
    // pressing Escape returns 2, and so does any result where no added button was clicked. An
    // empty list gives -1.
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
    // The list leaves out UTF-8 with BOM, the two UCS-2 codes, pages already listed and pages
    // CodePage cannot handle.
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
    // Cancelling returns 0, as does a caption not found in the list. Otherwise the result is the
    // page of the first matching caption.
    return ok ? pages.value(int(captions.indexOf(chosen)), 0) : 0;
}

NewFileAnswer MainWindow::runNewFileWindow(bool exitEnabled, bool blankPanel)
{
    // closedByCommand is cleared before exec, so a value left from the last run is not read.
    newFileWindow_->closedByCommand = false;
    newFileWindow_->setExitEnabled(exitEnabled);
    // With blankPanel, the blank label shows behind the dialog. The tabs come back whatever the
    // answer.
    if (blankPanel)
        centreStack_->setCurrentWidget(blankPanel_);
    const int result = newFileWindow_->exec();
    centreStack_->setCurrentWidget(tabs_);
    NewFileAnswer answer;
    // A command that closed the window takes precedence. Otherwise Accepted gives Create with the
    // chosen name, and any other result keeps the answer's default kind.
    if (newFileWindow_->closedByCommand)
        answer.kind = NewFileAnswer::ClosedByCommand;
    else if (result == QDialog::Accepted)
        answer = {NewFileAnswer::Create, newFileWindow_->fileName()};
    return answer;
}

void MainWindow::currentTabChanged()
{
    // Features hear of the switch first; then the status line, the document labels and the dialog
    // caption are brought up to date.
    windowHooks.currentTabChanged();
    refreshStatus(false);
    documents_.SetLabelsModified(documents_.current());
    documents_.hooks.dialogCaptionChanged();
}

void MainWindow::refreshLabels()
{
    // The null check lets this run before the constructor has made the disk watch.
    if (diskWatch_)
        diskWatch_->follow(documents_.filesOnDisk());
    if (QToolButton* tabs = actions_.tabsButton())
        tabs->setText(documents_.tabsButtonCaption());
    refreshStatus(false);
}

void MainWindow::refreshStatus(bool fromCaret)
{
    Q_UNUSED(fromCaret);
    // The status always redraws from the current document, with an empty dialog caption when no
    // document is current.
    const int i = documents_.current();
    statusLines_->showDocument(documents_, currentEditor(),
                               i >= 0 ? windowHooks.dialogCaption(documents_.EDITS[i].DIALOG) : QString());
}
