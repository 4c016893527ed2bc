#pragma once

#include <QHash>
#include <QIcon>

// The shared icon list of menus, tool bars and tabs: the desktop theme's icons for the common commands, the
// drawn pictures of resources/icons/commands for the game-specific ones, and tiles from the icon table for the rest.
class IconList {
public:
    IconList();
    QIcon icon(int index) const { return icons_.value(index); }
    bool has(int index) const { return icons_.contains(index); }

private:
    QHash<int, QIcon> icons_;
};
