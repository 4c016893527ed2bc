/*
 * Tests ProjectOperations, which keeps a project: a file path plus a list of source file paths,
 * one per line, held as editable text and saved as UTF-8 with CR LF. The fixture gives it a
 * DocumentTabs in a temporary folder with a FakeHost, and the projects folder in which newProject
 * names files. Tests cover new, save, save as, open, adding files, and opening and closing the
 * tabs of listed files. Each checks the CHANGED flag and the PROJECT path afterwards.
 */
#include "gamedata/translation/Project.h"

#include "core/Language.h"
#include "documents/FakeHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// equals an expected empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// On failure, ASSERT_TRUE ends only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct ProjectFixture : ::testing::Test {
    QTemporaryDir dir;
    LanguageText language;
    FakeHost host;
    // Members are built in declaration order: tabs needs host and language, and project needs
    // tabs, so this order must stay.
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};
    ProjectOperations project{tabs, dir.path() + "/saves/projects/"};

    void SetUp() override
    {
        // The host learns of the tabs only once both exist, because tabs takes the host in its
        // constructor.
        host.tabs = &tabs;
        // newProject names files in this folder, which must exist before a save.
        QDir().mkpath(dir.path() + "/saves/projects");
    }
    QString file(const QString& name, const QByteArray& bytes = "x\r\n")
    {
        const QString path = dir.path() + "/" + name;
        writeFile(path, bytes);
        return path;
    }
};

// newProject sets the path to the projects folder plus the name and .mvf and marks the project
// changed, but writes nothing; saveProject writes zero bytes for an empty list and clears CHANGED.
TEST_F(ProjectFixture, NewThenSaveWritesAnEmptyFileUnderTheDefaultName)
{
    project.newProject("NewProject");
    EXPECT_TRUE(project.MyProject.CHANGED);
    EXPECT_EQ(project.MyProject.PROJECT, dir.path() + "/saves/projects/NewProject.mvf");
    ASSERT_EQ(project.saveProject(), QString());
    EXPECT_EQ(readAll(project.MyProject.PROJECT), QByteArray());
    EXPECT_FALSE(project.MyProject.CHANGED);
}

// Every line, including one without a final break, ends in CR LF; an empty list gives an empty
// file, and reopening yields the same lines.
TEST_F(ProjectFixture, FileIsUtf8WithCrLfAfterEveryLine)
{
    // clang-format off
    const struct { QString list; QByteArray bytes; } rows[] = {
        {"", ""},
        {"C:\\Mod\\DIA_Orlun.d", "C:\\Mod\\DIA_Orlun.d\r\n"},
        {"a.d\nb.d\n", "a.d\r\nb.d\r\n"},
        {"a.d\r\nb.d", "a.d\r\nb.d\r\n"},
        {QString::fromUtf8("Übersetzung/Дневник.d"), "\xC3\x9C" "bersetzung/\xD0\x94\xD0\xBD\xD0\xB5\xD0\xB2\xD0\xBD\xD0\xB8\xD0\xBA.d\r\n"},
    };
    // clang-format on
    for (const auto& row : rows) {
        project.newProject("p");
        project.setList(row.list);
        ASSERT_EQ(project.saveProject(), QString());
        EXPECT_EQ(readAll(project.MyProject.PROJECT), row.bytes) << row.list.toStdString();
        ASSERT_EQ(project.openProject(project.MyProject.PROJECT), QString());
        EXPECT_EQ(Project::listLines(project.list()), Project::listLines(row.list));
    }
}

// A file that is not valid UTF-8 is read with a detected encoding, CP1252 here, so the non-ASCII
// byte comes back as the letter in the expected list; opening leaves CHANGED off and takes the
// path.
TEST_F(ProjectFixture, OpenReadsTheGamesOwnBytesAndTheDetectedEncoding)
{
    // A list written by hand on Windows: CP1252 with CR LF.
    const QString path = file("hand.mvf", "C:\\Spiel\\M\xFCller.d\r\nC:\\Spiel\\B.d\r\n");
    ASSERT_EQ(project.openProject(path), QString());
    EXPECT_EQ(Project::listLines(project.list()),
              QStringList({QString::fromUtf8("C:\\Spiel\\Müller.d"), "C:\\Spiel\\B.d"}));
    EXPECT_FALSE(project.MyProject.CHANGED);
    EXPECT_EQ(project.MyProject.PROJECT, path);
}

