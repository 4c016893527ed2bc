/*
 * Checks the generate command against the same generator functions the program's pages use. Each
 * test builds the fields by hand, formats them with CreateItem or CreateAnimalSeries, and expects
 * the command to print exactly those lines joined with CR LF. Error tables check that option
 * mistakes give code 2, that field validation failures give code 1 naming the field, and that
 * neither prints anything to out. A last test runs both script checks over a generated fixture
 * script.
 */
#include "cli/CliHarness.h"
#include "generators/AnimalGenerator.h"
#include "generators/ItemGenerator.h"

#include <gtest/gtest.h>

namespace {

// Joins the lines with CR LF and adds one more at the end, so {"a", "b"} gives a, CR LF, b, CR LF.
QString crlf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

TEST(GenerateCommands, ItemPrintsWhatThePageWrites)
{
    const CliRun r = cli({"generate", "item", "--category", "healing potion", "--id", "ITPO_Herb_01", "--name",
                          "Herbal \"Tea\"", "--value", "25", "--life", "40", "--text1", "Tastes of mint"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The test pairs --category "healing potion" with category 5, and --text1 with the first text
    // slot.
    ItemFields f;
    applyItemCategory(f, 5);
    f.id = QStringLiteral("ITPO_Herb_01");
    f.name = QStringLiteral("Herbal \"Tea\"");
    f.value = QStringLiteral("25");
    f.lifeValue = QStringLiteral("40");
    f.texts[0] = true;
    f.textValues[0] = QStringLiteral("Tastes of mint");
    // prepareItemFields returns an empty string when the fields pass its checks, so the comparison
    // is made on valid fields.
    ASSERT_EQ(prepareItemFields(f), QString());
    EXPECT_EQ(r.out, crlf(CreateItem(f, AppIdentity{})));
    // The first text slot is written as TEXT[2].
    EXPECT_TRUE(r.out.contains("  TEXT[2]                       = \"Tastes of mint\";\r\n"));
    // Double quotes inside the name are written as single quotes, because the script string itself
    // is delimited by double quotes.
    EXPECT_TRUE(r.out.contains("= \"Herbal 'Tea'\";\r\n"));

    // A category by number, list options by name, a document and every bonus.
    const CliRun ring = cli({"generate", "item", "--category", "17", "--material", "mat_stone", "--bonus-fire", "5"});
    ASSERT_EQ(ring.code, 0) << ring.err.toStdString();
    EXPECT_TRUE(ring.out.contains("  material                      = MAT_STONE;\r\n"));
    EXPECT_TRUE(ring.out.contains("const int Prot_Fir_Ri_Item_01 = 5;\r\n"));
    const CliRun map = cli({"generate", "item", "--category", "Just An Item", "--document", "Map"});
    ASSERT_EQ(map.code, 0) << map.err.toStdString();
    EXPECT_TRUE(map.out.contains("  Doc_Show(Document);\r\n"));
    EXPECT_TRUE(map.out.contains("  on_state[0]                   = Use_It_Item_01;\r\n"));
}

TEST(GenerateCommands, ItemMistakesPrintNothing)
{
    struct Case {
        QStringList args;
        int code;
        const char* errorPart;
    };
    // Five effect and text options against a limit of four trigger "at most four". A non-numeric
    // value and an id with a space both pass parsing but fail validation, with code 1.
    const std::vector<Case> cases = {
        {{"generate", "item"}, 2, "needs --category"},
        {{"generate", "item", "--category", "Sword"}, 2, "unknown category"},
        {{"generate", "item", "--category", "Plant", "--wear", "Cloak"}, 2, "--wear takes one of"},
        {{"generate", "item", "--category", "Plant", "--counter", "1,2"}, 2, "three thresholds"},
        {{"generate", "item", "--category", "Plant", "--bogus"}, 2, "unknown option --bogus"},
        {{"generate", "item", "--category", "Plant", "--life", "1", "--mana", "1", "--strength", "1", "--speed", "1",
          "--text1", "x"},
         2,
         "at most four"},
        {{"generate", "item", "--category", "Plant", "--value", "ten"}, 1, "\"Item Value\""},
        {{"generate", "item", "--category", "Plant", "--id", "Item 01"}, 1, "\"Item Identifier\""},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.errorPart)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    }
}

TEST(GenerateCommands, AnimalPrintsWhatThePageWrites)
{
    const CliRun r = cli({"generate", "animal", "--species", "scavenger", "--strength", "3", "--no-random"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    AnimalFields f;
    f.random = false;
    SeededRandom unused;
    chooseAnimalSpecies(f, ScavengerSpecies, unused);
    ASSERT_EQ(prepareAnimalFields(f), QString());
    EXPECT_EQ(r.out, crlf(CreateAnimalSeries(f, unused, AppIdentity{})));
    EXPECT_TRUE(r.out.contains("  attribute [ATR_STRENGTH]      = 42;\r\n"));

    // The same seed gives the same randomised series; a level of its own keeps the generated values.
    const QStringList series = {"generate", "animal", "--species", "Wolf", "--mode",  "instance",
                                "--count",  "3",      "--seed",    "7",    "--scale", "4.9"};
    // Two runs with seed 7 must print the same text, so the randomness depends only on the seed.
    const CliRun one = cli(series);
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_EQ(cli(series).out, one.out);
    EXPECT_TRUE(one.out.contains("instance WolfC(Mst_Default_Wolf)\r\n"));
    EXPECT_EQ(one.out.count("Mdl_SetModelScale(self, 5.0, 5.0, 5.0);"), 2);
    // --level 99 is written as given rather than replaced by a generated level.
    const CliRun level = cli({"generate", "animal", "--species", "Troll", "--level", "99", "--no-random"});
    ASSERT_EQ(level.code, 0) << level.err.toStdString();
    EXPECT_TRUE(level.out.contains("  level                         = 99;\r\n"));
    EXPECT_TRUE(level.out.contains("  protection [PROT_FLY]         = -1;\r\n"));

    struct Case {
        QStringList args;
        int code;
        const char* errorPart;
    };
    // For Wolf the subtype range is 0 to 0, so 1 is refused; mistakes in --strength and --name are
    // caught by field validation and give code 1.
    const std::vector<Case> cases = {
        {{"generate", "animal"}, 2, "needs --species"},
        {{"generate", "animal", "--species", "Unicorn"}, 2, "unknown species"},
        {{"generate", "animal", "--species", "Wolf", "--mode", "herd"}, 2, "--mode takes"},
        {{"generate", "animal", "--species", "Wolf", "--count", "27"}, 2, "--count takes"},
        {{"generate", "animal", "--species", "Wolf", "--subtype", "1"}, 2, "--subtype takes 0 to 0"},
        {{"generate", "animal", "--species", "Wolf", "--scale", "12"}, 2, "--scale takes"},
        {{"generate", "animal", "--species", "Wolf", "--seed", "x"}, 2, "--seed takes"},
        {{"generate", "animal", "--species", "Wolf", "--count", "2", "--strength", "big"}, 1, "\"Strength\""},
        {{"generate", "animal", "--species", "Wolf", "--mode", "instance", "--name", "Grey Wolf"}, 1, "\"Name\""},
    };
    for (const Case& c : cases) {
        const CliRun e = cli(c.args);
        EXPECT_EQ(e.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(e.err.contains(c.errorPart)) << c.args.join(' ').toStdString() << ": " << e.err.toStdString();
        EXPECT_TRUE(e.out.isEmpty()) << c.args.join(' ').toStdString();
    }
}

// The script every item and animal writes (kept by the generator tests) is clean for both checks.
TEST(GenerateCommands, TheKeptScriptOfEveryItemAndAnimalPassesBothChecks)
{
    // The fixture path comes from a build definition.
    const QString script = QStringLiteral(MERVALIND_GENERATOR_FIXTURES "/every_item_and_animal.d");
    // The default check and the --old check must both exit 0 and print nothing to err.
    for (const QStringList& args : {QStringList{"check", script}, QStringList{"check", "--old", script}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 0) << args.join(' ').toStdString() << "\n" << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

}  // namespace
