/*
 * Checks the outline tree against real document tabs. Each test opens files through DocumentTabs,
 * whose buildOutline and removeFromOutline hooks the fixture routes into the tree, then reads the
 * nodes back as indented text. Under each file node the first child is an entry count, followed by
 * one category node per kind of declaration present, each holding its entries. The tests cover the
 * layout, two same-named files from different folders, navigation by node and by a real
 * double-click, and the context-menu commands.
 */
#include "language/widgets/OutlineTree.h"

#include "TestDocuments.h"

#include "core/Language.h"
#include "settings/Captions.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the tabs exist before the tree that refers to them;
// the temporary folder holds every file a test opens and is removed with the fixture.
struct Fixture {
    TestHost host;
    LanguageText language;
    CaptionRegistry captions;
    DocumentTabs documents{host, language, QStringLiteral("/tmp/"), 1252};
    OutlineTree tree{documents, captions, language};
    QTemporaryDir dir;

    Fixture()
    {
        // Without these two hooks, opening or closing a tab would leave the tree unchanged; they
        // are added before any file is opened, so every document gets a node.
        documents.hooks.buildOutline += [this](int index, bool refresh) { tree.NewTreeNodeA(index, refresh); };
        documents.hooks.removeFromOutline += [this](const QString& name) { tree.removeDocument(name); };
        tree.resize(300, 500);
    }
    QString write(const QString& relative, const QByteArray& text)
    {
        // Missing parent folders are created first, so relative paths such as one/B.d work, and
        // the absolute path is returned for OpenFile.
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    bool open(const QString& relative, const QByteArray& text)
    {
        return documents.OpenFile(write(relative, text), false);
    }
};

// The tree below a node as indented lines.
QStringList dump(const QTreeWidgetItem* node, int depth = 0)
{
    // Two spaces per level, so a category under a file node prints as "  Constants (1)" and its
    // entries with four spaces.
    QStringList lines{QString(depth * 2, u' ') + node->text(0)};
    for (int i = 0; i < node->childCount(); ++i)
        lines << dump(node->child(i), depth + 1);
    return lines;
}

// Covers every category once, plus a declaration inside a line comment, two variables in one
// statement, a function-local variable written with two blanks and a class member; the expected
// layout shows that variable as "var string s" with one blank.
const QByteArray kScript =
    "const int MAX = 5;\r\n"
    "var int a, b;\r\n"
    "// func void Commented()\r\n"
    "func void Init_Hero()\r\n"
    "{\r\n"
    "  var string  s;\r\n"
    "};\r\n"
    "instance PC_Hero (C_NPC) {};\r\n"
    "prototype Mil_Proto (C_NPC) {};\r\n"
    "class C_Thing { var int x; };\r\n";

}  // namespace

TEST(OutlineTree, LayoutOfADocument)
{
    Fixture f;
    ASSERT_TRUE(f.open(QStringLiteral("Hero.d"), kScript));
    ASSERT_TRUE(f.open(QStringLiteral("Empty.d"), "// nothing\r\n"));
    ASSERT_EQ(f.tree.topLevelItemCount(), 2);
    // The eight entries are the sum of the categories, 1 + 3 + 1 + 1 + 1 + 1; the func in the
    // comment line is not counted, and a category with no entries gets no node, as Empty.d shows.
    const QStringList expected = {
        "Hero.d",          "  (8 entries)",           "  Constants (1)",  "    const int MAX",
        "  Variables (3)", "    var int a",           "    var string s", "    var int x",
        "  Functions (1)", "    func void Init_Hero", "  Prototypes (1)", "    prototype Mil_Proto",
        "  Instances (1)", "    instance PC_Hero",    "  Classes (1)",    "    class C_Thing",
    };
    EXPECT_EQ(dump(f.tree.topLevelItem(0)), expected);
    EXPECT_EQ(dump(f.tree.topLevelItem(1)), (QStringList{"Empty.d", "  (0 entries)"}));
    // The document's caret went to the start.
    EXPECT_EQ(f.host.editor(0)->caretLine(), 0);
    EXPECT_EQ(f.host.editor(0)->caretColumn(), 0);

    // Closing a document removes its node.
    f.documents.CloseFile(0);
    ASSERT_EQ(f.tree.topLevelItemCount(), 1);
    EXPECT_EQ(f.tree.topLevelItem(0)->text(0), QStringLiteral("Empty.d"));
}

TEST(OutlineTree, SameFileNameFromTwoFoldersGetsTwoNodes)
{
    Fixture f;
    ASSERT_TRUE(f.open(QStringLiteral("one/B.d"), "func void One() {};"));
    ASSERT_TRUE(f.open(QStringLiteral("two/B.d"), "func void Two() {};"));
    // Both files are named B.d, so the two nodes can be told apart only by the document each
    // belongs to, not by their captions.
    ASSERT_EQ(f.tree.topLevelItemCount(), 2);
    EXPECT_EQ(dump(f.tree.topLevelItem(0)),
              (QStringList{"B.d", "  (1 entries)", "  Functions (1)", "    func void One"}));
    EXPECT_EQ(dump(f.tree.topLevelItem(1)),
              (QStringList{"B.d", "  (1 entries)", "  Functions (1)", "    func void Two"}));

    // Double-click on the second node's entry goes to the second document.
    f.host.setCurrentTabIndex(0);
    // child(1) is the Functions category, since child(0) is the entry count; tab 0 is current
    // beforehand, so ending on tab 1 shows the node is tied to its own document.
    f.tree.navigate(f.tree.topLevelItem(1)->child(1)->child(0));
    EXPECT_EQ(f.documents.current(), 1);
    EXPECT_EQ(f.host.editor(1)->selectedText(), QStringLiteral("func void Two"));
}

