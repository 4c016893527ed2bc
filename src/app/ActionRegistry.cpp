/*
 * Builds the main window's menu bar, two context menus and three tool bars from static definition
 * tables. Every QAction made or reused along the way is kept in actions_ under its definition id.
 * A context-menu entry or tool button that matches an existing action shares it, so one command
 * has one action wherever it appears. New actions start disabled and get a caption callback for
 * language changes. buildMenus must run before buildToolBars, because the tool bars look up menu
 * actions and the View-menu entries by id. onAction and connectCommands later enable and connect
 * actions by id.
 */
#include "app/ActionRegistry.h"

#include "app/IconList.h"
#include "app/MenuTable.h"
#include "app/SlideOutPanel.h"
#include "settings/Captions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

ActionRegistry::ActionRegistry(QMainWindow& window, CaptionRegistry& captions, const IconList& icons)
    : window_(window), captions_(captions), icons_(icons)
{
}

// Two entries are twins when the text after the first dot matches and the key sequences are equal,
// so "tab.close" pairs with "file.close" only if both have the same keys. An entry without keys
// never has a twin.
QAction* ActionRegistry::mainTwin(const MenuItemDef& d) const
{
    if (!d.shortcut || !*d.shortcut)
        return nullptr;
    const QKeySequence keys(QString::fromLatin1(d.shortcut));
    const QString name = QString::fromLatin1(d.id).section(u'.', 1);
    // This scans every registered action, including those of a context menu built earlier, and
    // returns the first match in hash order.
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        if (it.key().section(u'.', 1) == name && it.value()->shortcut() == keys)
            return it.value();
    }
    return nullptr;
}

