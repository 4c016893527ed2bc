/*
 * Drives a real MainWindow offscreen with test dictionaries to check spelling marks: which words
 * get marked, how marks follow edits, language changes, missing dictionaries, suggestions and
 * added words, the dictionary loading on its own thread, and restored tabs. The fixture writes
 * dictionaries into a temporary folder and points the AppContext at it. makeWindow and start then
 * build the window, and marked() reads indicator kMark back out of Scintilla. The last two tests
 * check that the one-pass editorWholeWordMatches gives exactly what Scintilla's own term-by-term
 * whole-word search gives, on a fixed text and on generated ones.
 */
#include "app/MainWindow.h"
#include "app/ScintillaEditor.h"
#include "core/TextFile.h"
#include "language/spelling/SpellScanner.h"

#include "../language/spelling/TestDictionary.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

QApplication& spellApp()
{
    // The platform must be set before the QApplication is built, and a value given from outside is
    // kept. The application is made once and shared by every test here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "spelling_window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// The indicator number that marked() scans for spelling marks.
constexpr int kMark = 16;

class SpellingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spellApp();
        // The dictionaries and the context both live in the fixture's temporary folder, which goes
        // away after each test.
        writeTestDictionaries(dir.filePath("dict/Hunspell"));
        context.setUp(dir.path() + "/");
        context.settings().SEARCHFORUPDATES = false;
    }

    // Builds the window, starts spelling and waits for its dictionary. As the first test shows, a
    // spelling language of -1 with interface language 1 gives German.
    void start(int spellLanguage, int interfaceLanguage = 0)
    {
        makeWindow(spellLanguage, interfaceLanguage);
        window->startupHooks.initSpelling();
        // The dictionary loads beside the window; the language field says so until it is there.
        auto* field = window->findChild<QLabel*>("spellLanguage");
        ASSERT_TRUE(field);
        // Waits up to 20 s for the field's "loading" property to clear, and fails the test
        // otherwise.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !field->property("loading").toBool(); }, 20000));
    }

    void makeWindow(int spellLanguage, int interfaceLanguage = 0)
    {
        context.settings().LANGUAGE = interfaceLanguage;
        context.settings().SPELLCHECK.LANGUAGE = spellLanguage;
        window = std::make_unique<MainWindow>(context);
        // Every question is answered yes, so no dialog blocks an offscreen test.
        window->answerQuestion = [](const QString&) { return true; };
        window->resize(1200, 800);
        window->show();
    }

    // processEvents runs the work queued by the open before the current editor is returned. The
    // editor may be null if the open failed.
    ScintillaEditor* open(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeBytes(path, bytes);
        EXPECT_TRUE(window->documents().OpenFile(path, false));
        QApplication::processEvents();
        return window->currentEditor();
    }

    // The words the marks cover, in text order.
    static QStringList marked(ScintillaEditor* e)
    {
        // Scintilla positions are byte offsets into the UTF-8 text, so words are cut from the
        // UTF-8 bytes. For "// Fehlr" with only Fehlr marked: position 0 is unmarked and
        // INDICATOREND jumps to 3, then the mark from 3 ends at 8, giving "Fehlr".
        QStringList words;
        const QByteArray bytes = e->text().toUtf8();
        long pos = 0;
        const long length = e->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        while (pos < length) {
            if (e->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, kMark, pos)) {
                const long end = e->SendScintilla(QsciScintilla::SCI_INDICATOREND, kMark, pos);
                words << QString::fromUtf8(bytes.mid(pos, end - pos));
                pos = end;
            } else {
                pos = e->SendScintilla(QsciScintilla::SCI_INDICATOREND, kMark, pos);
                // Stops if INDICATOREND gives no position past the start, so the loop cannot spin.
                if (pos <= 0)
                    break;
            }
        }
        return words;
    }

    QString statusText() const
    {
        auto* l = window->findChild<QLabel*>("spellLanguage");
        // Returns placeholder text, so a missing field shows in the failure message instead of
        // crashing the test.
        return l ? l->text() : "<missing>";
    }

    QTemporaryDir dir;
    AppContext context;
    std::unique_ptr<MainWindow> window;
};

