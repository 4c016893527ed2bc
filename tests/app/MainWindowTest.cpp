#include "app/EditorSettingsWindow.h"
#include "app/FolderViewPanel.h"
#include "app/IconList.h"
#include "app/MainWindow.h"
#include "app/NewFileWindow.h"
#include "app/ScintillaEditor.h"
#include "app/SessionKeeper.h"
#include "app/SlideOutPanel.h"
#include "app/SmallDialogs.h"
#include "app/features/Feature.h"
#include "core/TextFile.h"
#include "language/spelling/Letters.h"
#include "language/widgets/AdvancedCheckWindow.h"
#include "language/widgets/CheckResultsPanel.h"
#include "language/widgets/SearchReplaceWindow.h"
#include "platform/RecordingFakes.h"
#include "widgets/ToolWindow.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        context.identity.SetVersion(4, 9, 0, "Emberfall");
        context.setUp(dir.path() + "/");
        window = std::make_unique<MainWindow>(context);
        window->answerQuestion = [this](const QString& q) {
            asked << q;
            return answer;
        };
        window->resize(1200, 800);
        window->show();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QString tabText(int i) const { return window->tabs()->tabText(i); }
    QString label(const char* name) const
    {
        auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }

    QTemporaryDir dir;
    AppContext context;
    std::unique_ptr<MainWindow> window;
    QStringList asked;
    bool answer = true;
};

// A feature joins through the list's interface: its command works from the menu, it sees the settings when they
// are applied and the game folder when it changes, and every feature is told about the shutdown, as is every
// handler of the shutdown hook.
TEST(FeatureModules, AFeatureIsCalledAtTheRightMomentsAndEveryoneGetsTheShutdown)
{
    app();
    QTemporaryDir dir;
    AppContext context;
    context.setUp(dir.path() + "/");
    QStringList log;
    struct Recorder : Feature {
        Recorder(QString name, QStringList& log, QString id) : name(std::move(name)), log(log), id(std::move(id)) {}
        CommandTable commands() override
        {
            return {{id, [this] { log << name + " command"; }}};
        }
        void applySettings(const TSettings& s) override { log << name + " settings " + s.PATHGOTHIC; }
        void gameFolderChanged() override { log << name + " game folder"; }
        void languageChanged() override { log << name + " language"; }
        void shutdown() override { log << name + " shutdown"; }
        QString name;
        QStringList& log;
        QString id;
    };
    {
        MainWindow window(context);
        // A command nobody has claimed yet.
        QAction* spell = nullptr;
        for (QAction* a : window.findChildren<QAction*>()) {
            if (!spell && !a->objectName().isEmpty() && !a->isEnabled() && !a->menu() && !a->isSeparator())
                spell = a;
        }
        ASSERT_NE(spell, nullptr);
        const QString id = spell->objectName();
        window.installFeature([&](FeatureHost& host) {
            host.startup.onShutdown += [&] { log << "music hook"; };
            return std::make_unique<Recorder>(QStringLiteral("first"), log, id);
        });
        window.installFeature([&](FeatureHost& host) {
            host.startup.onShutdown += [&] { log << "spelling hook"; };
            return std::make_unique<Recorder>(QStringLiteral("second"), log, id);
        });
        EXPECT_TRUE(spell->isEnabled());
        spell->trigger();
        EXPECT_EQ(log, (QStringList{"first command", "second command"}));
        log.clear();
        context.settings().PATHGOTHIC = QStringLiteral("/games/g2");
        window.SettingsSet();
        EXPECT_EQ(log, (QStringList{"first language", "second language", "first settings /games/g2",
                                    "second settings /games/g2"}));
        log.clear();
    }
    EXPECT_EQ(log, (QStringList{"first shutdown", "second shutdown", "music hook", "spelling hook"}));
}

TEST_F(MainWindowTest, CaptionTellsVersionAndBitness)
{
    EXPECT_TRUE(window->windowTitle().startsWith(
        QStringLiteral("Mervalind %1bit v4.9.0 Emberfall by Kestrovar - ").arg(sizeof(void*) * 8)));
    EXPECT_FALSE(window->windowIcon().pixmap(32).isNull());  // the program's own picture
}

TEST_F(MainWindowTest, OpenedFilesShowAsTabsWithStatus)
{
    DocumentTabs& docs = window->documents();
    docs.OpenFile(write("Dia.d", "instance A\r\n{\r\n};\r\n"), false);
    docs.OpenFile(write("Gothic.src", "a.d\r\n"), false);
    EXPECT_EQ(window->tabs()->count(), 2);
    EXPECT_EQ(tabText(0), "Dia.d");
    EXPECT_EQ(label("lineCount"), "L: 2");
    EXPECT_EQ(label("textSize"), "S: 5");
    EXPECT_EQ(label("changedMarker"), "");
    EXPECT_TRUE(label("fullPath").endsWith("Gothic.src"));
    auto* tabsButton = window->findChild<QWidget*>("dialog.tabs");
    ASSERT_NE(tabsButton, nullptr);
    EXPECT_EQ(tabsButton->property("text").toString(), "Tabs (2)");

    // Typing marks the document changed.
    window->tabs()->setCurrentIndex(0);
    auto* editor = window->currentEditor();
    editor->setFocus();
    QTest::keyClicks(editor, "x");
    EXPECT_TRUE(docs.EDITS[0].CHANGED);
    EXPECT_EQ(tabText(0), "*Dia.d");
    EXPECT_EQ(label("changedMarker"), "Modified");
}

TEST_F(MainWindowTest, AnOpenedScriptIsStyledAsItsLinesComeIntoView)
{
    // Styling a long file at once when it opens costs the time of every line; the lines are styled as they
    // are shown, and the same highlighter chosen again keeps what was styled.
    QByteArray script;
    for (int i = 0; i < 5000; ++i)
        script +=
            "func void F" + QByteArray::number(i).rightJustified(4, '0') + "() { var int x; x = 1; }; // note\r\n";
    DocumentTabs& docs = window->documents();
    ASSERT_TRUE(docs.OpenFile(write("Long.d", script), false));
    QApplication::processEvents();
    ScintillaEditor* editor = window->currentEditor();
    ASSERT_NE(editor->lexer(), nullptr);
    const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    EXPECT_LT(editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED), length / 10);
    const QsciLexer* lexer = editor->lexer();
    docs.hooks.chooseHighlighter(docs.current());
    EXPECT_EQ(editor->lexer(), lexer);

    // The last line, once shown, has the same styles as the first.
    auto stylesOfLine = [&](int line) {
        QList<int> styles;
        const long start = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
        for (long p = start; p < start + 20; ++p)
            styles << int(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, p));
        return styles;
    };
    editor->setCursorPosition(4999, 0);
    editor->ensureLineVisible(4999);
    editor->repaint();
    QApplication::processEvents();
    EXPECT_GE(editor->SendScintilla(QsciScintilla::SCI_GETENDSTYLED),
              editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, 5000L));
    EXPECT_EQ(stylesOfLine(4999), stylesOfLine(0));
    EXPECT_NE(stylesOfLine(0), QList<int>(20, 0));
}

TEST_F(MainWindowTest, InsertTextInTheRealEditor)
{
    DocumentTabs& docs = window->documents();
    docs.OpenFile(write("a.d", "l1\r\nl2\r\nl3\r\nl4\r\nold5\r\nl6"), false);
    ScintillaEditor* e = window->currentEditor();
    e->setCaret(4, 2);
    docs.InsertText("a");
    docs.InsertText("b");
    docs.InsertText("c");
    EXPECT_EQ(e->text(4), "a\r\n");
    EXPECT_EQ(e->text(5), "b\r\n");
    EXPECT_EQ(e->text(6), "c\r\n");
    EXPECT_EQ(e->text(7), "old5\r\n");
    EXPECT_EQ(e->caretLine(), 7);
    EXPECT_TRUE(docs.EDITS[0].CHANGED);
    // With the caret at the start of a line, the lines still come in call order.
    e->setCaret(8, 0);
    docs.InsertText("x");
    docs.InsertText("y");
    EXPECT_EQ(e->text(8), "x\r\n");
    EXPECT_EQ(e->text(9), "y\r\n");
    EXPECT_EQ(e->text(10), "l6");
    // Loading is not an edit.
    docs.EDITS[0].CHANGED = false;
    docs.OpenFile(dir.filePath("a.d"), false);
    EXPECT_FALSE(docs.EDITS[0].CHANGED);
}

