/*
 * Tests the menus that pick a syntax highlighter and a completion kind for each document tab. The
 * Fixture ties a set of document tabs, a highlighter set and a completion to one HighlighterMenus
 * object. It hooks the tabs' chooseHighlighter event to HighlighterOnStart, so each new file gets
 * kinds chosen from its name. checked() reads back which action is ticked in each menu, failing if
 * two are. Tests compare that with the kinds stored on the document, with the editor's lexer and
 * with the completion's bound editor.
 */
#include "language/widgets/HighlighterMenus.h"

#include "TestDocuments.h"

#include "core/Language.h"
#include "language/widgets/GothicCompletion.h"
#include "language/widgets/GothicHighlighter.h"
#include "settings/Captions.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Fixture {
    TestHost host;
    LanguageText language;
    CaptionRegistry captions;
    DocumentTabs documents{host, language, QStringLiteral("/tmp/"), 1252};
    HighlighterSet highlighters{GothicVocabulary::fromDataFolder(QStringLiteral(MERVALIND_DATA_TREE "/data"))};
    GothicCompletion completion;
    // Declared last because it takes references to every member above, which are built before it.
    HighlighterMenus menus{documents, highlighters, completion, captions, language, &host.stack};

    Fixture()
    {
        completion.setWords(
            GothicCompletion::CompletionWordsFromDataFolder(QStringLiteral(MERVALIND_DATA_TREE "/data")));
        // Each file the tabs open passes its index to HighlighterOnStart, which sets the kinds and
        // the menu ticks.
        documents.hooks.chooseHighlighter += [this](int index) { menus.HighlighterOnStart(index); };
    }

    // The kinds the menus show as checked.
    std::pair<int, int> checked() const
    {
        // -1 stays when no action in that menu is ticked.
        int highlighter = -1, completionKind = -1;
        for (int k = 0; k < HighlighterKindCount; ++k)
            if (menus.highlighterAction(k)->isChecked()) {
                EXPECT_EQ(highlighter, -1) << "two highlighters checked";
                highlighter = k;
            }
        // Only the first two completion actions are looked at.
        for (int k = 0; k < 2; ++k)
            if (menus.completionAction(k)->isChecked()) {
                EXPECT_EQ(completionKind, -1) << "two completions checked";
                completionKind = k;
            }
        return {highlighter, completionKind};
    }
};

}  // namespace

