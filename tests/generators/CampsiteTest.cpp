/*
 * Tests the campsite file format and the numbers behind the campsite window. neededNpcs and
 * canSleep give the counters. campFileLines sets the fixed section layout, and encodeCampFile and
 * decodeCampFile turn those lines into bytes in a code page and back. parseCampFile reads lines by
 * position and reports errors, writeCampFile and readCampFile go through a temporary folder, and
 * campListLines splits edit text into entries. The sampleCamp helper gives the filled camp that
 * several tests compare against, and PrintTo lets failed comparisons show camps readably.
 */
#include "generators/Campsite.h"

#include "QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// gtest uses this overload to print a TCampsite in failure messages: the quoted name, the grouping
// word, then each list in brackets with its entries joined by '|'.
inline void PrintTo(const TCampsite& camp, std::ostream* os)
{
    *os << '"' << camp.name.toStdString() << "\" " << (camp.inPairs ? "pairs" : "triples");
    for (const QStringList& list : camp.lists)
        *os << " [" << list.join(QLatin1Char('|')).toStdString() << "]";
}

namespace {

// Returns a fresh camp by value on each call, so tests can compare a parsed result against a new
// call.
TCampsite sampleCamp()
{
    TCampsite camp;
    camp.name = QStringLiteral("Lager am Fluss");
    // Only three of the lists are filled, so empty and non-empty sections both appear in the
    // written file.
    camp.lists[Campsite::Sleep] = {QStringLiteral("WP_BED_01"), QStringLiteral("WP_BED_02")};
    camp.lists[Campsite::Guard] = {QStringLiteral("WP_GATE")};
    camp.lists[Campsite::Smalltalk] = {QStringLiteral("WP_TALK_A"), QStringLiteral("WP_TALK_B")};
    // The default camp writes "1" (pairs) in the layout test, so setting triples here makes a
    // round trip prove that the grouping is carried.
    camp.inPairs = false;
    return camp;
}

}  // namespace