const QByteArray kDialogue =
    "instance DIA_Gruesse (C_INFO)\r\n"
    "\tAI_Output (self, other, \"DIA_Gruesse_15_00\"); //Hallo Wlet, wie gehtz?\r\n"
    "\tdescription = \"Wlet\"; // x\r\n";

TEST_F(SpellingWindowTest, AutoFollowsGermanInterfaceAndMarksCommentWords)
{
    context.settings().SPELLCHECK.SETSTRINGSCHECK = false;
    context.settings().SPELLCHECK.SETLONGCOMMENTSCHECK = false;
    start(-1, 1);
    EXPECT_EQ(statusText(), "Deutsch DE");
    ScintillaEditor* e = open("DIA_Test.d", kDialogue);
    ASSERT_TRUE(e);
    // The comment's words; the one in the string is marked too, as every whole-word occurrence is.
    EXPECT_EQ(marked(e), QStringList({"Wlet", "gehtz", "Wlet"}));

    // Typing refreshes the marks: the word fixed, its marks go.
    e->setSelection(1, e->text(1).indexOf("Wlet"), 1, e->text(1).indexOf("Wlet") + 4);
    e->replaceSelectedText("Welt");
    QApplication::processEvents();
    // The string's Wlet loses its mark as well, since it was marked only as a repeat of the
    // comment word.
    EXPECT_EQ(marked(e), QStringList({"gehtz"}));
    // The new comment line goes before the description line, so Fehlr follows gehtz in text order.
    e->setCursorPosition(2, 0);
    e->insert("// Fehlr\r\n");
    QApplication::processEvents();
    EXPECT_EQ(marked(e), QStringList({"gehtz", "Fehlr"}));
}

TEST_F(SpellingWindowTest, MissingDictionaryLeavesSpellingOffWithANotice)
{
    start(13);
    EXPECT_EQ(statusText(), "Latinum LA");
    ScintillaEditor* e = open("DIA_Test.d", kDialogue);
    ASSERT_TRUE(e);
    EXPECT_TRUE(marked(e).isEmpty());
    auto* notice = window->findChild<QLabel*>("notice");
    ASSERT_TRUE(notice);
    // The notice names the missing dictionary by its code.
    EXPECT_TRUE(notice->text().contains("la_LA")) << notice->text().toStdString();

    // The menu shows which languages have no dictionary; a language that has one works.
    EXPECT_FALSE(window->action("tools.spell.language.la_la")->isEnabled());
    EXPECT_TRUE(window->action("tools.spell.language.de_de")->isEnabled());
    window->action("tools.spell.language.de_de")->trigger();
    EXPECT_EQ(statusText(), "Deutsch DE");
    // Switching the language rechecks the document that is already open.
    EXPECT_FALSE(marked(e).isEmpty());
}

