/*
 * Tests the search helpers on QScintilla editors and the search-and-replace window built on them.
 * The first tests call EditorSearch directly: conversion between UTF-8 byte positions and UTF-16
 * offsets, searching with wrap-around, and replacing one or all matches. The fixture builds the
 * window with a SearchHost whose callbacks hand out two fixed editors plus any tabs a test adds,
 * write tab editors to disk and count result-panel requests. Tests then drive the window through
 * its named child widgets and check the editors, the files on disk, the result lines and the
 * counts of the last run.
 */
#include "language/widgets/EditorSearch.h"
#include "language/widgets/SearchReplaceWindow.h"

#include "../checks/EnglishLines.h"
#include "TestApp.h"

#include "core/TextFile.h"
#include "language/search/RecentFolders.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Editors of the tests: UTF-8 like the program's, with text beyond ASCII in front of the hits so that the
// byte positions of the editor and the character offsets of the search differ.
std::unique_ptr<QsciScintilla> editorWith(const QString& text)
{
    auto e = std::make_unique<QsciScintilla>();
    e->setUtf8(true);
    e->setText(text);
    return e;
}

QString selectionOf(QsciScintilla& e)
{
    return e.selectedText();
}

TEST(EditorSearch, PositionsConvertBetweenBytesAndCharacters)
{
    // Worked offsets: a, Ä and € take 1 + 2 + 3 = 6 bytes for 3 offsets; the emoji adds 4 bytes
    // but 2 offsets, so offset 5 is byte 10, and after the z offset 6 is byte 11.
    const QString text = QStringLiteral("aÄ€") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("z");
    // a=1 byte, Ä=2, €=3, the emoji 4 bytes in two UTF-16 units.
    const struct {
        qsizetype offset;
        qsizetype bytes;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {5, 10}, {6, 11}};
    // Each pair is checked in both directions, so the two conversions must invert each other at
    // every character boundary listed.
    for (const auto& c : cases) {
        EXPECT_EQ(EditorSearch::utf8Position(text, c.offset), c.bytes) << c.offset;
        EXPECT_EQ(EditorSearch::utf16Offset(text, c.bytes), c.offset) << c.bytes;
    }
}

TEST(EditorSearch, SearchSelectsAndWrapsPastNonAsciiText)
{
    testApp();
    auto e = editorWith(QStringLiteral("Ärger über B_Say;\r\n// Größe\r\nb_say (self);\r\n"));
    // From the caret after the last "b_say" the search wraps to the first.
    e->setCursorPosition(2, 10);
    ASSERT_TRUE(EditorSearch::search(*e, QStringLiteral("b_say"), 0));
    int l1, i1, l2, i2;
    e->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(l1, 0);
    EXPECT_EQ(selectionOf(*e), QStringLiteral("B_Say"));
    // The next search goes on after the match.
    ASSERT_TRUE(EditorSearch::search(*e, QStringLiteral("b_say"), 0));
    e->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(l1, 2);
    EXPECT_EQ(selectionOf(*e), QStringLiteral("b_say"));
    // Match case finds only the lower-case one; a text found nowhere leaves the selection alone.
    ASSERT_TRUE(EditorSearch::search(*e, QStringLiteral("b_say"), SEARCHMATCHCASE));
    // Starting after the line-2 match, the case-sensitive search wraps past "B_Say" and comes back
    // to the same lower-case occurrence.
    e->getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(l1, 2);
    EXPECT_FALSE(EditorSearch::search(*e, QStringLiteral("Größer"), 0));
    EXPECT_EQ(selectionOf(*e), QStringLiteral("b_say"));
    // Case-insensitive matching also covers letters beyond ASCII: "größe" finds "Größe".
    ASSERT_TRUE(EditorSearch::search(*e, QStringLiteral("größe"), 0));
    EXPECT_EQ(selectionOf(*e), QStringLiteral("Größe"));
}

