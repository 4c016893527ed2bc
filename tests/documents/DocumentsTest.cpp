/*
 * Tests DocumentTabs, which keeps one TEdit record per tab in EDITS with the file name, path,
 * changed flag, highlight, dialogue data and editor pointer. It talks to the window through
 * FakeHost, which hands out editors per tab and records page captions, icons, questions, infos and
 * errors. FakeHost answers questions from a queue the test fills first. Opening, closing, moving,
 * renaming and saving tabs must keep each record matched to its page and editor. The free
 * functions SaveAFile, LoadAFile and goToLineTarget are tested outside the fixture.
 */
#include "FakeHost.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // tabs is built after host, so host's pointer back to it can only be set here.
        host.tabs = &tabs;
    }

    // Writes raw bytes with no encoding step and returns the full path. An open failure is only an
    // EXPECT, so the test goes on.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QStringList names() const
    {
        QStringList out;
        for (const TEdit& e : tabs.EDITS)
            out << e.FILENAME;
        return out;
    }

    QTemporaryDir dir;
    LanguageText language;
    FakeHost host;
    // Declared last because its initializer uses dir.path(), host and language, which C++ builds
    // earlier in declaration order. The trailing "/" matters because file names are appended
    // straight to this path. 1252 is the code page used for reading and saving.
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};
};

TEST_F(DocumentsTest, InsertTextWritesLinesAboveTheCaret)
{
    tabs.NewFileAuto(dir.path() + "/", "a.d");
    TextBuffer* ed = host.editor(0);
    ed->loadText("l1\r\nl2\r\nl3\r\nl4\r\nold5\r\nl6");
    tabs.EDITS[0].CHANGED = false;
    ed->setCaret(4, 2);

    tabs.InsertText("a");
    tabs.InsertText("b");
    tabs.InsertText("c");

    EXPECT_EQ(ed->lineText(4), "a");
    EXPECT_EQ(ed->lineText(5), "b");
    EXPECT_EQ(ed->lineText(6), "c");
    EXPECT_EQ(ed->lineText(7), "old5");
    EXPECT_EQ(ed->caretLine(), 7);
    EXPECT_EQ(ed->caretColumn(), 2);
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    // The changed flag shows as a leading '*' in the tab caption.
    EXPECT_EQ(host.pages[0].caption, "*a.d");
    // Line breaks inside the text and an empty line follow the document's CR LF.
    tabs.InsertText("x\ny");
    // Empty text still inserts an empty line.
    tabs.InsertText("");
    EXPECT_TRUE(ed->text().contains("c\r\nx\r\ny\r\n\r\nold5"));
}

TEST_F(DocumentsTest, ClosingTheOnlyTabAsksForANewFile)
{
    tabs.NewFileAuto(dir.path() + "/", "a.d");
    tabs.EDITS[0].CHANGED = false;
    // The last tab is not simply removed. The host shows the new-file window with exit still
    // enabled, and the record becomes an unsaved NewFile.d in the base path.
    EXPECT_FALSE(tabs.CloseFile(0));
    EXPECT_EQ(host.newFileWindowShown, 1);
    EXPECT_TRUE(host.lastExitEnabled);
    ASSERT_EQ(tabs.EDITS.size(), 1);
    EXPECT_EQ(tabs.EDITS[0].FILENAME, "NewFile.d");
    EXPECT_EQ(tabs.EDITS[0].FILEPATH, dir.path() + "/");
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
}

TEST_F(DocumentsTest, NewFileWindowAnswers)
{
    // Each NewFileFull call takes the next queued answer, in order.
    host.newFileAnswers = {{NewFileAnswer::Create, "Dia_Orlun.d"},
                           {NewFileAnswer::Create, ""},
                           {NewFileAnswer::Cancelled, {}},
                           {NewFileAnswer::ClosedByCommand, {}}};
    tabs.NewFileFull(false, false, false);
    tabs.NewFileFull(false, false, false);
    tabs.NewFileFull(false, false, false);  // cancelled, no document wanted
    tabs.NewFileFull(false, true, false);   // closed by a command: it made its own tab
    // Create with an empty name gives NewFile.d, and the two later calls add no tab.
    EXPECT_EQ(names(), (QStringList{"Dia_Orlun.d", "NewFile.d"}));
    // 96 is the icon for .d files, as the table further down shows.
    EXPECT_EQ(host.pages[0].icon, 96);
}