TEST_F(MainWindowTest, DraggedTabsKeepTheirRecords)
{
    DocumentTabs& docs = window->documents();
    for (const char* n : {"a.d", "b.d", "c.d"})
        docs.OpenFile(write(n, n), false);
    docs.EDITS[2].DIALOG.NPCNAME = "Vatras";
    window->tabs()->tabBar()->moveTab(2, 0);
    ASSERT_EQ(docs.EDITS.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(docs.EDITS[i].FILENAME, tabText(i));
        EXPECT_EQ(static_cast<ScintillaEditor*>(docs.EDITS[i].EDIT), window->tabs()->widget(i));
    }
    EXPECT_EQ(docs.EDITS[0].FILENAME, "c.d");
    EXPECT_EQ(docs.EDITS[0].DIALOG.NPCNAME, "Vatras");
}

TEST_F(MainWindowTest, MiddleClickClosesTheCurrentTab)
{
    DocumentTabs& docs = window->documents();
    for (const char* n : {"a.d", "b.d", "c.d"})
        docs.OpenFile(write(n, n), false);
    window->tabs()->setCurrentIndex(1);
    QTabBar* bar = window->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(0).center());
    ASSERT_EQ(docs.EDITS.size(), 2);
    EXPECT_EQ(docs.EDITS[0].FILENAME, "a.d");
    EXPECT_EQ(docs.EDITS[1].FILENAME, "c.d");
}

TEST_F(MainWindowTest, ExitAndCloseNameTheUnsavedFilesInOneQuestion)
{
    int saved = 0;
    window->startupHooks.saveLastTabsAndRecent += [&] { ++saved; };
    QStringList choices;
    int choice = 2;
    window->answerChoice = [&](const QString& q, const QStringList& buttons) {
        asked << q;
        choices = buttons;
        return choice;
    };
    DocumentTabs& docs = window->documents();
    for (const char* n : {"a.d", "b.d", "c.d"})
        docs.OpenFile(write(n, n), false);
    docs.EDITS[0].EDIT->insertAt(0, 0, "x");
    docs.EDITS[2].EDIT->insertAt(0, 0, "y");
    const QString question = "These files have unsaved changes:\n" + QDir::toNativeSeparators(dir.filePath("a.d")) +
                             "\n" + QDir::toNativeSeparators(dir.filePath("c.d"));

    // Closing the window: Cancel keeps it, with the edits.
    QCloseEvent refused;
    QApplication::sendEvent(window.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_EQ(choices, (QStringList{"Save All", "Discard", "Cancel"}));
    EXPECT_EQ(saved, 1);  // the last tabs are written before the question
    EXPECT_EQ(docs.changedCount(), 2);

    // "Exit" asks the same question instead of the plain one. Save All stops at a save the user refuses
    // (another program changed a.d meanwhile, and overwriting it is answered No); the program stays.
    write("a.d", "theirs");
    asked.clear();
    choice = 0;
    answer = false;
    window->action("file.exit")->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], question);
    EXPECT_TRUE(asked[1].startsWith("This file was changed on disk by another program:")) << asked[1].toStdString();
    EXPECT_EQ(docs.changedCount(), 2);
    QFile a(dir.filePath("a.d"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "theirs");
}

TEST_F(MainWindowTest, NewFileWithTheOldNameIsRefusedAndLosesNothing)
{
    NewFileWindow* w = window->newFileWindow();
    QLineEdit* field = w->findChild<QLineEdit*>("fileName");
    // The window is shown three times: a new name, then the same name again by Enter alone, then Cancel.
    int step = 0;
    QString selectedOnSecondShow;
    bool focusOnSecondShow = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!w->isVisible())
            return;
        if (step == 0) {
            field->setText("DIA_X.d");
            QTest::keyClick(field, Qt::Key_Return);
        } else if (step == 1) {
            selectedOnSecondShow = field->selectedText();
            focusOnSecondShow = w->focusWidget() == field;
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            w->reject();
        }
        ++step;
    });
    driver.start(10);
    window->newDocument();
    ASSERT_EQ(window->documents().EDITS.size(), 1);
    window->documents().EDITS[0].EDIT->insertAt(0, 0, "instance DIA_X (C_INFO) {};");
    window->saveCurrent();

    answer = false;  // "open it instead?" No: back to the window, which is cancelled
    window->newDocument();
    driver.stop();
    EXPECT_EQ(selectedOnSecondShow, "DIA_X.d");
    EXPECT_TRUE(focusOnSecondShow);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("This file is already open in a tab:")) << asked[0].toStdString();
    EXPECT_EQ(window->documents().EDITS.size(), 1);
    QFile f(dir.filePath("DIA_X.d"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "instance DIA_X (C_INFO) {};");
}

TEST_F(MainWindowTest, AFileChangedOnDiskFollowsIntoItsUnchangedTab)
{
    DocumentTabs& docs = window->documents();
    docs.OpenFile(write("a.d", "old\r\n"), false);
    write("a.d", "new\r\n");
    // The program coming back to the front looks at the files again.
    emit static_cast<QGuiApplication*>(QCoreApplication::instance())->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(docs.EDITS[0].EDIT->text(), "new\r\n");
    EXPECT_EQ(tabText(0), "a.d");
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MainWindowTest, NewFileWindowCreatesTheDefaultNameWhenEmpty)
{
    NewFileWindow* w = window->newFileWindow();
    QTimer::singleShot(0, [w] {
        w->findChild<QLineEdit*>("fileName")->clear();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Create File")
                b->click();
    });
    window->newDocument();
    ASSERT_EQ(window->documents().EDITS.size(), 1);
    EXPECT_EQ(window->documents().EDITS[0].FILENAME, "NewFile.d");
    EXPECT_EQ(window->documents().EDITS[0].FILEPATH, context.APPLICATIONFOLDER);
    EXPECT_EQ(tabText(0), "*NewFile.d");
}

TEST_F(MainWindowTest, ClosingTheLastTabOffersANewFileWithExitEnabled)
{
    window->documents().OpenFile(write("a.d", "a"), false);
    NewFileWindow* w = window->newFileWindow();
    bool exitEnabled = false;
    QTimer::singleShot(0, [w, &exitEnabled] {
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Exit Program")
                exitEnabled = b->isEnabled();
        w->reject();
    });
    window->closeCurrent();
    EXPECT_TRUE(exitEnabled);
    ASSERT_EQ(window->documents().EDITS.size(), 1);
    EXPECT_EQ(window->documents().EDITS[0].FILENAME, "NewFile.d");
}

TEST_F(MainWindowTest, BookmarksAndSplitWindow)
{
    DocumentTabs& docs = window->documents();
    docs.OpenFile(write("a.d", "1\n2\n3\n4\n5\n6\n7"), false);
    docs.gutterClicked(6);
    docs.gutterClicked(3);
    window->findChild<QWidget*>("bookmark.1")->setProperty("down", false);
    QMetaObject::invokeMethod(window->findChild<QObject*>("bookmark.1"), "click");
    EXPECT_EQ(window->currentEditor()->caretLine(), 5);
    QMetaObject::invokeMethod(window->findChild<QObject*>("bookmark.2"), "click");
    EXPECT_EQ(window->currentEditor()->caretLine(), 2);

    QWidget* split = window->findChild<QWidget*>("splitWindow");
    EXPECT_FALSE(split->isVisible());
    window->action("view.split_window")->trigger();
    EXPECT_TRUE(split->isVisible());
    window->copyToSplitWindow();
    EXPECT_EQ(window->splitEditor()->text(), docs.EDITS[0].EDIT->text());
    EXPECT_EQ(label("splitName"), "a.d");
}

TEST_F(MainWindowTest, UppercaseChangesOnlyAsciiLetters)
{
    window->documents().OpenFile(write("a.d", "grüße z"), false);
    ScintillaEditor* e = window->currentEditor();
    e->selectAll(true);
    window->action("edit.uppercase")->trigger();
    EXPECT_EQ(e->text(), QString::fromUtf8("GRüßE Z"));
}

// Every action of the window, those of the context menus and tool bars included: no two carry the same keys,
// or the keys would do nothing ("Ambiguous shortcut overload").
TEST_F(MainWindowTest, EveryShortcutIsUniqueAndTheDocumentOnesExist)
{
    const QStringList wanted{"Ctrl+N",  "Ctrl+O", "Ctrl+S",       "Ctrl+Shift+S", "Ctrl+W", "Ctrl+Shift+W", "Ctrl+G",
                             "Ctrl+F9", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+X",       "Ctrl+C", "Ctrl+V",       "Ctrl+A"};
    QSet<QAction*> all;
    for (QAction* a : window->findChildren<QAction*>())
        all.insert(a);
    for (QAction* a : window->actions())
        all.insert(a);
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        for (QAction* a : menu->actions())
            all.insert(a);
    }
    QHash<QString, QString> seen;  // keys -> the action that has them
    for (QAction* a : std::as_const(all)) {
        for (const QKeySequence& keys : a->shortcuts()) {
            const QString key = keys.toString();
            EXPECT_FALSE(seen.contains(key)) << key.toStdString() << ": " << seen.value(key).toStdString() << " and "
                                             << a->objectName().toStdString();
            seen.insert(key, a->objectName());
        }
    }
    for (const QString& k : wanted)
        EXPECT_TRUE(seen.contains(k)) << k.toStdString();
    // The tab menu's entries with keys are the File menu's commands themselves, so they are live.
    EXPECT_EQ(window->action("tab.close"), window->action("file.close"));
    EXPECT_TRUE(window->action("tab.close")->isEnabled());
    EXPECT_EQ(window->action("ctx.copy"), window->action("edit.copy"));
}