TEST(EditorSearch, ReplaceAllIsOneUndoStepAndKeepsMarksOfOtherLines)
{
    testApp();
    const QString text = QStringLiteral("Äpfel = 1;\r\nkeep me\r\nÄpfel = Äpfel + 1;\r\n");
    auto e = editorWith(text);
    const int marker = e->markerDefine(QsciScintilla::Circle);
    e->markerAdd(1, marker);
    EXPECT_EQ(EditorSearch::replaceAll(*e, QStringLiteral("äpfel"), QStringLiteral("Birnen"), 0), 3);
    EXPECT_EQ(e->text(), QStringLiteral("Birnen = 1;\r\nkeep me\r\nBirnen = Birnen + 1;\r\n"));
    EXPECT_EQ(e->markerFindNext(0, 1 << marker), 1);
    // A single undo brings back the whole original text, so all three replacements form one undo
    // step.
    e->undo();
    EXPECT_EQ(e->text(), text);

    // "Replace" changes the next occurrence after the caret only.
    e->setCursorPosition(1, 0);
    ASSERT_TRUE(EditorSearch::replace(*e, QStringLiteral("Äpfel"), QStringLiteral("X"), 0));
    EXPECT_EQ(e->text(), QStringLiteral("Äpfel = 1;\r\nkeep me\r\nX = Äpfel + 1;\r\n"));
    // A read-only editor is left as it is.
    e->setReadOnly(true);
    EXPECT_EQ(EditorSearch::replaceAll(*e, QStringLiteral("Äpfel"), QStringLiteral("Y"), 0), 0);
}

// Each test gets a fresh temporary folder with app/data inside, a settings store rooted at app/,
// two editors and a window; the host callbacks capture this and read the members when called, so
// current and moreTabs may be set after the window is built.
class SearchReplaceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("app/data"));
        ASSERT_TRUE(QDir().mkpath(data));
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("app")) + u'/', TVersion{4, 9, 0});
        store->SETTINGS.SETTINGSSAVED = false;
        dialogue = editorWith(QStringLiteral("// Öffnung\r\nAI_Output (self, other, \"X\"); //Hallo Hallo\r\n"));
        notes = editorWith(QStringLiteral("Hallo from a text file\r\n"));
        SearchHost host;
        host.currentEditor = [this] { return current; };
        // Every call lists dialogue and notes first, both in folder /g/, then the extra tabs of
        // the test.
        host.documents = [this] {
            std::vector<SearchDocument> list{{dialogue.get(), QStringLiteral("DIA_A.D"), QStringLiteral("/g/")},
                                             {notes.get(), QStringLiteral("notes.txt"), QStringLiteral("/g/")}};
            list.insert(list.end(), moreTabs.begin(), moreTabs.end());
            return list;
        };
        // Only extra tabs are written, to FILEPATH + FILENAME as UTF-8, so their folder must end
        // with a separator; any other editor reports failure.
        host.saveDocument = [this](QsciScintilla* editor) {
            for (const SearchDocument& doc : moreTabs) {
                if (doc.editor == editor) {
                    QFile f(doc.FILEPATH + doc.FILENAME);
                    return f.open(QIODevice::WriteOnly) && f.write(editor->text().toUtf8()) >= 0;
                }
            }
            return false;
        };
        // Counts how often results are shown and keeps the text to highlight, so tests can tell
        // whether a command reported to the panel.
        host.showResults = [this](const QString& highlight) {
            ++shown;
            highlighted = highlight;
        };
        window = std::make_unique<SearchReplaceWindow>(*store, captions, EnglishLines(), results, data, host);
        // The dialogue editor plays the current tab for the current-document commands.
        current = dialogue.get();
    }

    template <typename T>
    T* child(const char* name) const
    {
        // Looks the widget up by object name; a missing one fails the test with that name, and
        // null is returned.
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void setTexts(const QString& what, const QString& with = {})
    {
        child<QLineEdit>("searchText")->setText(what);
        child<QLineEdit>("replaceText")->setText(with);
    }
    QString write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", so a comparison fails with a visible
        // value instead of an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString data;
    std::unique_ptr<SettingsStore> store;
    CaptionRegistry captions;
    SyntaxResults results;
    std::unique_ptr<QsciScintilla> dialogue;
    std::unique_ptr<QsciScintilla> notes;
    QsciScintilla* current = nullptr;
    std::vector<SearchDocument> moreTabs;  // tabs of files in the test's folder
    // Both are changed only by host.showResults.
    int shown = 0;
    QString highlighted;
    std::unique_ptr<SearchReplaceWindow> window;
};