TEST_F(SpellingWindowTest, SuggestionReplacesTheWholeWordAndWordsCanBeAdded)
{
    start(0);
    ScintillaEditor* e = open("notes.d", "// I donn't know Xardas\r\n");
    ASSERT_TRUE(e);
    // know stays marked through both steps below, and the last check relies on that.
    EXPECT_EQ(marked(e), QStringList({"donn't", "know", "Xardas"}));
    QCursor::setPos(-5000, -5000);
    e->setFocus();
    // The cursor is on the t after the apostrophe, so the word under it must be taken as the whole
    // "donn't", not just "t".
    e->setCursorPosition(0, e->text(0).indexOf("t know"));  // on the t after the apostrophe
    QMenu* suggestions = window->findChild<QMenu*>("ctx.spellcheck");
    ASSERT_TRUE(suggestions);
    auto* contextMenu = qobject_cast<QMenu*>(suggestions->parent());
    ASSERT_TRUE(contextMenu);
    // Emitting aboutToShow runs what fills the suggestion menu without showing a popup.
    emit contextMenu->aboutToShow();
    // The submenu's title ends with the word it offers suggestions for.
    EXPECT_TRUE(suggestions->menuAction()->text().endsWith("(donn't)"))
        << suggestions->menuAction()->text().toStdString();
    QAction* dont = nullptr;
    for (QAction* a : suggestions->actions()) {
        if (a->text() == "don't")
            dont = a;
    }
    ASSERT_TRUE(dont);
    dont->trigger();
    // The whole word is replaced, across the apostrophe.
    EXPECT_EQ(e->text(0), "// I don't know Xardas\r\n");

    e->setCursorPosition(0, e->text(0).indexOf("Xardas") + 2);
    emit contextMenu->aboutToShow();
    QAction* add = suggestions->findChild<QAction*>("spell.add_word");
    ASSERT_TRUE(add);
    // Adding a word removes its mark and saves it to the English word list, one word per line
    // ended by a plain \n.
    add->trigger();
    EXPECT_EQ(marked(e), QStringList({"know"}));
    const auto saved = TextFile::readBytes(dir.filePath("data/words_en_US.txt"));
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.value, "Xardas\n");
}

}  // namespace

TEST_F(SpellingWindowTest, WhatIsAskedForWhileTheDictionaryLoadsWaitsForIt)
{
    // The dictionary loads on its own thread from the start until the program next handles its events; a check
    // asked for in between waits for it, and so does a change of language. Nothing is told or installed twice.
    context.settings().SPELLCHECK.SETSTRINGSCHECK = false;
    context.settings().SPELLCHECK.SETLONGCOMMENTSCHECK = false;
    // Spelling starts off, so the marks below come only from triggering on_settings.
    context.settings().SPELLCHECK.ACTIVATED = false;
    makeWindow(1);
    ScintillaEditor* e = open("DIA_Test.d", kDialogue);
    ASSERT_TRUE(e);
    auto* field = window->findChild<QLabel*>("spellLanguage");
    window->startupHooks.initSpelling();
    // No events have run since initSpelling, so the load is still under way.
    EXPECT_TRUE(field->property("loading").toBool());
    window->action("tools.spell.on_settings")->trigger();
    // This is checked right after the trigger with no processEvents, so the check must itself have
    // waited for the dictionary.
    EXPECT_EQ(marked(e), QStringList({"Wlet", "gehtz", "Wlet"}));
    EXPECT_FALSE(field->property("loading").toBool());
    EXPECT_EQ(field->toolTip(), "Spelling language");

    // A new start, and English chosen while German still loads: English it is, also after the load's end.
    makeWindow(1);
    e = open("DIA_Test.d", "// Hallo world\r\n");
    window->startupHooks.initSpelling();
    window->action("tools.spell.language.en_us")->trigger();
    window->action("tools.spell.on_settings")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(statusText(), "English US");
    // Only Hallo is marked, so the German load that ended later did not replace English.
    EXPECT_EQ(marked(e), QStringList({"Hallo"}));

    // Closed while the dictionary loads: the load is waited for and dropped.
    makeWindow(1);
    window->startupHooks.initSpelling();
    // The window is destroyed mid-load, and the test passes if that neither hangs nor crashes.
    window.reset();
}

