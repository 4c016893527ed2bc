/*
 * Tests the Gothic syntax highlighter and the stock highlighters that a HighlighterSet attaches to
 * QsciScintilla editors. The set is made from a vocabulary read from the data folder, and attach
 * gives an editor the lexer for a highlighter kind. colourise forces styling of the whole text,
 * and styleOf and foreOf read back the style at a byte or a style's foreground colour. Most tests
 * share one set through highlighters(), so those that change its colours or editor look set them
 * back at their end. The background-loading test builds its own set from a future to see which
 * editors wait for the vocabulary.
 */
#include "language/widgets/GothicHighlighter.h"

#include "TestApp.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

HighlighterSet& highlighters()
{
    testApp();
    // Built on the first call and never deleted, so the set lives for the whole test run; testApp
    // runs before it is built.
    static HighlighterSet* set =
        new HighlighterSet(GothicVocabulary::fromDataFolder(QStringLiteral(MERVALIND_DATA_TREE "/data")));
    return *set;
}

int styleAt(QsciScintilla& editor, int position)
{
    return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position));
}

// The style of the first byte of `what` (its first occurrence at or after `from`).
int styleOf(QsciScintilla& editor, const QByteArray& what, int from = 0)
{
    const QByteArray text = editor.text().toUtf8();
    // Takes the first occurrence at or after from. A miss records a failure, and position -1 is
    // then queried.
    const int at = int(text.indexOf(what, from));
    EXPECT_GE(at, 0) << what.constData();
    return styleAt(editor, at);
}

QColor foreOf(QsciScintilla& editor, int style)
{
    // Scintilla keeps colours as 0x00BBGGRR. For example 0x0000FF has low byte 0xFF and gives
    // QColor(255, 0, 0), red.
    const long bgr = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void colourise(QsciScintilla& editor)
{
    // Styles from 0 to -1, which Scintilla takes as the document's end, so styling happens now
    // instead of at the next paint.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

const char* const kScript =
    "// line comment\r\n"                                               // 0
    "/* block\r\n"                                                      // 1
    "   comment */ (* old *)\r\n"                                       // 2
    "FUNC void b_say (var c_npc slf)\r\n"                               // 3
    "{\r\n"                                                             // 4
    "  if (x == 12) { Npc_GetTalentSkill(slf, AIV_MM_REAL_ID); };\r\n"  // 5
    "  s = \"text // not a comment\";\r\n"                              // 6
    "  if(x) { };\r\n"                                                  // 7
    "};\r\n";                                                           // 8

}  // namespace

TEST(GothicHighlighter, StylesAScript)
{
    HighlighterSet& set = highlighters();
    QsciScintilla editor;
    editor.setUtf8(true);
    set.attach(&editor, HIGHGOTHIC);
    editor.setText(QString::fromUtf8(kScript));
    colourise(editor);
    ASSERT_NE(qobject_cast<GothicLexer*>(editor.lexer()), nullptr);

    struct Row {
        const char* what;
        int style;
    };
    // Each row gives a snippet and the style expected at its first byte. Only the first occurrence
    // counts, so snippets are long enough to hit the intended spot, for example "if (x" rather
    // than the later "if(x)".
    const Row rows[] = {
        {"// line", GothicComment},
        {"block", GothicBlockComment},
        {"comment */", GothicBlockComment},
        {"(* old", GothicParenComment},
        {"FUNC", GothicKeyword},
        {"void", GothicKeyword},
        {"b_say", GothicObject},  // B_Say in the object list, written in lower case
        {"var c_npc", GothicKeyword},
        {"c_npc", GothicObject},
        {"slf)", GothicIdentifier},  // "slf)" is one word, in no list
        {"if (x", GothicKeyword},
        {"12", GothicNumber},
        {"==", GothicSymbol},
        {"{ Npc", GothicSymbol},
        {"Npc_GetTalentSkill(slf,", GothicIdentifier},  // the word runs on to the blank
        {"AIV_MM_REAL_ID);", GothicIdentifier},
        {"\"text", GothicString},
        {"// not", GothicString},
        {"if(x)", GothicIdentifier},
    };
    for (const Row& row : rows)
        EXPECT_EQ(styleOf(editor, row.what), row.style) << row.what;

    // A word alone between blanks: a constant, whatever its letter case.
    editor.setText(QStringLiteral("x = aiv_mm_real_id ;\r\nB_SAY ( self ) ;"));
    colourise(editor);
    EXPECT_EQ(styleOf(editor, "aiv_mm_real_id"), GothicConstant);
    EXPECT_EQ(styleOf(editor, "B_SAY"), GothicObject);
    EXPECT_EQ(styleOf(editor, "self"), GothicKeyword);
}

// At start the vocabulary is read beside the window. An editor nobody sees does not wait for it; a shown one
// does, and the hidden one is styled like it once shown.
TEST(GothicHighlighter, AHiddenEditorDoesNotWaitForTheVocabulary)
{
    testApp();
    // The vocabulary arrives only through this promise, which the reader thread fulfils after the
    // gate opens or five seconds pass.
    std::promise<GothicVocabulary> vocabulary;
    HighlighterSet set(vocabulary.get_future());
    // Atomic because the reader thread writes it while the test thread reads it.
    std::atomic<bool> given = false;
    std::promise<void> gate;
    std::thread reader([&, opened = gate.get_future()] {
        opened.wait_for(std::chrono::seconds(5));  // the test opens it; a styling that waits would see it later
        given = true;
        vocabulary.set_value(GothicVocabulary::fromDataFolder(QStringLiteral(MERVALIND_DATA_TREE "/data")));
    });
    QsciScintilla hidden;
    hidden.setUtf8(true);
    hidden.setText(QString::fromUtf8(kScript));
    set.attach(&hidden, HIGHGOTHIC);
    // The hidden editor is styled while the gate is still shut; given is still false, so FUNC
    // keeps style 0.
    colourise(hidden);
    EXPECT_FALSE(given);  // it did not wait
    EXPECT_EQ(styleOf(hidden, "FUNC"), 0);
    // Opening the gate lets the reader set given and then the vocabulary, so a styling that waited
    // must see given true.
    gate.set_value();

    QsciScintilla shown;
    shown.setUtf8(true);
    shown.setText(QString::fromUtf8(kScript));
    // Shown before attach, so this editor waits for the vocabulary when styled.
    shown.show();
    set.attach(&shown, HIGHGOTHIC);
    colourise(shown);
    EXPECT_TRUE(given);  // it waited
    EXPECT_EQ(styleOf(shown, "FUNC"), GothicKeyword);
    // Joined before the scope ends, because the thread's lambda holds references to these locals.
    reader.join();

    // Resizing and showing the hidden editor makes it paint; qWaitFor spins the event loop for up
    // to five seconds until FUNC gets its keyword style.
    hidden.resize(600, 300);
    hidden.show();
    // It paints, and asks for the styles of what it shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return styleOf(hidden, "FUNC") == GothicKeyword; }, 5000));
    EXPECT_EQ(styleOf(hidden, "b_say"), GothicObject);
}

TEST(GothicHighlighter, FoldLevelsFollowBraces)
{
    HighlighterSet& set = highlighters();
    QsciScintilla editor;
    editor.setUtf8(true);
    set.attach(&editor, HIGHGOTHIC);
    editor.setText(QString::fromUtf8(kScript));
    colourise(editor);
    const int base = QsciScintillaBase::SC_FOLDLEVELBASE;
    const int header = QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
    // Masks off every flag but the header flag, so only the level number and the header flag are
    // compared.
    const auto level = [&](int line) {
        return int(editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, line)) &
               (QsciScintillaBase::SC_FOLDLEVELNUMBERMASK | header);
    };
    // The FUNC line stays at base; the fold opens at the brace on the next line.
    EXPECT_EQ(level(3), base);
    EXPECT_EQ(level(4), base | header);  // "{" opens the body
    EXPECT_EQ(level(5), base + 1);       // "{ ... };" opens and closes on one line
    EXPECT_EQ(level(6), base + 1);
    EXPECT_EQ(level(7), base + 1);
    EXPECT_EQ(level(8), base + 1);  // the closing line belongs to the body
    // The empty line after the final CRLF is back at base.
    EXPECT_EQ(level(9), base);

    // A brace in a comment or string does not fold.
    editor.setText(QStringLiteral("// {\r\ns = \"{\";\r\nx;"));
    colourise(editor);
    EXPECT_EQ(level(0), base);
    EXPECT_EQ(level(1), base);
    EXPECT_EQ(level(2), base);
}

