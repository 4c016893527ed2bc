/*
 * Tests the object panel and the editor lookup, which show what the symbol database and the
 * descriptions know about the word under the caret or the mouse. The Fixture writes one script
 * declaring b_say into a temporary game folder. It enters B_Say into the help list with that
 * file's folder, adds a description for Described, points the panel at the game folder and makes
 * the lookup open definitions through the panel. document() opens a new tab with the given text,
 * places the caret after a snippet and attaches the lookup to its editor, so panel and lookup both
 * act on the current tab. pointAt and pointAtText turn a byte position into a widget point for
 * mouse events.
 */
#include "language/widgets/EditorLookup.h"
#include "language/widgets/ObjectPanel.h"

#include "TestDocuments.h"

#include "core/Language.h"
#include "settings/Captions.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Fixture {
    TestHost host;
    LanguageText language;
    CaptionRegistry captions;
    QTemporaryDir dir;
    // Built from dir, which is declared, and so made, before this member.
    QString appFolder = dir.path() + QStringLiteral("/app/");
    DocumentTabs documents{host, language, appFolder, 1252};
    THelpList helpList;
    TDescriptions descriptions;
    // Declared after everything it refers to, so those members exist when it is built.
    ObjectPanel panel{helpList, descriptions, documents, captions, language, appFolder};
    EditorLookup lookup{helpList, descriptions, language};

    Fixture()
    {
        QDir().mkpath(appFolder + QStringLiteral("data"));
        // The comment mentions B_Sayer and b_say_more before the declaration, so a search that
        // matched part of a word or ignored word bounds would stop there first.
        const QString scripts = write(QStringLiteral("game/_work/Data/Scripts/B_Say.d"),
                                      "// see B_Sayer and b_say_more\r\nfunc void b_say (var C_NPC slf) {};\r\n");
        // The entry's folder is the script's folder with a trailing slash; the information text
        // later joins it to the file name.
        helpList.HelpListItemNew(QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("B_Say"),
                                 QStringLiteral("(var C_NPC slf)"), QStringLiteral("B_Say.d"),
                                 QFileInfo(scripts).path() + u'/');
        // Ids are rebuilt after adding, so searches by name find the new entry; the same is done
        // for descriptions below.
        helpList.HelpListIdsRebuild();
        descriptions.ITEMS.push_back({QStringLiteral("Described"), QStringLiteral("only a note")});
        descriptions.DescriptionIdsRebuild();
        panel.gameFolder = [this] { return dir.filePath(QStringLiteral("game")); };
        lookup.openDefinition = [this](int index) { panel.goToDefinition(index); };
        // The tab stack is shown and exposed so editors have real geometry for mouse points and
        // visibility checks.
        host.stack.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.stack));
    }
    QString write(const QString& relative, const QByteArray& text)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // A new document with this text, the caret after `caretAfter`.
    TestScintillaEditor* document(const QString& text, const QString& caretAfter = {})
    {
        // Names the file Work0.d, Work1.d and so on from the tab count, so every document is
        // distinct.
        documents.NewFileAuto(appFolder, QStringLiteral("Work%1.d").arg(documents.EDITS.size()));
        TestScintillaEditor* editor = host.editor(documents.current());
        editor->setText(text);
        const QByteArray bytes = text.toUtf8();
        // A missing snippet puts the caret at 0, otherwise just past it. For example "B_S" in
        // "x;\r\n  B_SAY (self);" starts at byte 6, so the caret goes to 9.
        const qsizetype at = bytes.indexOf(caretAfter.toUtf8());
        editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                              static_cast<unsigned long>(at < 0 ? 0 : at + caretAfter.toUtf8().size()));
        // Attached after the text and caret are set, for each new editor in turn.
        lookup.attach(editor);
        return editor;
    }
};

// A point inside the character at byte `position` of the editor.
QPoint pointAt(QsciScintilla& editor, long position)
{
    const int x = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y = int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height = int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    // Two pixels right of the character's left edge and half a line below its top, so the point
    // lies inside the character and not on its border.
    return {x + 2, y + height / 2};
}

