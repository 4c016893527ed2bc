/*
 * Tests for the caret-driven text helpers over ScriptBuffer: stepping word by word, case-ignoring
 * forward search, selecting to the line end, dropping control characters, and two comment
 * removers. Word stepping goes through wordsFrom, which repeats SynSelectNextWord until it fails.
 * The other tests build a buffer, place the caret, then compare text, selection and caret. The two
 * comment removers differ. SynOverwriteFileWithoutCommentary edits the buffer and blanks block
 * comments with spaces. RemoveScannerComments returns a new string with block comments cut out
 * entirely.
 */
#include "language/TextStepping.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every word SynSelectNextWord finds from `caret` on, with the caret checked after each step.
QStringList wordsFrom(const QString& text, qsizetype caret)
{
    ScriptBuffer buffer(text);
    buffer.setCaretOffset(caret);
    QStringList words;
    // Each successful step selects the next word. The loop ends on the first false, so a text
    // without words yields an empty list.
    while (SynSelectNextWord(buffer)) {
        words.append(buffer.selectedText());
        // The next step starts from the caret, so a step that left the caret at the selection
        // start would find the same word again.
        EXPECT_EQ(buffer.caret(), buffer.selectionEnd());
        // Caps the loop at 101 words, so a stepper that never returns false fails the comparison
        // instead of hanging the test.
        if (words.size() > 100)
            break;
    }
    return words;
}

}  // namespace