TEST(GothicHighlighter, EditingReopensAndClosesComments)
{
    HighlighterSet& set = highlighters();
    QsciScintilla editor;
    editor.setUtf8(true);
    set.attach(&editor, HIGHGOTHIC);
    editor.setText(QStringLiteral("a\r\nfunc\r\nb"));
    colourise(editor);
    EXPECT_EQ(styleOf(editor, "func"), GothicKeyword);
    editor.insertAt(QStringLiteral("/* "), 0, 0);
    colourise(editor);
    EXPECT_EQ(styleOf(editor, "func"), GothicBlockComment);
    editor.insertAt(QStringLiteral(" */"), 0, 4);
    colourise(editor);
    EXPECT_EQ(styleOf(editor, "func"), GothicKeyword);
}

TEST(GothicHighlighter, ColoursFollowTheSettings)
{
    HighlighterSet& set = highlighters();
    QsciScintilla editor;
    editor.setUtf8(true);
    set.attach(&editor, HIGHGOTHIC);
    // Default-constructed colours, whose values the checks below expect.
    THight colours;  // the defaults
    set.applyHighlightColours(colours);
    EXPECT_EQ(foreOf(editor, GothicComment), QColor(207, 116, 41));
    EXPECT_EQ(foreOf(editor, GothicKeyword), QColor(58, 143, 27));
    EXPECT_EQ(foreOf(editor, GothicConstant), QColor(119, 107, 38));
    EXPECT_EQ(foreOf(editor, GothicObject), QColor(125, 129, 1));
    EXPECT_EQ(foreOf(editor, GothicNumber), QColor(223, 223, 0));
    EXPECT_EQ(foreOf(editor, GothicSymbol), QColor(213, 226, 35));
    EXPECT_EQ(foreOf(editor, GothicString), QColor(207, 116, 41));
    EXPECT_EQ(foreOf(editor, GothicVariable), QColor(242, 0, 0));
    EXPECT_EQ(foreOf(editor, GothicPreprocessor), QColor(237, 12, 29));

    colours.KEYWORDS = 0x0000FF;  // red, as 0x00BBGGRR
    colours.COMMENTS = 0xFF0000;  // blue
    set.applyHighlightColours(colours);
    EXPECT_EQ(foreOf(editor, GothicKeyword), QColor(255, 0, 0));
    EXPECT_EQ(foreOf(editor, GothicBlockComment), QColor(0, 0, 255));
    // Sets the editor's background, text colour and font; identifiers take the text colour.
    set.setEditorLook(QColor(10, 20, 30), QColor(200, 210, 220), QFont(QStringLiteral("DejaVu Sans Mono"), 12));
    EXPECT_EQ(foreOf(editor, GothicIdentifier), QColor(200, 210, 220));
    const long back = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, GothicIdentifier);
    // The background reads back as 0x00BBGGRR: 10 | 20 << 8 | 30 << 16.
    EXPECT_EQ(back, 10 | (20 << 8) | (30 << 16));
    // Puts default colours and a fixed editor look back on the shared set so later tests do not
    // see this test's values.
    set.applyHighlightColours(THight());
    set.setEditorLook(QColor(0x2F, 0x2F, 0x2F), Qt::white, QFont(QStringLiteral("DejaVu Sans Mono"), 10));
}