// Trailing blanks go from a line the user edited when the caret leaves it; lines nobody touched keep theirs, and
// a text that was only opened stays as it was.
TEST_F(MainWindowTest, TrailingBlanksOfAnEditedLineAreTrimmedWhenTheCaretLeavesIt)
{
    ScintillaEditor editor(EditorLook{});
    editor.resize(400, 200);
    editor.show();
    const QString text = QStringLiteral("first  \r\nsecond \t\r\nthird   \r\n");
    editor.loadText(text);
    editor.setCaret(0, 0);
    editor.setCaret(2, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.text(), text);  // only opened and walked through: unchanged

    editor.setCaret(1, 6);
    QTest::keyClicks(&editor, QStringLiteral("X  "));
    EXPECT_EQ(editor.text(), QStringLiteral("first  \r\nsecondX   \t\r\nthird   \r\n"));  // still on the line
    QTest::keyClick(&editor, Qt::Key_Down);
    QCoreApplication::processEvents();  // the editor tells of the caret's move once it has drawn
    EXPECT_EQ(editor.text(), QStringLiteral("first  \r\nsecondX\r\nthird   \r\n"));
    // Enter at the end of an edited line trims it too; the new line's own blanks wait for the caret to leave.
    editor.setCaret(2, 8);
    QTest::keyClick(&editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.text(), QStringLiteral("first  \r\nsecondX\r\nthird\r\n\r\n"));
}

// The word under the caret is marked wherever else it stands as a whole word, and the program's name
// everywhere; an editor in the background marks nothing until it is shown.
TEST_F(MainWindowTest, TheCaretsWordAndTheProgramsNameAreMarkedOnceTheEditorShows)
{
    ScintillaEditor editor(EditorLook{});
    editor.resize(400, 200);
    const QString text = QStringLiteral("alpha beta alphabet Alpha\r\nalpha Mervalind xMervalind alpha_\r\nalpha");
    editor.loadText(text);
    editor.setCaret(0, 2);
    // Indicators 8 and 9 mark the caret's word, 10 and 11 the name.
    auto marksAt = [&](int position) {
        return int(editor.SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, position)) >> 8 & 0xF;
    };
    auto marked = [&](int bits) {
        QList<int> starts;
        const QByteArray bytes = editor.text().toUtf8();
        for (int i = 0; i < bytes.size(); ++i) {
            if ((marksAt(i) & bits) == bits && (i == 0 || (marksAt(i - 1) & bits) != bits))
                starts.append(i);
        }
        return starts;
    };
    QTest::qWait(250);
    EXPECT_TRUE(marked(0x3).isEmpty());
    EXPECT_TRUE(marked(0xC).isEmpty());

    editor.show();
    QTest::qWait(250);
    // In any letter case; not the caret's own "alpha", not "alphabet" or "alpha_".
    EXPECT_EQ(marked(0x3), QList<int>({20, 27, 62}));
    EXPECT_EQ(marked(0xC), QList<int>({33}));
    EXPECT_EQ(marksAt(28) & 0x3, 0x3);
    EXPECT_EQ(marksAt(32) & 0x3, 0);  // the mark ends with the word

    editor.setCaret(0, 7);  // "beta": once
    QTest::qWait(250);
    EXPECT_TRUE(marked(0x3).isEmpty());
    EXPECT_EQ(marked(0xC), QList<int>({33}));
}

// Ctrl+W closes the current tab and Ctrl+Shift+W all the others, from the keyboard.
TEST_F(MainWindowTest, CloseKeysCloseTabs)
{
    DocumentTabs& docs = window->documents();
    for (const char* name : {"a.d", "b.d", "c.d"})
        docs.OpenFile(write(name, "x"), false);
    ASSERT_EQ(window->tabs()->count(), 3);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window->currentEditor(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(window->tabs()->count(), 2);
    QTest::keyClick(window->currentEditor(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->tabs()->count(), 1);
}

TEST_F(MainWindowTest, LastTabsAndRecentFilesSurviveARun)
{
    DocumentTabs& docs = window->documents();
    SessionKeeper* session = window->session();
    const QString a = write("a.d", "a"), b = write("b.d", "b"), c = write("c.d", "c");
    for (const QString& f : {a, b, c})
        docs.OpenFile(f, false);
    docs.activate(2);
    docs.CloseFile(0);  // a.d goes to the recent list; the tabs file is rewritten
    EXPECT_EQ(session->recent().items(), QStringList{a});
    EXPECT_EQ(TextFile::readBytes(session->tabsFile()).value, (b + "\r\n" + c + "\r\n1\r\n").toUtf8());
    auto* reopen = window->findChild<QMenu*>("file.reopen");
    ASSERT_NE(reopen, nullptr);
    EXPECT_TRUE(reopen->findChild<QAction*>("reopen.0") != nullptr);

    // "Reopen Last Closed File" opens it again and takes it off the list.
    ASSERT_TRUE(window->action("tab.reopen_last_closed")->isEnabled());
    window->action("tab.reopen_last_closed")->trigger();
    EXPECT_EQ(docs.EDITS.last().FILENAME, "a.d");
    EXPECT_TRUE(session->recent().items().isEmpty());

    // The next run: b.d vanished before the current c.d.
    window->startupHooks.saveLastTabsAndRecent();
    QFile::remove(b);
    MainWindow next(context);
    next.answerQuestion = [](const QString&) { return true; };
    next.startupHooks.loadLastTabs();
    ASSERT_EQ(next.documents().EDITS.size(), 2);
    EXPECT_EQ(next.documents().EDITS[0].FILENAME, "c.d");
    EXPECT_EQ(next.documents().EDITS[1].FILENAME, "a.d");
    EXPECT_EQ(next.documents().current(), 1);  // a.d was current

    // With "Open Last Tabs On Start" off, closing a tab deletes the file.
    context.settings().OPENLASTTABSONSTART = false;
    next.documents().CloseFile(0);
    EXPECT_FALSE(QFile::exists(session->tabsFile()));
}

TEST_F(MainWindowTest, FolderViewCreatesAndDeletesInsideTheGame)
{
    const QString game = dir.filePath("Gothic");
    ASSERT_TRUE(QDir().mkpath(game + "/_WORK/Data/Scripts/Content/Story"));
    write("Gothic/_WORK/Data/Scripts/Content/Story/Startup.d", "startup");
    context.settings().PATHGOTHIC = game;
    context.settings().FOLDERVIEWSETTINGS.ONLYSCRIPTSFOLDER = true;
    FolderViewPanel* view = window->findChild<FolderViewPanel*>();
    view->FillFolderView(game);
    ASSERT_FALSE(view->noticeShown());

    // "Create" with a file selected puts the new file beside it.
    ASSERT_TRUE(view->FindTreeItem("Startup.d"));
    view->showNameStrip(1);
    view->createFromStrip("New.d");
    const QString created = game + "/_WORK/Data/Scripts/Content/Story/New.d";
    EXPECT_TRUE(QFile::exists(created));
    ASSERT_EQ(window->documents().EDITS.size(), 1);
    EXPECT_EQ(window->documents().EDITS[0].FILENAME, "New.d");
    EXPECT_FALSE(window->documents().EDITS[0].CHANGED);
    ASSERT_TRUE(view->FindTreeItem("New.d"));
    EXPECT_EQ(view->tree()->currentItem()->parent()->text(0), "Story");
    view->createFromStrip("../escape.d");  // a name is never a path
    EXPECT_FALSE(QFile::exists(game + "/_WORK/Data/Scripts/Content/escape.d"));

    // Deleting an open, unchanged file closes its tab.
    window->documents().OpenFile(game + "/_WORK/Data/Scripts/Content/Story/Startup.d", false);
    ASSERT_TRUE(view->FindTreeItem("New.d"));
    asked.clear();
    view->deleteSelected();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].endsWith(QDir::toNativeSeparators("Story/New.d"))) << asked[0].toStdString();  // names it
    EXPECT_FALSE(QFile::exists(created));
    ASSERT_EQ(window->documents().EDITS.size(), 1);
    EXPECT_EQ(window->documents().EDITS[0].FILENAME, "Startup.d");
    EXPECT_FALSE(view->FindTreeItem("New.d"));

    // A missing game folder shows the notice instead of the tree.
    view->FillFolderView(dir.filePath("nowhere"));
    EXPECT_TRUE(view->noticeShown());
}