TEST(TextStepping, WordStepperTable)
{
    struct Case {
        const char* name;
        QString text;
        qsizetype caret;
        QStringList words;
    };
    // A word counts only when the caret is at offset 0 or before the word. Caret 1 in "ab cd"
    // skips "b". Caret 3 in "ab cd ef", the start of "cd", skips "cd" too, leaving only "ef".
    const Case cases[] = {
        {"word at the very start counts", "func void Start()", 0, {"func", "void", "Start"}},
        {"leading blanks", "  \ta b", 0, {"a", "b"}},
        {"caret inside a word skips its rest", "ab cd", 1, {"cd"}},
        {"caret at a word start (not the text start) skips that word", "ab cd ef", 3, {"ef"}},
        {"line breaks: a word in the first column counts",
         "x\r\n\r\nfoo;bar\nbaz\rqux",
         0,
         {"x", "foo", "bar", "baz", "qux"}},
        {"break characters split words",
         "a(b)c.d@e\"f\"g'h!i[j]k{l}m|n^o\\p",
         0,
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"}},
        {"# $ % & ~ ` digits and non-ASCII are word characters",
         QString::fromUtf8("Ärger_1$ %x #y&z~`"),
         0,
         {QString::fromUtf8("Ärger_1$"), "%x", "#y&z~`"}},
        {"a word of control characters only is passed over", QString("a \x0B\x0C b"), 0, {"a", "b"}},
        {"control characters inside a word stay in it",
         QString("a\x0B"
                 "b c"),
         0,
         {QString("a\x0B"
                  "b"),
          "c"}},
        {"no words", "((( ;; \r\n ", 0, {}},
        {"empty text", "", 0, {}},
        {"caret at the end", "abc", 3, {}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to every failure message from the comparison below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wordsFrom(c.text, c.caret), c.words);
    }
}

TEST(TextStepping, FailedStepLeavesCaretAndSelection)
{
    ScriptBuffer buffer("one two;");
    ASSERT_TRUE(SynSelectNextWord(buffer));
    ASSERT_TRUE(SynSelectNextWord(buffer));
    EXPECT_EQ(buffer.selectedText(), QString("two"));
    // In "one two;" the second step selects offsets 4 to 7. Only the break character ; follows, so
    // the third step fails and must leave that selection and caret 7 untouched.
    EXPECT_FALSE(SynSelectNextWord(buffer));
    EXPECT_EQ(buffer.selectedText(), QString("two"));
    EXPECT_EQ(buffer.caret(), 7);
}

TEST(TextStepping, ForwardSearchIgnoresCaseAndLeavesStateOnFailure)
{
    ScriptBuffer buffer("x foo\r\nFOO y");
    // Offsets in "x foo\r\nFOO y" are: foo 2 to 5, FOO 7 to 10, and y at 11. A hit selects the
    // match and puts the caret at its end, so the next search starts at 5.
    ASSERT_TRUE(SearchForward(buffer, u"Foo"));
    EXPECT_EQ(buffer.selectionStart(), 2);
    EXPECT_EQ(buffer.caret(), 5);
    ASSERT_TRUE(SearchForward(buffer, u"foo"));
    EXPECT_EQ(buffer.selectionStart(), 7);
    EXPECT_EQ(buffer.caretLine(), 1);
    EXPECT_EQ(buffer.caretColumn(), 3);
    EXPECT_FALSE(SearchForward(buffer, u"foo"));
    EXPECT_EQ(buffer.selectionStart(), 7);
    EXPECT_EQ(buffer.caret(), 10);
    // "At or after the caret": a match that starts right at the caret is found.
    buffer.setCaretOffset(11);
    ASSERT_TRUE(SearchForward(buffer, u"y"));
    EXPECT_EQ(buffer.selectionStart(), 11);
    // An empty pattern counts as no match, even with the caret inside the text.
    EXPECT_FALSE(SearchForward(buffer, u""));
}

TEST(TextStepping, SelectToEndOfLine)
{
    ScriptBuffer buffer("abc def\r\nnext");
    buffer.setCaretOffset(4);
    // From offset 4 the selection runs to the end of "abc def" and stops before the CR LF. That
    // makes it "def", with the caret at 7.
    SynSelectToEndOfLine(buffer);
    EXPECT_EQ(buffer.selectedText(), QString("def"));
    EXPECT_EQ(buffer.caret(), 7);
    SynSelectToEndOfLine(buffer);  // already at the end: nothing selected
    EXPECT_FALSE(buffer.hasSelection());
    buffer.setCaret(1, 1);
    SynSelectToEndOfLine(buffer);
    EXPECT_EQ(buffer.selectedText(), QString("ext"));
}

TEST(TextStepping, CheckStringBadCharsDropsCodesThreeToThirteen)
{
    // \x01, \x02 and \x0E survive along with the letters and the space. \x03, tab, CR, LF, \x0B,
    // \x0C and \x0D are dropped.
    EXPECT_EQ(CheckStringBadChars(QString("\x01\x02\x03"
                                          "a\tb\r\n\x0B\x0C\x0D\x0E ")),
              QString("\x01\x02"
                      "ab\x0E "));
    // A string made only of characters from the dropped range counts as all bad. A single \x02,
    // which CheckStringBadChars keeps, makes the second string false.
    EXPECT_TRUE(IsOnlyBadChars(QString("\t\r\n\x05")));
    EXPECT_FALSE(IsOnlyBadChars(QString("\t\x02")));
}

TEST(TextStepping, SharedCommentRemoverKeepsPositions)
{
    struct Case {
        const char* name;
        int mode;
        QString text;
        QString expected;
    };
    // The shared text has a block comment spanning a CR LF and a line comment holding a complete
    // block comment, so each mode shows which marker it acts on.
    const QString text = "a /* x\r\ny */ b // c /* d */\r\ne";
    const Case cases[] = {
        {"both", TOEBOTH, text, "a     \r\n     b //\r\ne"},
        {"block only", TOELONG, text, "a     \r\n     b // c        \r\ne"},
        {"line only", TOESHORT, text, "a /* x\r\ny */ b //\r\ne"},
        {"unclosed block stays", TOEBOTH, "a /* b\r\nc", "a /* b\r\nc"},
        {"a line comment inside a block is blanked with it", TOEBOTH, "/* // */x", "        x"},
        {"a block opened in a line comment still runs to its end", TOEBOTH, "// /* c\r\n*/ y", "//\r\n   y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptBuffer buffer(c.text);
        // The caret is set away from 0 so the check below shows the remover moves it back to the
        // start.
        buffer.setCaretOffset(3);
        SynOverwriteFileWithoutCommentary(buffer, c.mode);
        EXPECT_EQ(buffer.text(), c.expected);
        EXPECT_EQ(buffer.caret(), 0);
    }
}

TEST(TextStepping, ScannerCommentRemovalTable)
{
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"line comment: the // stays", "a // b\r\nc", "a //\r\nc"},
        {"only the first // of a line counts", "a // b // c\nd", "a //\nd"},
        {"block comment joins the lines around it", "a/* b\r\nc */d", "ad"},
        {"a */ behind a // does not end the block", "a/*b\r\nc // */\r\nd*/e", "ae"},
        {"a block opened in a line comment is gone with it", "x // y /* z\r\nw */ v", "x //\r\nw */ v"},
        {"unclosed block stays", "a /* b\r\nconst", "a /* b\r\nconst"},
        {"the closing */ is searched after the /*", "a/*/b*/c", "ac"},
        {"empty block", "/**/x/***/y", "xy"},
        {"comment markers in strings are not special", "s = \"http://x\";\r\nt", "s = \"http://\r\nt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RemoveScannerComments(c.text), c.expected);
    }
}

TEST(ScriptBuffer, LinesColumnsAndEdits)
{
    // CR LF, lone LF and lone CR each end a line. That gives four lines at offsets ab 0-1, cd 4-5,
    // ef 7-8 and gh 10-11.
    ScriptBuffer buffer("ab\r\ncd\nef\rgh");
    EXPECT_EQ(buffer.lineCount(), 4);
    EXPECT_EQ(buffer.lineStart(2), 7);
    EXPECT_EQ(buffer.lineEnd(0), 2);
    buffer.setCaret(3, 5);  // the column is clamped to the line
    EXPECT_EQ(buffer.caret(), 12);
    EXPECT_EQ(buffer.caretLine(), 3);
    EXPECT_EQ(buffer.caretColumn(), 2);
    buffer.select(4, 6);
    buffer.replaceSelection("X\nY");
    EXPECT_EQ(buffer.text(), QString("ab\r\nX\nY\nef\rgh"));
    EXPECT_EQ(buffer.lineCount(), 5);
    EXPECT_EQ(buffer.caretLine(), 2);
    EXPECT_EQ(buffer.caretColumn(), 1);
}
