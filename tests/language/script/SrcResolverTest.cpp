/*
 * Tests for SrcResolver, which reads .src lists of names, wildcards and further lists into one
 * ordered file list, with diagnostics for entries that lead nowhere. Each test builds a tree in a
 * QTemporaryDir, resolves lists or matches one pattern, and compares paths relative to that
 * folder, so the expectations hold wherever the folder lies.
 */
#include "language/script/SrcResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Script;

namespace {

// Parent folders come first because opening a file does not create them; a failed open fails the
// test but only returns from this helper.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList relative(const QTemporaryDir& dir, const QStringList& files)
{
    QStringList out;
    for (const QString& f : files)
        out << QDir(dir.path()).relativeFilePath(f);
    return out;
}

}  // namespace

TEST(SrcResolver, ListsNestWildcardsAndLetterCase)
{
    QTemporaryDir dir;
    for (const char* f : {"Content/_Intern/Classes.d", "Content/AI/Zs_B.d", "Content/AI/ZS_a.d", "Content/AI/Other.d",
                          "Content/Story/Text.D", "Content/Pkg/Pkg.src", "Content/Pkg/One.d", "Content/Pkg/Two.d"})
        write(dir.filePath(f), "");
    // Pkg.src names files relative to its own folder and ignores text after a name. It reaches
    // back to Classes.d, which Gothic.src already placed first, so Classes.d is not listed again.
    write(dir.filePath("Content/Pkg/Pkg.src"), "One.d\r\n  two.D  // comment\r\n../_intern/classes.d\r\n");
    // Comment and empty lines add nothing, both slash kinds separate folders, upper case finds
    // lower-case files, and the final AI\ZS_A.D repeats a file the wildcard already brought.
    write(dir.filePath("Content/Gothic.src"),
          "// the game\r\n_INTERN\\CLASSES.D\r\n\r\nai\\zs_*.d\r\n"
          "STORY/text.d\r\nPKG\\PKG.SRC\r\nAI\\ZS_A.D\r\n");
    SrcResolver resolver;
    const SrcResolution r = resolver.resolve({dir.filePath("Content/Gothic.src")});
    EXPECT_TRUE(r.diagnostics.empty());
    // Wildcards in the order of the names, letter case ignored; a file reached twice comes once, first place.
    EXPECT_EQ(relative(dir, r.files),
              QStringList({"Content/_Intern/Classes.d", "Content/AI/ZS_a.d", "Content/AI/Zs_B.d",
                           "Content/Story/Text.D", "Content/Pkg/One.d", "Content/Pkg/Two.d"}));
    // The nested Pkg.src counts as a read list beside Gothic.src.
    EXPECT_EQ(r.lists.size(), 2);
}

TEST(SrcResolver, ComposesListsAndReportsWhatMatchesNothing)
{
    QTemporaryDir dir;
    write(dir.filePath("A/a.d"), "");
    write(dir.filePath("B/b.d"), "");
    write(dir.filePath("A/A.src"), "a.d\r\nnone*.d\r\n");
    write(dir.filePath("B/B.src"), "b.d\r\n..\\A\\a.d\r\nB.src\r\n");  // a list naming itself is read once
    SrcResolver resolver;
    // B.src comes first, so b.d leads and ..\A\a.d places a.d second; A.src then names a.d again
    // and adds nothing.
    const SrcResolution r = resolver.resolve({dir.filePath("B/B.src"), dir.filePath("A/A.src")});
    EXPECT_EQ(relative(dir, r.files), QStringList({"B/b.d", "A/a.d"}));
    ASSERT_EQ(r.diagnostics.size(), 1u);
    EXPECT_EQ(r.diagnostics[0].code, Code::SrcNoMatch);
    EXPECT_EQ(r.diagnostics[0].start.line, 2);
    EXPECT_EQ(r.diagnostics[0].start.column, 1);
    EXPECT_EQ(r.diagnostics[0].end.column, 8);
    // A list that cannot be opened gives one Unreadable diagnostic instead of stopping the
    // resolver.
    const SrcResolution missing = SrcResolver().resolve({dir.filePath("C/none.src")});
    ASSERT_EQ(missing.diagnostics.size(), 1u);
    EXPECT_EQ(missing.diagnostics[0].code, Code::Unreadable);
}

// Wildcards mean what QRegularExpression's wildcard patterns mean ("*" any run, "?" one character), letter case
// ignored, the whole name matched.
TEST(SrcResolver, WildcardsMatchLikeWildcardPatterns)
{
    QTemporaryDir dir;
    const QStringList names = {"abc.d", "ABXC.D", "a.d", "ab", "b_abc.d", "zs_a_b.d", "xaaay.d", "\u00C4rger.d"};
    for (const QString& n : names)
        write(dir.filePath(n), "");
    // The patterns include a doubled star, a lone "?", a trailing dot, a star after the extension
    // and a lower-case "ä" that finds "Ärger.d" ignoring case.
    const char* patterns[] = {"*.d", "a?c.D", "*b*",      "**",        "a*",      "*a*b*.d", "x*a*y.d", "?",
                              "?.D", "*c",    "zs_*_*.d", "\u00E4*.d", "ab*c*.d", "*.",      "a*c.d*"};
    SrcResolver resolver;
    for (const char* p : patterns) {
        const QString pattern = QString::fromUtf8(p);
        const QRegularExpression reference(QRegularExpression::wildcardToRegularExpression(pattern),
                                           QRegularExpression::CaseInsensitiveOption);
        QStringList expected;
        for (const QString& n : names) {
            if (reference.match(n).hasMatch())
                expected << n;
        }
        // Order is not under test here, so both lists are sorted before comparing.
        QStringList got = relative(dir, resolver.match(dir.path(), pattern));
        got.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(got, expected) << p;
    }
}

// Entries are found through links as through what they lead to (a linked file, a linked folder), hidden names
// among the rest; a link that leads nowhere is no file, and a folder is no file.
TEST(SrcResolver, LinksHiddenNamesAndFolders)
{
    QTemporaryDir dir;
    write(dir.filePath("Real/Target.d"), "");
    write(dir.filePath("Real/Sub/Inner.d"), "");
    write(dir.filePath("Game/.hidden.d"), "");
    QDir().mkpath(dir.filePath("Game/Folder.d"));
    // Where any of the three links cannot be made, the test is skipped rather than failed.
    if (!QFile::link(dir.filePath("Real/Target.d"), dir.filePath("Game/Linked.d")) ||
        !QFile::link(dir.filePath("Real/Sub"), dir.filePath("Game/LinkedSub")) ||
        !QFile::link(dir.filePath("Real/Nothing.d"), dir.filePath("Game/Dangling.d")))
        GTEST_SKIP() << "no links on this file system";
    write(dir.filePath("Game/Game.src"), "*.d\r\nlinkedsub\\inner.D\r\ndangling.d\r\nfolder.d\r\n");
    SrcResolver resolver;
    const SrcResolution r = resolver.resolve({dir.filePath("Game/Game.src")});
    EXPECT_EQ(relative(dir, r.files), QStringList({"Game/.hidden.d", "Game/Linked.d", "Game/LinkedSub/Inner.d"}));
    ASSERT_EQ(r.diagnostics.size(), 2u);
    EXPECT_EQ(r.diagnostics[0].code, Code::SrcNoMatch);
    EXPECT_EQ(r.diagnostics[0].start.line, 3);
    EXPECT_EQ(r.diagnostics[1].start.line, 4);
}
