/*
 * Checks the completion list for Gothic scripts, both the word list it builds and how it behaves
 * in a live QsciScintilla. The Editor helper makes the application first, shows an editor with the
 * given text, loads the shipped words from the data folder and binds the completion to that
 * editor. caretAfter places the caret behind a snippet, measured in UTF-8 bytes because Scintilla
 * positions are byte offsets. Keys are sent to the editor with QTest, and isOpen, currentWord and
 * shownWords report the list's state after each key.
 */
#include "language/widgets/GothicCompletion.h"

#include "TestApp.h"

#include "language/WordLists.h"

#include <Qsci/qsciscintilla.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList shippedWords()
{
    // The data folder path is joined at compile time from the MERVALIND_DATA_TREE macro and a
    // literal.
    return GothicCompletion::CompletionWordsFromDataFolder(QStringLiteral(MERVALIND_DATA_TREE "/data"));
}

struct Editor {
    // Nesting puts testApp in a member constructor that runs before the editor member is built,
    // because members are built in declaration order.
    struct AppFirst {
        AppFirst() { testApp(); }
    } appFirst;  // the application exists before the editor
    QsciScintilla editor;
    GothicCompletion completion;

    explicit Editor(const QString& text)
    {
        // UTF-8 mode keeps Scintilla's byte positions in step with the toUtf8 offsets caretAfter
        // computes.
        editor.setUtf8(true);
        editor.resize(600, 300);
        editor.show();
        editor.setText(text);
        completion.setWords(shippedWords());
        completion.bind(&editor);
    }
    void caretAfter(const QString& what)
    {
        const QByteArray bytes = editor.text().toUtf8();
        // Gives the byte offset just past the first occurrence. In "  npc_gettal" the word starts
        // at byte 2 and has 10 bytes, so the caret goes to 12. A missing snippet gives -1 plus its
        // length.
        const int at = int(bytes.indexOf(what.toUtf8())) + int(what.toUtf8().size());
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at);
    }
    long caret() { return editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    QString selectedItem()
    {
        // A fixed 1024-byte buffer; a reported length of zero or less yields an empty string.
        QByteArray buffer(1024, '\0');
        const long n = editor.SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, buffer.data());
        return QString::fromUtf8(buffer.left(n > 0 ? n : 0));
    }
};

}  // namespace

TEST(GothicCompletion, WordsOfTheVocabulary)
{
    const QStringList words = GothicCompletion::BuildCompletionWords(
        ScriptKeywords(), {QStringLiteral("ITMW_1H_Blessed_01"), QStringLiteral("ItMw_1h_Blessed_01")},
        {QStringLiteral("aboveFloor"), QStringLiteral("B_Say")});
    // The count takes ScriptKeywords as 31 entries and adds the four given words, with neither
    // spelling of the blessed name merged away.
    EXPECT_EQ(words.size(), 31 + 4);
    EXPECT_TRUE(words.contains(QStringLiteral("instance")));
    EXPECT_TRUE(words.contains(QStringLiteral("aboveFloor")));
    // Two spellings of one name stay two entries.
    EXPECT_EQ(words.filter(QStringLiteral("blessed_01"), Qt::CaseInsensitive).size(), 2);
    // Sorting a copy with SortWords and comparing it shows the list already comes out in that
    // order.
    QStringList sorted = words;
    SortWords(sorted);
    EXPECT_EQ(words, sorted);

    // Names of the help list that the lists lack join; those they have do not come twice.
    THelpList list;
    list.HelpListItemNew(QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("My_Own_Func"), {}, {}, {});
    list.HelpListItemNew(QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("b_say"), {}, {}, {});
    const QStringList withHelp =
        GothicCompletion::BuildCompletionWords(ScriptKeywords(), {}, {QStringLiteral("B_Say")}, &list);
    EXPECT_TRUE(withHelp.contains(QStringLiteral("My_Own_Func")));
    // b_say differs from B_Say only in letter case and is left out, so help-list names join only
    // when no list word matches them regardless of case.
    EXPECT_FALSE(withHelp.contains(QStringLiteral("b_say")));

    const QStringList shipped = shippedWords();
    // A lower bound rather than an exact count of the shipped words.
    EXPECT_GT(shipped.size(), 3000);
    EXPECT_TRUE(shipped.contains(QStringLiteral("Npc_GetTalentSkill")));
}

TEST(GothicCompletion, CtrlSpaceOpensAFilteredList)
{
    // The two leading blanks put the word after whitespace rather than at the line start.
    Editor e(QStringLiteral("  npc_gettal"));
    e.caretAfter(QStringLiteral("npc_gettal"));
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.completion.isOpen());
    EXPECT_EQ(e.completion.currentWord(), QStringLiteral("npc_gettal"));
    // Every shown word must start with the typed text, whatever its letter case.
    for (const QString& w : e.completion.shownWords())
        EXPECT_TRUE(w.startsWith(QStringLiteral("npc_gettal"), Qt::CaseInsensitive)) << w.toStdString();
    EXPECT_TRUE(e.completion.shownWords().contains(QStringLiteral("Npc_GetTalentSkill")));
    EXPECT_EQ(e.editor.text(), QStringLiteral("  npc_gettal"));  // no blank typed

    // Typing filters again.
    QTest::keyClicks(&e.editor, QStringLiteral("ents"));
    ASSERT_TRUE(e.completion.isOpen());
    EXPECT_EQ(e.completion.currentWord(), QStringLiteral("npc_gettalents"));
    EXPECT_EQ(e.completion.shownWords(), QStringList{QStringLiteral("Npc_GetTalentSkill")});

    // Enter puts the chosen spelling in place of the word.
    QTest::keyClick(&e.editor, Qt::Key_Return);
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_EQ(e.editor.text(), QStringLiteral("  Npc_GetTalentSkill"));
}