TEST_F(DocumentsTest, ClosingAnotherTabKeepsTheRest)
{
    for (const char* n : {"a.d", "b.d", "c.d"}) {
        tabs.OpenFile(write(n, QByteArray("text of ") + n), false);
    }
    // A bookmark on a.d shows that closing b.d leaves the other editors untouched.
    host.editor(0)->addBookmark(0);
    host.setCurrentTabIndex(2);
    // Removing index 1 moves c.d down to index 1 and leaves two pages.
    EXPECT_FALSE(tabs.CloseFile(1));
    EXPECT_EQ(names(), (QStringList{"a.d", "c.d"}));
    EXPECT_EQ(tabs.EDITS[0].EDIT->text(), "text of a.d");
    EXPECT_EQ(tabs.EDITS[1].EDIT->text(), "text of c.d");
    EXPECT_EQ(tabs.EDITS[0].EDIT->bookmarkLines(), QList<int>{0});
    EXPECT_EQ(host.pages.size(), 2u);
}

TEST_F(DocumentsTest, TheOpeningTabsHooksReadTheTextTheEditorHolds)
{
    // While a file opens, its hooks read the text it was read into; afterwards the editor's own.
    QStringList seen;
    tabs.hooks.buildOutline += [&](int i, bool) { seen << tabs.textOf(i); };
    tabs.OpenFile(write("a.d", "instance A (C_INFO)\r\n{\r\n};\r\n"), false);
    // The length of 13 makes the bytes after the NUL get written too. Whatever becomes of the NUL,
    // the hook must have seen the editor's text.
    tabs.OpenFile(write("b.d", QByteArray("nul \0 inside", 13)), false);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], tabs.EDITS[0].EDIT->text());
    EXPECT_EQ(seen[1], tabs.EDITS[1].EDIT->text());
    tabs.EDITS[0].EDIT->loadText(QStringLiteral("changed"));
    EXPECT_EQ(tabs.textOf(0), QStringLiteral("changed"));
    // An index with no tab gives an empty string.
    EXPECT_EQ(tabs.textOf(5), QString());
}

TEST_F(DocumentsTest, DraggingATabMovesItsRecord)
{
    for (const char* n : {"a.d", "b.src", "c.ini", "d.d"})
        tabs.OpenFile(write(n, n), false);
    tabs.EDITS[2].CHANGED = true;
    tabs.EDITS[2].HIGHLIGHT = 7;
    tabs.EDITS[2].DIALOG.NPCNAME = "Vatras";
    DocumentEditor* third = tabs.EDITS[2].EDIT;

    // Moves the record at the first index to the second and shifts the others. The flags, dialogue
    // data and the editor pointer move with it.
    tabs.ChangeRangeOfPages(2, 0);
    EXPECT_EQ(names(), (QStringList{"c.ini", "a.d", "b.src", "d.d"}));
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    EXPECT_EQ(tabs.EDITS[0].HIGHLIGHT, 7);
    EXPECT_EQ(tabs.EDITS[0].DIALOG.NPCNAME, "Vatras");
    EXPECT_EQ(tabs.EDITS[0].EDIT, third);

    // The first tab goes to the end, so the others each shift left by one.
    tabs.ChangeRangeOfPages(0, 3);
    EXPECT_EQ(names(), (QStringList{"a.d", "b.src", "d.d", "c.ini"}));
}