TEST(OutlineTree, NavigationSelectsTheDeclaration)
{
    Fixture f;
    ASSERT_TRUE(f.open(QStringLiteral("Hero.d"), kScript));
    ASSERT_TRUE(f.open(QStringLiteral("Other.d"), "var int other;"));
    // Children of a file node: 0 is the entry count, then 1 Constants, 2 Variables, 3 Functions, 4
    // Prototypes, 5 Instances and 6 Classes, as in the layout test.
    QTreeWidgetItem* hero = f.tree.topLevelItem(0);

    // A file node activates its document.
    f.tree.navigate(hero);
    EXPECT_EQ(f.documents.current(), 0);
    // A category or summary node does nothing.
    f.host.setCurrentTabIndex(1);
    f.tree.navigate(hero->child(0));
    f.tree.navigate(hero->child(1));
    EXPECT_EQ(f.documents.current(), 1);

    struct Row {
        int category;  // child of the file node
        int entry;
        const char* selected;  // empty: the caret does not move
    };
    const Row rows[] = {
        {3, 0, "func void Init_Hero"},
        {1, 0, "const int MAX"},
        {5, 0, "instance PC_Hero"},
        {2, 1, ""},  // written with two blanks, so the entry text is not found
    };
    for (const Row& row : rows) {
        f.host.setCurrentTabIndex(1);
        f.host.editor(0)->setCursorPosition(1, 3);
        QTreeWidgetItem* node = hero->child(row.category)->child(row.entry);
        // Through the real double-click.
        f.tree.expandAll();
        f.tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
        f.tree.scrollToItem(node);
        const QRect rect = f.tree.visualItemRect(node);
        QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(f.tree.viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_EQ(f.documents.current(), 0) << node->text(0).toStdString();
        EXPECT_EQ(f.host.editor(0)->selectedText(), QString::fromLatin1(row.selected)) << node->text(0).toStdString();
        // Where the entry text is not found, the caret must stay exactly where the row put it.
        if (!*row.selected) {
            EXPECT_EQ(f.host.editor(0)->caretLine(), 1);
            EXPECT_EQ(f.host.editor(0)->caretColumn(), 3);
        }
    }
}

TEST(OutlineTree, ContextMenu)
{
    Fixture f;
    ASSERT_TRUE(f.open(QStringLiteral("Hero.d"), kScript));
    ASSERT_TRUE(f.open(QStringLiteral("Other.d"), "var int other;"));
    // Seven actions: Collapse, Expand and Reload Location, a separator, then Collapse, Expand and
    // Reload All The Tree.
    const QList<QAction*> items = f.tree.contextMenu()->actions();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Collapse Location"));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[6]->text(), QStringLiteral("Reload All The Tree"));

    QTreeWidgetItem* hero = f.tree.topLevelItem(0);
    QTreeWidgetItem* other = f.tree.topLevelItem(1);
    // Without a selection Expand Location does nothing.
    items[1]->trigger();
    EXPECT_FALSE(hero->isExpanded());
    // From an entry node the whole file node expands, and collapses again.
    f.tree.setCurrentItem(hero->child(2)->child(0));
    items[1]->trigger();
    EXPECT_TRUE(hero->isExpanded());
    EXPECT_TRUE(hero->child(2)->isExpanded());
    EXPECT_FALSE(other->isExpanded());
    items[0]->trigger();
    EXPECT_FALSE(hero->isExpanded());
    EXPECT_FALSE(hero->child(2)->isExpanded());
    items[5]->trigger();  // Expand All The Tree
    EXPECT_TRUE(other->isExpanded());
    items[4]->trigger();  // Collapse All The Tree
    EXPECT_FALSE(other->isExpanded());

    // Reload Location reads the edited document again; the other node stays as it was.
    f.host.editor(0)->setText(QStringLiteral("func int Changed() {};"));
    f.tree.setCurrentItem(hero);
    items[2]->trigger();
    ASSERT_EQ(f.tree.topLevelItemCount(), 2);
    EXPECT_EQ(dump(f.tree.topLevelItem(0)),
              (QStringList{"Hero.d", "  (1 entries)", "  Functions (1)", "    func int Changed"}));
    // Reload All The Tree builds every node anew, in tab order.
    f.host.editor(1)->setText(QString());
    items[6]->trigger();
    ASSERT_EQ(f.tree.topLevelItemCount(), 2);
    EXPECT_EQ(dump(f.tree.topLevelItem(1)), (QStringList{"Other.d", "  (0 entries)"}));
    // Two children, the entry count and Functions, because Hero.d now holds only the one function
    // from the earlier reload.
    EXPECT_EQ(f.tree.topLevelItem(0)->childCount(), 2);
}