TEST_F(MainWindowTest, GoToKeepsTheCaretInsideTheDocument)
{
    window->documents().OpenFile(write("a.d", "1\n2\n3\n4\n5"), false);
    GoToWindow* goTo = window->goToWindow();
    goTo->show();
    EXPECT_EQ(goTo->findChild<QLabel*>("goToMinimum")->text(), "Minimal: 1");
    EXPECT_EQ(goTo->findChild<QLabel*>("goToMaximum")->text(), "Maximal: 5");
    auto* field = goTo->findChild<QLineEdit*>("goToLine");
    struct Row {
        const char* text;
        int line;  // 0-based caret line afterwards
    } rows[] = {{"3", 2}, {"0", 0}, {"-5", 0}, {"99", 4}, {"x", 4}};
    for (const Row& r : rows) {
        field->setText(r.text);
        goTo->go();
        EXPECT_EQ(window->currentEditor()->caretLine(), r.line) << r.text;
    }
    EXPECT_EQ(asked.last(), "Please enter a whole number.");
    EXPECT_TRUE(goTo->isVisible());  // the window stays for the next jump
}

TEST_F(MainWindowTest, RenameWritesTheNewFileAndRemovesTheOld)
{
    const QString old = write("old.d", "text");
    window->documents().OpenFile(old, false);
    RenameFileWindow* rename = window->renameWindow();
    QTimer::singleShot(0, [rename] {
        rename->findChild<QLineEdit*>("renameName")->setText("renamed.d");
        rename->rename();
    });
    window->action("file.rename")->trigger();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(dir.filePath("renamed.d")));
    EXPECT_EQ(tabText(0), "renamed.d");
}

TEST_F(MainWindowTest, TheNpcToolWindowsAreMadeWhenFirstAskedFor)
{
    // Made on the first command, shown, and the same window again on the next.
    for (const char* command : {"tools.define_camp", "dialog.more_npcs", "dialog.npc_appearance"}) {
        SCOPED_TRACE(command);
        const auto windowsBefore = window->findChildren<ToolWindow*>();
        window->action(command)->trigger();
        QApplication::processEvents();
        QList<ToolWindow*> shown;
        for (ToolWindow* w : window->findChildren<ToolWindow*>())
            if (w->isVisible() && !windowsBefore.contains(w))
                shown << w;
        ASSERT_EQ(shown.size(), 1);
        const auto windowsMade = window->findChildren<ToolWindow*>().size();
        shown[0]->hide();
        window->action(command)->trigger();
        EXPECT_TRUE(shown[0]->isVisible());
        EXPECT_EQ(window->findChildren<ToolWindow*>().size(), windowsMade);
        shown[0]->hide();
    }
}

// The theme's pictures and the drawn ones are read when first shown; a picture that cannot be had leaves the
// program's own tile in its place.
TEST_F(MainWindowTest, APictureThatCannotBeHadLeavesTheTile)
{
    const QImage tile = tileIcon(38).pixmap(16).toImage();
    ASSERT_FALSE(tile.isNull());
    EXPECT_EQ(pictureOrTileIcon({}, QStringLiteral("/no/such/picture.svg"), 38).pixmap(16).toImage(), tile);
    EXPECT_EQ(pictureOrTileIcon(QStringLiteral("no-such-icon-anywhere"), {}, 38).pixmap(16).toImage(), tile);
    EXPECT_TRUE(pictureOrTileIcon({}, QStringLiteral("/no/such/picture.svg"), 1000).pixmap(16).isNull());  // no tile
    const QImage drawn = pictureOrTileIcon({}, QStringLiteral(":/icons/commands/38.svg"), 38).pixmap(16).toImage();
    EXPECT_FALSE(drawn.isNull());
    EXPECT_NE(drawn, tile);
    const IconList list;
    EXPECT_EQ(list.icon(38).pixmap(16).toImage(), drawn);
    // Asked for at ratio 1 it is 16 pixels wide, also where the screens are scaled (run again with
    // QT_SCALE_FACTOR=2); at ratio 2 it has the pixels of 32.
    EXPECT_EQ(list.icon(38).pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    EXPECT_EQ(list.icon(23).pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    EXPECT_EQ(list.icon(38).pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
}

TEST_F(MainWindowTest, EveryDrawnCommandPictureRenders)
{
    // The program checks the picture engine on the first picture only; every picture must draw.
    const QDir drawn(QStringLiteral(":/icons/commands"));
    const QStringList names = drawn.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_GT(names.size(), 10);
    for (const QString& name : names)
        EXPECT_FALSE(QIcon(drawn.filePath(name)).pixmap(16).isNull()) << name.toStdString();
}

TEST_F(MainWindowTest, MissingLibraryWindowNamesWhatIsNeeded)
{
    FeatureNotAvailableWindow* missing = window->missingWindow();
    missing->fill(0, 0, 1, 0, 0);
    EXPECT_EQ(missing->textLine(), "You're missing: Mervalind Library v1.0.0.+.");
    EXPECT_EQ(missing->downloadCaption(), "Download: Mervalind Library v0.0.0.");
    EXPECT_FALSE(missing->downloadAllEnabled());
    missing->fill(1, 3, 2, 1, 0);
    EXPECT_TRUE(missing->downloadAllEnabled());
    EXPECT_FALSE(window->isPluginOfVersionAvailable(0, 1, 0, 0));  // no library installed here
}

TEST_F(MainWindowTest, EditorSettingsStyleOneAndUse)
{
    EditorSettingsWindow* w = window->editorSettings();
    w->show();
    w->chooseStyle(1);
    ASSERT_TRUE(w->use());
    EXPECT_EQ(context.settings().HIGHT.NUMBERS, 0x0000DBDBu);
    EXPECT_EQ(context.settings().HIGHT.OBJECTS, 0x00019693u);

    // Export then import leaves every box as it was.
    w->chooseStyle(4);
    const QString before = w->scheme().exportText();
    w->exportScheme();
    w->chooseStyle(2);
    ASSERT_TRUE(w->importScheme());
    EXPECT_EQ(w->scheme().exportText(), before);

    // "Use" reaches the open editors.
    window->documents().OpenFile(write("a.d", "a"), false);
    w->chooseStyle(3);
    ASSERT_TRUE(w->use());
    // What is painted: the background of the default text style (the lexer's or the editor's own).
    EXPECT_EQ(window->currentEditor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0UL), 0x070707L);
    EXPECT_EQ(window->currentEditor()->look().background, QColor(0x07, 0x07, 0x07));
    // A light style leaves no dark strip in the gutter: the bar of changed lines takes the page colour.
    w->chooseStyle(8);
    ASSERT_TRUE(w->use());
    EXPECT_EQ(window->currentEditor()->SendScintilla(QsciScintillaBase::SCI_GETMARGINBACKN,
                                                     static_cast<unsigned long>(ScintillaEditor::kMarginChanges)),
              0xFFFFFFL);
    w->hide();
}

TEST_F(MainWindowTest, EditorSettingsPreviewShowsTheColoursOfItsBoxes)
{
    EditorSettingsWindow* w = window->editorSettings();
    w->show();
    EditorScheme s = w->scheme();
    s.background = 0x00F0F0F0;
    s.hight.KEYWORDS = 0x000000C0;
    s.hight.STRINGS = 0x0000A000;
    s.hight.OBJECTS = 0x00A00000;
    w->setScheme(s);
    ScintillaEditor* preview = w->preview();
    preview->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const auto styleAt = [&](const char* word) {
        const long at = long(preview->text().toUtf8().indexOf(word));
        return preview->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at));
    };
    const auto fore = [&](long style) {
        return preview->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    };
    // Each kind of word in the sample is painted in the colour of its box, on the box's background.
    EXPECT_EQ(fore(styleAt("INSTANCE")), 0x0000C0L);
    EXPECT_EQ(fore(styleAt("\"Can you")), 0x00A000L);
    EXPECT_EQ(fore(styleAt("B_GiveInvItems")), 0xA00000L);
    EXPECT_EQ(preview->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK,
                                     static_cast<unsigned long>(styleAt("B_GiveInvItems"))),
              0xF0F0F0L);
    // The box shows the colour as a swatch and in web notation.
    auto* keywords = w->findChild<QPushButton*>(QStringLiteral("keywords"));
    ASSERT_NE(keywords, nullptr);
    EXPECT_EQ(keywords->text(), "#C00000");
    EXPECT_FALSE(keywords->icon().isNull());
    w->hide();
}