TEST(GothicHighlighter, StockHighlightersByKind)
{
    HighlighterSet& set = highlighters();
    struct Row {
        int kind;
        const char* language;  // nullptr: no highlighter
    };
    // HIGHNONE and the out-of-range 42 leave no lexer and report HIGHNONE. Several kinds share a
    // language name, for example Pascal for three of them and HTML for both HTML and PHP.
    const Row rows[] = {
        {HIGHNONE, nullptr},    {HIGHGOTHIC, "Gothic"},  {HIGHPASCAL, "Pascal"}, {HIGHFREEPASCAL, "Pascal"},
        {HIGHCPP, "C++"},       {HIGHJAVA, "Java"},      {HIGHTEX, "TeX"},       {HIGHVB, "Visual Basic"},
        {HIGHPERL, "Perl"},     {HIGHHTML, "HTML"},      {HIGHXML, "XML"},       {HIGHLFM, "Pascal"},
        {HIGHSQL, "SQL"},       {HIGHUNIXSHELL, "Bash"}, {HIGHCSS, "CSS"},       {HIGHPHP, "HTML"},
        {HIGHPYTHON, "Python"}, {HIGHINI, "Properties"}, {42, nullptr},
    };
    QsciScintilla editor;
    // One editor is reused, so each attach replaces the lexer left by the row before.
    for (const Row& row : rows) {
        set.attach(&editor, row.kind);
        if (!row.language) {
            EXPECT_EQ(editor.lexer(), nullptr) << row.kind;
            EXPECT_EQ(set.kindOf(&editor), HIGHNONE);
            continue;
        }
        ASSERT_NE(editor.lexer(), nullptr) << row.kind;
        EXPECT_STREQ(editor.lexer()->language(), row.language) << row.kind;
        EXPECT_EQ(set.kindOf(&editor), row.kind);
    }
}

TEST(GothicHighlighter, SetAllHighlightersColoursTheStockOnes)
{
    HighlighterSet& set = highlighters();
    QsciScintilla cpp;
    set.attach(&cpp, HIGHCPP);
    QsciScintilla ini;
    set.attach(&ini, HIGHINI);
    THight colours;
    colours.COMMENTS = 0x00FF00;  // green
    set.applyHighlightColours(colours);
    // setAllHighlighters passes the set's colours on to the stock lexers already attached.
    set.setAllHighlighters();
    EXPECT_EQ(foreOf(cpp, QsciLexerCPP::Comment), QColor(0, 255, 0));
    EXPECT_EQ(foreOf(cpp, QsciLexerCPP::CommentLine), QColor(0, 255, 0));
    // The C++ number colour (219, 219, 0) differs from the Gothic number default (223, 223, 0).
    EXPECT_EQ(foreOf(cpp, QsciLexerCPP::Keyword), QColor(58, 143, 27));
    EXPECT_EQ(foreOf(cpp, QsciLexerCPP::Number), QColor(219, 219, 0));
    EXPECT_EQ(foreOf(cpp, QsciLexerCPP::Identifier), set.text());
    // The INI highlighter keeps its own colours.
    EXPECT_EQ(foreOf(ini, QsciLexerProperties::Comment), QColor(207, 116, 41));
    EXPECT_EQ(foreOf(ini, QsciLexerProperties::Key), QColor(72, 177, 33));
    EXPECT_EQ(foreOf(ini, QsciLexerProperties::Section), QColor(219, 219, 0));
    // Restores default colours on the shared set for later tests.
    set.applyHighlightColours(THight());
}
