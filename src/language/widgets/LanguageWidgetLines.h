#pragma once

#include "core/Language.h"
#include "language/LookupTexts.h"
#include "settings/Captions.h"
#include "widgets/ToolWindow.h"

#include <QString>

// Language lines of the language-service windows.
namespace Lang {
enum LanguageWidgetLine : int {
    ObjectDefinition = 607,       // object information: "Definition"
    ObjectRescan = 608,           // object information: "Rescan"
    RescanFolderTitle = 778,      // the folder dialog of "Rescan"
    RescanFoundNothing = 779,     // before an empty scan replaces the symbol database
    OfferDatabaseBuild = 780,     // after the game folder was set or changed
    DescriptionSave = 609,        // object description: "Save"
    DescriptionErase = 610,       // object description: "Erase"
    MenuSyntaxHighlighter = 655,  // the "Syntax Highlighter" submenu
    HighlighterItemFirst = 656,   // 656..673: its items in menu order, "None" first
    MenuAutoCompletor = 674,      // the "Auto Completor" submenu
    CompletionNone = 675,
    CompletionGothic = 676,
    OutlineCategoryFirst = 730,     // 730..735: const, var, func, prototype, instance, class
    OutlineEntriesWord = 736,       // the summary: "(" total " " [736] ")"
    OutlineCollapseLocation = 742,  // 742..747: the outline's context menu
    OutlineExpandLocation = 743,
    OutlineReloadLocation = 744,
    OutlineCollapseAll = 745,
    OutlineExpandAll = 746,
    OutlineReloadAll = 747,
};
}  // namespace Lang
