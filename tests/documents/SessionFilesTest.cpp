/*
 * Checks how saved session lines turn back into open tabs and how the recent-files list is kept.
 * LastTabs::load gets the saved lines, whose last line holds the current tab's index, and three
 * callbacks: one tests whether a path exists, one opens it and one reports progress. It returns
 * the current index, which drops by one for each missing file listed before the current one.
 */
#include "documents/SessionFiles.h"

#include <gtest/gtest.h>

TEST(LastTabs, MissingFilesMoveTheCurrentIndex)
{
    // Each row gives the saved lines, the paths the existence callback accepts, the paths expected
    // to be opened and the expected index. For example, A,B,C,2 with A missing opens B and C, and
    // index 2 drops to 1.
    struct Row {
        QStringList lines;
        QStringList existing;
        QStringList opened;
        int current;
    } rows[] = {
        {{"A", "B", "C", "2"}, {"B", "C"}, {"B", "C"}, 1},  // A missing before the current C
        {{"A", "B", "C", "1"}, {"A", "B"}, {"A", "B"}, 1},  // C missing after the current B
        {{"A", "B", "C", "0"}, {"A", "B", "C"}, {"A", "B", "C"}, 0},
        {{"0"}, {}, {}, 0},                            // only the index line
        {{"A", "B", "x"}, {"A", "B"}, {"A", "B"}, 0},  // an index that is not a number
        {{"A", "B", "C", "D", "3"}, {"D"}, {"D"}, 0},
        {{"A", "B", "C", "D", "E", "4"}, {"D", "E"}, {"D", "E"}, 1},  // three missing in a row before E
        {{}, {}, {}, 0},
    };
    for (const Row& r : rows) {
        QStringList opened;
        QList<int> seen;
        const int current = LastTabs::load(
            r.lines, [&](const QString& p) { return r.existing.contains(p); }, [&](const QString& p) { opened << p; },
            [&](int k, int total, const QString&) {
                seen << k;
                EXPECT_EQ(total, r.lines.size());
            });
        EXPECT_EQ(opened, r.opened) << r.lines.join(',').toStdString();
        EXPECT_EQ(current, r.current) << r.lines.join(',').toStdString();
        EXPECT_EQ(seen.size(), std::max<qsizetype>(r.lines.size() - 1, 0));
    }
}

TEST(LastTabs, FileListsPathsThenTheCurrentIndex)
{
    // Lines end in CRLF, paths are written as UTF-8 and the index comes last.
    EXPECT_EQ(LastTabs::serialize({"/g/a.d", QString::fromUtf8("/g/ü.d")}, 1),
              QByteArray("/g/a.d\r\n/g/\xC3\xBC.d\r\n1\r\n"));
}

TEST(RecentFiles, NewestFirstDuplicatesAllowedTenthFallsOff)
{
    RecentFiles r;
    r.add("a");
    r.add("a");  // closing the same file twice lists it twice
    EXPECT_EQ(r.items(), (QStringList{"a", "a"}));
    for (int i = 0; i < 10; ++i)
        r.add(QString::number(i));
    ASSERT_EQ(r.items().size(), 10);
    EXPECT_EQ(r.items().first(), "9");
    EXPECT_EQ(r.items().last(), "0");  // both "a" fell off
    r.removeFirst();
    EXPECT_EQ(r.items().first(), "8");
    EXPECT_EQ(r.items().size(), 9);

    RecentFiles fromFile;
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QString("f%1").arg(i);
    fromFile.setFromLines(twelve);
    EXPECT_EQ(fromFile.items().size(), 10);
    EXPECT_EQ(fromFile.serialize().count("\r\n"), 10);
}
