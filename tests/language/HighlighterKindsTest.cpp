/*
 * Checks how a file name picks a highlighter kind and a completion kind, and the order and
 * captions of the highlighter menu.
 */
#include "language/HighlighterKinds.h"

#include <gtest/gtest.h>

TEST(HighlighterKinds, ChosenByExtension)
{
    struct Row {
        const char* file;
        int kind;
        int completion;
    };
    // Extensions match without regard to case, and only the part after the last dot of the file
    // name counts: "archive.tar.d" is a script, while "folder.d/readme" and "file." have no
    // extension. In these rows only the Gothic kind turns on completion.
    const Row rows[] = {
        {"script.D", HIGHGOTHIC, AUTOGOTHIC},
        {"SCRIPT.SRC", HIGHGOTHIC, AUTOGOTHIC},
        {"Humans.mds", HIGHGOTHIC, AUTOGOTHIC},
        {"world.ZEN", HIGHGOTHIC, AUTOGOTHIC},
        {"notes.txt", HIGHNONE, AUTONONE},
        {"Makefile", HIGHNONE, AUTONONE},
        {"file.", HIGHNONE, AUTONONE},
        {"a.inc", HIGHFREEPASCAL, AUTONONE},
        {"unit.pas", HIGHFREEPASCAL, AUTONONE},
        {"Gothic.ini", HIGHINI, AUTONONE},
        {"Camera.vm", HIGHINI, AUTONONE},
        {"main.hh", HIGHCPP, AUTONONE},
        {"App.java", HIGHJAVA, AUTONONE},
        {"doc.tex", HIGHTEX, AUTONONE},
        {"old.bas", HIGHVB, AUTONONE},
        {"run.cgi", HIGHPERL, AUTONONE},
        {"index.HTM", HIGHHTML, AUTONONE},
        {"schema.xslt", HIGHXML, AUTONONE},
        {"form.lfm", HIGHLFM, AUTONONE},
        {"q.sql", HIGHSQL, AUTONONE},
        {"build.sh", HIGHUNIXSHELL, AUTONONE},
        {"look.css", HIGHCSS, AUTONONE},
        {"page.phtml", HIGHPHP, AUTONONE},
        {"tool.py", HIGHPYTHON, AUTONONE},
        {"archive.tar.d", HIGHGOTHIC, AUTOGOTHIC},
        {"folder.d/readme", HIGHNONE, AUTONONE},
    };
    for (const Row& row : rows) {
        const HighlighterChoice choice = HighlighterChoiceForFile(QString::fromLatin1(row.file));
        EXPECT_EQ(choice.HIGHLIGHT, row.kind) << row.file;
        EXPECT_EQ(choice.AUTOCOMPLETOR, row.completion) << row.file;
    }
}

TEST(HighlighterKinds, MenuOrderHoldsEveryKindOnce)
{
    QList<int> order = HighlighterMenuOrder();
    // The menu must hold exactly as many entries as there are kinds.
    ASSERT_EQ(order.size(), HighlighterKindCount);
    EXPECT_EQ(order.first(), HIGHNONE);
    EXPECT_EQ(order[1], HIGHGOTHIC);
    EXPECT_EQ(order[2], HIGHINI);
    EXPECT_EQ(order.last(), HIGHUNIXSHELL);
    // Once sorted, the order must equal 0 to HighlighterKindCount - 1, so each kind appears
    // exactly once.
    std::sort(order.begin(), order.end());
    for (int k = 0; k < HighlighterKindCount; ++k)
        EXPECT_EQ(order[k], k);
    // A kind number out of range gets the caption for no highlighting.
    EXPECT_EQ(HighlighterCaption(99), QStringLiteral("None"));
    EXPECT_EQ(HighlighterCaption(HIGHINI), QStringLiteral("Ini File (*.ini, *.vm)"));
}
