/*
 * resolve maps a relative game path, written with either slash, onto existing folders whatever
 * their case. It keeps the given spelling for parts that do not exist and returns an empty string
 * for paths that leave the base. exists is checked only for a folder that exists and a file that
 * was never made.
 */
#include "core/GamePaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GamePaths, FindsFoldersWhateverTheirCase)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    // The tree on disk is upper-case while the rows ask in other cases. Both data and Data exist
    // so the rows can check that an exact match is preferred.
    ASSERT_TRUE(QDir().mkpath(base + "/_WORK/DATA/SCRIPTS/Content"));
    ASSERT_TRUE(QDir().mkpath(base + "/System"));
    ASSERT_TRUE(QDir().mkpath(base + "/data"));
    ASSERT_TRUE(QDir().mkpath(base + "/Data"));
    struct Row {
        const char* relative;
        const char* expected;  // relative to base; empty: refused
    } rows[] = {
        {"_work\\Data\\Scripts", "/_WORK/DATA/SCRIPTS"},
        {"_work/data/scripts/content/Gothic.src", "/_WORK/DATA/SCRIPTS/Content/Gothic.src"},
        {"system", "/System"},
        {"Data", "/Data"},  // an exact match wins over another spelling
        {"data", "/data"},
        {"_work\\Missing\\Deeper", "/_WORK/Missing/Deeper"},
        {"", ""},
        {"..\\outside", nullptr},
        {"_work\\..\\..\\outside", nullptr},
    };
    for (const Row& r : rows) {
        // An empty relative path resolves to the cleaned base itself. A null expected value means
        // the result must be empty.
        const QString got = GamePaths::resolve(base, QString::fromUtf8(r.relative));
        if (!r.expected)
            EXPECT_TRUE(got.isEmpty()) << r.relative;
        else
            EXPECT_EQ(got, QDir::cleanPath(base) + QString::fromUtf8(r.expected)) << r.relative;
    }
    EXPECT_TRUE(GamePaths::exists(base, "_work\\data\\SCRIPTS\\content"));
    // The file under content was never created, so exists is false even though all its folders
    // resolve.
    EXPECT_FALSE(GamePaths::exists(base, "_work\\data\\SCRIPTS\\content\\Gothic.src"));
}
