/*
 * Checks the recent-folders helpers: a list kept in a file with the newest entry first and
 * duplicates removed, and the list of folders offered in a drop-down. Each test works only through
 * the static functions and a temporary folder, so no state carries over between tests.
 */
#include "language/search/RecentFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Remember moves an entry that is already listed to the front instead of adding it again, and
// returns an empty string when it succeeds; the file is written with CRLF line ends. After 25 more
// entries only 20 remain, from /f24 down to /f5, so /f0 to /f4 and the older /a and /b are
// dropped.
TEST(RecentFolders, NewestFirstOnceAndAtMostTwenty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("src_fld.dat"));
    EXPECT_TRUE(RecentFolders::Load(file).isEmpty());
    EXPECT_EQ(RecentFolders::Remember(file, QStringLiteral("/a")), QString());
    RecentFolders::Remember(file, QStringLiteral("/b"));
    RecentFolders::Remember(file, QStringLiteral("/a"));
    EXPECT_EQ(RecentFolders::Load(file), (QStringList{"/a", "/b"}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("/a\r\n/b\r\n"));
    f.close();
    for (int i = 0; i < 25; ++i)
        RecentFolders::Remember(file, QStringLiteral("/f%1").arg(i));
    const QStringList list = RecentFolders::Load(file);
    EXPECT_EQ(list.size(), 20);
    EXPECT_EQ(list.first(), QStringLiteral("/f24"));
    EXPECT_EQ(list.last(), QStringLiteral("/f5"));
}

// isFolder stands in for the file system. /missing and /gone/folder are not in it and are left
// out. The repeated /work/mod and the recent entry that equals a derived path each appear once.
// The two derived subfolders of the first folder are listed even though the lookup does not know
// the deeper one. The expected list ends at /work/mod, so /abc is not offered.
TEST(RecentFolders, DropDown)
{
    const QStringList existing = {"/g2", "/g1", "/work/mod", "/abc", "/g2/_work/Data/Scripts"};
    const auto isFolder = [&](const QString& p) { return existing.contains(p); };
    const QStringList items = RecentFolders::DropDownFolders(
        "/g2", "/missing", {"/work/mod", "/gone/folder", "/abc", "/work/mod", "/g2/_work/Data/Scripts"}, isFolder);
    EXPECT_EQ(items,
              (QStringList{"/g2", "/g2/_work/Data/Scripts", "/g2/_work/Data/Scripts/Content/Story", "/work/mod"}));
    // With an empty first folder, the second one and its two derived subfolders make up the whole
    // list.
    EXPECT_EQ(RecentFolders::DropDownFolders("", "/g1", {}, isFolder),
              (QStringList{"/g1", "/g1/_work/Data/Scripts", "/g1/_work/Data/Scripts/Content/Story"}));
}

}  // namespace
