/*
 * Tests the helpers that read mod INIs for the starter. They cover value lookup, splitting the web
 * page into three links and turning a description into lines or into HTML taken from RTF. They
 * also cover listing both games' mods under headings, stepping through them, and finding a mod's
 * pictures and icon. Each test works on plain strings or on files written into a FakeGameTree.
 */
#include "FakeGameTree.h"

#include "gamedata/start/StarterIni.h"

#include <gtest/gtest.h>

using namespace GameStart;

// Key lookup ignores letter case, as the lower-case "authors" row shows.
TEST(StarterIni, ReadsAValueAsTheStarterDoes)
{
    const QString ini = QStringLiteral("[INFO]\r\nTitle=My Mod\r\nAuthors=Team One\r\nWebpage=a.example b.example\r\n");
    struct Row {
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"Title", "My Mod"},
        {"authors", "Team One"},
        {"Version", "My Mod"},  // a missing key gives the value of the first "=" in the file
        {"Webpage", "a.example b.example"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetIniSubTag(ini, QString::fromLatin1(row.key)), QLatin1String(row.value)) << row.key;
}

// In every row the result has three entries: a blank ends a link, commas are deleted rather than
// splitting, a run of blanks between links counts once, and links past the third are dropped.
TEST(StarterIni, SplitsTheWebPageAtBlanksAndDropsCommas)
{
    struct Row {
        const char* value;
        QStringList links;
    };
    const Row rows[] = {
        {"a.example, b.example", {"a.example", "b.example", ""}},
        {"a.example   b.example c.example d.example", {"a.example", "b.example", "c.example"}},
        {"a,b,c.example", {"abc.example", "", ""}},
        {" a.example", {"", "a.example", ""}},  // a leading blank ends the first link at once
        {"", {"", "", ""}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(webLinks(QString::fromLatin1(row.value)), row.links) << row.value;
}

// Quoted values lose their quotes, \par breaks lines, \qc sets centred, other commands such as \b
// vanish, and a value without quotes gives one empty line; none of these is treated as RTF.
TEST(StarterIni, ShowsAPlainDescriptionLineByLine)
{
    struct Row {
        const char* value;
        QStringList lines;
        bool centred;
    };
    const Row rows[] = {
        {"\"One\\par Two\"", {"One", " Two"}, false},  // the blank after a command stays text
        {"\"\\qc Title\\par\\b Bold\"", {" Title", " Bold"}, true},
        {"\"plain\"", {"plain"}, false},
        {"x", {""}, false},
    };
    for (const Row& row : rows) {
        const Description d = MakeDescription(QString::fromLatin1(row.value), {});
        EXPECT_FALSE(d.rtf);
        EXPECT_EQ(d.lines, row.lines) << row.value;
        EXPECT_EQ(d.centred, row.centred) << row.value;
    }
}

// A value starting with !<symlink> names a file in the given folder; its RTF becomes HTML in which
// alignment, bold and colour-table colours turn into styles and the \' hex escape becomes its
// character.
TEST(StarterIni, RendersAnRtfDescriptionAndFollowsASymLink)
{
    FakeGameTree tree;
    tree.write(QStringLiteral("System/About.rtf"),
               "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc\\b Title\\b0\\par\\cf1 Red \\'e4}");
    const Description d =
        MakeDescription(QStringLiteral("!<symlink>About.rtf"), tree.game() + QStringLiteral("/System"));
    ASSERT_TRUE(d.rtf);
    EXPECT_TRUE(d.html.contains(QStringLiteral("text-align:center\"><span style=\"font-weight:bold;\">Title</span>")))
        << qPrintable(d.html);
    EXPECT_TRUE(d.html.contains(QStringLiteral("<span style=\"color:#ff0000;\">Red \u00e4</span>")))
        << qPrintable(d.html);
    EXPECT_FALSE(d.html.contains(QStringLiteral("255")));  // the colour table is not text
}

// Only .ini files in the System folder are listed, whatever the case of the folder name or
// extension; GOTHIC.INI, DefaultMod.ini and the .txt file are left out.
TEST(StarterIni, ListsTheModsOfBothGames)
{
    FakeGameTree one, two;
    two.write(QStringLiteral("System/MyMod.ini"), "[INFO]\r\nTitle=My Mod\r\n");
    two.write(QStringLiteral("System/GOTHIC.INI"), "Title=game");
    two.write(QStringLiteral("System/DefaultMod.ini"), "Title=default");
    two.write(QStringLiteral("System/notes.txt"), "Title=text");
    one.write(QStringLiteral("SYSTEM/Old.INI"), "Title=Old Mod\r\n");

    const QList<TStarterItem> titles = LoadINIs(one.game(), two.game(), true, true, false);
    QStringList texts;
    QList<int> games;
    for (const TStarterItem& item : titles) {
        texts << item.text;
        games << item.GOTHIC;
    }
    EXPECT_EQ(texts, (QStringList{"", "<=> Gothic 2 <=>", "My Mod", "", "<=> Gothic 1 <=>", "Old Mod", ""}));
    // GOTHIC is 0 on blank and heading lines and holds the game number on mod lines; stepping
    // skips non-mod lines and wraps in both directions.
    EXPECT_EQ(games, (QList<int>{0, 0, 2, 0, 0, 1, 0}));
    EXPECT_EQ(firstMod(titles), 2);
    EXPECT_EQ(stepMod(titles, 2, 1), 5);
    EXPECT_EQ(stepMod(titles, 5, 1), 2);  // wraps around
    EXPECT_EQ(stepMod(titles, 2, -1), 5);

    // With the other flag combination the list has six lines and shows INI base names instead of
    // titles.
    const QList<TStarterItem> names = LoadINIs(one.game(), two.game(), false, true, true);
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(names[2].text, QStringLiteral("MyMod"));
    // With no mods at all, stepping from any line gives -1.
    EXPECT_EQ(stepMod(LoadINIs({}, {}, true, true, false), -10, 1), -1);
}

// Pictures are the INI's base name plus a suffix, matched without regard to case; a slot with no
// file stays empty, so each position keeps its meaning.
TEST(StarterIni, FindsTheModsPicturesAndIcon)
{
    FakeGameTree tree;
    tree.write(QStringLiteral("System/MyMod.ini"), "Icon=MyMod.ico\r\n");
    tree.write(QStringLiteral("System/MyMod1.jpg"), "jpg");
    tree.write(QStringLiteral("System/mymod3.JPG"), "jpg");
    tree.write(QStringLiteral("System/MyModB.jpg"), "jpg");
    tree.write(QStringLiteral("System/MyMod.ico"), "ico");
    const QString ini = tree.game() + QStringLiteral("/System/MyMod.ini");
    const QStringList pictures = pictureFiles(ini);
    ASSERT_EQ(pictures.size(), 5);
    EXPECT_TRUE(pictures[0].endsWith(QStringLiteral("MyMod1.jpg")));
    EXPECT_TRUE(pictures[1].isEmpty());
    EXPECT_TRUE(pictures[2].endsWith(QStringLiteral("mymod3.JPG")));
    EXPECT_TRUE(pictures[3].isEmpty());
    EXPECT_TRUE(pictures[4].endsWith(QStringLiteral("MyModB.jpg")));

    // The named icon is taken from beside the INI; a missing file or a name leading out of the
    // folder falls back to the program of the given game number in System.
    EXPECT_TRUE(
        iconFile(ini, QStringLiteral("MyMod.ico"), 2, tree.game()).endsWith(QStringLiteral("System/MyMod.ico")));
    EXPECT_TRUE(
        iconFile(ini, QStringLiteral("Missing.exe"), 2, tree.game()).endsWith(QStringLiteral("System/Gothic2.exe")));
    EXPECT_TRUE(
        iconFile(ini, QStringLiteral("../x.ico"), 1, tree.game()).endsWith(QStringLiteral("System/Gothic.exe")));
}