TEST_F(MainWindowTest, FontKeysStepEveryEditorWithinBounds)
{
    window->documents().OpenFile(write("a.d", "a"), false);
    window->documents().OpenFile(write("b.d", "b"), false);
    auto* first = qobject_cast<ScintillaEditor*>(window->tabs()->widget(0));
    auto* second = qobject_cast<ScintillaEditor*>(window->tabs()->widget(1));
    EditorLook big = first->look();
    big.fontSize = 110;
    first->applyLook(big);
    QTest::keyRelease(second, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(first->look().fontSize, 110);
    EXPECT_EQ(second->look().fontSize, 11);
    QTest::keyRelease(second, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(first->look().fontSize, 109);
    EXPECT_EQ(second->look().fontSize, 10);
    EXPECT_EQ(context.settings().FONTSIZE, 10);  // the stored size does not change
}

TEST_F(MainWindowTest, ViewMenuMovesAndHidesPanels)
{
    context.settings().PANELS.TREEVIEWWIDTH = 0;
    window->action("view.treeview_width.285")->trigger();
    EXPECT_EQ(context.settings().PANELS.TREEVIEWWIDTH, 2);
    EXPECT_TRUE(window->action("view.treeview_width.285")->isChecked());
    EXPECT_FALSE(window->action("view.treeview_width.200")->isChecked());
    window->action("view.dialog_panel")->trigger();  // on at start: hides it
    EXPECT_FALSE(context.settings().PANELS.DIALOGPANEL);
    EXPECT_FALSE(window->findChild<QTabWidget*>("dialogPanel")->isVisible());
    window->action("view.treeview_right")->trigger();  // the outline moves to the left
    EXPECT_FALSE(context.settings().PANELS.TREEVIEWONRIGHT);
    EXPECT_EQ(window->findChild<QWidget*>("outlineTree")->parentWidget()->parentWidget()->objectName(), "leftColumn");
}

TEST_F(MainWindowTest, SlideOutPanelsOpenOnHoverAndFoldAgain)
{
    auto* panel = window->findChild<SlideOutPanel*>("languagePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), SlideOut::kCollapsed);
    panel->hoverHandle();
    // The panel slides open over about a second; a busy machine may take longer.
    for (int waited = 0; panel->state().width != 167 && waited < 10000; waited += 50)
        QTest::qWait(50);
    EXPECT_EQ(panel->state().width, 167);
    EXPECT_EQ(panel->width(), 167);
    EXPECT_TRUE(panel->findChild<QToolButton*>("language.deutsch")->isVisible());
    // French has no button of its own on the panel; the Language menu still offers it.
    EXPECT_FALSE(panel->findChild<QToolButton*>("language.francais")->isVisible());
    EXPECT_TRUE(window->action("settings.language.francais")->isVisible());
}

// A double click with the mouse on the text of the result panel's 0-based line `line`.
void doubleClickPanelLine(QsciScintilla* panel, int line)
{
    panel->ensureLineVisible(line);
    const long pos = panel->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line) + 2;
    const int x = int(panel->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(panel->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    const QPoint at(x + 2, y + panel->textHeight(line) / 2);
    // What the system delivers for a double click: press, release, double click, release.
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(panel->viewport(), Qt::LeftButton, {}, at);
}

TEST_F(MainWindowTest, CheckOfTheCurrentFileListsProblemsThatLeadToTheirLines)
{
    const QString script = write("Dia.d", "func void A ()\r\n{\r\n\tif (x) { y = 1; }\r\n};\r\n");
    window->documents().OpenFile(script, false);
    window->currentEditor()->setCaret(0, 0);
    window->action("main.syntax_check")->trigger();
    const SyntaxResults& r = window->findChild<CheckResultsPanel*>()->results();
    int problem = -1;
    for (int i = 0; i < r.lineCount(); ++i)
        if (r.target(i))
            problem = i;
    ASSERT_GE(problem, 0) << r.text().toStdString();
    const int expectedLine = r.target(problem)->LINE;
    EXPECT_EQ(r.target(problem)->FILENAMEPATH, script);
    auto* panel = window->findChild<QsciScintilla*>("checkResults");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), r.text());
    // A double-click on the problem puts the caret on its line.
    window->currentEditor()->setCaret(0, 0);
    doubleClickPanelLine(panel, problem);
    EXPECT_EQ(window->currentEditor()->caretLine(), expectedLine - 1);
    // The panel's "Advanced" opens the Advanced Syntax Check window, "Close" hides the panel.
    window->findChild<QPushButton*>("advancedCheck")->click();
    EXPECT_TRUE(window->findChild<AdvancedCheckWindow*>()->isVisible());
    window->findChild<QPushButton*>("closeResults")->click();
    EXPECT_FALSE(panel->isVisible());
}

// The Search and Replace window and the quick search reach the open documents; a search over the open
// documents fills the result panel, marks the search text there and leads to the hit.
TEST_F(MainWindowTest, SearchWindowAndQuickSearchWorkOnTheOpenDocuments)
{
    const QString first = write("DIA_First.d", "// Weg\r\nAI_Output (self, other, \"X\"); //Der Weg nach Khorinis\r\n");
    window->documents().OpenFile(first, false);
    window->documents().OpenFile(write("Second.d", "nothing\r\n"), false);
    window->action("search.replace")->trigger();
    SearchReplaceWindow* search = window->findChild<SearchReplaceWindow*>();
    ASSERT_TRUE(search->isVisible());

    // The quick search uses the window's options: with "Match Case" only "Weg" in the first file's comment.
    window->tabs()->setCurrentIndex(0);
    search->findChild<QCheckBox*>("matchCase")->setChecked(true);
    auto* quick = window->findChild<QLineEdit*>("quickSearch");
    ASSERT_NE(quick, nullptr);
    quick->setText("Weg");
    window->currentEditor()->setCaret(0, 4);
    QTest::keyClick(quick, Qt::Key_Return);
    EXPECT_EQ(window->currentEditor()->selectedText(), "Weg");
    EXPECT_EQ(window->currentEditor()->caretLine(), 1);

    search->findChild<QLineEdit*>("searchText")->setText("weg");
    search->findChild<QCheckBox*>("matchCase")->setChecked(false);
    search->findChild<QPushButton*>("searchInOpenedFiles")->click();
    auto* panel = window->findChild<QsciScintilla*>("checkResults");
    ASSERT_TRUE(panel->isVisible());
    const SyntaxResults& r = window->findChild<CheckResultsPanel*>()->results();
    EXPECT_EQ(panel->text(), r.text());
    EXPECT_TRUE(r.lines.value(0).endsWith(": \"DIA_First.d\". (2)")) << r.text().toStdString();
    // Every "weg" of the panel is marked, whatever its case: one in each hit line, where the line has it.
    const auto marks = window->findChild<CheckResultsPanel*>()->marks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], std::make_pair(2, int(r.lines[2].indexOf("Weg"))));
    EXPECT_EQ(marks[1], std::make_pair(3, int(r.lines[3].indexOf("Weg"))));

    window->tabs()->setCurrentIndex(1);
    doubleClickPanelLine(panel, 3);
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    EXPECT_EQ(window->currentEditor()->caretLine(), 1);
}

// The captions of the main window and its own windows, each with where it was found; "&" marks removed.
std::vector<std::pair<QString, QString>> visibleCaptions(MainWindow& window)
{
    std::vector<std::pair<QString, QString>> out;
    auto add = [&](const QString& where, QString text) { out.emplace_back(where, text.remove(u'&')); };
    for (QAction* a : window.findChildren<QAction*>())
        if (!a->isSeparator() && !a->objectName().isEmpty() && !a->objectName().startsWith("tablist."))
            add(a->objectName(), a->text());
    for (QMenu* m : window.findChildren<QMenu*>())
        if (!m->objectName().isEmpty())
            add(m->objectName(), m->title());
    // Pages whose captions are fixed texts of the program (no language lines exist for them) say so.
    auto fixedCaptions = [](const QWidget* w) {
        for (; w; w = w->parentWidget())
            if (w->property("fixedCaptions").toBool())
                return true;
        return false;
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (fixedCaptions(w))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->objectName() != "fullPath" &&
                                                l->objectName() != "dialogHeader" && l->objectName() != "gamePath" &&
                                                !l->objectName().startsWith("split") &&
                                                l->parentWidget() != window.findChild<QWidget*>("lowerLine"))
            add("label " + l->objectName(), Qt::mightBeRichText(l->text())  // a link shows its words
                                                ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                                : l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && b->objectName() != "dialog.tabs")
            add("button " + b->objectName(), b->text());
    }
    auto* pages = window.findChild<QTabWidget*>("dialogPanel");
    for (int i = 0; pages && i < pages->count(); ++i)
        add("page", pages->tabText(i));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->parent() == &window)
            add(w->objectName() + " title", w->windowTitle());
    return out;
}