QPoint pointAtText(QsciScintilla& editor, const char* what)
{
    // A snippet not found gives -1, which is passed on as the position.
    return pointAt(editor, long(editor.text().toUtf8().indexOf(what)));
}

}  // namespace

TEST(ObjectPanel, InformationOfAKnownWordAndItsDefinition)
{
    Fixture f;
    TestScintillaEditor* editor = f.document(QStringLiteral("x;\r\n  B_SAY (self);"), QStringLiteral("B_S"));
    // The caret is inside B_SAY, so the whole word is selected and looked up; it matches the entry
    // B_Say despite the letter case.
    ASSERT_TRUE(f.panel.showObjectInformation());
    EXPECT_TRUE(f.panel.isVisible());
    EXPECT_TRUE(f.panel.informationArea()->isVisible());
    EXPECT_FALSE(f.panel.descriptionArea()->isVisible());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("B_SAY"));
    EXPECT_EQ(f.panel.titleLabel()->text(), QStringLiteral("func void B_Say (var C_NPC slf)"));
    // No description carries this name, so Description is empty; File joins the entry's folder and
    // file name.
    EXPECT_EQ(f.panel.informationText()->toPlainText(),
              QStringLiteral("Description: \nFile: ") + f.helpList.ITEMS[0].FILEPATH + QStringLiteral("B_Say.d"));
    EXPECT_TRUE(f.panel.definitionButton()->isEnabled());
    // The panel records index 0 as the last match.
    EXPECT_EQ(f.helpList.LASTFOUND, 0);

    // "Definition" opens the declaring file and selects the first whole-word match, whatever its letter case.
    QTest::mouseClick(f.panel.definitionButton(), Qt::LeftButton);
    ASSERT_EQ(f.documents.EDITS.size(), 2);
    EXPECT_EQ(f.documents.current(), 1);
    EXPECT_EQ(f.documents.EDITS[1].FILENAME, QStringLiteral("B_Say.d"));
    TestScintillaEditor* declaring = f.host.editor(1);
    EXPECT_EQ(declaring->selectedText(), QStringLiteral("b_say"));
    EXPECT_EQ(declaring->caretLine(), 1);

    // Clicking the title does the same; the open tab is activated, not opened twice.
    f.host.setCurrentTabIndex(0);
    QTest::mouseClick(f.panel.titleLabel(), Qt::LeftButton);
    EXPECT_EQ(f.documents.EDITS.size(), 2);
    EXPECT_EQ(f.documents.current(), 1);
}

TEST(ObjectPanel, InformationOfUnknownWords)
{
    Fixture f;
    struct Row {
        const char* text;
        const char* caretAfter;
        bool shown;
        const char* title;
    };
    // An unknown word, a word known only through a description (matched whatever its case), and a
    // caret among blanks with no word, where the panel stays hidden.
    const Row rows[] = {
        {"Nobody = 1;", "Nob", true, "Unknown object: Nobody"},
        {"x = DESCRIBED;", "DESCRIBED", true, "Undeclared object with description: DESCRIBED"},
        {"a  =  b", "a ", false, ""},
    };
    for (const Row& row : rows) {
        // Hidden first so that isVisible reflects this row alone.
        f.panel.hide();
        f.document(QString::fromLatin1(row.text), QString::fromLatin1(row.caretAfter));
        EXPECT_EQ(f.panel.showObjectInformation(), row.shown) << row.text;
        EXPECT_EQ(f.panel.isVisible(), row.shown) << row.text;
        if (!row.shown)
            continue;
        EXPECT_EQ(f.panel.titleLabel()->text(), QString::fromLatin1(row.title));
        // With no declaring file, neither the button nor the title can open a definition.
        EXPECT_FALSE(f.panel.definitionButton()->isEnabled());
        EXPECT_FALSE(f.panel.titleLabel()->isEnabled());
    }
    // "Close" hides the panel.
    f.panel.showObjectInformation();
    QTest::mouseClick(f.panel.findChild<QPushButton*>(QStringLiteral("objectClose")), Qt::LeftButton);
    EXPECT_FALSE(f.panel.isVisible());
}