TEST_F(SpellingWindowTest, RestoredTabsAreCheckedAsTheyComeToTheFront)
{
    // The last session's tabs open one after the other; the one in front is checked once they are all open,
    // each of the others when it comes to the front.
    context.settings().SPELLCHECK.SETSTRINGSCHECK = false;
    context.settings().SPELLCHECK.SETLONGCOMMENTSCHECK = false;
    context.settings().OPENLASTTABSONSTART = true;
    const QString first = dir.filePath("DIA_First.d"), second = dir.filePath("DIA_Second.d");
    writeBytes(first, kDialogue);
    writeBytes(second, "func void B() {}; // Hallo Fehlr\r\n");
    // The last session's tab list, in the data folder, names both files in order.
    writeBytes(context.folder(QStringLiteral("data")) + "tbs_dat.dat",
               (first + "\r\n" + second + "\r\n0\r\n").toUtf8());
    start(-1, 1);
    window->startupHooks.loadLastTabs();
    QApplication::processEvents();
    DocumentTabs& docs = window->documents();
    ASSERT_EQ(docs.EDITS.size(), 2);
    ASSERT_EQ(docs.current(), 0);
    auto* front = dynamic_cast<ScintillaEditor*>(docs.EDITS[0].EDIT);
    auto* behind = dynamic_cast<ScintillaEditor*>(docs.EDITS[1].EDIT);
    EXPECT_EQ(marked(front), QStringList({"Wlet", "gehtz", "Wlet"}));
    // The tab behind has not been checked yet, since it has not come to the front.
    EXPECT_TRUE(marked(behind).isEmpty());
    docs.activate(1);
    QApplication::processEvents();
    EXPECT_EQ(marked(behind), QStringList({"Fehlr"}));
}

namespace {

// Orders ranges by offset, then by length, so both lists compare equal whatever order their terms
// were searched in.
bool byPlace(const TextRange& a, const TextRange& b)
{
    return std::pair(a.offset, a.length) < std::pair(b.offset, b.length);
}

// The editor's own whole-word, case-sensitive search, term by term over [from, to), as the marks used it.
QList<TextRange> editorSearch(ScintillaEditor& editor, const QStringList& terms, long from, long to)
{
    QList<TextRange> found;
    // Whole word and match case hold for every SCI_SEARCHINTARGET below.
    editor.SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                         QsciScintilla::SCFIND_WHOLEWORD | QsciScintilla::SCFIND_MATCHCASE);
    for (const QString& term : terms) {
        const QByteArray word = term.toUtf8();
        long start = from;
        // Each term is searched afresh over the range. Matches of one term never overlap each
        // other, but matches of different terms may.
        while (start < to) {
            editor.SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
            editor.SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
            const long at =
                editor.SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, uintptr_t(word.size()), word.constData());
            if (at < 0)
                break;
            const long end = editor.SendScintilla(QsciScintilla::SCI_GETTARGETEND);
            found.append({at, end - at});
            // Steps past the match, or by one byte if it was empty, so the search always moves
            // forward.
            start = end > at ? end : at + 1;
        }
    }
    std::sort(found.begin(), found.end(), byPlace);
    return found;
}

QList<TextRange> onePass(ScintillaEditor& editor, const QStringList& terms, long from, long to)
{
    const long length = editor.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // SCI_GETCHARACTERPOINTER gives the document as one contiguous buffer, valid until the text
    // changes, so the matcher reads the editor's own bytes.
    const auto* bytes = reinterpret_cast<const char*>(editor.SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    QList<TextRange> found =
        editorWholeWordMatches(QByteArrayView(bytes, length), from, to, terms, defaultEditorAsciiClasses());
    // Sorted like editorSearch's result, so only the places matter.
    std::sort(found.begin(), found.end(), byPlace);
    return found;
}

}  // namespace