TEST_F(SearchReplaceWindowTest, StartsWithTheDocumentedOptions)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Search and Replace"));
    for (const char* name : {"matchCase", "wholeWord", "backwards", "entireScope", "selectedOnly", "prompt"})
        EXPECT_FALSE(child<QCheckBox>(name)->isChecked()) << name;
    // prompt starts disabled as well as unchecked.
    EXPECT_FALSE(child<QCheckBox>("prompt")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("onlyD")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("subfolders")->isChecked());
    EXPECT_EQ(child<QComboBox>("folder")->maxVisibleItems(), 30);
    EXPECT_EQ(child<QLabel>("fileLabel")->text(), QStringLiteral("File:"));
    EXPECT_EQ(child<QLabel>("folderLabel")->text(), QStringLiteral("Folder:"));
    // options() is a set of the SEARCH flag bits; all boxes off gives 0.
    EXPECT_EQ(window->options(), 0);
    // The captions are the boxes' own texts, so a click on one toggles its box.
    const struct {
        const char* box;
        int bit;
    } bits[] = {{"matchCase", SEARCHMATCHCASE},
                {"wholeWord", SEARCHWHOLEWORD},
                {"backwards", SEARCHBACKWARDS},
                {"entireScope", SEARCHENTIRESCOPE},
                {"selectedOnly", SEARCHSELECTEDONLY}};
    // Each box is switched on, checked alone against its flag, and switched off again so the next
    // check starts from 0.
    for (const auto& b : bits) {
        child<QCheckBox>(b.box)->click();
        EXPECT_EQ(window->options(), b.bit) << b.box;
        child<QCheckBox>(b.box)->click();
    }
    // "Top" is stored in the settings.
    child<QCheckBox>("top")->click();
    EXPECT_TRUE(store->SETTINGS.STAYONTOP.SEARCHREPLACE);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Settings loaded after the window was made show in its box when it is shown.
    store->SETTINGS.STAYONTOP.SEARCHREPLACE = false;
    window->show();
    EXPECT_FALSE(child<QCheckBox>("top")->isChecked());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SearchReplaceWindowTest, CurrentDocumentCommands)
{
    // Enter in the search field searches; the fields can take the selection and swap.
    setTexts(QStringLiteral("hallo"), QStringLiteral("Servus"));
    QTest::keyClick(child<QLineEdit>("searchText"), Qt::Key_Return);
    EXPECT_EQ(dialogue->selectedText(), QStringLiteral("Hallo"));
    click("getSelectedReplace");
    EXPECT_EQ(window->replaceText(), QStringLiteral("Hallo"));
    // swapTexts is a label, so it is clicked with the mouse rather than as a button.
    QTest::mouseClick(child<QLabel>("swapTexts"), Qt::LeftButton);
    EXPECT_EQ(window->searchText(), QStringLiteral("Hallo"));
    EXPECT_EQ(window->replaceText(), QStringLiteral("hallo"));

    setTexts(QStringLiteral("Hallo"), QStringLiteral("Servus"));
    // From the start of the text, Replace changes only the first "Hallo"; Replace All then changes
    // the one that is left.
    dialogue->setCursorPosition(0, 0);
    click("replace");
    EXPECT_EQ(dialogue->text(1), QStringLiteral("AI_Output (self, other, \"X\"); //Servus Hallo\r\n"));
    click("replaceAll");
    EXPECT_EQ(dialogue->text(1), QStringLiteral("AI_Output (self, other, \"X\"); //Servus Servus\r\n"));
    // The other document is untouched, and nothing went to the result panel.
    EXPECT_EQ(notes->text(), QStringLiteral("Hallo from a text file\r\n"));
    EXPECT_EQ(shown, 0);
}