// A parent must come before its children in the table, since parents are looked up in menus by id.
// An unknown or not-yet-built parent id falls back to the root. The root QMenu is owned by owner
// and returned to the caller.
QMenu* ActionRegistry::buildMenu(const MenuItemDef* defs, std::size_t count, QWidget* owner, const QString& rootId,
                                 bool isContextMenu)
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
            // The menu starts with its English title; the caption callback retitles it with the
            // language line plus the suffix.
            captions_.add(&window_, d.langLine, QString::fromUtf8(d.suffix), [m](const QString& t) { m->setTitle(t); });
            if (d.icon >= 0)
                m->setIcon(icons_.icon(d.icon));
            menus.insert(id, m);
            break;
        }
        case MenuKind::Separator: parentMenu->addSeparator(); break;
        case MenuKind::Action:
        case MenuKind::Check: {
            // A context-menu entry with the keys of a main-menu command is that command: one action that both
            // menus show. Two actions with one key sequence would make the keys do nothing at all.
            if (QAction* command = isContextMenu ? mainTwin(d) : nullptr) {
                parentMenu->addAction(command);
                // The shared action is also stored under the context id, so onAction's
                // "ctx."/"tab." lookup finds it and its done list connects it only once.
                actions_.insert(id, command);
                break;
            }
            QAction* a = parentMenu->addAction(QString::fromUtf8(d.english));
            a->setObjectName(id);
            captions_.add(&window_, d.langLine, QString::fromUtf8(d.suffix), [a](const QString& t) { a->setText(t); });
            // Only Check entries are checkable; Action entries stay plain.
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

void ActionRegistry::buildMenus()
{
    // Only the root's direct entries, the top-level submenus, move to the menu bar; the root QMenu
    // itself stays a child of the window.
    QMenu* root = buildMenu(kMainMenu, kMainMenuCount, &window_, QString());
    for (QAction* a : root->actions())
        window_.menuBar()->addAction(a);
    // The context menus are built after the main menu so mainTwin can find the main-menu action
    // carrying the same keys.
    editorContextMenu_ = buildMenu(kEditorContextMenu, kEditorContextMenuCount, &window_, QString(), true);
    tabContextMenu_ = buildMenu(kTabContextMenu, kTabContextMenuCount, &window_, QString(), true);
    // Shortcuts of the main menu work everywhere in the window, also with the menu bar hidden.
    window_.addActions(actions_.values());
}

// The main bar and the dialog bar go on two rows at the top, and a vertical bar goes on the right.
// Each definition in kToolButtons is then placed on its bar by name. Buttons naming a bar that was
// not created are dropped.
void ActionRegistry::buildToolBars()
{
    QHash<QString, QToolBar*> bars;
    auto bar = [&](const QString& name, const QString& title, Qt::ToolBarArea area) {
        auto* tb = new QToolBar(title, &window_);
        tb->setObjectName(QStringLiteral("toolbar.") + name);
        tb->setIconSize(QSize(20, 20));
        tb->setMovable(false);
        window_.addToolBar(area, tb);
        bars.insert(name, tb);
        return tb;
    };
    QToolBar* mainBar = bar(QStringLiteral("main"), QStringLiteral("Main Toolbar"), Qt::TopToolBarArea);
    // The break puts the dialog bar on its own row below the main bar instead of beside it.
    window_.addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* dialogBar = bar(QStringLiteral("dialog"), QStringLiteral("Dialog Toolbar"), Qt::TopToolBarArea);
    QToolBar* right = bar(QStringLiteral("right"), QStringLiteral("Right Toolbar"), Qt::RightToolBarArea);
    right->setOrientation(Qt::Vertical);
    // Tool bar titles are the captions of their View menu entries.
    for (auto [toolbar, menuId] : {std::pair{mainBar, "view.main_toolbar"}, std::pair{dialogBar, "view.dialog_toolbar"},
                                   std::pair{right, "view.right_toolbar"}}) {
        // A missing View entry leaves the bar with its English title. Otherwise each later caption
        // change, which fires QAction::changed, copies the entry's text into the bar title.
        if (QAction* item = actions_.value(QString::fromLatin1(menuId))) {
            QToolBar* target = toolbar;
            QObject::connect(item, &QAction::changed, target, [target, item] { target->setWindowTitle(item->text()); });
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
            // A reference to the member pointer, so each of the two panels is created on the first
            // button of its kind and reused for the rest.
            SlideOutPanel*& panel = language ? languagePanel_ : cataloguePanel_;
            if (!panel) {
                panel = language ? new SlideOutPanel(167, 4000, &window_) : new SlideOutPanel(229, 10000, &window_);
                panel->setObjectName(language ? QStringLiteral("languagePanel") : QStringLiteral("cataloguePanel"));
                // The language panel sits at the end of the main bar and the catalogue panel at
                // the end of the dialog bar; both bars were created above.
                bars.value(language ? QStringLiteral("main") : QStringLiteral("dialog"))->addWidget(panel);
            }
            // A ".slide" definition only makes sure the panel exists; it adds no button.
            if (QString::fromLatin1(d.id).endsWith(u".slide"))
                continue;
            auto* b = new QToolButton(panel);
            b->setObjectName(QString::fromLatin1(d.id));
            b->setAutoRaise(true);
            // A button whose actionId names an existing action shares it. Otherwise a new disabled
            // action is made under the button's own id, so a feature can claim it later with
            // onAction.
            QAction* twin = actions_.value(QString::fromLatin1(d.actionId));
            QAction* a = twin;
            if (!a) {
                a = new QAction(QString::fromUtf8(d.english), &window_);
                a->setObjectName(QString::fromLatin1(d.id));
                a->setEnabled(false);
                actions_.insert(QString::fromLatin1(d.id), a);
                captions_.add(&window_, d.langLine, [a](const QString& t) {
                    a->setText(t);
                    a->setToolTip(t);
                });
            }
            b->setDefaultAction(a);
            // An icon index the icon list lacks gives a text-only button, not an empty one.
            if (d.icon >= 0 && icons_.has(d.icon)) {
                b->setIcon(icons_.icon(d.icon));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            } else {
                b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
            b->setToolTip(QString::fromUtf8(d.english));
            // A new action already gets text and tooltip from the callback above, so only a shared
            // action needs a separate caption for its button's tooltip.
            if (twin)
                captions_.add(&window_, d.langLine, [b](const QString& t) { b->setToolTip(t); });
            panel->addButton(b);
            // The panel shows six languages; French is chosen from the Language menu.
            if (QString::fromLatin1(d.id) == u"language.francais")
                b->hide();
            continue;
        }
        QToolBar* tb = bars.value(target);
        // Bar names other than main, dialog and right reach this point with no bar, and their
        // definitions are skipped.
        if (!tb)
            continue;
        const QString id = QString::fromLatin1(d.id);
        const QString text = QString::fromUtf8(d.english);
        QAction* menuAction = actions_.value(QString::fromLatin1(d.actionId));
        // The Tabs button is a bare widget with no action and no caption; it is reached through
        // tabsButton().
        if (id == u"dialog.tabs") {
            tabsButton_ = new QToolButton(tb);
            tabsButton_->setObjectName(id);
            tabsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            if (d.icon >= 0)
                tabsButton_->setIcon(icons_.icon(d.icon));
            tb->addWidget(tabsButton_);
            continue;
        }
        QAction* a = nullptr;
        if (menuAction) {
            a = menuAction;
            tb->addAction(a);
            // The shared menu action keeps its caption and icon; a button with neither an icon of
            // its own nor a menu icon shows text only.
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
        // Only a newly made action takes the table's icon, so a shared menu action keeps the icon
        // it has in the menu.
        if (d.icon >= 0 && icons_.has(d.icon)) {
            if (!menuAction)
                a->setIcon(icons_.icon(d.icon));
        }
        // This also catches a new action whose icon index is missing from the icon list, so no
        // button is left blank.
        if (a->icon().isNull()) {
            if (auto* w = qobject_cast<QToolButton*>(tb->widgetForAction(a)))
                w->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        a->setToolTip(text);
        if (!menuAction) {
            captions_.add(&window_, d.langLine, [a](const QString& t) {
                a->setText(t);
                a->setToolTip(t);
            });
        } else {
            // The button's hint may have a line of its own; the menu entry keeps its caption.
            QToolButton* w = qobject_cast<QToolButton*>(tb->widgetForAction(a));
            if (w) {
                w->setToolTip(text);
                captions_.add(&window_, d.langLine, [w](const QString& t) { w->setToolTip(t); });
            }
        }
    }
}

// Up to three actions are connected: the id itself, and the "ctx." and "tab." ids with the same
// name after the first dot. For example, "file.close" also tries "ctx.close" and "tab.close", and
// ids that do not exist are skipped. When a twin is the command's own action, done keeps the
// handler from being connected a second time, so one trigger runs it once.
void ActionRegistry::onAction(const QString& id, std::function<void()> handler)
{
    QList<QAction*> done;  // a twin that is the command's own action is connected once
    for (const QString& key :
         {id, QStringLiteral("ctx.") + id.section(u'.', 1), QStringLiteral("tab.") + id.section(u'.', 1)}) {
        QAction* a = actions_.value(key);
        if (!a || done.contains(a))
            continue;
        done << a;
        a->setEnabled(true);
        // The handler is copied into the lambda; using window_ as context drops the connection
        // when the window is destroyed.
        QObject::connect(a, &QAction::triggered, &window_, [handler] { handler(); });
    }
}

// Unlike onAction, only the exact id is enabled and connected, with no context-menu twins. Table
// ids without an action are ignored.
void ActionRegistry::connectCommands(const CommandTable& table)
{
    for (const auto& [id, handler] : table) {
        if (QAction* a = actions_.value(id)) {
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, &window_, handler);
        }
    }
}

// Unknown ids are ignored. The action is made checkable first because QAction::setChecked has no
// effect on a non-checkable action.
void ActionRegistry::setChecked(const QString& id, bool on)
{
    if (QAction* a = actions_.value(id)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}