// The windows made when first asked for, made now (and hidden again) so that their captions are checked too.
void makeTheWindowsMadeOnDemand(MainWindow& window)
{
    for (const char* command :
         {"tools.define_camp", "dialog.more_npcs", "dialog.npc_appearance", "settings.user.user_panel"}) {
        window.action(command)->trigger();
        for (ToolWindow* w : window.findChildren<ToolWindow*>())
            w->hide();
    }
}

QStringList languageLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

// Every caption the user sees must come from the language file: with a file whose lines carry their own
// numbers, a caption without a number was left behind.
TEST_F(MainWindowTest, SwitchingTheLanguageRecaptionsEverything)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
    QByteArray numbered;
    // As many lines as the shipped English file holds: captions may live past line 950.
    const QString english = QDir::cleanPath(QStringLiteral(MERVALIND_TEST_FIXTURES "/../../../data/data/lng_eng.dat"));
    const int lines = std::max(951, int(languageLines(english).size()));
    for (int i = 0; i < lines; ++i)
        numbered += "#" + QByteArray::number(i) + " text\r\n";
    for (const char* name : {"lng_eng.dat", "lng_deu.dat"}) {
        QFile f(dir.filePath(QStringLiteral("data/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(numbered);
    }
    window->documents().OpenFile(write("a.d", "a"), false);
    makeTheWindowsMadeOnDemand(*window);
    window->action("settings.language.deutsch")->trigger();
    EXPECT_EQ(context.settings().LANGUAGE, 1);
    EXPECT_TRUE(window->action("settings.language.deutsch")->isChecked());
    EXPECT_FALSE(window->action("settings.language.english")->isChecked());

    // Captions that are only numbers, arrows or "..." have no line of their own, nor do colour boxes, which
    // show their colour.
    const QRegularExpression free(QStringLiteral("^([0-9]+|[<>|-]+|\\.\\.\\.|X|cl[A-Za-z]+|\\$[0-9A-F]{8}|)$"));
    QStringList untranslated;
    for (const auto& [where, text] : visibleCaptions(*window))
        if (!text.startsWith(u'#') && !free.match(text).hasMatch())
            untranslated << where + ": " + text;
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join("\n").toStdString();

    // The dialog header is composed from its lines too.
    EXPECT_TRUE(label("dialogHeader").startsWith("#189 text: NPC_901_Orlun  |  #190 text: Orlun"));
}

// Each shipped translation, loaded as a user would load it, leaves no caption in English: a caption that is
// the English text of a line (with the suffixes the program adds) counts as left behind unless that line keeps
// the English text in the translation as well (names, keywords, words that are the same in both languages).
struct RealLanguage {
    const char* action;
    const char* file;
    friend void PrintTo(const RealLanguage& l, std::ostream* os) { *os << l.file; }
};

class RealLanguageTest : public MainWindowTest, public ::testing::WithParamInterface<RealLanguage> {};

TEST_P(RealLanguageTest, NoCaptionStaysEnglish)
{
    const QString source = QDir::cleanPath(QStringLiteral(MERVALIND_TEST_FIXTURES "/../../../data/data")) + u'/';
    const QStringList english = languageLines(source + "lng_eng.dat");
    const QStringList translated = languageLines(source + GetParam().file);
    ASSERT_GE(english.size(), 951);
    ASSERT_EQ(translated.size(), english.size());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
    for (const QString& name : {QStringLiteral("lng_eng.dat"), QString::fromLatin1(GetParam().file)})
        ASSERT_TRUE(QFile::copy(source + name, dir.filePath("data/" + name)));

    // Every form an English line takes on screen, and the lines it comes from.
    QHash<QString, QList<int>> englishCaptions;
    for (int n = 0; n < english.size(); ++n)
        if (!english[n].isEmpty())
            for (const char* suffix : {"", " ...", " ANSI", " ANSI ...", ":", ": "})
                englishCaptions[english[n] + QLatin1String(suffix)] << n;

    window->documents().OpenFile(write("a.d", "a"), false);
    makeTheWindowsMadeOnDemand(*window);
    window->action(GetParam().action)->trigger();
    ASSERT_TRUE(window->action(GetParam().action)->isChecked());

    QStringList leftInEnglish;
    for (const auto& [where, text] : visibleCaptions(*window)) {
        const auto lines = englishCaptions.value(text);
        // One English text can serve several lines ("NPCs" is a folder name and a word of a report).
        const bool kept = std::any_of(lines.begin(), lines.end(), [&](int n) { return translated[n] == english[n]; });
        if (!lines.isEmpty() && !kept)
            leftInEnglish << where + ": " + text;
    }
    EXPECT_TRUE(leftInEnglish.isEmpty()) << leftInEnglish.join("\n").toStdString();
}

// The small windows take the size their captions need in every shipped language: no button or label is
// narrower than its text, and nothing reaches past the window's edge.
TEST_P(RealLanguageTest, SmallWindowsFitTheirCaptions)
{
    const QString source = QDir::cleanPath(QStringLiteral(MERVALIND_TEST_FIXTURES "/../../../data/data")) + u'/';
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
    for (const QString& name : {QStringLiteral("lng_eng.dat"), QString::fromLatin1(GetParam().file)})
        ASSERT_TRUE(QFile::copy(source + name, dir.filePath("data/" + name)));
    window->documents().OpenFile(write("a.d", "a"), false);
    window->action(GetParam().action)->trigger();

    for (const char* command :
         {"file.new", "search.goto", "search.replace", "tools.advanced_syntax_check", "settings.dialog_settings",
          "dialog.upper_note", "settings.user.user_panel", "tools.gothic_starter", "tools.zen_updater",
          "tools.zen_repairer", "tools.ini_creator"}) {
        QStringList clipped;
        bool seen = false;
        // Checked from the event loop, so a window that runs its own loop (New File) is checked while it shows.
        QTimer::singleShot(0, [&] {
            QWidget* shown = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window.get() && w->isVisible() && qobject_cast<QDialog*>(w))
                    shown = w;
            if (!shown)
                return;
            seen = true;
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (QWidget* w : shown->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(shown))
                    continue;
                const QRect inWindow(w->mapTo(shown, QPoint(0, 0)), w->size());
                if (!shown->rect().contains(inWindow))
                    clipped << w->objectName() + " outside the window";
                auto* b = qobject_cast<QAbstractButton*>(w);
                auto* l = qobject_cast<QLabel*>(w);
                if (!(b && !b->text().isEmpty()) && !(l && !l->wordWrap() && !l->text().isEmpty()))
                    continue;
                // The widest line of the caption, and the room the widget gives it.
                const QString text = b ? QString(b->text()).remove(u'&') : l->text();
                int needed = 0;
                for (const QString& line : text.split(u'\n'))
                    needed = std::max(needed, QFontMetrics(w->font()).horizontalAdvance(line));
                int room = w->contentsRect().width();
                if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
                    room -= w->sizeHint().width() - QFontMetrics(w->font()).horizontalAdvance(text);  // the box
                else if (b)
                    room -= 6 + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
                if (needed > room)
                    clipped << w->objectName() + " \"" + text + "\" " + QString::number(needed) + " > " +
                                   QString::number(room);
            }
            shown->hide();
        });
        window->action(command)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(seen) << command;
        EXPECT_TRUE(clipped.isEmpty()) << command << ": " << clipped.join("; ").toStdString();
    }
    // The quick search shows its whole hint beside the clear button.
    auto* quick = window->findChild<QLineEdit*>("quickSearch");
    ASSERT_NE(quick, nullptr);
    EXPECT_GT(quick->width(), QFontMetrics(quick->font()).horizontalAdvance(quick->placeholderText()) + quick->height())
        << quick->placeholderText().toStdString();
}