TEST_F(SearchReplaceWindowTest, OpenedFilesSearchFollowsOnlyDButReplaceTakesEveryDocument)
{
    setTexts(QStringLiteral("hallo"), QStringLiteral("Servus"));
    click("searchInOpenedFiles");
    const FilesSearch& run = window->lastRun();
    // onlyD is checked by default, so only DIA_A.D of the two open documents is searched: one
    // file, two hits on one line.
    EXPECT_EQ(run.SEARCHEDFILES, 1);
    EXPECT_EQ(run.FOUNDOBJECTS, 2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(highlighted, QStringLiteral("hallo"));
    ASSERT_GE(results.lineCount(), 5);
    EXPECT_EQ(results.lines[0], QStringLiteral("File: \"DIA_A.D\". (2)"));
    EXPECT_EQ(results.lines[2], QStringLiteral("(line 2) AI_Output (self, other, \"X\"); //Hallo Hallo"));
    EXPECT_EQ(results.target(2)->LINE, 2);
    EXPECT_EQ(results.target(2)->FILENAMEPATH, QStringLiteral("/g/DIA_A.D"));
    // After an opened-files run, the file label shows the summary of the run and the folder label
    // shows no folder.
    EXPECT_EQ(child<QLabel>("fileLabel")->text(), run.summary);
    EXPECT_EQ(child<QLabel>("folderLabel")->text(), QStringLiteral("Folder: "));
    // The search changed nothing.
    EXPECT_TRUE(dialogue->text().contains(QStringLiteral("Hallo Hallo")));

    // onlyD stays checked, yet replacing in opened files also changes notes.txt, unlike the search
    // above.
    child<QCheckBox>("onlyD")->setChecked(true);
    click("replaceInOpenedFiles");
    EXPECT_TRUE(dialogue->text().contains(QStringLiteral("Servus Servus")));
    EXPECT_EQ(notes->text(), QStringLiteral("Servus from a text file\r\n"));
    // One undo restores notes, so the replacement went through the editor as a single step.
    notes->undo();
    EXPECT_EQ(notes->text(), QStringLiteral("Hallo from a text file\r\n"));
}

TEST_F(SearchReplaceWindowTest, FolderSearchAndReplaceRememberTheFolder)
{
    // Three script files, one with an upper-case extension in a subfolder, and one text file that
    // onlyD leaves out.
    const QString a = write(QStringLiteral("mod/DIA_A.d"), "AI_Output (self, other, \"A\"); //Hallo\r\n");
    const QString b = write(QStringLiteral("mod/sub/B.D"), "// nothing here\r\n");
    const QString c = write(QStringLiteral("mod/sub/C.d"), "hallo; HALLO;\r\n");
    const QString other = write(QStringLiteral("mod/readme.txt"), "Hallo\r\n");
    const QString folder = dir.filePath(QStringLiteral("mod"));

    // A folder that does not exist does nothing and remembers nothing.
    child<QComboBox>("folder")->setEditText(dir.filePath(QStringLiteral("missing")));
    setTexts(QStringLiteral("hallo"), QStringLiteral("Servus"));
    click("searchInFiles");
    EXPECT_EQ(shown, 0);
    // src_fld.dat in the data folder is where searched folders are remembered; a missing folder
    // must not create it.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/src_fld.dat")));

    child<QComboBox>("folder")->setEditText(folder);
    click("searchInFiles");
    // Three hits in three searched files: one in DIA_A.d, none in B.D, and "hallo" and "HALLO" in
    // C.d because case is ignored; readme.txt is not searched.
    EXPECT_EQ(window->lastRun().FOUNDOBJECTS, 3);
    EXPECT_EQ(window->lastRun().SEARCHEDFILES, 3);
    EXPECT_EQ(results.lines[0], QStringLiteral("File: \"DIA_A.d\". (1)"));
    // A successful search stores its folder first in the recent-folders file and leaves the files
    // on disk unchanged.
    EXPECT_EQ(RecentFolders::Load(data + QStringLiteral("/src_fld.dat")).value(0), folder);
    EXPECT_EQ(read(a), QByteArray("AI_Output (self, other, \"A\"); //Hallo\r\n"));

    click("replaceInFiles");
    // After replacing, the panel highlights the replacement text instead of the search text.
    EXPECT_EQ(highlighted, QStringLiteral("Servus"));
    EXPECT_EQ(read(a), QByteArray("AI_Output (self, other, \"A\"); //Servus\r\n"));
    EXPECT_EQ(read(b), QByteArray("// nothing here\r\n"));
    EXPECT_EQ(read(c), QByteArray("Servus; Servus;\r\n"));
    EXPECT_EQ(read(other), QByteArray("Hallo\r\n"));
    EXPECT_TRUE(results.text().contains(QStringLiteral("(line 1) Servus; HALLO;")));
    EXPECT_EQ(child<QLabel>("folderLabel")->text(), QStringLiteral("Folder: ") + folder);

    // The drop-down offers the game folder and the searched folder once each.
    store->SETTINGS.PATHGOTHIC2 = dir.filePath(QStringLiteral("mod"));
    window->fillFolderList();
    QStringList items;
    for (int i = 0; i < child<QComboBox>("folder")->count(); ++i)
        items << child<QComboBox>("folder")->itemText(i);
    EXPECT_EQ(items.count(folder), 1) << items.join(u'|').toStdString();
    EXPECT_EQ(items.value(0), folder);
    EXPECT_EQ(child<QComboBox>("folder")->currentText(), folder);
}

TEST_F(SearchReplaceWindowTest, ReplaceInFilesGoesThroughTheTabsOfOpenFiles)
{
    // Saved.d and Edited.d get tabs and Closed.d gets none; every file holds one "Hallo".
    const QString saved = write(QStringLiteral("mod/Saved.d"), "Hallo;\r\n");
    const QString edited = write(QStringLiteral("mod/Edited.d"), "Hallo;\r\n");
    const QString closed = write(QStringLiteral("mod/Closed.d"), "Hallo;\r\n");
    auto savedTab = editorWith(QStringLiteral("Hallo;\r\n"));
    auto editedTab = editorWith(QStringLiteral("// not saved yet\r\nHallo;\r\n"));
    // The trailing separator is needed because saveDocument joins FILEPATH and FILENAME directly;
    // the folder box below takes the path without it.
    const QString folder = dir.filePath(QStringLiteral("mod")) + u'/';
    // The fourth field is false for the tab without unsaved changes and true for the one with
    // them, whose text also differs from its file by an extra first line.
    moreTabs = {{savedTab.get(), QStringLiteral("Saved.d"), folder, false},
                {editedTab.get(), QStringLiteral("Edited.d"), folder, true}};

    child<QComboBox>("folder")->setEditText(dir.filePath(QStringLiteral("mod")));
    setTexts(QStringLiteral("Hallo"), QStringLiteral("Servus"));
    click("replaceInFiles");

    // A tab without unsaved changes gets the replacement and is saved, so it and its file agree.
    EXPECT_EQ(savedTab->text(), QStringLiteral("Servus;\r\n"));
    EXPECT_EQ(read(saved), QByteArray("Servus;\r\n"));
    // A tab with unsaved changes gets it in the editor only; the report says so; its file is untouched.
    EXPECT_EQ(editedTab->text(), QStringLiteral("// not saved yet\r\nServus;\r\n"));
    EXPECT_EQ(read(edited), QByteArray("Hallo;\r\n"));
    // Only the tab whose change stayed in the editor is listed, as its full path.
    EXPECT_EQ(window->lastRun().unsavedReplacements, QStringList{folder + QStringLiteral("Edited.d")});
    EXPECT_TRUE(results.text().contains(QStringLiteral("not saved yet: \"") + QDir::toNativeSeparators(edited)))
        << results.text().toStdString();
    // The hit lines come from the tab's text, and the change can be undone there.
    EXPECT_TRUE(results.text().contains(QStringLiteral("(line 2) Servus;")));
    editedTab->undo();
    EXPECT_EQ(editedTab->text(), QStringLiteral("// not saved yet\r\nHallo;\r\n"));
    // A file no tab shows is written as before.
    EXPECT_EQ(read(closed), QByteArray("Servus;\r\n"));
    // One hit per file, counted alike whether it went to a saved tab, an unsaved tab or a file
    // with no tab.
    EXPECT_EQ(window->lastRun().FOUNDOBJECTS, 3);
}

}  // namespace
