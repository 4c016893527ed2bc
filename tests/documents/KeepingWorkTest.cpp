// Nothing the user wrote is lost: new names that exist, files changed behind a tab, quitting with unsaved
// tabs, saves the code page cannot hold, renames onto other files.
#include "FakeHost.h"

#include "core/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Same setup as the encoding fixture. SetUp stops the test if no temporary folder could be made,
// and then links the host to the tabs.
class KeepingWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        host.tabs = &tabs;
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // Writes through QFile, not TextFile, so the bytes land exactly as given; the returned full
    // path feeds OpenFile.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path(name);
    }

    QByteArray onDisk(const QString& name) const { return TextFile::readBytes(path(name)).value; }

    // The bare file name of each tab in tab order, relative to the application folder, not a full
    // path.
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
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};
};

// ---------------------------------------------------------------- New File

TEST_F(KeepingWorkTest, NewFileNeverTakesTheNameOfAFileThatExistsOrIsOpen)
{
    struct Row {
        const char* what;
        bool onDisk;               // DIA_X.d exists in the application folder
        bool open;                 // ... and is open in a tab
        std::deque<bool> answers;  // to "open it instead?"
        QStringList tabsAfter;
        int current;
    };
    const Row rows[] = {
        {"on disk, open it instead", true, false, {true}, {"DIA_X.d"}, 0},
        {"on disk, pick another name", true, false, {false}, {"other.d"}, 0},
        {"open in a tab, go to it", true, true, {true}, {"DIA_X.d"}, 0},
        {"open in a tab, pick another name", true, true, {false}, {"DIA_X.d", "other.d"}, 1},
        {"unsaved tab of that name, go to it", false, true, {true}, {"DIA_X.d"}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from no tabs, and EDITS and pages are cleared together so tab i stays
        // page i.
        tabs.EDITS.clear();
        host.pages.clear();
        host.questions.clear();
        QFile::remove(path("DIA_X.d"));
        if (r.onDisk)
            write("DIA_X.d", "instance DIA_X (C_INFO) {};\r\n");
        if (r.open) {
            if (r.onDisk)
                tabs.OpenFile(path("DIA_X.d"), false);
            else
                tabs.NewFileAuto(dir.path() + "/", "DIA_X.d");
        }
        host.answers = r.answers;
        // The first dialog answer asks for DIA_X.d. The second, other.d, is reached only when the
        // user declines to use the existing one.
        host.newFileAnswers = {{NewFileAnswer::Create, "DIA_X.d"}, {NewFileAnswer::Create, "other.d"}};
        // Example for the fourth row: DIA_X.d is open at tab 0 and the answer is No. The dialog
        // runs again, and other.d opens as tab 1, which becomes current.
        tabs.NewFileFull(false, false, false);

        EXPECT_EQ(names(), r.tabsAfter);
        EXPECT_EQ(tabs.current(), r.current);
        // Every row asks exactly one question, and it names the full native path of DIA_X.d.
        ASSERT_EQ(host.questions.size(), 1);
        EXPECT_TRUE(host.questions[0].contains(QDir::toNativeSeparators(path("DIA_X.d"))))
            << host.questions[0].toStdString();
        if (r.onDisk) {
            // Whatever the answer, the existing file keeps its bytes.
            EXPECT_EQ(onDisk("DIA_X.d"), "instance DIA_X (C_INFO) {};\r\n");
            if (r.tabsAfter[0] == "DIA_X.d")
                EXPECT_EQ(tabs.EDITS[0].EDIT->text(), "instance DIA_X (C_INFO) {};\r\n");
        }
    }
}

TEST_F(KeepingWorkTest, CancelledNewFileThatMustMakeATabTakesAFreeName)
{
    write("NewFile.d", "kept");
    // NewFile.d exists on disk and NewFile2.d is open. The empty dialog queue answers Cancel, yet
    // a tab must be made, so it takes NewFile3.d without asking.
    tabs.NewFileAuto(dir.path() + "/", "NewFile2.d");
    tabs.NewFileFull(false, true, false);
    EXPECT_EQ(names(), (QStringList{"NewFile2.d", "NewFile3.d"}));
    EXPECT_TRUE(host.questions.isEmpty());
}

// ---------------------------------------------------------------- Files changed on disk

TEST_F(KeepingWorkTest, AnUnchangedTabFollowsItsFileAndKeepsCaretAndBookmarks)
{
    tabs.OpenFile(write("a.d", "one\r\ntwo\r\nthree\r\nfour\r\n"), false);
    TextBuffer* ed = host.editor(0);
    ed->setCaret(2, 3);
    tabs.activate(0);
    tabs.gutterClicked(2);  // bookmark on line 2
    tabs.gutterClicked(4);  // and on line 4, which the new text no longer has
    write("a.d", "ONE\r\nTWO\r\nTHREE");

    // The tab has no unsaved edits, so the new text is taken without a question. Only the bookmark
    // whose line still exists survives.
    tabs.checkDiskChanges();

    EXPECT_EQ(ed->text(), "ONE\r\nTWO\r\nTHREE");
    EXPECT_FALSE(tabs.EDITS[0].CHANGED);
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(ed->caretLine(), 2);
    EXPECT_EQ(ed->bookmarkLines(), QList<int>{1});
    // The reloaded text is what a save compares with: saving now asks nothing.
    ed->insertAt(0, 0, "x");
    // The save compares the disk with the reloaded text, finds no foreign change and asks nothing.
    EXPECT_TRUE(tabs.SaveMyFile(0, false));
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(onDisk("a.d"), "xONE\r\nTWO\r\nTHREE");
}

TEST_F(KeepingWorkTest, ATabWithChangesAsksBeforeAnythingIsOverwritten)
{
    struct Row {
        const char* what;
        std::deque<bool> answers;  // reload question at the check, then the overwrite question at the save
        QString tabAfterCheck;
        QByteArray diskAfterSave;
        bool saved;
    };
    // The first answer goes to the reload question at the first check. A second answer is needed
    // only when the tab was kept, for the overwrite question at the save.
    const Row rows[] = {
        {"keep the tab, then refuse to overwrite", {false, false}, "mine old", "theirs", false},
        {"keep the tab, then overwrite", {false, true}, "mine old", "mine old", true},
        {"reload", {true}, "theirs", "theirs", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tabs.EDITS.clear();
        host.pages.clear();
        host.questions.clear();
        tabs.OpenFile(write("a.d", "old"), false);
        host.editor(0)->insertAt(0, 0, "mine ");
        write("a.d", "theirs");
        host.answers = r.answers;

        tabs.checkDiskChanges();
        EXPECT_EQ(host.editor(0)->text(), r.tabAfterCheck);
        EXPECT_EQ(host.questions.size(), 1);
        tabs.checkDiskChanges();  // the same change on disk is asked about once
        EXPECT_EQ(host.questions.size(), 1);

        // Keeping the tab and refusing to overwrite leaves the file as theirs and the tab changed.
        // Reloading makes the tab match the disk, so the save leaves theirs in place.
        EXPECT_EQ(tabs.SaveMyFile(0, false), r.saved);
        EXPECT_EQ(onDisk("a.d"), r.diskAfterSave);
        EXPECT_EQ(tabs.EDITS[0].CHANGED, !r.saved);
    }
}

TEST_F(KeepingWorkTest, SavingOverAFileTheTabNeverReadAsksFirst)
{
    // The tab was made new, never read from b.d, so a file appearing under its name counts as
    // someone else's.
    tabs.NewFileAuto(dir.path() + "/", "b.d");
    host.editor(0)->insertAt(0, 0, "new");
    write("b.d", "somebody else's");
    host.answers = {false};
    EXPECT_FALSE(tabs.SaveMyFile(0, false));
    EXPECT_EQ(onDisk("b.d"), "somebody else's");
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    ASSERT_EQ(host.questions.size(), 1);
}

TEST_F(KeepingWorkTest, AVanishedFileLeavesItsTabChanged)
{
    tabs.OpenFile(write("a.d", "text"), false);
    ASSERT_TRUE(QFile::remove(path("a.d")));
    // With the file gone, the tab text is the only copy. The tab turns changed, its caption gets a
    // star, and filesOnDisk no longer lists it.
    tabs.checkDiskChanges();
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    EXPECT_EQ(host.editor(0)->text(), "text");
    EXPECT_EQ(host.pages[0].caption, "*a.d");
    EXPECT_TRUE(tabs.filesOnDisk().isEmpty());
}

// ---------------------------------------------------------------- Quitting

TEST_F(KeepingWorkTest, QuittingNamesTheUnsavedTabsAndOffersSaveAllDiscardCancel)
{
    // Button indices of the three-way quit choice.
    enum Answer { SaveAll = 0, Discard = 1, Cancel = 2 };
    struct Row {
        int unsaved;
        bool askWhenClean;  // File > Exit asks even without unsaved tabs; closing the window does not
        int answer;         // to the one question (Yes/No for the plain exit question)
        bool quits;
        bool written;
    };
    // With no unsaved tabs, a clean exit that must ask uses the yes/no question. Answer 1 means
    // Yes and quits, answer 0 means No and stays, and without asking the program just quits.
    const Row rows[] = {
        {0, false, Cancel, true, false}, {0, true, 1, true, false},        {0, true, 0, false, false},
        {1, false, SaveAll, true, true}, {1, true, Discard, true, false},  {1, false, Cancel, false, false},
        {3, true, SaveAll, true, true},  {3, false, Discard, true, false}, {3, true, Cancel, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.unsaved << " unsaved, answer " << r.answer);
        tabs.EDITS.clear();
        host.pages.clear();
        host.questions.clear();
        for (const char* n : {"a.d", "b.d", "c.d", "d.d"})
            tabs.OpenFile(write(n, "old"), false);
        for (int i = 0; i < r.unsaved; ++i)
            host.editor(i)->insertAt(0, 0, "new ");
        host.choices = {r.answer};
        // Each row asks at most one question, so one answer feeds both queues: askChoice takes the
        // index, and askYesNo takes Yes only for 1.
        host.answers = {r.answer == 1};

        EXPECT_EQ(tabs.confirmQuit(r.askWhenClean), r.quits);

        ASSERT_EQ(host.questions.size(), (r.unsaved > 0 || r.askWhenClean) ? 1 : 0);
        if (r.unsaved > 0) {
            const QString q = host.questions[0];
            // Each unsaved tab's name appears once in the question and the clean tabs' names not
            // at all, so the count of .d equals the unsaved count.
            EXPECT_EQ(int(q.count(".d")), r.unsaved) << q.toStdString();  // each unsaved file by name, the others not
            for (int i = 0; i < r.unsaved; ++i)
                EXPECT_TRUE(q.contains(QDir::toNativeSeparators(tabs.EDITS[i].fullName()))) << q.toStdString();
        }
        // Save All writes only the edited tabs, prefixing new to their old text.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(onDisk(tabs.EDITS[i].FILENAME), (r.written && i < r.unsaved) ? "new old" : "old") << i;
        EXPECT_EQ(tabs.changedCount(), r.written ? 0 : r.unsaved);
    }
}

TEST_F(KeepingWorkTest, ASaveAllThatFailsKeepsTheProgramOpen)
{
    tabs.OpenFile(write("a.d", "old"), false);
    host.editor(0)->insertAt(0, 0, "new ");
    // A name in a folder that does not exist makes the save fail; choice 0 is Save All.
    tabs.EDITS[0].FILENAME = "missing/a.d";  // a folder that does not exist
    host.choices = {0};
    EXPECT_FALSE(tabs.confirmQuit(false));
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    EXPECT_EQ(host.errors.size(), 1);
}

// ---------------------------------------------------------------- Saving in a code page

TEST_F(KeepingWorkTest, ASaveThatWouldLoseCharactersAsksFirst)
{
    // Button indices of the question that offers UTF-8, another code page, or cancel.
    enum Answer { Utf8 = 0, OtherPage = 1, Cancel = 2 };
    struct Row {
        const char* what;
        QString text;
        std::deque<int> choices;
        std::deque<int> codePages;
        int questions;
        QByteArray written;  // empty: nothing written
    };
    const QString cyrillic = QString::fromUtf8("ok\r\n\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xB2\xD0\xB5\xD1\x82");  // "При вет"
    const Row rows[] = {
        {"fits the code page",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                           "e"),
         {},
         {},
         0,
         "Gr\xFC\xDF"
         "e"},
        {"cancelled", cyrillic, {Cancel}, {}, 1, {}},
        {"as UTF-8", cyrillic, {Utf8}, {}, 1, cyrillic.toUtf8()},
        {"in CP1251", cyrillic, {OtherPage}, {1251}, 1, "ok\r\n\xCF\xF0\xE8 \xE2\xE5\xF2"},
        {"CP1250 loses them too, then UTF-8", cyrillic, {OtherPage, Utf8}, {1250}, 2, cyrillic.toUtf8()},
        {"no code page chosen", cyrillic, {OtherPage}, {0}, 1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tabs.EDITS.clear();
        host.pages.clear();
        host.questions.clear();
        QFile::remove(path("s.d"));
        tabs.NewFileAuto(dir.path() + "/", "s.d");
        host.editor(0)->loadText(r.text);
        host.choices = r.choices;
        host.codePages = r.codePages;

        // The save reports success exactly when a file was written.
        EXPECT_EQ(tabs.SaveMyFile(0, false), !r.written.isEmpty());
        ASSERT_EQ(host.questions.size(), r.questions);
        if (r.questions > 0) {
            // The six Cyrillic letters, all on the second line, give the count and the line in the
            // question. In the CP1250 row the question comes again before UTF-8 is chosen.
            EXPECT_TRUE(host.questions[0].contains("1252 would lose 6 character(s), the first on line 2."))
                << host.questions[0].toStdString();
        }
        EXPECT_EQ(QFile::exists(path("s.d")), !r.written.isEmpty());
        // A code page of 0 from the picker counts as cancelled, so nothing is written and the tab
        // stays changed.
        if (!r.written.isEmpty()) {
            EXPECT_EQ(onDisk("s.d"), r.written);
            // The choice holds for the tab: the next save asks nothing and writes the same way.
            host.editor(0)->insertAt(0, 0, "x");
            EXPECT_TRUE(tabs.SaveMyFile(0, false));
            EXPECT_EQ(host.questions.size(), r.questions);
            EXPECT_EQ(onDisk("s.d"), "x" + r.written);
        } else {
            EXPECT_TRUE(tabs.EDITS[0].CHANGED);
        }
    }
}

// ---------------------------------------------------------------- Rename and Save As

TEST_F(KeepingWorkTest, RenameOntoAnotherFileAsksOrRefuses)
{
    struct Row {
        const char* what;
        bool otherOpen;
        std::deque<bool> answers;
        bool renamed;
        int questions, errors;
    };
    // When the target exists only on disk, the user is asked, and on Yes the file is replaced and
    // the old name disappears. When the target is open in another tab, the rename is refused with
    // an error and no question.
    const Row rows[] = {
        {"on disk, keep it", false, {false}, false, 1, 0},
        {"on disk, replace it", false, {true}, true, 1, 0},
        {"open in another tab", true, {true}, false, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tabs.EDITS.clear();
        host.pages.clear();
        host.questions.clear();
        host.errors.clear();
        tabs.OpenFile(write("mine.d", "mine"), false);
        write("other.d", "other");
        if (r.otherOpen)
            tabs.OpenFile(path("other.d"), false);
        host.answers = r.answers;

        EXPECT_EQ(tabs.renameFile(0, "other.d"), r.renamed);
        EXPECT_EQ(host.questions.size(), r.questions);
        EXPECT_EQ(host.errors.size(), r.errors);
        EXPECT_EQ(tabs.EDITS[0].FILENAME, r.renamed ? "other.d" : "mine.d");
        EXPECT_EQ(onDisk("other.d"), r.renamed ? "mine" : "other");
        EXPECT_EQ(QFile::exists(path("mine.d")), !r.renamed);
    }
}

TEST_F(KeepingWorkTest, SaveAsOntoAFileOpenInAnotherTabIsRefused)
{
    tabs.OpenFile(write("a.d", "a"), false);
    tabs.OpenFile(write("b.d", "b"), false);
    host.editor(1)->insertAt(0, 0, "changed ");
    // Tab 0 holds a.d, so saving tab 1 under that path is refused with one error. Both tab names
    // and a.d's bytes stay as they were.
    EXPECT_FALSE(tabs.saveAs(1, path("a.d")));
    EXPECT_EQ(names(), (QStringList{"a.d", "b.d"}));
    EXPECT_EQ(onDisk("a.d"), "a");
    EXPECT_EQ(host.errors.size(), 1);
}

}  // namespace