TEST_F(DocumentsTest, OpeningAnOpenModifiedFileAsksBeforeReloading)
{
    const QString path = write("a.d", "disk");
    tabs.OpenFile(path, false);
    // Typing into the editor sets CHANGED.
    host.editor(0)->insertAt(0, 0, "edit ");
    ASSERT_TRUE(tabs.EDITS[0].CHANGED);

    // A "no" keeps the edited text and flag, and opening the same path again never adds a second
    // tab.
    host.answers = {false};
    tabs.OpenFile(path, false);
    EXPECT_EQ(tabs.EDITS.size(), 1);
    EXPECT_EQ(host.questions.last(), language.GetLangString(Lang::AskReloadChanged));
    EXPECT_EQ(host.editor(0)->text(), "edit disk");
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);

    // A "yes" reloads from disk and clears CHANGED.
    host.answers = {true};
    tabs.OpenFile(path, false);
    EXPECT_EQ(host.editor(0)->text(), "disk");
    EXPECT_FALSE(tabs.EDITS[0].CHANGED);
}

TEST_F(DocumentsTest, ReloadOfAVanishedFileTellsAndKeepsTheText)
{
    const QString path = write("gone.d", "text");
    tabs.OpenFile(path, false);
    QFile::remove(path);
    // Works on the current tab. A missing file gives one info and leaves the text as it was.
    tabs.ReloadFile();
    EXPECT_EQ(host.infos, QStringList{language.GetLangString(Lang::FileDoesNotExist)});
    EXPECT_EQ(host.editor(0)->text(), "text");
}

TEST_F(DocumentsTest, SavingWritesTheAnsiPageWithoutMark)
{
    // Text the code page holds is written in it; the mark goes (characters it lacks ask first, see
    // KeepingWorkTest).
    const QString path = write("u.d",
                               "\xEF\xBB\xBF"
                               "Gr\xC3\xBC\xC3\x9F"
                               "e");
    tabs.OpenFile(path, false);
    EXPECT_EQ(tabs.EDITS[0].EDIT->text(), QString::fromUtf8("Grüße"));
    ASSERT_TRUE(tabs.SaveMyFile(0, false));
    // ü and ß are stored as single bytes, and the UTF-8 mark is gone.
    EXPECT_EQ(TextFile::readBytes(path).value, QByteArray("Gr\xFC\xDF"
                                                          "e"));
}

TEST_F(DocumentsTest, FailedSaveKeepsChangedAndReports)
{
    // The folder does not exist, so the save fails with one error and CHANGED stays set.
    tabs.NewFileAuto(dir.path() + "/no/such/folder/", "x.d");
    host.editor(0)->insertAt(0, 0, "text");
    EXPECT_FALSE(tabs.SaveMyFile(0, false));
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    EXPECT_EQ(host.errors.size(), 1);
}

TEST_F(DocumentsTest, UnreadableFileLeavesNoTab)
{
    tabs.OpenFile(write("ok.d", "ok"), false);
    // OpenFile returns false and adds no tab.
    EXPECT_FALSE(tabs.OpenFile(dir.filePath("missing.d"), false));
    EXPECT_EQ(names(), QStringList{"ok.d"});
    EXPECT_EQ(host.errors.size(), 1);
}

TEST_F(DocumentsTest, CloseAllButThisTakesTheNextTabWhenOneIsRefused)
{
    for (const char* n : {"a.d", "b.d", "c.d", "d.d", "e.d"})
        tabs.OpenFile(write(n, n), false);
    // The changed flags make the host ask before these two tabs close.
    tabs.EDITS[0].CHANGED = true;  // a.d will be refused
    tabs.EDITS[4].CHANGED = true;  // e.d will be closed
    host.setCurrentTabIndex(2);
    // Overall question yes, e.d yes, a.d no.
    host.answers = {true, true, false};
    // Keeps c.d and closes the rest. The answer order shows that e.d is asked about before a.d,
    // and the refused a.d stays.
    tabs.closeAllButThis();
    EXPECT_EQ(names(), (QStringList{"a.d", "c.d"}));
}