TEST(HighlighterMenus, MenusListTheKindsInTheirOrder)
{
    Fixture f;
    const QList<QAction*> items = f.menus.highlighterMenu()->actions();
    // The highlighter menu lists items from "None" at 0 to the shell files at 17.
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(f.menus.highlighterMenu()->title(), QStringLiteral("Syntax Highlighter"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("None"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Gothic File (*.d, *.src, *.mds, *.asc, *.pml, *.zen)"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Ini File (*.ini, *.vm)"));
    EXPECT_EQ(items[17]->text(), QStringLiteral("UNIX Shell Files (*.sh)"));
    EXPECT_EQ(f.menus.completionMenu()->title(), QStringLiteral("Auto Completor"));
    EXPECT_EQ(f.menus.completionMenu()->actions()[1]->text(), QStringLiteral("Gothic Scripts"));

    // A loaded language file renames them.
    QStringList lines(951);
    lines[655] = QStringLiteral("Syntaxhervorhebung");
    lines[676] = QStringLiteral("Gothic-Skripte");
    f.language.setLines(lines);
    // applyAll has to follow setLines for the captions to pick up the new lines.
    f.captions.applyAll(f.language);
    EXPECT_EQ(f.menus.highlighterMenu()->title(), QStringLiteral("Syntaxhervorhebung"));
    EXPECT_EQ(f.menus.completionMenu()->actions()[1]->text(), QStringLiteral("Gothic-Skripte"));
    // Highlighter items with file patterns keep their English text after the language load.
    EXPECT_EQ(items[1]->text(), QStringLiteral("Gothic File (*.d, *.src, *.mds, *.asc, *.pml, *.zen)"));
}

TEST(HighlighterMenus, KindsFollowTheFileNameAndTheCurrentTab)
{
    Fixture f;
    struct Row {
        const char* name;
        int highlighter;
        int completion;
        const char* lexer;
    };
    // The upper-case ".D" still counts as Gothic, and a name without extension gets neither kind.
    const Row rows[] = {
        {"script.D", HIGHGOTHIC, AUTOGOTHIC, "Gothic"}, {"notes.txt", HIGHNONE, AUTONONE, nullptr},
        {"a.inc", HIGHFREEPASCAL, AUTONONE, "Pascal"},  {"Gothic.ini", HIGHINI, AUTONONE, "Properties"},
        {"Makefile", HIGHNONE, AUTONONE, nullptr},
    };
    int index = 0;
    for (const Row& row : rows) {
        // Each new file becomes the current tab, so its index equals the number of files made
        // before it.
        f.documents.NewFileAuto(QStringLiteral("/tmp/"), QString::fromLatin1(row.name));
        ASSERT_EQ(f.documents.current(), index);
        EXPECT_EQ(f.documents.EDITS[index].HIGHLIGHT, row.highlighter) << row.name;
        EXPECT_EQ(f.documents.EDITS[index].AUTOCOMPLETOR, row.completion) << row.name;
        EXPECT_EQ(f.checked(), std::make_pair(row.highlighter, row.completion)) << row.name;
        QsciLexer* lexer = f.host.editor(index)->lexer();
        if (row.lexer)
            EXPECT_STREQ(lexer ? lexer->language() : "", row.lexer) << row.name;
        else
            EXPECT_EQ(lexer, nullptr) << row.name;
        // The completion is bound only to the editor of a document with Gothic completion, and
        // unbound otherwise.
        EXPECT_EQ(f.completion.boundEditor(), row.completion == AUTOGOTHIC ? f.host.editor(index) : nullptr);
        ++index;
    }

    // Back to the .d tab: completion follows it; to the .txt tab: it is unbound.
    f.host.setCurrentTabIndex(0);
    f.menus.Highlighter();
    EXPECT_EQ(f.completion.boundEditor(), f.host.editor(0));
    EXPECT_EQ(f.checked(), std::make_pair(int(HIGHGOTHIC), int(AUTOGOTHIC)));
    f.host.setCurrentTabIndex(1);
    f.menus.Highlighter();
    EXPECT_EQ(f.completion.boundEditor(), nullptr);
    EXPECT_EQ(f.checked(), std::make_pair(int(HIGHNONE), int(AUTONONE)));
}

TEST(HighlighterMenus, ChoosingByHand)
{
    Fixture f;
    f.documents.NewFileAuto(QStringLiteral("/tmp/"), QStringLiteral("notes.txt"));
    // "Gothic File" highlights the .txt document but brings no completion.
    f.menus.highlighterAction(HIGHGOTHIC)->trigger();
    EXPECT_EQ(f.documents.EDITS[0].HIGHLIGHT, HIGHGOTHIC);
    EXPECT_EQ(f.documents.EDITS[0].AUTOCOMPLETOR, AUTONONE);
    EXPECT_EQ(f.completion.boundEditor(), nullptr);
    EXPECT_STREQ(f.host.editor(0)->lexer()->language(), "Gothic");
    EXPECT_EQ(f.checked(), std::make_pair(int(HIGHGOTHIC), int(AUTONONE)));
    // "Gothic Scripts" brings completion and leaves the highlighter.
    f.menus.completionAction(AUTOGOTHIC)->trigger();
    EXPECT_EQ(f.documents.EDITS[0].AUTOCOMPLETOR, AUTOGOTHIC);
    EXPECT_EQ(f.completion.boundEditor(), f.host.editor(0));
    EXPECT_EQ(f.checked(), std::make_pair(int(HIGHGOTHIC), int(AUTOGOTHIC)));
    // "None" of each.
    f.menus.highlighterAction(HIGHNONE)->trigger();
    EXPECT_EQ(f.host.editor(0)->lexer(), nullptr);
    f.menus.completionAction(AUTONONE)->trigger();
    EXPECT_EQ(f.completion.boundEditor(), nullptr);
    EXPECT_EQ(f.checked(), std::make_pair(int(HIGHNONE), int(AUTONONE)));
    // Out-of-range kinds check "None".
    f.menus.ChooseHighlighter(99, 7);
    EXPECT_EQ(f.checked(), std::make_pair(int(HIGHNONE), int(AUTONONE)));
}