TEST(GothicCompletion, RightAndLeftMoveTheWordsEnd)
{
    // The line break after the name lets Right be tried at the line's end without reaching the
    // next line.
    Editor e(QStringLiteral("x = Npc_GetTalentSkill\r\nnext"));
    e.caretAfter(QStringLiteral("Npc_Get"));
    const long start = e.caret();
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.completion.isOpen());
    EXPECT_EQ(e.completion.currentWord(), QStringLiteral("Npc_Get"));

    // Right takes the next character of the text into the word and moves the caret one byte; the
    // list stays open and filters again.
    QTest::keyClick(&e.editor, Qt::Key_Right);
    EXPECT_EQ(e.completion.currentWord(), QStringLiteral("Npc_GetT"));
    EXPECT_EQ(e.caret(), start + 1);
    EXPECT_TRUE(e.completion.isOpen());
    for (const QString& w : e.completion.shownWords())
        EXPECT_TRUE(w.startsWith(QStringLiteral("Npc_GetT"), Qt::CaseInsensitive));

    // Two Left presses from start + 1 end one byte before start, taking the last character off the
    // original word.
    QTest::keyClick(&e.editor, Qt::Key_Left);
    QTest::keyClick(&e.editor, Qt::Key_Left);
    EXPECT_EQ(e.completion.currentWord(), QStringLiteral("Npc_Ge"));
    EXPECT_EQ(e.caret(), start - 1);

    // At the line's end Right changes nothing.
    e.caretAfter(QStringLiteral("Npc_GetTalentSkill"));
    const long end = e.caret();
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.completion.isOpen());
    QTest::keyClick(&e.editor, Qt::Key_Right);
    EXPECT_EQ(e.completion.currentWord(), QStringLiteral("Npc_GetTalentSkill"));
    EXPECT_EQ(e.caret(), end);
    EXPECT_TRUE(e.completion.isOpen());

    // With an empty word Left changes nothing.
    QTest::keyClick(&e.editor, Qt::Key_Escape);
    // The caret stands right after a blank, so the word under it is empty.
    e.caretAfter(QStringLiteral("x = "));
    const long blank = e.caret();
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.completion.isOpen());
    EXPECT_EQ(e.completion.currentWord(), QString());
    QTest::keyClick(&e.editor, Qt::Key_Left);
    EXPECT_EQ(e.caret(), blank);
}

// The words of a source are built once, when the list first needs them; a new source replaces them.
TEST(GothicCompletion, WordSourceIsBuiltWhenTheListFirstNeedsIt)
{
    Editor e(QStringLiteral("  my_o"));
    int built = 0;
    // The counter shows how often the source runs; setting the source alone must not call it.
    e.completion.setWordSource([&built] {
        ++built;
        return QStringList{QStringLiteral("My_Own_Func"), QStringLiteral("Other")};
    });
    EXPECT_EQ(built, 0);
    e.caretAfter(QStringLiteral("my_o"));
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.completion.isOpen());
    EXPECT_EQ(e.completion.shownWords(), QStringList{QStringLiteral("My_Own_Func")});
    EXPECT_EQ(built, 1);
    // words() after the list was built returns the cached two entries without running the source
    // again.
    EXPECT_EQ(e.completion.words().size(), 2);
    EXPECT_EQ(built, 1);
    // A new source replaces the cached words, and the next words() builds from it.
    e.completion.setWordSource([] { return QStringList{QStringLiteral("Third")}; });
    EXPECT_EQ(e.completion.words(), QStringList{QStringLiteral("Third")});
}

TEST(GothicCompletion, UnboundEditorGetsNoList)
{
    Editor e(QStringLiteral("npc_"));
    e.caretAfter(QStringLiteral("npc_"));
    e.completion.bind(nullptr);
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    // Asks Scintilla itself whether an autocompletion list is active, not the completion object.
    EXPECT_FALSE(e.editor.SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
    EXPECT_EQ(e.completion.boundEditor(), nullptr);
}

TEST(GothicCompletion, EndCharactersCloseTheList)
{
    Editor e(QStringLiteral("B_Sa"));
    e.caretAfter(QStringLiteral("B_Sa"));
    QTest::keyClick(&e.editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(e.completion.isOpen());
    // "(" ends the word: the list closes, and the character is still typed into the text.
    QTest::keyClicks(&e.editor, QStringLiteral("("));
    EXPECT_FALSE(e.completion.isOpen());
    EXPECT_EQ(e.editor.text(), QStringLiteral("B_Sa("));
}