TEST(Campsite, CountersOfTheWindow)
{
    struct Row {
        int beds, guards, needed, sleep;
    };
    // From the rows, needed is twice the guards (5 → 10), and sleep is beds plus at most as many
    // guards as there are beds: 3 beds and 1 guard give 3 + 1 = 4, and 2 beds and 4 guards give 2
    // + 2 = 4.
    const Row rows[] = {
        {3, 1, 2, 4},   // every bed once, and one guard sleeps by day
        {0, 5, 10, 0},  // no bed: nobody sleeps, whatever the posts
        {2, 4, 8, 4},   // no more guards sleep than there are beds
        {0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(neededNpcs(r.guards), r.needed) << r.guards;
        EXPECT_EQ(canSleep(r.beds, r.guards), r.sleep) << r.beds << " beds, " << r.guards << " posts";
    }
}

TEST(Campsite, FileLinesFollowTheLayout)
{
    TCampsite camp;
    camp.name = QStringLiteral("Hof");
    camp.lists[Campsite::Sleep] = {QStringLiteral("BED1"), QStringLiteral("BED2")};
    // Every list section is written as header, count and entries, even when it is empty. The last
    // section holds the grouping as a number, with 1 for the default pairs.
    const QStringList expected = {"[Campsite Name]",
                                  "Hof",
                                  "[Sleep WPs]",
                                  "2",
                                  "BED1",
                                  "BED2",
                                  "[Guard WPs]",
                                  "0",
                                  "[Stand WPs]",
                                  "0",
                                  "[Sit Campfire WPs]",
                                  "0",
                                  "[Sit Bench WPs]",
                                  "0",
                                  "[Smalltalk WPs]",
                                  "0",
                                  "[Pee WPs]",
                                  "0",
                                  "[Smalltalk in Pairs]",
                                  "1"};
    EXPECT_EQ(campFileLines(camp), expected);
    // Lines are joined with CRLF and the last one is also followed by CRLF, which both prefix
    // checks depend on.
    const QByteArray bytes = encodeCampFile(camp, 1252);
    EXPECT_TRUE(bytes.startsWith("[Campsite Name]\r\nHof\r\n[Sleep WPs]\r\n2\r\n"));
    EXPECT_TRUE(bytes.endsWith("[Smalltalk in Pairs]\r\n1\r\n"));
}

TEST(Campsite, RoundTrip)
{
    struct Row {
        const char* what;
        TCampsite camp;
        int codePage;
        bool utf8Mark;
    };
    TCampsite empty;
    TCampsite german = sampleCamp();
    // The empty entry has to come back as its own line, or the Pee count would no longer match the
    // entries that follow it.
    german.lists[Campsite::Pee] = {QStringLiteral("WP_BÄUME"), QString()};  // an empty line stays a line
    TCampsite cyrillic = sampleCamp();
    cyrillic.name = QStringLiteral("Лагерь");
    const Row rows[] = {
        {"empty camp", empty, 1252, false},
        {"German in 1252", german, 1252, false},
        {"Cyrillic in 1251", cyrillic, 1251, false},
        // The code page cannot hold the name: the file keeps it in UTF-8 behind a mark rather than write '?'.
        {"Cyrillic in 1252", cyrillic, 1252, true},
    };
    for (const Row& r : rows) {
        const QByteArray bytes = encodeCampFile(r.camp, r.codePage);
        // The UTF-8 mark is expected only in the row whose code page cannot hold the name. Every
        // other row is plain code-page bytes.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), r.utf8Mark) << r.what;
        // Decoding uses the same code page as encoding; the mark, when present, is what lets the
        // Cyrillic name survive in 1252.
        const CampParse back = decodeCampFile(bytes, r.codePage);
        ASSERT_TRUE(back.ok()) << r.what << ": " << back.error.toStdString();
        EXPECT_EQ(back.camp, r.camp) << r.what;
    }
    // 1252 bytes, byte for byte.
    TCampsite umlaut;
    // In code page 1252 the umlaut is a single byte, so the name is checked as raw bytes and not
    // only after decoding.
    umlaut.name = QStringLiteral("Gärten");
    EXPECT_TRUE(encodeCampFile(umlaut, 1252).startsWith("[Campsite Name]\r\nG\xE4rten\r\n"));
}

TEST(Campsite, ParsingByPosition)
{
    struct Row {
        const char* what;
        QStringList lines;
        const char* error;  // nullptr: loads
    };
    QStringList good = campFileLines(sampleCamp());
    // Every header is replaced, yet the file still loads, because the parser reads by position and
    // skips header lines without checking their text.
    QStringList otherHeaders = good;
    for (QString& line : otherHeaders)
        if (line.startsWith(QLatin1Char('[')))
            line = QStringLiteral("whatever");
    QStringList badCount = good;
    badCount[3] = QStringLiteral("two");
    QStringList negative = good;
    negative[3] = QStringLiteral("-1");
    QStringList pastEnd = good;
    pastEnd[3] = QStringLiteral("40");
    // Dropping only the last line removes the grouping number and leaves every list complete.
    QStringList noGrouping = good.mid(0, good.size() - 1);
    QStringList wordGrouping = good;
    wordGrouping.last() = QStringLiteral("yes");
    // The default camp is rewritten with grouping 7. This row must load and, as checked at the
    // end, come out as triples, because only pairs is marked by 1.
    QStringList tripleByOtherNumber = campFileLines(TCampsite());
    tripleByOtherNumber.last() = QStringLiteral("7");
    // Errors are matched as substrings, so each row gives only the part of the message that must
    // appear.
    const Row rows[] = {
        {"written file", good, nullptr},
        {"section headers with other text", otherHeaders, nullptr},
        {"count not a number", badCount, "Line 4: the number of Sleep waypoints is not a whole number"},
        {"negative count", negative, "Line 4: the number of Sleep waypoints"},
        {"count past the end", pastEnd, "Line 4: 40 Sleep waypoints are announced, but the file ends after"},
        {"truncated before the grouping", noGrouping, "the file ends before the smalltalk grouping"},
        {"grouping not a number", wordGrouping, "the smalltalk grouping is not a whole number"},
        {"truncated in the middle", good.mid(0, 9), "the file ends before the number of"},
        {"only a header", {QStringLiteral("[Campsite Name]")}, "Line 2: the file ends before the camp name"},
        {"empty file", {}, "the file ends before the camp name"},
        {"any other grouping number is triples", tripleByOtherNumber, nullptr},
    };
    for (const Row& r : rows) {
        const CampParse parsed = parseCampFile(r.lines);
        if (!r.error) {
            EXPECT_TRUE(parsed.ok()) << r.what << ": " << parsed.error.toStdString();
            continue;
        }
        EXPECT_FALSE(parsed.ok()) << r.what;
        EXPECT_TRUE(parsed.error.contains(QLatin1String(r.error))) << r.what << ": " << parsed.error.toStdString();
        // A failed parse must hand back a default camp and never a partly filled one.
        EXPECT_EQ(parsed.camp, TCampsite()) << r.what << ": nothing of a broken file is handed out";
    }
    // Replaced header text does not change the content read back.
    EXPECT_EQ(parseCampFile(otherHeaders).camp, sampleCamp());
    EXPECT_FALSE(parseCampFile(tripleByOtherNumber).camp.inPairs);
}

TEST(Campsite, WritingRefusesLineBreaksAndWritesWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("camp.cmp"));
    ASSERT_EQ(writeCampFile(path, sampleCamp(), 1252), QString());
    const CampParse read = readCampFile(path, 1252);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.camp, sampleCamp());

    TCampsite broken = sampleCamp();
    broken.lists[Campsite::Guard] = {QStringLiteral("A\nB")};
    // An entry holding a newline would shift every position after it. Writing is therefore refused
    // with a non-empty error, and the file from the earlier write must still read back unchanged.
    EXPECT_FALSE(writeCampFile(path, broken, 1252).isEmpty());
    EXPECT_EQ(readCampFile(path, 1252).camp, sampleCamp()) << "the earlier file is untouched";

    // Reading a file that does not exist reports failure and does not throw or crash.
    EXPECT_FALSE(readCampFile(dir.filePath(QStringLiteral("missing.cmp")), 1252).ok());
}

TEST(Campsite, ListLinesOfTheWindow)
{
    // Empty text gives no entries, a single trailing newline adds no empty entry, and an empty
    // line between entries stays as an empty entry.
    EXPECT_EQ(campListLines(QString()), QStringList());
    EXPECT_EQ(campListLines(QStringLiteral("A\nB\n")), QStringList({"A", "B"}));
    EXPECT_EQ(campListLines(QStringLiteral("A\n\nB")), QStringList({"A", "", "B"}));
}