TEST(ObjectPanel, DescriptionSaveAndErase)
{
    Fixture f;
    // The lower-case word still finds the description saved as "Described".
    f.document(QStringLiteral("x = described;"), QStringLiteral("descr"));
    ASSERT_TRUE(f.panel.showObjectDescription());
    EXPECT_TRUE(f.panel.descriptionArea()->isVisible());
    EXPECT_FALSE(f.panel.informationArea()->isVisible());
    EXPECT_EQ(f.panel.descriptionLabel()->text(), QStringLiteral("described"));
    EXPECT_EQ(f.panel.descriptionEdit()->text(), QStringLiteral("only a note"));
    // Save stays off until the text is changed.
    EXPECT_FALSE(f.panel.saveButton()->isEnabled());
    EXPECT_TRUE(f.panel.eraseButton()->isEnabled());

    // Saving under the word as written adds a second description (names match exactly on saving).
    f.panel.descriptionEdit()->clear();
    // Text is typed with key clicks; Save turns on only after this typed change.
    QTest::keyClicks(f.panel.descriptionEdit(), QStringLiteral("my text"));
    EXPECT_TRUE(f.panel.saveButton()->isEnabled());
    QTest::mouseClick(f.panel.saveButton(), Qt::LeftButton);
    EXPECT_FALSE(f.panel.saveButton()->isEnabled());
    ASSERT_EQ(f.descriptions.ITEMS.size(), 2u);
    EXPECT_EQ(f.descriptions.ITEMS[1].NAME, QStringLiteral("described"));
    EXPECT_EQ(f.descriptions.ITEMS[1].DESCR, QStringLiteral("my text"));
    // Reading the descriptions file back shows that Save also wrote the table to disk under the
    // app folder.
    TDescriptions reread;
    ASSERT_TRUE(DescriptionsLoad(reread, DescriptionsPath(f.appFolder)).found);
    EXPECT_EQ(reread.ITEMS, f.descriptions.ITEMS);

    // Erase removes it; the edit keeps its text.
    QTest::mouseClick(f.panel.eraseButton(), Qt::LeftButton);
    EXPECT_FALSE(f.panel.eraseButton()->isEnabled());
    ASSERT_EQ(f.descriptions.ITEMS.size(), 1u);
    EXPECT_EQ(f.descriptions.ITEMS[0].NAME, QStringLiteral("Described"));
    EXPECT_EQ(f.panel.descriptionEdit()->text(), QStringLiteral("my text"));

    // A word without description: empty edit, both buttons off.
    f.document(QStringLiteral("fresh"), QStringLiteral("fresh"));
    ASSERT_TRUE(f.panel.showObjectDescription());
    EXPECT_EQ(f.panel.descriptionEdit()->text(), QString());
    EXPECT_FALSE(f.panel.saveButton()->isEnabled());
    EXPECT_FALSE(f.panel.eraseButton()->isEnabled());
}

TEST(ObjectPanel, RescanAndLoad)
{
    Fixture f;
    // A second script in a subfolder, so the rescan must descend into subfolders to find both
    // files.
    f.write(QStringLiteral("game/_work/Data/Scripts/Story/Items.d"),
            "const int MAX = 5;\r\ninstance ItMi_Gold (C_Item) {};\r\n");
    f.document(QStringLiteral("MAX"), QStringLiteral("MAX"));
    ASSERT_TRUE(f.panel.showObjectInformation());
    QSignalSpy changed(&f.panel, &ObjectPanel::helpListChanged);
    // The folder question starts at the game's scripts folder; the chosen folder shows in the title.
    QString start;
    // Replaces the folder question with a callback that records its start folder and accepts it
    // unchanged.
    f.panel.chooseScanFolder = [&start](const QString& s) {
        start = s;
        return s;
    };
    QTest::mouseClick(f.panel.rescanButton(), Qt::LeftButton);
    EXPECT_EQ(QDir::cleanPath(start), QDir::cleanPath(f.dir.filePath(QStringLiteral("game/_work/Data/Scripts"))));
    // The title may use native separators, so both sides are converted and cleaned before
    // comparing.
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(f.panel.titleLabel()->text())), QDir::cleanPath(start));
    EXPECT_EQ(changed.count(), 1);
    // A rescan resets the last match to -1.
    EXPECT_EQ(f.helpList.LASTFOUND, -1);
    EXPECT_GE(f.helpList.GetHelpListItemIndex(u"itmi_gold"), 0);
    EXPECT_GE(f.helpList.GetHelpListItemIndex(u"b_say"), 0);
    EXPECT_TRUE(f.panel.progressLabel()->isVisible());
    EXPECT_TRUE(f.panel.progressLabel()->text().startsWith(QStringLiteral("Files scanned: 2.")))
        << f.panel.progressLabel()->text().toStdString();

    // Start-up loading reads what the rescan wrote.
    THelpList list;
    TDescriptions table;
    // A second panel over empty tables loads what the rescan saved; an empty problem list means
    // the load succeeded.
    ObjectPanel other(list, table, f.documents, f.captions, f.language, f.appFolder);
    EXPECT_TRUE(other.loadSymbolDatabase().isEmpty());
    EXPECT_EQ(list.ITEMS, f.helpList.ITEMS);
    EXPECT_EQ(list.LASTFOUND, -1);
}

