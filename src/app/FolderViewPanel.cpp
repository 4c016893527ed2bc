/*
 * Shows the game folder as a tree, with a notice page in its place when the path does not lead to
 * a folder, and offers buttons and a context menu to open, create and delete entries.
 * FillFolderView builds the tree from FolderView::fill and records root_. The path helpers later
 * join root_ with the labels of the current item through FolderView, so they only give useful
 * paths after a successful fill. The filter boxes write into the shared settings, and the next
 * fill reads them again. Creating an entry needs showNameStrip to set the mode before
 * createFromStrip runs. Each caption is registered with the caption registry with this panel as
 * owner, and the destructor removes all of them.
 */
#include "app/FolderViewPanel.h"

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Item data role that holds the icon number given to addNode. isFolder compares it with
// FolderView::FolderIcon, so a folder is told from a file by its icon, not by its text.
constexpr int kIconRole = Qt::UserRole + 1;

}  // namespace

FolderViewPanel::FolderViewPanel(AppContext& context, FeatureHost& host, QWidget* parent)
    : QWidget(parent), context_(context), host_(host)
{
    setObjectName(QStringLiteral("folderViewPanel"));
    CaptionRegistry& captions = context_.captions;
    // Each tool button starts with its English caption and relabels itself whenever the registry
    // delivers text for its line. The registry entry belongs to this panel.
    auto button = [&](int line, const char* english, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromUtf8(english));
        b->setAutoRaise(true);
        captions.add(this, line, [b](const QString& t) { b->setText(t); });
        return b;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* commands = new QHBoxLayout;
    QToolButton* file = button(Lang::FolderFile, "File", "folder.file");
    QToolButton* folder = button(Lang::FolderFolder, "Folder", "folder.folder");
    QToolButton* del = button(Lang::FolderDelete, "Delete", "folder.delete");
    commands->addWidget(file);
    commands->addWidget(folder);
    commands->addWidget(del);
    commands->addStretch(1);
    layout->addLayout(commands);

    strip_ = new QWidget(this);
    auto* stripLayout = new QHBoxLayout(strip_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(strip_);
    name_->setObjectName(QStringLiteral("folder.name"));
    QToolButton* create = button(Lang::FolderCreate, "Create", "folder.create");
    auto* closeStrip = new QToolButton(strip_);
    closeStrip->setText(QStringLiteral("X"));
    closeStrip->setAutoRaise(true);
    stripLayout->addWidget(name_, 1);
    stripLayout->addWidget(create);
    stripLayout->addWidget(closeStrip);
    // Stays hidden until showNameStrip. It hides again after a successful create, or when its X
    // button is clicked.
    strip_->hide();
    layout->addWidget(strip_);

    stack_ = new QStackedWidget(this);
    tree_ = new QTreeWidget(stack_);
    tree_->setObjectName(QStringLiteral("folderView"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* notice = new QWidget(stack_);
    notice->setObjectName(QStringLiteral("folder.notice"));
    auto* noticeLayout = new QVBoxLayout(notice);
    auto* noticeText = new QLabel(QStringLiteral("Set the path to Gothic first!"), notice);
    noticeText->setAlignment(Qt::AlignCenter);
    noticeText->setWordWrap(true);
    captions.add(this, Lang::FolderNotice, [noticeText](const QString& t) { noticeText->setText(t); });
    auto* openSettings = new QPushButton(QStringLiteral("Advanced Settings"), notice);
    captions.add(this, Lang::FolderNoticeButton, [openSettings](const QString& t) { openSettings->setText(t); });
    noticeLayout->addStretch(1);
    noticeLayout->addWidget(noticeText);
    noticeLayout->addWidget(openSettings, 0, Qt::AlignCenter);
    noticeLayout->addStretch(1);
    // The order of these two calls gives the page numbers: the tree is page 0 and the notice is
    // page 1. noticeShown and FillFolderView depend on these indices.
    stack_->addWidget(tree_);
    stack_->addWidget(notice);
    layout->addWidget(stack_, 1);

    auto* shortcuts = new QGridLayout;
    shortcuts->setSpacing(1);
    struct Shortcut {
        int line;
        const char* caption;
        const char* target;  // node text to look for; "" for the game-dependent dialog folder
    } const shortcutDefs[] = {{Lang::FolderDialoge, "Dialoge", ""},
                              {Lang::FolderItems, "Items", "Items"},
                              {Lang::FolderNpcs, "NPCs", "NPC"},
                              {Lang::FolderStory, "Story", "Story"},
                              {Lang::FolderStartup, "Startup.d", "Startup.d"},
                              {Lang::FolderStoryGlobals, "Story_gl.d", "Story_Globals.d"},
                              {Lang::FolderText, "Text.d", "Text.d"},
                              {Lang::FolderGothicSrc, "Gothic.src", "Gothic.src"}};
    int n = 0;
    for (const Shortcut& s : shortcutDefs) {
        QToolButton* b = button(s.line, s.caption, "folder.shortcut");
        const QString target = QString::fromLatin1(s.target);
        // An empty target is resolved when the button is clicked: it becomes "Dialoge" if
        // USEGOTHIC2 is set and "Missions" otherwise, so a later change to that setting still
        // counts.
        connect(b, &QToolButton::clicked, this, [this, target] {
            FindTreeItem(!target.isEmpty() ? target
                                           : (context_.settings().USEGOTHIC2 ? QStringLiteral("Dialoge")
                                                                             : QStringLiteral("Missions")));
        });
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Eight shortcuts fill a grid of four columns. For example, n = 5 lands in row 1, column
        // 1.
        shortcuts->addWidget(b, n / 4, n % 4);
        ++n;
    }
    layout->addLayout(shortcuts);

    auto* filters = new QHBoxLayout;
    auto check = [&](int line, const char* english, const char* name) {
        auto* c = new QCheckBox(QString::fromUtf8(english), this);
        c->setObjectName(QString::fromLatin1(name));
        captions.add(this, line, [c](const QString& t) { c->setText(t); });
        filters->addWidget(c);
        return c;
    };
    d_ = check(Lang::FolderFilterD, "D", "folder.filter.d");
    src_ = check(Lang::FolderFilterSrc, "SRC", "folder.filter.src");
    ini_ = check(Lang::FolderFilterIni, "INI", "folder.filter.ini");
    any_ = check(Lang::FolderFilterAny, "Any", "folder.filter.any");
    layout->addLayout(filters);
    auto* lower = new QHBoxLayout;
    scriptsOnly_ = new QCheckBox(QStringLiteral("Scripts Folder Only"), this);
    scriptsOnly_->setObjectName(QStringLiteral("folder.filter.scripts"));
    captions.add(this, Lang::FolderScriptsOnly, [this](const QString& t) { scriptsOnly_->setText(t); });
    QToolButton* reload = button(Lang::FolderReload, "Reload", "folder.reload");
    lower->addWidget(scriptsOnly_, 1);
    lower->addWidget(reload);
    layout->addLayout(lower);

    popup_ = new QMenu(this);
    struct Item {
        int line;
        const char* english;
        void (FolderViewPanel::*handler)();
    };
    // Menu actions relabel themselves through the registry in the same way as the buttons.
    auto add = [&](int line, const char* english, std::function<void()> handler) {
        QAction* a = popup_->addAction(QString::fromUtf8(english));
        captions.add(this, line, [a](const QString& t) { a->setText(t); });
        connect(a, &QAction::triggered, this, handler);
    };
    // Mode 1 makes the strip create a file; mode 2 makes it create a folder.
    add(Lang::FolderNewFile, "New File", [this] { showNameStrip(1); });
    add(Lang::FolderNewFolder, "New Folder", [this] { showNameStrip(2); });
    add(Lang::FolderDelete, "Delete", [this] { deleteSelected(); });
    popup_->addSeparator();
    add(Lang::FolderOpen, "Open in Mervalind", [this] { openSelected(); });
    add(Lang::FolderOpenAll, "Open All Files of Folder", [this] { openAllOfFolder(); });
    add(Lang::FolderOpenExplorer, "Open in Explorer", [this] { OpenSelectedInExplorer(); });
    add(Lang::FolderOpenSplit, "Open in Split Window", [this] { openSelectedInSplitWindow(); });
    popup_->addSeparator();
    add(Lang::FolderCollapse, "Collapse All", [this] { tree_->collapseAll(); });
    add(Lang::FolderExpand, "Expand All", [this] { tree_->expandAll(); });

    // The menu position arrives in viewport coordinates, so it is mapped to screen coordinates
    // before the popup opens.
    connect(tree_, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popup_->popup(tree_->viewport()->mapToGlobal(p)); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelected(); });
    connect(file, &QToolButton::clicked, this, [this] { showNameStrip(1); });
    connect(folder, &QToolButton::clicked, this, [this] { showNameStrip(2); });
    connect(del, &QToolButton::clicked, this, [this] { deleteSelected(); });
    connect(create, &QToolButton::clicked, this, [this] { createFromStrip(name_->text()); });
    connect(name_, &QLineEdit::returnPressed, this, [this] { createFromStrip(name_->text()); });
    connect(closeStrip, &QToolButton::clicked, strip_, &QWidget::hide);
    // Refills the tree from the current game path, which is how changed filters take effect.
    connect(reload, &QToolButton::clicked, this, [this] { FillFolderView(context_.settings().PATHGOTHIC); });
    connect(openSettings, &QPushButton::clicked, this, [this] { host_.showAdvancedSettings(); });
    // A filter takes effect at the next "Reload"; the choice is stored at once.
    for (QCheckBox* c : {d_, src_, ini_, any_, scriptsOnly_}) {
        // Any toggle writes all five boxes, so the stored filters always match the boxes. The
        // settings are saved to disk only when SETTINGSSAVED is set.
        connect(c, &QCheckBox::toggled, this, [this] {
            TFolderViewSettings& f = context_.settings().FOLDERVIEWSETTINGS;
            f.LOOKFORDFILES = d_->isChecked();
            f.LOOKFORSRCFILES = src_->isChecked();
            f.LOOKFORINIFILES = ini_->isChecked();
            f.LOOKFORANYFILE = any_->isChecked();
            f.ONLYSCRIPTSFOLDER = scriptsOnly_->isChecked();
            if (context_.settings().SETTINGSSAVED)
                context_.store->SettingsSave();
        });
    }
    // Loads the boxes from the settings with their signals blocked, so construction neither writes
    // the values back nor saves them.
    applyFilterSettings();
}

FolderViewPanel::~FolderViewPanel()
{
    context_.captions.removeOwner(this);
}

void FolderViewPanel::applyFilterSettings()
{
    const TFolderViewSettings& f = context_.settings().FOLDERVIEWSETTINGS;
    const std::pair<QCheckBox*, bool> boxes[] = {{d_, f.LOOKFORDFILES},
                                                 {src_, f.LOOKFORSRCFILES},
                                                 {ini_, f.LOOKFORINIFILES},
                                                 {any_, f.LOOKFORANYFILE},
                                                 {scriptsOnly_, f.ONLYSCRIPTSFOLDER}};
    for (auto [box, on] : boxes) {
        // Blocking toggled keeps the handler above from rewriting the settings and saving while
        // the stored values are loaded.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

bool FolderViewPanel::noticeShown() const
{
    return stack_->currentIndex() == 1;
}

QTreeWidgetItem* FolderViewPanel::addNode(QTreeWidgetItem* parent, const QString& name, int icon)
{
    // A null parent makes a top-level item. The icon number is kept in kIconRole as well as shown
    // as the item's icon.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, name);
    item->setData(0, kIconRole, icon);
    item->setIcon(0, host_.icons.icon(icon));
    return item;
}

void FolderViewPanel::addNodes(QTreeWidgetItem* parent, const QList<FolderView::Node>& nodes)
{
    // Works depth first: each node is added, then its children go beneath it, in the order
    // FolderView gives them.
    for (const FolderView::Node& n : nodes)
        addNodes(addNode(parent, n.name, n.icon), n.children);
}

void FolderViewPanel::FillFolderView(const QString& gameFolder)
{
    const TFolderViewSettings& f = context_.settings().FOLDERVIEWSETTINGS;
    // The shown root depends on ONLYSCRIPTSFOLDER. If the game path is empty or the root is not a
    // directory, the notice page is shown and the old tree and root_ are left as they were.
    const QString root = FolderView::rootFor(gameFolder, f.ONLYSCRIPTSFOLDER);
    if (gameFolder.isEmpty() || !QFileInfo(root).isDir()) {
        stack_->setCurrentIndex(1);
        return;
    }
    stack_->setCurrentIndex(0);
    root_ = root;
    tree_->clear();
    // Painting is switched off while the whole tree is inserted, so the view repaints once at the
    // end.
    tree_->setUpdatesEnabled(false);
    addNodes(nullptr,
             FolderView::fill(root, {f.LOOKFORDFILES, f.LOOKFORSRCFILES, f.LOOKFORINIFILES, f.LOOKFORANYFILE}));
    tree_->setUpdatesEnabled(true);
}

bool FolderViewPanel::FindTreeItem(const QString& text)
{
    // Walks every item in pre-order. The first item whose text matches exactly, case included, is
    // revealed after collapsing everything else. If nothing matches, the tree is left untouched
    // and the result is false.
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it) {
        if ((*it)->text(0) == text) {
            tree_->collapseAll();
            tree_->clearSelection();
            tree_->setCurrentItem(*it);
            (*it)->setSelected(true);
            (*it)->setExpanded(true);
            tree_->scrollToItem(*it);
            return true;
        }
    }
    return false;
}

bool FolderViewPanel::isFolder(const QTreeWidgetItem* item) const
{
    return item && item->data(0, kIconRole).toInt() == FolderView::FolderIcon;
}

QStringList FolderViewPanel::labelsOf(const QTreeWidgetItem* item) const
{
    QStringList labels;
    // Walks up to the top level, putting each label in front. For example, file b.d inside folder
    // A gives {"A", "b.d"}.
    for (; item; item = item->parent())
        labels.prepend(item->text(0));
    return labels;
}

QString FolderViewPanel::GetFilePathName(bool folderOnly) const
{
    const QTreeWidgetItem* item = tree_->currentItem();
    // With no current item the result is empty. Otherwise FolderView builds the path from root_
    // and the chain of labels.
    if (!item)
        return {};
    return FolderView::pathOfSelection(root_, labelsOf(item), isFolder(item), folderOnly);
}

QString FolderViewPanel::GetFileDirFromTree2() const
{
    // With no current item the labels are empty and isFolder is false, and FolderView decides what
    // folder that gives.
    const QTreeWidgetItem* item = tree_->currentItem();
    return FolderView::folderOfSelection(root_, labelsOf(item), isFolder(item));
}

void FolderViewPanel::openSelected()
{
    const QTreeWidgetItem* item = tree_->currentItem();
    // Folder nodes are ignored; only a file node is handed to the documents to open.
    if (item && !isFolder(item))
        host_.documents.IfOpenFile(GetFilePathName(false));
}

void FolderViewPanel::openAllOfFolder()
{
    QTreeWidgetItem* item = tree_->currentItem();
    // isFolder also rejects null, so item is non-null below this line.
    if (!isFolder(item))
        return;
    const QString folder = GetFilePathName(false);
    // Only the direct file children are opened; subfolders are skipped. Each child name is
    // appended straight to the folder path.
    for (int i = 0; i < item->childCount(); ++i)
        if (!isFolder(item->child(i)))
            host_.documents.IfOpenFile(folder + item->child(i)->text(0));
}

void FolderViewPanel::OpenSelectedInExplorer()
{
    const QString path = GetFilePathName(true);
    // Does nothing when there is no selection. With folderOnly set, a file selection opens its
    // folder path as FolderView gives it.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void FolderViewPanel::openSelectedInSplitWindow()
{
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item && !isFolder(item))
        host_.openInSplitWindow(GetFilePathName(false));
}

void FolderViewPanel::showNameStrip(int mode)
{
    // No strip is shown while the notice is up, because there is no tree to add an entry to.
    if (noticeShown())
        return;
    stripMode_ = mode;
    strip_->show();
    name_->setFocus();
}

void FolderViewPanel::createFromStrip(const QString& name)
{
    // A stripMode_ of 0 means the strip was never opened. A name that is empty or a single space
    // is ignored.
    if (noticeShown() || name.isEmpty() || name == u" " || stripMode_ == 0)
        return;
    // A name is one entry of the chosen folder, never a path that leads elsewhere.
    if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return;
    // The new entry goes into the folder of the current selection. Nothing happens if that folder
    // is missing or the name already exists in it.
    const QString dir = GetFileDirFromTree2();
    if (!QFileInfo(dir).isDir() || QFileInfo::exists(dir + name))
        return;
    // Mode 1 creates a document in dir and saves it at once, so the file exists on disk. Mode 2
    // creates a folder and stops if mkdir fails.
    if (stripMode_ == 1) {
        host_.documents.NewFileAuto(dir, name);
        host_.documents.SaveMyFile(host_.documents.current(), false);
    } else if (!QDir().mkdir(dir + name)) {
        return;
    }
    strip_->hide();
    QTreeWidgetItem* selected = tree_->currentItem();
    // Adds a node without refilling the tree: under a selected folder, beside a selected file, or
    // at the top level when nothing is selected.
    QTreeWidgetItem* parent = selected ? (isFolder(selected) ? selected : selected->parent()) : nullptr;
    addNode(parent, name, stripMode_ == 2 ? int(FolderView::FolderIcon) : FolderView::iconForFile(name));
    if (selected)
        selected->setExpanded(true);
}

void FolderViewPanel::deleteSelected()
{
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    // The removal is bounded by the whole game folder (rootFor with false), not by the root shown
    // in the tree.
    const QString gameRoot = FolderView::rootFor(context_.settings().PATHGOTHIC, false);
    const QString folder = GetFileDirFromTree2();
    const bool folderNode = isFolder(item);
    // For a folder node, GetFileDirFromTree2 gives the folder itself, which is the target. For a
    // file node, the file's name is appended to its folder.
    const QString target = folderNode ? folder : folder + item->text(0);
    // The question names what goes.
    if (!host_.documents.AreYouSure(0, QDir::toNativeSeparators(target)))
        return;
    FolderView::removeInside(gameRoot, target);
    // A deleted file that is open in a tab is closed: the first tab whose cleaned folder and name
    // both match. Tabs of files inside a deleted folder stay open.
    if (!folderNode) {
        DocumentTabs& docs = host_.documents;
        for (int i = 0; i < docs.EDITS.size(); ++i) {
            if (QDir::cleanPath(docs.EDITS[i].FILEPATH) == QDir::cleanPath(folder) &&
                docs.EDITS[i].FILENAME == item->text(0)) {
                docs.CloseFile(i);
                break;
            }
        }
    }
    // Deleting the item takes it and all its children out of the tree without a refill.
    delete item;
}
