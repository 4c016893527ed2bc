/*
 * Tests StyleGothicLine, which gives every byte of a line a style and returns the comment state
 * for the next line. Other tests check how a GothicVocabulary classifies words, including the word
 * lists shipped with the program, and how CountFoldBraces counts braces. Rows write the expected
 * styles as one letter per byte.
 */
#include "language/GothicTokens.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One letter per style, so a row reads like the line it styles.
char letter(int style)
{
    // A style number indexes this string, so each style shows as one letter in a row.
    static const char letters[] = "_cbpsKCONYIvP";
    return letters[style];
}

GothicVocabulary vocabulary()
{
    GothicVocabulary words;
    words.setWords({QStringLiteral("FUNC"), QStringLiteral("IF"), QStringLiteral("VOID"), QStringLiteral("INT")},
                   {QStringLiteral("ItMw_1h_Sword"), QStringLiteral("MAX_Count")},
                   {QStringLiteral("Npc_GetTalentSkill"), QStringLiteral("B_Say")});
    return words;
}

// stateIn is the comment state carried over from the line before, and stateOut the state this line
// hands on.
struct Row {
    const char* line;
    int stateIn;
    const char* styles;
    int stateOut;
};

}  // namespace

TEST(GothicTokens, StylesEveryByteOfALine)
{
    const Row rows[] = {
        {"if (x)", 0, "KK_YII", 0},  // "x)" is one word
        {"if(x)", 0, "IIIII", 0},    // a word runs on to the next blank
        {"IF If iF", 0, "KK_KK_KK", 0},
        {"func void B_SAY ()", 0, "KKKK_KKKK_OOOOO_YY", 0},
        {"func void B_SAY()", 0, "KKKK_KKKK_IIIIIII", 0},
        {"itmw_1H_SWORD max_count", 0, "CCCCCCCCCCCCC_CCCCCCCCC", 0},
        {"x = 42;", 0, "I_Y_NNY", 0},
        {"0x1F+2.5", 0, "NNNNYNNN", 0},
        {"a // note", 0, "I_ccccccc", 0},
        {"a//b", 0, "IIII", 0},  // a comment starts only where a token starts
        {"/* open", 0, "bbbbbbb", GothicBlockComment},
        {"still */ x", GothicBlockComment, "bbbbbbbb_I", 0},
        {"(* old *) y", 0, "ppppppppp_I", 0},
        {"(* open", 0, "ppppppp", GothicParenComment},
        {"a *) if", GothicParenComment, "pppp_KK", 0},
        {"*/ not closed here", GothicParenComment, "pppppppppppppppppp", GothicParenComment},
        {"s = \"if // no\";", 0, "I_Y_ssssssssssY", 0},
        {"\"open", 0, "sssss", 0},  // a string ends at its line end
        {"{ }", 0, "Y_Y", 0},
        {"\tif\r\n", 0, "_KK__", 0},
    };
    const GothicVocabulary words = vocabulary();
    for (const Row& row : rows) {
        const QByteArray text(row.line);
        // Filled with 255 first, so a byte left unstyled cannot pass for style 0.
        std::vector<std::uint8_t> styles(std::size_t(text.size()), 255);
        const int state = StyleGothicLine(text.constData(), int(text.size()), row.stateIn, words, styles.data());
        std::string got;
        for (std::uint8_t s : styles)
            got += letter(s);
        EXPECT_EQ(got, row.styles) << row.line;
        EXPECT_EQ(state, row.stateOut) << row.line;
    }
}

TEST(GothicTokens, NonAsciiLettersStayInsideWords)
{
    const GothicVocabulary words = vocabulary();
    // "Ä" is two bytes in UTF-8, so the five letters of "Ärger" give six identifier bytes.
    const QByteArray text = QStringLiteral("Ärger if").toUtf8();
    std::vector<std::uint8_t> styles(std::size_t(text.size()));
    StyleGothicLine(text.constData(), int(text.size()), 0, words, styles.data());
    const std::vector<std::uint8_t> expected = {GothicIdentifier, GothicIdentifier, GothicIdentifier,
                                                GothicIdentifier, GothicIdentifier, GothicIdentifier,
                                                GothicDefault,    GothicKeyword,    GothicKeyword};
    EXPECT_EQ(styles, expected);
}

TEST(GothicTokens, ShippedListsClassifyCaseInsensitively)
{
    // The shipped lists are classified ignoring case, and a name in none of them is an identifier.
    const GothicVocabulary words = GothicVocabulary::fromDataFolder(QStringLiteral(MERVALIND_DATA_TREE "/data"));
    EXPECT_GT(words.size(), 1000);
    EXPECT_EQ(words.classify("instance"), GothicKeyword);
    EXPECT_EQ(words.classify("SELF"), GothicKeyword);
    EXPECT_EQ(words.classify("npc_gettalentskill"), GothicObject);
    EXPECT_EQ(words.classify("NPC_GETTALENTSKILL"), GothicObject);
    EXPECT_EQ(words.classify("c_npc"), GothicObject);
    EXPECT_EQ(words.classify("AIV_MM_REAL_ID"), GothicConstant);
    EXPECT_EQ(words.classify("aiv_mm_real_id"), GothicConstant);
    EXPECT_EQ(words.classify("NotAName_xyz"), GothicIdentifier);
}

TEST(GothicTokens, FoldBracesCountOnlySymbols)
{
    struct BraceRow {
        const char* line;
        const char* styles;
        int opened;
        int closed;
    };
    // Only bytes styled as symbols count. A close after an open on the same line cancels it ("{ }"
    // gives 0 and 0), but a close before an open does not ("} else {" gives 1 and 1).
    const BraceRow rows[] = {
        {"{", "Y", 1, 0},       {"}", "Y", 0, 1},       {"{ }", "Y_Y", 0, 0}, {"} else {", "Y_IIII_Y", 1, 1},
        {"\"{\"", "sss", 0, 0}, {"// {", "cccc", 0, 0},
    };
    for (const BraceRow& row : rows) {
        std::vector<std::uint8_t> styles;
        for (const char* s = row.styles; *s; ++s)
            styles.push_back(std::uint8_t(std::string("_cbpsKCONYIvP").find(*s)));
        const BraceCount count = CountFoldBraces(row.line, int(strlen(row.line)), styles.data());
        EXPECT_EQ(count.opened, row.opened) << row.line;
        EXPECT_EQ(count.closed, row.closed) << row.line;
    }
}
