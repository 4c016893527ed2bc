#pragma once

#include <QHash>
#include <QIcon>

// The shared icon list of menus, tool bars and tabs, drawn by the program from the icon table.
class IconList {
public:
    IconList();
    QIcon icon(int index) const { return icons_.value(index); }
    bool has(int index) const { return icons_.contains(index); }

private:
    QHash<int, QIcon> icons_;
};
