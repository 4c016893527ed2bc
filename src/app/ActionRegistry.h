#pragma once

#include "core/CommandTable.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>

class CaptionRegistry;
class IconList;
class QAction;
class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;
class SlideOutPanel;
struct MenuItemDef;

// The main window's menus, context menus and tool bars, built from the menu tables, and the one QAction of
// every command id. Every action starts disabled; a feature (or the window itself) claims an id and the
// action becomes live. Captions come from the language lines of the tables and are registered under the window.
class ActionRegistry {
public:
    ActionRegistry(QMainWindow& window, CaptionRegistry& captions, const IconList& icons);

    void buildMenus();
    void buildToolBars();

    QAction* action(const QString& id) const { return actions_.value(id); }
    const QHash<QString, QAction*>& actions() const { return actions_; }
    QMenu* editorContextMenu() const { return editorContextMenu_; }
    QMenu* tabContextMenu() const { return tabContextMenu_; }
    // The dialog toolbar's "Tabs" button (its menu lists the open files).
    QToolButton* tabsButton() const { return tabsButton_; }

    // Enables the command and its context-menu twins ("ctx." and "tab." with the same name) and connects them.
    // A twin with the command's keys is the command's own action (action("tab.close") == action("file.close")).
    void onAction(const QString& id, std::function<void()> handler);
    // Enables and connects exactly the ids of the table that exist.
    void connectCommands(const CommandTable& table);
    // Makes the action checkable and sets its check.
    void setChecked(const QString& id, bool on);

private:
    QMenu* buildMenu(const MenuItemDef* defs, std::size_t count, QWidget* owner, const QString& rootId,
                     bool isContextMenu = false);
    // The main-menu action of the same name and keys as a context-menu entry, if there is one.
    QAction* mainTwin(const MenuItemDef& d) const;

    QMainWindow& window_;
    CaptionRegistry& captions_;
    const IconList& icons_;
    QHash<QString, QAction*> actions_;
    QMenu* editorContextMenu_ = nullptr;
    QMenu* tabContextMenu_ = nullptr;
    QToolButton* tabsButton_ = nullptr;
    SlideOutPanel* languagePanel_ = nullptr;
    SlideOutPanel* cataloguePanel_ = nullptr;
};