TEST(ObjectPanel, TheDatabaseLoadingAtStartIsWaitedForNeverUnknown)
{
    // At start the database is read beside the window. F1 (and every other reader) asked before it is there
    // waits for it: the word is found, not "Unknown object".
    Fixture f;
    THelpList saved;
    // Twenty thousand fillers before ItMi_Gold make the saved file long, so the lookup below is
    // asked while the background read may still be running.
    for (int i = 0; i < 20000; ++i)
        saved.HelpListItemNew(QStringLiteral("const"), QStringLiteral("int"), QStringLiteral("Filler_%1").arg(i),
                              QStringLiteral("= 1;"), QStringLiteral("Filler.d"), f.dir.path() + u'/');
    saved.HelpListItemNew(QStringLiteral("instance"), {}, QStringLiteral("ItMi_Gold"), QStringLiteral("(C_Item)"),
                          QStringLiteral("Items.d"), f.dir.path() + u'/');
    // An empty result from HelpListSave means the file was written.
    ASSERT_TRUE(HelpListSave(saved, HelpListPath(f.appFolder)).isEmpty());

    THelpList list;
    TDescriptions table;
    ObjectPanel panel(list, table, f.documents, f.captions, f.language, f.appFolder);
    QList<QStringList> told;
    panel.loadSymbolDatabaseInBackground([&](const QStringList& problems) { told << problems; });
    f.document(QStringLiteral("x = ItMi_Gold;"), QStringLiteral("ItMi"));
    ASSERT_TRUE(panel.showObjectInformation());
    EXPECT_EQ(panel.titleLabel()->text(), QStringLiteral("instance ItMi_Gold (C_Item)"));
    EXPECT_FALSE(panel.symbolDatabaseLoading());
    EXPECT_EQ(list.ITEMS.size(), 20001u);
    // The wait has already run the callback once with an empty problem list, before any event
    // processing.
    EXPECT_EQ(told, QList<QStringList>{QStringList{}});
    // Events are processed so a late second notice of the same load would show up as another
    // entry.
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1) << "told once, also when the load's end arrives later";

    // The other readers wait as well: a Ctrl link and F2 asked for while the tables are being read again.
    EditorLookup lookup(list, table, f.language);
    lookup.beforeLookup = [&] { panel.waitForSymbolDatabase(); };
    TestScintillaEditor* editor = f.document(QStringLiteral("x = ItMi_Gold;"), QStringLiteral("ItMi"));
    panel.loadSymbolDatabaseInBackground([&](const QStringList& problems) { told << problems; });
    // The list is emptied right after the load starts, so finding the word depends on the lookup
    // waiting for that load.
    list = THelpList{};
    EXPECT_TRUE(lookup.testLink(*editor, pointAtText(*editor, "Gold")));
    EXPECT_FALSE(panel.symbolDatabaseLoading());
    panel.loadSymbolDatabaseInBackground([&](const QStringList& problems) { told << problems; });
    list = THelpList{};
    ASSERT_TRUE(panel.showObjectDescription());
    EXPECT_FALSE(panel.symbolDatabaseLoading());
    EXPECT_EQ(list.ITEMS.size(), 20001u);
    // Three loads, each reported once.
    EXPECT_EQ(told.size(), 3);

    // A damaged file leaves the tables as they were, with its reason.
    f.write(QStringLiteral("app/data/hlp_lst.dat"), "12\r\nconst\r\n");
    panel.loadSymbolDatabaseInBackground([&](const QStringList& problems) { told << problems; });
    // Polls for up to twenty seconds until the background load ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.symbolDatabaseLoading(); }, 20000));
    ASSERT_EQ(told.size(), 4);
    EXPECT_EQ(told[3].size(), 1);
    EXPECT_EQ(list.ITEMS.size(), 20001u);
}

