// The pages' command tables against the main window's menu table: every id a page offers is an action the
// main window builds, and the Dialog menu's shortcuts are the documented ones.

#include "app/MenuTable.h"
#include "generators/pages/DialogPage.h"
#include "generators/pages/NpcPage.h"

#include "PageFixture.h"
#include "QtPrinters.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

struct MenuIds {
    QHash<QString, QString> shortcutOf;  // menu actions
    QStringList buttons;                 // tool buttons that have no menu action of their own
    MenuIds()
    {
        for (std::size_t i = 0; i < kMainMenuCount; ++i)
            if (kMainMenu[i].kind == MenuKind::Action)
                shortcutOf.insert(QLatin1String(kMainMenu[i].id), QLatin1String(kMainMenu[i].shortcut));
        for (std::size_t i = 0; i < kToolButtonCount; ++i)
            if (!*kToolButtons[i].actionId)
                buttons << QLatin1String(kToolButtons[i].id);
    }
};

TEST(CommandIds, EveryPageCommandIsAnActionOfTheMainWindow)
{
    PageFixture f;
    DialogPage dialogPage(f.context);
    NpcPage npcPage(f.context);
    const MenuIds ids;
    CommandTable all = dialogPage.commands();
    for (auto& entry : npcPage.commands())
        all.push_back(entry);
    for (const auto& [id, handler] : all)
        EXPECT_TRUE(ids.shortcutOf.contains(id) || ids.buttons.contains(id)) << id.toStdString();
}

TEST(CommandIds, DialogMenuShortcuts)
{
    const MenuIds ids;
    const std::pair<const char*, const char*> rows[] = {
        {"dialog.upper_note", "Alt+F1"},      {"dialog.note", "Alt+F2"},
        {"dialog.end_dialog", "Alt+F3"},      {"dialog.dialog_start", "Alt+F5"},
        {"dialog.hero_talks", "Alt+F6"},      {"dialog.npc_talks", "Alt+F7"},
        {"dialog.dialog_end", "Alt+F8"},      {"dialog.option_end", "Alt+F9"},
        {"dialog.diary_start", "Alt+F10"},    {"dialog.diary_note", "Alt+F11"},
        {"dialog.diary_end_good", "Alt+F12"}, {"dialog.diary_end_bad", "Alt+Shift+F12"},
        {"dialog.add_condition", ""},         {"dialog.add_action", ""},
    };
    for (const auto& [id, keys] : rows) {
        ASSERT_TRUE(ids.shortcutOf.contains(QLatin1String(id))) << id;
        EXPECT_EQ(QKeySequence(ids.shortcutOf.value(QLatin1String(id))), QKeySequence(QLatin1String(keys))) << id;
    }
}

}  // namespace
