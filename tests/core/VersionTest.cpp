/*
 * Checks version comparison by the weighted key, the two text forms of a version, and the caption
 * and query answer AppIdentity builds from a version. VersionToStr ends with a trailing dot;
 * VersionToDottedStr does not.
 */
#include "core/AppInfo.h"
#include "core/Version.h"

#include <gtest/gtest.h>

TEST(Version, ComparesByWeightedValue)
{
    struct Row {
        TVersion a, b;
        bool greater, equal;
    } rows[] = {
        {{4, 9, 0}, {4, 8, 9}, true, false},
        {{4, 9, 0}, {4, 9, 0}, false, true},
        {{4, 9, 0}, {5, 0, 0}, false, false},
        // The key is major*100 + minor*10 + patch, so 3.10.0 weighs the same as 4.0.0.
        {{3, 10, 0}, {4, 0, 0}, false, true},
        {{1, 0, 1}, {1, 0, 0}, true, false},
    };
    for (const Row& r : rows) {
        // For example, 4.9.0 weighs 490 and 4.8.9 weighs 489, so the first row counts as greater.
        EXPECT_EQ(IsGreaterVersion(r.a, r.b), r.greater) << VersionToStr(r.a).toStdString();
        EXPECT_EQ(IsEqual(r.a, r.b), r.equal) << VersionToStr(r.a).toStdString();
    }
}

TEST(Version, TextForms)
{
    EXPECT_EQ(VersionToStr({1, 0, 0}), "1.0.0.");
    EXPECT_EQ(VersionToDottedStr({4, 9, 0}), "4.9.0");
}

TEST(AppIdentity, CaptionAndQueryAnswerTellTheTruth)
{
    AppIdentity id;
    id.SetVersion(4, 9, 0, QStringLiteral("Emberfall"));
    // 64 on a 64-bit build and 32 on a 32-bit one.
    const QString bits = QString::number(sizeof(void*) * 8);
    EXPECT_TRUE(id.formCaption().startsWith("Mervalind " + bits + "bit v4.9.0 Emberfall by Kestrovar - "));
    // The answer is the major number, the minor number and the bit count, each followed by CR LF.
    EXPECT_EQ(id.queryAnswer(), QByteArray("4\r\n9\r\n" + bits.toLatin1() + "\r\n"));
}
