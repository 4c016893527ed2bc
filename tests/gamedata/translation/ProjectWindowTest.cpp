/*
 * Exercises ProjectWindow against a real ProjectOperations and DocumentTabs rooted in a temporary
 * directory, with every host callback replaced by a lambda so each test decides the dialog
 * outcomes. Each confirmation request is recorded in asked and answered from the answers queue,
 * the file pickers return chosenOpen and chosenSave, and errors are collected instead of shown.
 * Tests drive the window only through its named child widgets and public methods, then check
 * button enabling, the title's change marker, the project list and what reaches disk.
 */
#include "gamedata/translation/widgets/ProjectWindow.h"

#include "core/Language.h"
#include "documents/FakeHost.h"
#include "gamedata/translation/Project.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// QApplication keeps references to argc and argv for its whole life, so they live at namespace
// scope with a null-terminated argv rather than in the fixture.
int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

struct ProjectWindowFixture : ::testing::Test {
    // Only one QApplication may exist per process, so the first fixture creates it and later
    // fixtures reuse qApp; it is never deleted.
    QApplication* app = qApp ? qApp : new QApplication(argc, argv);
    QTemporaryDir dir;
    LanguageText language;
    CaptionRegistry captions;
    SettingsStore store{dir.path() + "/", {}};
    FakeHost host;
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};
    // Projects are saved under saves/projects/ in the temporary directory, which the first test
    // checks on disk.
    ProjectOperations project{tabs, dir.path() + "/saves/projects/"};
    QStringList asked;
    std::deque<bool> answers;
    QString chosenOpen, chosenSave;
    QStringList errors;
    // Declared last so it is destroyed first, before project, tabs and the queues its callbacks
    // capture through this.
    std::unique_ptr<ProjectWindow> window;

    void SetUp() override
    {
        // tabs is built from a reference to host, so host's back pointer can only be set
        // afterwards, and before the window uses it.
        host.tabs = &tabs;
        ProjectWindowHost h;
        // Records each question number in order, then answers from the front of the queue.
        h.areYouSure = [this](int line) {
            asked << QString::number(line);
            // An empty queue answers yes, so tests that set no answers pass every confirmation.
            if (answers.empty())
                return true;
            const bool a = answers.front();
            answers.pop_front();
            return a;
        };
        h.chooseProjectToOpen = [this](const QString&) { return chosenOpen; };
        h.chooseProjectToSave = [this](const QString&) { return chosenSave; };
        h.chooseFileToAdd = [] { return QString(); };
        h.showError = [this](const QString& e) { errors << e; };
        // The callbacks are moved into the window, so later changes to chosenOpen or answers still
        // reach them through this.
        window = std::make_unique<ProjectWindow>(project, std::move(h), store, captions, language);
    }
    template <typename T>
    T* child(const char* name)
    {
        // findChild returns null for an unknown name and the tests dereference it directly, so a
        // renamed widget makes the test crash instead of fail.
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

// Without a project only newProject works; creating one asks one question, enables saving and adds
// the name with a trailing * that saving clears.
TEST_F(ProjectWindowFixture, ButtonsFollowTheOpenProjectAndTheCaptionShowsItsState)
{
    EXPECT_FALSE(child<QPushButton>("saveProject")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("newProject")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Project Operations");
    child<QPushButton>("newProject")->click();
    EXPECT_EQ(asked, QStringList({"115"}));
    EXPECT_TRUE(child<QPushButton>("saveProject")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Project Operations - NewProject.mvf*");
    child<QPushButton>("saveProject")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(window->windowTitle(), "Project Operations - NewProject.mvf");
    EXPECT_TRUE(QFile::exists(dir.path() + "/saves/projects/NewProject.mvf"));
    // A hand edit of the pane marks the project changed.
    child<QPlainTextEdit>("list")->setPlainText("/x.d\n");
    // The pane's text goes straight into the project list and marks it unsaved again.
    EXPECT_EQ(project.list(), "/x.d\n");
    EXPECT_EQ(window->windowTitle(), "Project Operations - NewProject.mvf*");
}

TEST_F(ProjectWindowFixture, AnsweringNoChangesNothingAndAFailedOpenIsShown)
{
    child<QPushButton>("newProject")->click();
    child<QPlainTextEdit>("list")->setPlainText("/keep.d\n");
    // The single false answer declines clearProject's confirmation, so the list must stay as it
    // was.
    answers = {false};
    child<QPushButton>("clearProject")->click();
    EXPECT_EQ(project.list(), "/keep.d\n");
    chosenOpen = dir.path() + "/missing.mvf";
    // A missing project file makes openProject return false with exactly one error, leaving the
    // pane and the current project as they were.
    EXPECT_FALSE(window->openProject());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(child<QPlainTextEdit>("list")->toPlainText(), "/keep.d\n");
    EXPECT_TRUE(project.MyProject.PROJECT.endsWith("NewProject.mvf"));
}

TEST_F(ProjectWindowFixture, CloseProjectYesThenNoKeepsTheFilesOpen)
{
    const QString a = dir.path() + "/a.d";
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script file is written with CR LF line ends, as the game's scripts are.
    f.write("x\r\n");
    f.close();
    child<QPushButton>("newProject")->click();
    window->addToProject(a);
    child<QPushButton>("openProjectFiles")->click();
    ASSERT_EQ(tabs.EDITS.size(), 1);
    asked.clear();
    // closeProject asks two questions: yes to the first closes the project, no to the second
    // leaves its editors open.
    answers = {true, false};
    child<QPushButton>("closeProject")->click();
    EXPECT_EQ(asked, QStringList({"117", "118"}));
    EXPECT_FALSE(project.isOpen());
    EXPECT_EQ(tabs.EDITS.size(), 1);
    // With no open project, opening its files is disabled again.
    EXPECT_FALSE(child<QPushButton>("openProjectFiles")->isEnabled());
}

// The status line and the error messages speak the interface language, with the counts where the line puts them.
TEST_F(ProjectWindowFixture, StatusAndErrorsComeFromTheLanguageLines)
{
    // The list needs 1090 entries so the indices set below exist; every other entry stays empty.
    QStringList lines(1090);
    lines[1076] = QStringLiteral("Otevřených: %1, chybějících: %2, nečitelných: %3.");
    lines[1077] = QStringLiteral("Zavřených: %1.");
    lines[1079] = QStringLiteral("Projekt se nepodařilo přečíst");
    language.setLines(lines);
    const QString a = dir.path() + "/a.d";
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
    f.close();
    child<QPushButton>("newProject")->click();
    // One existing and one missing path, so the status counts one opened, one missing and none
    // unreadable.
    child<QPlainTextEdit>("list")->setPlainText(a + "\n" + dir.path() + "/gone.d\n");
    child<QPushButton>("openProjectFiles")->click();
    EXPECT_EQ(child<QLabel>("status")->text(), QStringLiteral("Otevřených: 1, chybějících: 1, nečitelných: 0."));
    child<QPushButton>("closeProjectFiles")->click();
    EXPECT_EQ(child<QLabel>("status")->text(), QStringLiteral("Zavřených: 1."));
    chosenOpen = dir.path() + "/missing.mvf";
    EXPECT_FALSE(window->openProject());
    ASSERT_EQ(errors.size(), 1);
    // The error starts with the language line followed by ": ", with the failure detail after it.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Projekt se nepodařilo přečíst: "))) << errors[0].toStdString();
}

}  // namespace
