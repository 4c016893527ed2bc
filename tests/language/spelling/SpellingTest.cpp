/*
 * Checks the spell-checking pieces from the bottom up: the letter table, the walk that cuts script
 * text into words by region, whole-word search, and the dictionary sessions in German, English and
 * the substitute-letter Czech. It also covers the personal word list and finding languages and
 * dictionaries. The Spelling fixture writes small dictionaries into a temporary folder before each
 * test, and the command-line tests run the spell and letters commands through the CLI harness.
 */
#include "language/spelling/Letters.h"
#include "language/spelling/SpellCheck.h"

#include "TestDictionary.h"
#include "cli/CliHarness.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into QString, since many test strings hold non-ASCII letters.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Each pair is checked both ways and as a round trip. Letters without a substitute, such as á or
// ž, pass through unchanged, and the empty string stays empty.
TEST(Letters, TableBothWaysAndUntouchedLetters)
{
    struct Case {
        const char* czech;
        const char* pseudo;
    };
    // clang-format off
    const Case cases[] = {
        {"Řeka", "Âeka"},
        {"ěĚňŇřŘťŤďĎ", "ęĘŕŔâÂăĂëË"},
        {"á é š ž ů Ž Š", "á é š ž ů Ž Š"},
        {"Děkuji, loď!", "Dękuji, loë!"},
        {"", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(RuneshiftConvertTo(u(c.czech), true), u(c.pseudo)) << c.czech;
        EXPECT_EQ(RuneshiftConvertTo(u(c.pseudo), false), u(c.czech)) << c.pseudo;
        EXPECT_EQ(RuneshiftConvertTo(RuneshiftConvertTo(u(c.czech), true), false), u(c.czech));
    }
}

struct WalkCase {
    const char* name;
    const char* text;
    SpellRegions regions;
    QStringList words;
};

TEST(SpellWalk, RegionsAndWords)
{
    // The four flags of SpellRegions are, in order: code, strings, line comments and block
    // comments.
    const SpellRegions code{true, false, false, false};
    const SpellRegions strings{false, true, false, false};
    const SpellRegions line{false, false, true, false};
    const SpellRegions block{false, false, false, true};
    // One script line with code, a string and a line comment, so each region choice takes
    // different words from it.
    const char* dialogue = "\tAI_Output (self, other, \"DIA_Xardas_Hallo_15_00\"); //Hallo Wlet, wie gehtz?\r\n";
    // clang-format off
    const WalkCase cases[] = {
        {"line comments only",  dialogue, line,    {"Hallo", "Wlet", "wie", "gehtz"}},
        {"strings only",        dialogue, strings, {"DIA_Xardas_Hallo_15_00"}},
        {"code only",           dialogue, code,    {"AI_Output", "self", "other"}},
        {"block comment lines", "a /* eins\r\nzwei */ drei", block, {"eins", "zwei"}},
        {"unclosed string",     "x = \"abc def\r\nnext", strings, {"abc", "de"}},
        {"apostrophes",         "// don't 'quoted' it's '", line, {"don't", "quoted", "it's"}},
        {"skipped characters",  "// ab#cd ef~gh", line, {"abcd", "efgh"}},
        {"tab ends a word",     "// eins\tzwei", line, {"eins", "zwei"}},
        {"letters from 128",    "// Grüße Straße", line, {u8"Grüße", u8"Straße"}},
        {"comment in string",   "\"no // comment\" // yes", line, {"yes"}},
        {"string in comment",   "// say \"hi\" there", line, {"say", "hi", "there"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList words;
        walkSpellWords(u(c.text), c.regions, 0, INT_MAX, [&](const SpellWord& w) { words << w.word; });
        QStringList expected;
        for (const QString& w : c.words)
            expected << w;
        EXPECT_EQ(words, expected);
    }
}

TEST(SpellWalk, LineRangeAndPlaces)
{
    const QString text = "// eins\r\n// zwei drei\n// vier\r// fuenf";
    QList<SpellWord> seen;
    walkSpellWords(text, SpellRegions{}, 1, 2, [&](const SpellWord& w) { seen << w; });
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].word, "zwei");
    EXPECT_EQ(seen[0].line, 1);
    EXPECT_EQ(seen[0].offset, text.indexOf("zwei"));
    EXPECT_EQ(seen[2].word, "vier");
    EXPECT_EQ(seen[2].line, 2);
}

// A TextRange is a start and a length. Wlett, xWlet and Wlet_ are not whole words, because letters
// and the underscore join onto the word, so only positions 0 and 29 match. An apostrophe inside a
// word is part of it, and an empty search word finds nothing.
TEST(SpellWalk, WholeWordOccurrences)
{
    const QString text = "Wlet Wlett xWlet Wlet_ don't Wlet";
    EXPECT_EQ(wholeWordOccurrences(text, u"Wlet"), (QList<TextRange>{{0, 4}, {29, 4}}));
    EXPECT_EQ(wholeWordOccurrences(text, u"don't"), (QList<TextRange>{{23, 5}}));
    EXPECT_TRUE(wholeWordOccurrences(text, u"").isEmpty());
}

// Each test gets fresh dictionaries. open looks a language up by value (second argument 0) and
// opens it from the temporary folder given with a trailing slash; if it fails, the error text is
// reported.
class Spelling : public ::testing::Test {
protected:
    void SetUp() override { writeTestDictionaries(dir.path()); }
    std::unique_ptr<SpellLanguageSession> open(int value)
    {
        QString error;
        auto s = SpellLanguageSession::open(*SpellLanguages::find(value, 0), {dir.path() + "/"}, &error);
        EXPECT_TRUE(s) << error.toStdString();
        return s;
    }
    QTemporaryDir dir;
};

TEST_F(Spelling, CommentsOnlyMarksCommentWordsNotTheOutputId)
{
    auto de = open(1);
    ASSERT_TRUE(de);
    const QString text =
        u("\tAI_Output (self, other, \"DIA_Xardas_Hallo_15_00\"); //Hallo Wlet, wie gehtz? a\r\n"
          "\t// Wlet again, Grüße Straße\r\n");
    const SpellCheckResult r = checkSpelling(text, SpellRegions{false, false, true, false}, 0, INT_MAX,
                                             [&](const QString& w) { return de->IsKnownWord(w); });
    EXPECT_EQ(r.terms, QStringList({"Wlet", "gehtz", "again"}));
    ASSERT_EQ(r.places.size(), 4);
    EXPECT_EQ(r.places[2].line, 1);  // the second Wlet
}

// The German dictionary declares ISO8859-1, so words are converted to that encoding before lookup;
// a Greek word cannot be converted and is simply unknown. Suggestions come from edits such as Wlet
// to Welt. The English WORDCHARS line keeps the apostrophe, so don't is known and is suggested for
// dont.
TEST_F(Spelling, DictionaryConvertsToItsEncodingAndSuggests)
{
    auto de = open(1);
    ASSERT_TRUE(de);
    EXPECT_EQ(de->dictionary().encoding(), "ISO8859-1");
    EXPECT_TRUE(de->IsKnownWord(u("Grüße")));
    EXPECT_FALSE(de->IsKnownWord(u("Grüsse")));
    EXPECT_FALSE(de->IsKnownWord(u("Ωμέγα")));  // no ISO-8859-1 letters for it: unknown, not a crash
    EXPECT_TRUE(de->Suggest("Wlet").contains("Welt"));
    EXPECT_TRUE(de->Suggest(u("Strase")).contains(u("Straße")));

    auto en = open(0);
    ASSERT_TRUE(en);
    EXPECT_TRUE(en->IsKnownWord("don't"));
    EXPECT_TRUE(en->Suggest("dont").contains("don't"));
}

// The Czech dictionary holds real Czech letters in UTF-8. Words written with substitute letters
// are still found, and suggestions come back in substitute letters.
TEST_F(Spelling, PseudoCzechChecksAndSuggestsInSubstituteLetters)
{
    auto cs = open(SpellLanguages::CzechPseudo);
    ASSERT_TRUE(cs);
    EXPECT_TRUE(cs->IsKnownWord(u("âeka")));    // řeka
    EXPECT_TRUE(cs->IsKnownWord(u("dękuji")));  // děkuji
    EXPECT_FALSE(cs->IsKnownWord(u("âekx")));
    EXPECT_TRUE(cs->Suggest(u("âekz")).contains(u("âeka")));
}

// savePersonal returns an empty string on success. After reopening, the added words are known
// again, but the ignored word is not, because ignoring is not saved. personalWords comes back in
// alphabetical order, not in the order the words were added.
TEST_F(Spelling, PersonalWordListRoundTrip)
{
    auto de = open(1);
    ASSERT_TRUE(de);
    EXPECT_FALSE(de->IsKnownWord("Xardas"));
    de->dictionary().addWord("Xardas");
    de->dictionary().addWord(u("Grüßgott"));
    de->dictionary().ignoreWord("Beliar");
    EXPECT_TRUE(de->IsKnownWord("Xardas"));
    EXPECT_TRUE(de->IsKnownWord("Beliar"));
    const QString list = dir.filePath("words/de_DE.txt");
    QDir().mkpath(dir.filePath("words"));
    ASSERT_EQ(de->dictionary().savePersonal(list), "");

    auto again = open(1);
    ASSERT_TRUE(again->dictionary().loadPersonal(list));
    EXPECT_TRUE(again->IsKnownWord("Xardas"));
    EXPECT_TRUE(again->IsKnownWord(u("Grüßgott")));
    EXPECT_FALSE(again->IsKnownWord("Beliar"));  // ignoring lasts one run
    EXPECT_EQ(again->dictionary().personalWords(), QStringList({u("Grüßgott"), "Xardas"}));
}

// Auto with language 1 resolves to the German dictionary. Fourteen languages exist, so value 14
// finds none. Value 13 needs la_LA, which the fixture never writes, so opening it fails with an
// error naming it.
TEST_F(Spelling, LanguagesAndMissingDictionaries)
{
    const SpellLanguage* autoGerman = SpellLanguages::find(SpellLanguages::Auto, 1);
    ASSERT_TRUE(autoGerman);
    EXPECT_EQ(autoGerman->dictionary, "de_DE");
    EXPECT_EQ(autoGerman->caption, "Deutsch DE");
    EXPECT_EQ(SpellLanguages::find(14, 0), nullptr);
    EXPECT_EQ(SpellLanguages::all().size(), 14);

    QString error;
    EXPECT_FALSE(SpellLanguageSession::open(*SpellLanguages::find(13, 0), {dir.path() + "/"}, &error));
    EXPECT_TRUE(error.contains("la_LA"));

    // Names are found whatever their letter case; a dictionary with one file missing is not found.
    QTemporaryDir other;
    // The .aff and .dic names differ in letter case from de_DE and from each other, yet both are
    // found; fr_FR has no .dic file and is not found.
    writeBytes(other.filePath("DE_de.AFF"), "SET UTF-8\n");
    writeBytes(other.filePath("de_de.Dic"), "1\nWort\n");
    writeBytes(other.filePath("fr_FR.aff"), "SET UTF-8\n");
    EXPECT_TRUE(SpellLanguages::locate("de_DE", {other.path()}).found());
    EXPECT_FALSE(SpellLanguages::locate("fr_FR", {other.path()}).found());
    EXPECT_FALSE(Dictionary::load(other.filePath("fr_FR.aff"), other.filePath("fr_FR.dic"), &error));
}

// ---------------------------------------------------------------- command line

TEST_F(Spelling, CliReportsMisspellingsInStringsAndComments)
{
    QTemporaryDir work;
    const QString file = work.filePath("DIA_Test.d");
    writeFile(file,
              "instance DIA_Gruesse (C_INFO)\r\n{\r\n"
              "\tdescription = \"Hallo Wlet\";\r\n"
              "};\r\n"
              "\tAI_Output (self, other, \"DIA_Gruesse_15_00\"); //Gr\xFC\xDF"
              "e, wie gehtz es?\r\n"
              "/* Mann\r\n komm herr */\r\n");
    const CliRun r =
        cli({"spell", "--lang", "de_DE", "--dict-dir", dir.path(), "--regions", "strings,comments,block", work.path()});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    const QString shown = QDir::toNativeSeparators(file);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(shown + ":3:23: Wlet -> ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("Welt"));
    EXPECT_TRUE(lines[1].startsWith(shown + ":5:61: gehtz")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(shown + ":7:7: herr")) << lines[2].toStdString();
    // The output id in the string is a name, not prose; --all-words reads it too.
    EXPECT_FALSE(r.out.contains("DIA_Gruesse"));
    const CliRun all = cli({"spell", "--dict-dir", dir.path(), "--all-words", "--no-suggestions", file});
    EXPECT_TRUE(all.out.contains(shown + ":5:27: DIA_Gruesse_15_00\n")) << all.out.toStdString();

    // The mod's own words.
    writeFile(work.filePath("words.txt"), "gehtz\nherr\n");
    // With gehtz and herr in the words file, only Wlet in the string is still reported.
    const CliRun own =
        cli({"spell", "--dict-dir", dir.path(), "--words", work.filePath("words.txt"), "--no-suggestions", file});
    EXPECT_EQ(own.out, shown + ":3:23: Wlet\n");
    EXPECT_EQ(cli({"spell", "--dict-dir", dir.path(), "--words", work.filePath("none.txt"), file}).code, 2);

    const CliRun clean = cli({"spell", "--dict-dir", dir.path(), "--regions", "comments", "--no-suggestions", file});
    EXPECT_EQ(clean.code, 1);
    EXPECT_EQ(clean.out, shown + ":5:61: gehtz\n");

    writeFile(work.filePath("good.d"), "// Hallo Welt\r\n");
    EXPECT_EQ(cli({"spell", "--dict-dir", dir.path(), work.filePath("good.d")}).code, 0);
    EXPECT_EQ(cli({"spell", "--dict-dir", dir.path(), "--regions", "nonsense", file}).code, 2);
    // A dictionary that cannot be found gives exit code 1 and an error naming it.
    const CliRun missing = cli({"spell", "--lang", "la_LA", "--dict-dir", dir.path(), file});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("la_LA"));
}

// Converts in place to the substitute letters and back; the bytes afterwards equal the original
// UTF-8 bytes exactly. A file that does not exist gives a non-zero exit code.
TEST(LettersCli, ConvertsAFileInPlaceKeepingItsEncoding)
{
    QTemporaryDir work;
    const QString file = work.filePath("text.d");
    const QByteArray czech = QString::fromUtf8("// Řeka a loď\r\n").toUtf8();
    writeFile(file, czech);
    EXPECT_EQ(cli({"letters", "to-pseudo", file}).code, 0);
    EXPECT_EQ(readFile(file), QString::fromUtf8("// Âeka a loë\r\n").toUtf8());
    EXPECT_EQ(cli({"letters", "from-pseudo", file}).code, 0);
    EXPECT_EQ(readFile(file), czech);
    EXPECT_NE(cli({"letters", "to-pseudo", work.filePath("missing.d")}).code, 0);
}

}  // namespace