// The pages of the dialog panel fit its width in every language: none needs a sideways scroll bar.
TEST_P(RealLanguageTest, TheDialogPanelsPagesNeedNoSidewaysScrolling)
{
    const QString source = QDir::cleanPath(QStringLiteral(MERVALIND_TEST_FIXTURES "/../../../data/data")) + u'/';
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
    for (const QString& name : {QStringLiteral("lng_eng.dat"), QString::fromLatin1(GetParam().file)})
        ASSERT_TRUE(QFile::copy(source + name, dir.filePath("data/" + name)));
    window->action(GetParam().action)->trigger();
    // The panel hidden and shown again takes the width the program gives it.
    window->action("view.dialog_panel")->trigger();
    window->action("view.dialog_panel")->trigger();
    QApplication::processEvents();
    auto* pages = window->findChild<QTabWidget*>("dialogPanel");
    ASSERT_TRUE(pages);
    ASSERT_TRUE(pages->isVisible());
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        for (QScrollArea* area : pages->widget(i)->findChildren<QScrollArea*>())
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << pages->tabText(i).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, RealLanguageTest,
                         ::testing::Values(RealLanguage{"settings.language.deutsch", "lng_deu.dat"},
                                           RealLanguage{"settings.language.cestina", "lng_cze.dat"},
                                           RealLanguage{"settings.language.slovencina", "lng_svk.dat"},
                                           RealLanguage{"settings.language.russian", "lng_rus.dat"},
                                           RealLanguage{"settings.language.polski", "lng_pol.dat"},
                                           RealLanguage{"settings.language.francais", "lng_fra.dat"}),
                         [](const auto& info) { return std::string(info.param.file).substr(4, 3); });

// A caption wider than its button in a narrow panel is shown smaller, never cut, and whole in the tool tip;
// once the button is wide enough the panel's font comes back.
TEST(FitCaption, ShrinksTheFontToFitAndGrowsBack)
{
    app();
    QWidget panel;
    panel.resize(400, 60);
    auto* button = new QPushButton(QStringLiteral("Tagebuch: Fehlschlag"), &panel);
    button->setGeometry(0, 0, 400, 24);
    panel.show();
    const qreal full = panel.font().pointSizeF();
    const int wide = QFontMetrics(panel.font()).horizontalAdvance(button->text());

    button->resize(wide * 9 / 10, 24);
    ToolWindows::fitCaption(button);
    EXPECT_LT(button->font().pointSizeF(), full);
    EXPECT_GE(button->font().pointSizeF(), full * 0.75);
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width());
    EXPECT_EQ(button->toolTip(), button->text());

    button->resize(wide + 60, 24);  // the button follows its width without another call
    QApplication::processEvents();
    EXPECT_EQ(button->font().pointSizeF(), full);
}

TEST(FitCaption, TabsOfANarrowPanelShowSideBySide)
{
    app();
    QTabWidget tabs;
    for (const char* name : {"Диалог", "NPC", "Вещь", "Зверь"})
        tabs.addTab(new QWidget, QString::fromUtf8(name));
    const int wide = tabs.tabBar()->sizeHint().width();
    tabs.resize(wide * 9 / 10, 200);
    tabs.show();
    ToolWindows::fitTabs(&tabs);
    EXPECT_LT(tabs.tabBar()->font().pointSizeF(), tabs.font().pointSizeF());
    EXPECT_LE(tabs.tabBar()->sizeHint().width(), tabs.width());
}

}  // namespace

namespace {

// A main window whose sound output and process runner are recording fakes.
struct FakedWindow {
    QTemporaryDir dir;
    AppContext context;
    RecordingAudioOutput* audio = nullptr;
    RecordingProcessRunner* processes = nullptr;
    std::unique_ptr<MainWindow> window;

    explicit FakedWindow(const QString& audioProblem, std::unique_ptr<RecordingProcessRunner> runner = nullptr)
    {
        app();
        context.identity.SetVersion(4, 9, 0, "Emberfall");
        context.setUp(dir.path() + "/");
        auto output = std::make_unique<RecordingAudioOutput>();
        output->reason = audioProblem;
        audio = output.get();
        context.audio = std::move(output);
        if (!runner)
            runner = std::make_unique<RecordingProcessRunner>();
        processes = runner.get();
        context.processes = std::move(runner);
        window = std::make_unique<MainWindow>(context);
        window->resize(1200, 800);
        window->show();
    }
};

}  // namespace

TEST(MainWindowMedia, WithoutSoundThePlayerPanelSaysSoOnce)
{
    FakedWindow w(QStringLiteral("no audio output device"));
    QWidget* panel = w.window->findChild<QWidget*>("musicPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(qobject_cast<QToolBar*>(panel->parentWidget()), nullptr) << "the panel sits on the main tool bar";
    QLabel* noSound = w.window->findChild<QLabel*>("musicNoSound");
    ASSERT_NE(noSound, nullptr);
    EXPECT_FALSE(noSound->isVisible());

    // The splash starts the start music ("Start" is on by default), which finds no sound.
    w.window->startupHooks.splashShown();
    EXPECT_TRUE(noSound->isVisible());
    QLabel* notice = w.window->findChild<QLabel*>("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains("no audio output device")) << notice->text().toStdString();
    notice->clear();
    // "Play" tries again and is not told twice.
    QTest::mouseClick(w.window->findChild<QToolButton*>("musicPlay"), Qt::LeftButton);
    EXPECT_TRUE(notice->text().isEmpty());

    // "Gothic Music Player" opens the program's own player window.
    w.window->action("tools.music_player")->trigger();
    QWidget* player = w.window->findChild<QWidget*>("MusicPlayerWindow");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    // Its "Music" box and the panel's follow each other.
    auto* panelMusic = w.window->findChild<QCheckBox*>("musicMusic");
    auto* windowMusic = player->findChild<QCheckBox*>("musicBox");
    ASSERT_TRUE(panelMusic && windowMusic);
    windowMusic->setChecked(!windowMusic->isChecked());
    EXPECT_EQ(panelMusic->isChecked(), windowMusic->isChecked());
    EXPECT_EQ(w.context.settings().MUSIC.NORMALMUSICENABLED, windowMusic->isChecked());
}

TEST(MainWindowMedia, VdfsButtonStartsTheGamesArchiveToolFoundWhateverItsCase)
{
    FakedWindow w({});
    const QString game = w.dir.filePath("Gothic");
    ASSERT_TRUE(QDir().mkpath(game + "/_WORK/tools/Vdfs"));
    QFile tool(game + "/_WORK/tools/Vdfs/gothicvdfs.EXE");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    w.context.settings().PATHGOTHIC = game;
    w.window->action("main.vdfs")->trigger();
    ASSERT_EQ(w.processes->requests.size(), 1);
    EXPECT_EQ(w.processes->requests[0].program, tool.fileName());
    EXPECT_EQ(w.processes->requests[0].workingFolder, game + "/_WORK/tools/Vdfs");
    EXPECT_FALSE(w.processes->requests[0].wait);
    // "VDFS Reader" opens the reader.
    w.window->action("tools.vdfs_reader")->trigger();
    QWidget* reader = w.window->findChild<QWidget*>("VdfsReaderWindow");
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->isVisible());
}

TEST(MainWindowMedia, UserPanelAndPlayerPanelShowTheSameMusicSwitches)
{
    FakedWindow w({});
    w.window->action("settings.user.user_panel")->trigger();
    QWidget* userPanel = w.window->findChild<QWidget*>("UserPanelWindow");
    ASSERT_NE(userPanel, nullptr);
    auto* userMusic = userPanel->findChild<QCheckBox*>("music");
    auto* userAmbient = userPanel->findChild<QCheckBox*>("ambient");
    auto* panelMusic = w.window->findChild<QCheckBox*>("musicMusic");
    auto* panelAmbient = w.window->findChild<QCheckBox*>("musicAmbient");
    ASSERT_TRUE(userMusic && userAmbient && panelMusic && panelAmbient);

    // The User panel switches the music: stored, shown on the player panel, and the player follows.
    const bool music = !userMusic->isChecked();
    userMusic->setChecked(music);
    EXPECT_EQ(w.context.settings().MUSIC.NORMALMUSICENABLED, music);
    EXPECT_EQ(panelMusic->isChecked(), music);
    // The player panel switches the ambient sound: the User panel shows it.
    const bool ambient = !panelAmbient->isChecked();
    panelAmbient->setChecked(ambient);
    EXPECT_EQ(w.context.settings().MUSIC.PLAYAMBIENT, ambient);
    EXPECT_EQ(userAmbient->isChecked(), ambient);
    EXPECT_EQ(userMusic->isChecked(), music);
}

namespace {

// The letter converter as a stand-in: converts the temporary file as the real tool does and answers its version,
// or fails in the chosen way.
class FakeLetterTool : public RecordingProcessRunner {
public:
    enum Behaviour { Converts, Hangs, EmptiesFile };
    Behaviour behaviour = Converts;

    ProcessResult run(const ProcessRequest& request) override
    {
        requests.append(request);
        ProcessResult r;
        r.started = true;
        const QStringList& a = request.arguments;
        if (behaviour == Hangs) {
            r.timedOut = true;
            return r;
        }
        r.finished = true;
        r.exitCode = 0;
        const bool conversion = a.size() == 4 && a[0] == "2";
        if (conversion && behaviour == EmptiesFile)
            TextFile::writeBytes(a[1], {});
        else if (conversion) {
            const QString text = TextFile::decode(TextFile::readBytes(a[1]).value, 1252).text;
            TextFile::writeBytes(a[1], "\xEF\xBB\xBF" + RuneshiftConvertTo(text, a[2] == "0").toUtf8());
        }
        TextFile::writeBytes(conversion ? a[3] : a.value(1), "1\r\n9\r\n64\r\n");
        return r;
    }
};

// A converter that answers its version only when the test lets it, and tells whether two runs ever overlapped.
class GatedLetterTool : public RecordingProcessRunner {
public:
    ProcessResult run(const ProcessRequest& request) override
    {
        std::unique_lock lock(mutex_);
        requests.append(request);
        maxRunning_ = std::max(maxRunning_, ++running_);
        opened_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
        --running_;
        TextFile::writeBytes(request.arguments.value(1), "1\r\n9\r\n64\r\n");
        ProcessResult r;
        r.started = r.finished = true;
        return r;
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    int runs()
    {
        const std::lock_guard lock(mutex_);
        return int(requests.size());
    }
    int maxRunning()
    {
        const std::lock_guard lock(mutex_);
        return maxRunning_;
    }
    int running()
    {
        const std::lock_guard lock(mutex_);
        return running_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int running_ = 0;
    int maxRunning_ = 0;
};

}  // namespace

// The letter-conversion buttons of the three translation windows run the program's letter converter; a converter
// that hangs, leaves an empty file or is missing leaves the pane as it was and the window says why.
// At start the converter is asked for its version beside the window; the panel tells the answer when it comes.
// A check asked for meanwhile waits for it: the two share the converter's answer file.
TEST(MainWindowLetters, TheConverterIsAskedForItsVersionBesideTheStart)
{
    auto runner = std::make_unique<GatedLetterTool>();
    GatedLetterTool* tool = runner.get();
    FakedWindow w({}, std::move(runner));
    QStringList lines(10);
    lines[5] = QStringLiteral("Runeshift not detected");
    w.context.language.setLines(lines);
    auto* toPseudo = w.window->findChild<QPushButton*>("runeshiftToPseudo");
    auto* toolLabel = w.window->findChild<QLabel*>("runeshiftTool");
    ASSERT_TRUE(toPseudo && toolLabel);
    w.window->action("tools.check_runeshift")->trigger();
    EXPECT_EQ(toolLabel->text(), "Runeshift not detected");
    ASSERT_TRUE(TextFile::writeBytes(w.context.APPLICATIONFOLDER + "mervalind-letters", "#!/bin/sh\n").isEmpty());

    w.window->startupHooks.letterConverterCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->runs() == 1; }, 5000));
    EXPECT_FALSE(toPseudo->isEnabled());  // still asking: the window did not wait
    EXPECT_TRUE(toolLabel->text().isEmpty()) << toolLabel->text().toStdString();  // nor says "not found"
    QTest::qWait(1500);  // the online version is asked for and answered meanwhile
    EXPECT_EQ(tool->running(), 1) << "the answer from the web waited for the converter";
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tool->open();
    });
    w.window->action("tools.check_runeshift")->trigger();
    opener.join();
    EXPECT_EQ(tool->runs(), 2);
    EXPECT_EQ(tool->maxRunning(), 1);
    EXPECT_TRUE(toPseudo->isEnabled());
    EXPECT_TRUE(toolLabel->text().contains("v1.9")) << toolLabel->text().toStdString();

    // Left to itself, the answer arrives through the event loop.
    w.window->startupHooks.letterConverterCheck();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool->runs() == 3 && toPseudo->isEnabled(); }, 5000));
}