TEST(ObjectPanel, RescanNeverLosesTheDatabaseUnasked)
{
    Fixture f;
    f.write(QStringLiteral("game/_work/Data/Scripts/Story/Items.d"), "instance ItMi_Gold (C_Item) {};\r\n");
    ASSERT_TRUE(QDir().mkpath(f.dir.filePath(QStringLiteral("empty"))));
    const QString helpListFile = HelpListPath(f.appFolder);
    QStringList asked;
    bool answer = false;
    f.panel.askYesNo = [&](const QString& q) {
        asked << q;
        return answer;
    };
    f.panel.chooseScanFolder = [](const QString& s) { return s; };
    // A first rescan of the game folder builds a full database and saves it, giving the bytes each
    // row compares against.
    QTest::mouseClick(f.panel.rescanButton(), Qt::LeftButton);
    const std::vector<THelpItem> full = f.helpList.ITEMS;
    ASSERT_FALSE(full.empty());
    QFile file(helpListFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    struct Row {
        const char* what;
        QString folder;  // the answer to the folder question; empty: cancelled
        bool answer;     // to "replace it with an empty one?"
        int questions;
        bool emptied;
    };
    const Row rows[] = {
        {"cancelled", QString(), false, 0, false},
        {"empty folder, keep the database", f.dir.filePath(QStringLiteral("empty")), false, 1, false},
        {"empty folder, replace it", f.dir.filePath(QStringLiteral("empty")), true, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row starts from the full table and no recorded questions.
        f.helpList.ITEMS = full;
        asked.clear();
        answer = r.answer;
        f.panel.chooseScanFolder = [&r](const QString&) { return r.folder; };
        QSignalSpy changed(&f.panel, &ObjectPanel::helpListChanged);
        QTest::mouseClick(f.panel.rescanButton(), Qt::LeftButton);
        EXPECT_EQ(asked.size(), r.questions);
        EXPECT_EQ(f.helpList.ITEMS.empty(), r.emptied);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The saved file's bytes stay the same unless the row empties the database.
        EXPECT_EQ(file.readAll() == saved, !r.emptied);
        file.close();
        // The change signal fires only when a folder was chosen.
        EXPECT_EQ(changed.count(), r.folder.isEmpty() ? 0 : 1);
    }
}

TEST(ObjectPanel, SettingTheGameFolderOffersToBuildTheDatabase)
{
    // Runs the scenario twice, each time with a fresh fixture: once declining the offer and once
    // accepting it.
    for (const bool yes : {false, true}) {
        Fixture f;
        f.write(QStringLiteral("game/_work/Data/Scripts/Story/Items.d"), "instance ItMi_Gold (C_Item) {};\r\n");
        int asked = 0;
        f.panel.askYesNo = [&](const QString&) {
            ++asked;
            return yes;
        };
        f.panel.offerToBuild(QString());  // no game folder: nothing to offer
        EXPECT_EQ(asked, 0);
        f.panel.offerToBuild(f.dir.filePath(QStringLiteral("game")));
        EXPECT_EQ(asked, 1);
        // ItMi_Gold is in the database only when the offer was accepted.
        EXPECT_EQ(f.helpList.GetHelpListItemIndex(u"itmi_gold") >= 0, yes);
    }
}

TEST(EditorLookup, HoverHint)
{
    Fixture f;
    TestScintillaEditor* editor = f.document(QStringLiteral("B_Say (self);\r\nDescribed;\r\nunknown;"));
    EXPECT_EQ(f.lookup.hintTimer().interval(), 1000);
    EXPECT_EQ(f.lookup.hintHideTimer().interval(), 20000);
    EXPECT_TRUE(f.lookup.hintTimer().isSingleShot());

    // The mouse rests on B_Say: after the hint timer the hint shows.
    QTest::mouseMove(editor->viewport(), pointAtText(*editor, "Say"));
    EXPECT_TRUE(f.lookup.hintTimer().isActive());
    f.lookup.hintTimer().setInterval(20);
    QTest::mouseMove(editor->viewport(), pointAtText(*editor, "Say"));
    QTRY_VERIFY(f.lookup.hintVisible());
    ASSERT_NE(f.lookup.hintWindow(), nullptr);
    EXPECT_TRUE(f.lookup.hintWindow()->text().startsWith(QStringLiteral("Function:\nfunc void B_Say (var C_NPC slf)")));
    // The hint window has a fixed size of 600 by 150.
    EXPECT_EQ(f.lookup.hintWindow()->size(), QSize(600, 150));
    EXPECT_TRUE(f.lookup.hintHideTimer().isActive());

    // Moving hides it; the hide timer hides it too.
    QTest::mouseMove(editor->viewport(), pointAtText(*editor, "Desc"));
    EXPECT_FALSE(f.lookup.hintVisible());
    QTRY_VERIFY(f.lookup.hintVisible());
    EXPECT_EQ(f.lookup.hintWindow()->text(), QStringLiteral("Description:\nonly a note"));
    // Calls the hide timer's handler directly instead of waiting twenty seconds.
    f.lookup.TimerHintHideTimer();
    EXPECT_FALSE(f.lookup.hintVisible());

    // No hint for an unknown word or beyond a line's end.
    QTest::mouseMove(editor->viewport(), pointAtText(*editor, "nknown"));
    // Waits 80 ms, four times the shortened interval, so the timer has fired before the check that
    // no hint appeared.
    QTest::qWait(80);
    EXPECT_FALSE(f.lookup.hintVisible());
    // The end of the second line, with the point moved 200 pixels further right into empty space.
    const long lineEnd = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1);
    QTest::mouseMove(editor->viewport(), pointAt(*editor, lineEnd) + QPoint(200, 0));
    QTest::qWait(80);
    EXPECT_FALSE(f.lookup.hintVisible());
}

TEST(EditorLookup, CtrlClickGoesToTheDefinition)
{
    Fixture f;
    TestScintillaEditor* editor = f.document(QStringLiteral("B_Say (self);\r\nunknown;"));
    const QPoint onName = pointAtText(*editor, "Say");

    // Ctrl over a known word: a link.
    QTest::mouseMove(editor->viewport(), onName);
    // The QTest move carries no modifier, so a move event with Ctrl held is built and sent by
    // hand.
    QMouseEvent move(QEvent::MouseMove, onName, editor->viewport()->mapToGlobal(onName), Qt::NoButton, Qt::NoButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(editor->viewport(), &move);
    EXPECT_EQ(f.lookup.mouseLinkIndex(), 0);
    // Byte 2 lies inside "B_Say" at bytes 0 to 4, so the link indicator must be set there.
    EXPECT_NE(editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, EditorLookup::kLinkIndicator, 2L), 0);

    // Ctrl+Shift+click is no link click; over an unknown word nothing happens either.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, onName);
    EXPECT_EQ(f.documents.EDITS.size(), 1);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, pointAtText(*editor, "nknown"));
    EXPECT_EQ(f.documents.EDITS.size(), 1);

    // Ctrl+click on the name opens its file.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, onName);
    ASSERT_EQ(f.documents.EDITS.size(), 2);
    EXPECT_EQ(f.documents.EDITS[1].FILENAME, QStringLiteral("B_Say.d"));
    // The opened file has b_say selected, the whole-word match rather than the comment's longer
    // names.
    EXPECT_EQ(f.host.editor(1)->selectedText(), QStringLiteral("b_say"));
}