// A failed open leaves the path, the list text and CHANGED untouched, and the next save writes the
// kept list to the old path.
TEST_F(ProjectFixture, UnreadableProjectKeepsTheOldOne)
{
    const QString good = file("good.mvf", "a.d\r\n");
    ASSERT_EQ(project.openProject(good), QString());
    project.setList("a.d\nb.d\n");
    EXPECT_NE(project.openProject(dir.path() + "/missing.mvf"), QString());
    EXPECT_EQ(project.MyProject.PROJECT, good);
    EXPECT_EQ(project.list(), "a.d\nb.d\n");
    EXPECT_TRUE(project.MyProject.CHANGED);
    // A later save still goes to the project that was open, not to the file that failed.
    ASSERT_EQ(project.saveProject(), QString());
    EXPECT_EQ(readAll(good), "a.d\r\nb.d\r\n");
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing.mvf"));
}

// Saving into a folder that does not exist fails and keeps the old path; a successful save
// switches PROJECT to the new file.
TEST_F(ProjectFixture, SaveAsTakesTheNewNameOnlyAfterASuccessfulWrite)
{
    project.newProject("p");
    project.setList("a.d\n");
    EXPECT_NE(project.saveProjectAs(dir.path() + "/no/such/folder/x.mvf"), QString());
    EXPECT_EQ(project.MyProject.PROJECT, dir.path() + "/saves/projects/p.mvf");
    ASSERT_EQ(project.saveProjectAs(dir.path() + "/other.mvf"), QString());
    EXPECT_EQ(project.MyProject.PROJECT, dir.path() + "/other.mvf");
    EXPECT_EQ(readAll(dir.path() + "/other.mvf"), "a.d\r\n");
}

// AddToProject returns false and changes nothing when no project is open or the path is already
// listed; the comparison is case-sensitive, and a list without a final break still gets the new
// path on its own line.
TEST_F(ProjectFixture, AddToProjectSkipsDuplicatesAndNeedsAnOpenProject)
{
    EXPECT_FALSE(project.AddToProject("/a.d"));  // no project open
    EXPECT_EQ(project.list(), "");
    project.newProject("p");
    project.MyProject.CHANGED = false;
    EXPECT_TRUE(project.AddToProject("/a.d"));
    EXPECT_TRUE(project.MyProject.CHANGED);
    EXPECT_FALSE(project.AddToProject("/a.d"));
    EXPECT_TRUE(project.AddToProject("/A.d"));  // letter case counts
    project.setList(project.list() + "/b.d");   // a hand edit without a final line break
    EXPECT_TRUE(project.AddToProject("/c.d"));
    EXPECT_EQ(Project::listLines(project.list()), QStringList({"/a.d", "/A.d", "/b.d", "/c.d"}));
    EXPECT_TRUE(project.IsFromProject("/b.d"));
    EXPECT_FALSE(project.IsFromProject("/B.d"));
}

TEST_F(ProjectFixture, OpenProjectFilesSkipsMissingFilesAndCloseActsOnListedTabsOnly)
{
    const QString a = file("a.d");
    const QString b = file("b.d");
    const QString other = file("other.d");
    project.newProject("p");
    project.setList(a + "\n" + dir.path() + "/gone.d\n" + b + "\n");
    // openProjectFiles opens the listed files that exist and counts the rest as missing;
    // addAllOpenedFiles then adds the open tabs not yet listed, which here is only other.d.
    const auto count = project.openProjectFiles();
    EXPECT_EQ(count.opened, 2);
    EXPECT_EQ(count.missing, 1);
    ASSERT_EQ(tabs.EDITS.size(), 2);
    EXPECT_EQ(tabs.EDITS[0].fullName(), a);
    ASSERT_TRUE(tabs.OpenFile(other, false));
    EXPECT_EQ(project.addAllOpenedFiles(), 1);
    EXPECT_EQ(Project::listLines(project.list()).last(), other);

    project.setList(a + "\n" + b + "\n");
    // closeAllNonProject closes the tabs whose files are not listed (other.d), and
    // closeProjectFiles closes the listed ones; each returns how many tabs it closed.
    EXPECT_EQ(project.closeAllNonProject(), 1);
    ASSERT_EQ(tabs.EDITS.size(), 2);
    EXPECT_EQ(project.closeProjectFiles(), 2);
    for (const TEdit& e : tabs.EDITS)  // closing the last tab makes a new document
        EXPECT_FALSE(project.IsFromProject(e.fullName()));
}

// closeProject clears the open state and CHANGED but keeps the list text.
TEST_F(ProjectFixture, CloseProjectKeepsTheListText)
{
    project.newProject("p");
    project.setList("a.d\n");
    project.closeProject();
    EXPECT_FALSE(project.isOpen());
    EXPECT_FALSE(project.MyProject.CHANGED);
    EXPECT_EQ(project.list(), "a.d\n");
}

}  // namespace
