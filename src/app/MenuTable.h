#pragma once

#include <cstddef>

// The main window's menus, tool bars and context menus as data. The window builds its QActions from these
// tables; a feature connects to an action by its id. Captions come from the language file through `langLine`
// (plus `suffix`), `english` is the built-in text used until a language file is loaded.

enum class MenuKind {
    Menu,       // a menu or submenu; children name it as their parent
    Action,     // a plain command
    Check,      // a command with a check mark (a toggle)
    Separator,  // a separator line; caption fields unused
};

struct MenuItemDef {
    const char* id;      // unique, dotted by menu: "file.new", "view.split_window"
    const char* parent;  // id of the enclosing menu; "" for an entry of the menu bar or a context menu root
    MenuKind kind;
    int langLine;          // language line of the caption, -1 when it has none
    const char* suffix;    // appended to the language line's text (" ...", " ANSI ...") or ""
    const char* english;   // the full built-in English caption (suffix included)
    const char* shortcut;  // QKeySequence text ("Ctrl+Shift+S") or ""
    int icon;              // position in the shared icon list, -1 for none
};

// A button on one of the tool bars. A button either triggers a menu action (actionId) or has its own id.
struct ToolButtonDef {
    const char* id;        // unique: "main.new", "dialog.tabs"
    const char* toolbar;   // "main", "dialog", "right", "language", "catalogue", "bookmark", "lower2"
    const char* actionId;  // id of the menu action it triggers, or "" when the button has no menu twin
    int langLine;          // language line of its caption or hint, -1 when none
    const char* english;   // built-in caption or hint
    int icon;              // shared icon list position, -1 for a text button
};

// One entry of the shared icon list, drawn by the program: a coloured tile with a short glyph.
struct IconDef {
    int index;            // position 0..100
    const char* glyph;    // one to three characters drawn on the tile
    unsigned int rgb;     // tile colour 0xRRGGBB
    const char* meaning;  // what the icon stands for (for readers of this table)
};

extern const MenuItemDef kMainMenu[];
extern const std::size_t kMainMenuCount;
extern const MenuItemDef kEditorContextMenu[];
extern const std::size_t kEditorContextMenuCount;
extern const MenuItemDef kTabContextMenu[];
extern const std::size_t kTabContextMenuCount;
extern const ToolButtonDef kToolButtons[];
extern const std::size_t kToolButtonCount;
extern const IconDef kIcons[];
extern const std::size_t kIconCount;