TEST_F(DocumentsTest, CloseToOneSide)
{
    for (const char* n : {"a.d", "b.d", "c.d", "d.d", "e.d"})
        tabs.OpenFile(write(n, n), false);
    host.setCurrentTabIndex(2);
    // Closes d.d and e.d.
    tabs.closeAllToTheRight();
    EXPECT_EQ(names(), (QStringList{"a.d", "b.d", "c.d"}));
    host.setCurrentTabIndex(1);
    host.answers = {false};  // "No" to the question closes nothing
    tabs.closeAllToTheLeft();
    EXPECT_EQ(names().size(), 3);
    // With no answer left in the queue, this call closes a.d, the only tab left of b.d.
    tabs.closeAllToTheLeft();
    EXPECT_EQ(names(), (QStringList{"b.d", "c.d"}));
    EXPECT_EQ(host.questions.last(), language.GetLangString(Lang::AskGeneric));
}

TEST_F(DocumentsTest, TabNavigationStopsAtTheEnds)
{
    for (const char* n : {"a.d", "b.d", "c.d", "d.d", "e.d", "f.d", "g.d"})
        tabs.OpenFile(write(n, n), false);
    using S = DocumentTabs::Step;
    struct Row {
        int current;
        S step;
        int expected;
    } rows[] = {{2, S::BackFive, 0}, {5, S::ForwardFive, 6}, {0, S::Previous, 0}, {6, S::Next, 6},
                {3, S::First, 0},    {3, S::Last, 6},        {3, S::Next, 4},     {1, S::ForwardFive, 6}};
    // Targets stop at the ends instead of wrapping. For example, back five from 2 would be -3 and
    // gives 0; forward five from 5 gives 6 with seven tabs.
    for (const Row& r : rows) {
        host.setCurrentTabIndex(r.current);
        EXPECT_EQ(tabs.stepTarget(r.step), r.expected) << r.current;
    }
}

TEST_F(DocumentsTest, BookmarksToggleAndJumpInTheOrderAdded)
{
    tabs.NewFileAuto(dir.path() + "/", "a.d");
    TextBuffer* ed = host.editor(0);
    ed->loadText("1\n2\n3\n4\n5\n6");
    tabs.gutterClicked(5);
    tabs.gutterClicked(2);
    EXPECT_EQ(tabs.EDITS[0].LASTBOOKMARKLINE, 2);
    EXPECT_EQ(ed->highlightedBookmarkLine(), 1);
    tabs.goToBookmark(1);
    EXPECT_EQ(ed->caretLine(), 4);
    tabs.goToBookmark(2);
    EXPECT_EQ(ed->caretLine(), 1);
    tabs.goToBookmark(3);  // only two exist: the caret stays
    EXPECT_EQ(ed->caretLine(), 1);
    // Clicking a marked line again removes its bookmark.
    tabs.gutterClicked(2);  // removing the last one added clears the mark
    EXPECT_EQ(tabs.EDITS[0].LASTBOOKMARKLINE, -1);
    tabs.gutterClicked(3);
    tabs.deleteBookmarks();
    EXPECT_TRUE(ed->bookmarkLines().isEmpty());
    EXPECT_EQ(tabs.EDITS[0].LASTBOOKMARKLINE, -1);
}

TEST_F(DocumentsTest, QuestionsAndIconsByNumber)
{
    struct Q {
        int kind, line;
    } qs[] = {{0, 9}, {1, 10}, {2, 11}, {3, 12}, {4, 13}, {343, 343}};
    for (const Q& q : qs) {
        tabs.AreYouSure(q.kind);
        EXPECT_EQ(host.questions.last(), language.GetLangString(q.line));
    }
    struct I {
        const char* ext;
        int icon;
    } icons[] = {{".d", 96},  {".D", 96},   {".src", 92},  {".ini", 90}, {".MDS", 94}, {".asc", 95},
                 {".vm", 91}, {".pml", 93}, {".zen", 100}, {".txt", -1}, {"", -1},     {".dd", -1}};
    // Extensions match without regard to case. An unknown or empty extension gives -1, and ".dd"
    // does not count as ".d".
    for (const I& i : icons)
        EXPECT_EQ(DocumentTabs::GetImageIndexByExt(i.ext), i.icon) << i.ext;
}

