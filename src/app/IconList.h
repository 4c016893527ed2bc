#pragma once

#include <QHash>
#include <QIcon>

// The program's own tile for a list position (null where it has none).
QIcon tileIcon(int index);
// A theme icon (by its freedesktop name) or a picture file, read when first shown; where it cannot be drawn, the
// tile of list position `index` stands in.
QIcon pictureOrTileIcon(const QString& themeName, const QString& file, int index);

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
