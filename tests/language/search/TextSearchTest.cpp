/*
 * Checks the text search and replace functions against a ScriptBuffer, one table row per option
 * bit or combination. Each row sets a selection, calls SearchReplace, and compares the returned
 * count, the text, and the anchor and caret afterwards. Further tests cover the document-level
 * search and replace commands and how the dialog checkboxes map to option bits.
 */
#include "language/search/TextSearch.h"

#include <gtest/gtest.h>

namespace {

// One table case: the input buffer and selection, the call's arguments, and the expected count,
// text and selection.
struct Row {
    const char* name;
    const char* text;
    qsizetype anchor;  // selection before the call (anchor, caret)
    qsizetype caret;
    const char* what;
    const char* replacement;
    // An OR of the SEARCH* flags; 0 means a forward, case-insensitive search from the caret.
    int options;
    // The number SearchReplace should return: matches found or replaced.
    int count;
    const char* textAfter;
    qsizetype anchorAfter;
    qsizetype caretAfter;
};

TEST(SearchReplace, EveryOptionBit)
{
    // A search starts at the caret, so the first row skips the foo at 0 and selects 8..11. A
    // backwards match leaves the caret at its start (7,4). An underscore counts as a word letter,
    // so _foo is not a whole word. Replacing leaves no selection; backwards the caret stays before
    // the replacement. Replace All in 2..5 changes the two x inside it, and the selection grows by
    // one letter per change to 2..7. Replacement text is never searched again, so a becomes aa
    // only once.
    const std::vector<Row> rows = {
        {"next from the caret", "foo bar foo", 0, 1, "foo", "", 0, 1, "foo bar foo", 8, 11},
        {"letter case ignored", "FOO bar", 0, 0, "foo", "", 0, 1, "FOO bar", 0, 3},
        {"match case", "Foo foo", 0, 0, "foo", "", SEARCHMATCHCASE, 1, "Foo foo", 4, 7},
        {"whole word", "foobar _foo foo", 0, 0, "foo", "", SEARCHWHOLEWORD, 1, "foobar _foo foo", 12, 15},
        {"backwards from the caret", "foo foo foo", 9, 9, "foo", "", SEARCHBACKWARDS, 1, "foo foo foo", 7, 4},
        {"entire scope from the start", "foo foo", 7, 7, "foo", "", SEARCHENTIRESCOPE, 1, "foo foo", 0, 3},
        {"entire scope backwards from the end", "foo foo", 0, 0, "foo", "", SEARCHENTIRESCOPE | SEARCHBACKWARDS, 1,
         "foo foo", 7, 4},
        {"selected only", "foo foo foo", 2, 9, "foo", "", SEARCHSELECTEDONLY, 1, "foo foo foo", 4, 7},
        {"replace the next", "a a a", 1, 1, "a", "bb", SEARCHREPLACE, 1, "a bb a", 4, 4},
        {"replace backwards", "a a a", 3, 3, "a", "bb", SEARCHREPLACE | SEARCHBACKWARDS, 1, "a bb a", 2, 2},
        {"replace all after the caret", "a a a", 1, 1, "A", "b", SEARCHREPLACEALL, 2, "a b b", 5, 5},
        {"replace all in the selection", "x x x x", 2, 5, "x", "yy", SEARCHREPLACEALL | SEARCHSELECTEDONLY, 2,
         "x yy yy x", 2, 7},
        {"replace all, whole words, match case", "id Id idx id", 0, 0, "id", "no",
         SEARCHREPLACEALL | SEARCHWHOLEWORD | SEARCHMATCHCASE, 2, "no Id idx no", 12, 12},
        {"replacement holding the text", "ab", 0, 0, "a", "aa", SEARCHREPLACEALL, 1, "aab", 2, 2},
        {"nothing found", "abc", 1, 1, "x", "y", SEARCHREPLACEALL, 0, "abc", 1, 1},
        {"empty search text", "abc", 0, 0, "", "y", SEARCHREPLACEALL, 0, "abc", 0, 0},
        {"umlauts ignore letter case", "Ärger ärger", 0, 1, "ärger", "", 0, 1, "Ärger ärger", 6, 11},
    };
    for (const Row& row : rows) {
        // Names the failing row in the test output.
        SCOPED_TRACE(row.name);
        ScriptBuffer buffer(QString::fromUtf8(row.text));
        buffer.select(row.anchor, row.caret);
        const int count =
            SearchReplace(buffer, QString::fromUtf8(row.what), QString::fromUtf8(row.replacement), row.options);
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(buffer.text(), QString::fromUtf8(row.textAfter));
        EXPECT_EQ(buffer.anchor(), row.anchorAfter);
        EXPECT_EQ(buffer.caret(), row.caretAfter);
    }
}

// Search wraps around: with the caret at 12, past the last foo at 8..11, it selects the first one
// at 0..3. Replace starts at the caret (5), so only the second foo changes. Replace All counts
// from the start even with the caret at the end of the text.
TEST(SearchReplace, DocumentCommands)
{
    // "Search" with the caret after the last occurrence wraps to the first.
    ScriptBuffer buffer(QStringLiteral("foo bar foo end"));
    buffer.setCaretOffset(12);
    EXPECT_TRUE(SearchInDocument(buffer, QStringLiteral("foo"), 0));
    EXPECT_EQ(buffer.selectionStart(), 0);
    EXPECT_EQ(buffer.selectionEnd(), 3);
    // With no occurrence at all nothing changes.
    buffer.setCaretOffset(5);
    EXPECT_FALSE(SearchInDocument(buffer, QStringLiteral("zzz"), 0));
    EXPECT_EQ(buffer.caret(), 5);
    EXPECT_FALSE(buffer.hasSelection());
    // "Replace" from the caret, "Replace All" from the start whatever the caret.
    EXPECT_TRUE(ReplaceInDocument(buffer, QStringLiteral("foo"), QStringLiteral("x"), 0));
    EXPECT_EQ(buffer.text(), QStringLiteral("foo bar x end"));
    buffer.setCaretOffset(buffer.text().size());
    EXPECT_EQ(ReplaceAllInDocument(buffer, QStringLiteral("x"), QStringLiteral("foo"), 0), 1);
    EXPECT_EQ(ReplaceAllInDocument(buffer, QStringLiteral("foo"), QStringLiteral("y"), 0), 2);
    EXPECT_EQ(buffer.text(), QStringLiteral("y bar y end"));
}

// The six checkboxes together give bits 1, 2, 4, 8, 16 and 128; none of them produces 64.
TEST(SearchReplace, MakeOptions)
{
    EXPECT_EQ(MakeOptions({}), 0);
    EXPECT_EQ(MakeOptions({true, true, true, true, true, true}), 1 | 2 | 4 | 8 | 16 | 128);
    SearchChecks checks;
    checks.wholeWord = true;
    checks.selectedOnly = true;
    EXPECT_EQ(MakeOptions(checks), SEARCHWHOLEWORD | SEARCHSELECTEDONLY);
}

}  // namespace