TEST_F(DocumentsTest, SaveAllSavesEveryTabAndKeepsTheCurrent)
{
    for (const char* n : {"a.d", "b.d", "c.d"})
        tabs.OpenFile(write(n, "x"), false);
    for (int i = 0; i < 3; ++i)
        host.editor(i)->insertAt(0, 0, QString::number(i));
    host.setCurrentTabIndex(1);
    // After saving, no tab is changed and tab 1 is still current.
    tabs.saveAll();
    EXPECT_EQ(tabs.changedCount(), 0);
    EXPECT_EQ(host.currentIndex, 1);
    // Each tab's digit was inserted at the start, so c.d holds "2x".
    EXPECT_EQ(TextFile::readBytes(dir.filePath("c.d")).value, "2x");
}

}  // namespace

TEST(WholeFiles, SaveAFileWritesUtf8WithoutMarkAndLoadAFileReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    const QString text = QString::fromUtf8("Grüße → Welt\r\n");
    // An empty error means success. The bytes on disk are plain UTF-8 with no mark, and LoadAFile
    // reads them back unchanged.
    ASSERT_TRUE(SaveAFile(path, text).isEmpty());
    EXPECT_EQ(TextFile::readBytes(path).value, text.toUtf8());
    const TextFileResult back = LoadAFile(path, 1252);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.text, text);
    EXPECT_FALSE(LoadAFile(dir.filePath("missing.txt"), 1252).ok());
}

TEST(GoTo, TargetsStayInsideTheDocument)
{
    struct Row {
        const char* text;
        int lines;
        int expected;  // 0: not a number
    } rows[] = {{"0", 40, 1},   {"-5", 40, 1},  {"999", 40, 40}, {"12", 40, 12},
                {" 7 ", 40, 7}, {"abc", 40, 0}, {"", 40, 0},     {"99999999999999999999", 40, 0},
                {"3", 0, 1}};
    for (const Row& r : rows) {
        // Numbers are clamped into 1..lines, and surrounding spaces are accepted. Non-numbers,
        // empty text and numbers too large give no value. With zero lines the target is 1.
        const auto t = goToLineTarget(r.text, r.lines);
        EXPECT_EQ(t.value_or(0), r.expected) << r.text;
    }
}

namespace {

// Reuses the whole documents fixture under its own test name.
class RenameTest : public DocumentsTest {};

}  // namespace

TEST_F(RenameTest, NewNameIsWrittenBeforeTheOldFileGoes)
{
    const QString old = write("old.d", "text");
    tabs.OpenFile(old, false);
    host.editor(0)->insertAt(0, 0, "unsaved ");
    // The unsaved editor text is written under the new name before the old file is removed. The
    // record then takes the new name and CHANGED is cleared.
    ASSERT_TRUE(tabs.renameFile(0, "new.d"));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(TextFile::readBytes(dir.filePath("new.d")).value, "unsaved text");
    EXPECT_EQ(tabs.EDITS[0].FILENAME, "new.d");
    EXPECT_FALSE(tabs.EDITS[0].CHANGED);

    // The same name keeps the file and writes the current text.
    host.editor(0)->insertAt(0, 0, "more ");
    // The same name keeps the file and writes the current text to it.
    ASSERT_TRUE(tabs.renameFile(0, "new.d"));
    EXPECT_EQ(TextFile::readBytes(dir.filePath("new.d")).value, "more unsaved text");

    // A write that fails loses nothing: the old file and name stay.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("blocked.d")));  // a folder where the file should go
    host.editor(0)->insertAt(0, 0, "x");
    // The folder blocks the write, so the rename fails and the old name, the old file and CHANGED
    // all stay.
    EXPECT_FALSE(tabs.renameFile(0, "blocked.d"));
    EXPECT_EQ(tabs.EDITS[0].FILENAME, "new.d");
    EXPECT_TRUE(QFile::exists(dir.filePath("new.d")));
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    // A name that leads out of the file's folder is refused.
    EXPECT_FALSE(tabs.renameFile(0, "../elsewhere.d"));
}