TEST(EditorWholeWords, MarksFallWhereTheEditorsOwnSearchFindsEachTerm)
{
    // The marks are found in one pass over the text; they must be the places the editor's whole-word,
    // case-sensitive search finds when asked term by term: umlauts, apostrophes, punctuation inside words,
    // quotes, digits and underscores, a no-break space, overlapping repeats and a range in mid-word.
    spellApp();
    ScintillaEditor editor(EditorLook{});
    const QString text = QStringLiteral(
        "Wlet Wlett xWlet Wlet_ don't Wlet\r\n"
        "«Grüße» grüße Grüßex äGrüße\r\n"
        "a'a'a a'a x.y x..y .y. 42 x42 _a a_ a\u00A0b ’tis it’s\r\n"
        "Привет При 中文 gehtz?gehtz!gehtz\tgehtz");
    editor.loadText(text);
    const QStringList terms = {"Wlet",
                               "don't",
                               "don",
                               "t",
                               "\u00ABGr\u00FC\u00DFe\u00BB",
                               "Gr\u00FC\u00DFe",
                               "a'a",
                               "a",
                               "x.y",
                               ".y.",
                               "y",
                               "42",
                               "_a",
                               "a_",
                               "a\u00A0b",
                               "\u2019tis",
                               "it\u2019s",
                               "\u041F\u0440\u0438",
                               "\u4E2D",
                               "gehtz",
                               "\u00A0b",
                               "."};
    const long length = editor.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const QByteArray utf8 = text.toUtf8();

    // Guards against both sides being trivially equal because almost nothing matched.
    ASSERT_GT(editorSearch(editor, terms, 0, length).size(), 20);
    EXPECT_EQ(onePass(editor, terms, 0, length), editorSearch(editor, terms, 0, length));
    // These starts fall one or two bytes into a word, e.g. on the W of xWlet, to test matches at
    // the range's edge.
    for (long from : {1L, 2L, 7L, long(utf8.indexOf("xWlet") + 1), long(utf8.indexOf("a'a'a") + 2),
                      long(utf8.indexOf("gehtz") + 1)}) {
        // The range ends before x42, three bytes into the last gehtz, or at the document's end.
        for (long to : {long(utf8.indexOf("x42")), long(utf8.lastIndexOf("gehtz") + 3), length}) {
            SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
            EXPECT_EQ(onePass(editor, terms, from, to), editorSearch(editor, terms, from, to));
        }
    }
}

TEST(EditorWholeWords, GeneratedTextsGiveWhatTheEditorsSearchGives)
{
    // Texts strung together from pieces that sit on every kind of boundary, each searched for pieces of
    // itself, over the whole text and over ranges that start and end anywhere.
    spellApp();
    const QStringList pieces = {"a",      "b",      "A", "_",  "1",    "'",      "\u2019", ".", "\u00AB", "\u00E4",
                                "\u00DF", "\u00A0", " ", "\t", "\r\n", "\u041F", "\u4E2D", "-", "ab",     "Ab"};
    // A fixed seed makes every run build the same texts, so a failure repeats.
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    ScintillaEditor editor(EditorLook{});
    int compared = 0;
    for (int round = 0; round < 150; ++round) {
        QStringList parts;
        for (int i = 0; i < 60; ++i)
            parts << pieces[pick(int(pieces.size()))];
        const QString text = parts.join(QString());
        editor.loadText(text);
        QStringList terms;
        for (int t = 0; t < 8; ++t) {
            const int first = pick(int(parts.size()));
            const int count = 1 + pick(4);
            const QString term = parts.mid(first, count).join(QString());
            // Terms that are empty, only whitespace or span a line break are left out.
            if (!term.trimmed().isEmpty() && !term.contains(u'\r') && !term.contains(u'\n'))
                terms << term;
        }
        // Range ends on character boundaries: the byte offsets where pieces meet.
        QList<long> bounds{0};
        for (const QString& p : parts)
            bounds << bounds.last() + long(p.toUtf8().size());
        for (int r = 0; r < 4; ++r) {
            long from = bounds[pick(int(bounds.size()))], to = bounds[pick(int(bounds.size()))];
            // The first range of each round is always the whole text.
            if (r == 0)
                from = 0, to = bounds.last();
            if (from > to)
                std::swap(from, to);
            SCOPED_TRACE(text.toStdString() + " | " + terms.join(u'|').toStdString() + " | " + std::to_string(from) +
                         ".." + std::to_string(to));
            const QList<TextRange> expected = editorSearch(editor, terms, from, to);
            // ASSERT stops at the first difference, so the trace shows a single case.
            ASSERT_EQ(onePass(editor, terms, from, to), expected);
            compared += int(expected.size());
        }
    }
    // Across all rounds, enough matches must have been compared for the equality checks to mean
    // something.
    EXPECT_GT(compared, 500);
}