TEST(MainWindowLetters, TranslationWindowsConvertTheirPanesThroughTheLetterTool)
{
    auto runner = std::make_unique<FakeLetterTool>();
    FakeLetterTool* tool = runner.get();
    FakedWindow w({}, std::move(runner));
    const QString toolFile = w.context.APPLICATIONFOLDER + "mervalind-letters";
    ASSERT_TRUE(TextFile::writeBytes(toolFile, "#!/bin/sh\n").isEmpty());
    const QString czech = QString::fromUtf8("Děkuji, Řeko.\nLoď");
    const QString pseudo = RuneshiftConvertTo(czech, true);
    ASSERT_NE(pseudo, czech);

    w.window->action("tools.text_eximporter")->trigger();
    QWidget* texts = w.window->findChild<QWidget*>("TextExImporterWindow");
    ASSERT_NE(texts, nullptr);
    auto* list = texts->findChild<QPlainTextEdit*>("list");
    auto* listToPseudo = texts->findChild<QPushButton*>("runeshiftToPolish");
    auto* listFromPseudo = texts->findChild<QPushButton*>("runeshiftFromPolish");
    auto* listReport = texts->findChild<QLabel*>("report");
    ASSERT_TRUE(list && listToPseudo && listFromPseudo && listReport);
    // Until a check finds the converter, the Text Ex-Importer's buttons are off, as the dialog panel's are.
    EXPECT_FALSE(listToPseudo->isEnabled());
    w.window->action("tools.check_runeshift")->trigger();
    EXPECT_TRUE(listToPseudo->isEnabled());

    list->setPlainText(czech);
    tool->requests.clear();
    listToPseudo->click();
    EXPECT_EQ(list->toPlainText(), pseudo);
    ASSERT_EQ(tool->requests.size(), 1);
    EXPECT_EQ(tool->requests[0].program, toolFile);
    EXPECT_EQ(tool->requests[0].arguments.value(2), "0");
    EXPECT_TRUE(tool->requests[0].wait);
    EXPECT_GT(tool->requests[0].timeoutMs, 0);
    listFromPseudo->click();
    EXPECT_EQ(list->toPlainText(), czech);
    EXPECT_EQ(tool->requests.last().arguments.value(2), "1");

    tool->behaviour = FakeLetterTool::Hangs;
    listToPseudo->click();
    EXPECT_EQ(list->toPlainText(), czech);
    EXPECT_TRUE(listReport->text().contains("did not finish in time")) << listReport->text().toStdString();

    // The OU Im/Exporter's texts pane.
    tool->behaviour = FakeLetterTool::Converts;
    w.window->action("tools.ou_imexporter")->trigger();
    QWidget* ou = w.window->findChild<QWidget*>("OuImExporterWindow");
    ASSERT_NE(ou, nullptr);
    auto* ouTexts = ou->findChild<QsciScintilla*>("texts");
    auto* ouToPseudo = ou->findChild<QPushButton*>("lettersToPolish");
    auto* ouReport = ou->findChild<QLabel*>("report");
    ASSERT_TRUE(ouTexts && ouToPseudo && ouReport);
    ouTexts->setText(czech);
    ouToPseudo->click();
    EXPECT_EQ(ouTexts->text(), pseudo);
    ouTexts->undo();
    EXPECT_EQ(ouTexts->text(), czech) << "the conversion is one step of the pane's undo";

    // The speakers' script.
    w.window->action("tools.export_speakers")->trigger();
    QWidget* speakers = w.window->findChild<QWidget*>("SpeakerExportWindow");
    ASSERT_NE(speakers, nullptr);
    auto* script = speakers->findChild<QPlainTextEdit*>("text");
    auto* scriptToPseudo = speakers->findChild<QPushButton*>("runeshiftToPolish");
    auto* scriptReport = speakers->findChild<QLabel*>("report");
    ASSERT_TRUE(script && scriptToPseudo && scriptReport);
    script->setPlainText(czech);
    scriptToPseudo->click();
    EXPECT_EQ(script->toPlainText(), pseudo);
    tool->behaviour = FakeLetterTool::EmptiesFile;
    script->setPlainText(czech);
    scriptToPseudo->click();
    EXPECT_EQ(script->toPlainText(), czech);
    EXPECT_TRUE(scriptReport->text().contains("empty file")) << scriptReport->text().toStdString();

    // Without the converter nothing runs: the Text Ex-Importer's buttons go off after the next check, the other
    // windows' buttons stay on and say so.
    ASSERT_TRUE(QFile::remove(toolFile));
    tool->requests.clear();
    w.window->action("tools.check_runeshift")->trigger();
    EXPECT_FALSE(listToPseudo->isEnabled());
    EXPECT_TRUE(ouToPseudo->isEnabled());
    ouToPseudo->click();
    EXPECT_EQ(ouTexts->text(), czech);
    EXPECT_TRUE(ouReport->text().contains("No letter converter")) << ouReport->text().toStdString();
    EXPECT_TRUE(tool->requests.isEmpty());
}
