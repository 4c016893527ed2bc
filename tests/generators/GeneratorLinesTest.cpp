/*
 * Checks the built-in English lines of the generators against the English language file that ships
 * with the program, and checks that a loaded language takes priority over them. englishFile splits
 * the file at CRLF so that list index k is language line k. The first test collects every line
 * number the generator pages use and compares each one. The second shows that once lines are
 * loaded, an empty line stays empty instead of falling back to English.
 */
#include "generators/GeneratorLines.h"

#include "generators/DialogGenerator.h"

#include "QtPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The English file that ships beside the program, line k being language line k.
QStringList englishFile()
{
    QFile file(QStringLiteral(MERVALIND_DATA_DIR "data/lng_eng.dat"));
    // A missing file gives an empty list, which the size assertion in the first test turns into a
    // failure before any lines.at call runs.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

TEST(GeneratorLines, BuiltInEnglishMatchesTheEnglishFile)
{
    const QStringList lines = englishFile();
    // Guards the numbered lines listed below, the largest of which is 949.
    ASSERT_GE(lines.size(), 951);
    std::vector<int> used = {GenLang::UnknownAuthor,       GenLang::NoNote,
                             GenLang::NoSection,           GenLang::NoSectionNote,
                             GenLang::DefaultSection,      GenLang::DefaultSectionNote,
                             GenLang::ChoiceLabel,         GenLang::Placeholder,
                             GenLang::CreateNpc,           GenLang::Increment,
                             GenLang::DialogSettingsTitle, GenLang::DiaryEndGoodButton};
    // The ranges include both ends, so 104 to 109 adds six lines.
    for (int line = 104; line <= 109; ++line)
        used.push_back(line);
    for (int line = 120; line <= 131; ++line)
        used.push_back(line);
    for (int line = 164; line <= 181; ++line)
        used.push_back(line);
    for (int line = 215; line <= 225; ++line)
        used.push_back(line);
    for (const DialogKind& kind : dialogKinds())
        used.push_back(kind.langLine);
    // These ranges depend on the named constants being numbered in this order; if the end constant
    // were smaller than the start, the loop would add nothing and those lines would go unchecked
    // without any failure.
    for (int line = GenLang::NpcModeFull; line <= GenLang::NpcHelpGo; ++line)
        used.push_back(line);
    // The Campsite window and the batch NPC creator.
    used.push_back(GenLang::BatchNpcCount);
    // CampSleepNote and the six lines after it, seven lines in all.
    for (int line = GenLang::CampSleepNote; line <= GenLang::CampSleepNote + 6; ++line)
        used.push_back(line);
    for (int line = GenLang::BatchCreated; line <= GenLang::CampCanSleep; ++line)
        used.push_back(line);
    for (int line = GenLang::BatchIdsMismatch; line <= GenLang::BatchGroupSize; ++line)
        used.push_back(line);
    for (int line : {242, 243, 244, 245, 246, 247, 248, 249, 257, 258, 259, 260, 270, 271, 272, 273, 274,
                     275, 276, 277, 278, 279, 293, 312, 313, 314, 315, 688, 689, 690, 691, 692, 693, 694,
                     695, 696, 697, 905, 906, 907, 908, 909, 910, 911, 912, 948, 949, 629, 856})
        used.push_back(line);
    for (int line :
         {GenLang::CampClear, GenLang::BatchDefault, GenLang::BatchClear, GenLang::BatchMale, GenLang::BatchWaypoint,
          GenLang::BatchArmor, GenLang::BatchArmorRandom, GenLang::BatchCreatedBy, GenLang::BatchNote,
          GenLang::BatchReport, GenLang::BatchAutoName, GenLang::BatchDefineCamp, GenLang::AppearanceMale,
          GenLang::AppearanceArmor, GenLang::AppearanceFace, GenLang::AppearanceHead, GenLang::AppearanceRandom})
        used.push_back(line);
    // The Item and Animal pages.
    for (int line = GenLang::ItemAdd; line <= GenLang::ItemLifeEffect; ++line)
        used.push_back(line);
    // A line added twice is simply checked twice. The empty-line check comes first, so an empty
    // file line cannot pass by matching an empty built-in line.
    for (int line : used) {
        EXPECT_FALSE(lines.at(line).isEmpty()) << line;
        EXPECT_EQ(GenLang::builtInEnglish(line), lines.at(line)) << line;
    }
}

TEST(GeneratorLines, LoadedLanguageWinsEvenWhenALineIsEmpty)
{
    LanguageText language;
    // With no lines loaded, the built-in English placeholder is used.
    EXPECT_EQ(GenLang::text(language, GenLang::Placeholder), QStringLiteral("FILL_IN"));
    // 951 empty lines, with only Placeholder filled in.
    QStringList lines(951);
    lines[GenLang::Placeholder] = QStringLiteral("DOPLNIT");
    language.setLines(lines);
    EXPECT_EQ(GenLang::text(language, GenLang::Placeholder), QStringLiteral("DOPLNIT"));
    // ChoiceLabel is empty in the loaded language, and text returns that empty line rather than
    // the English one.
    EXPECT_TRUE(GenLang::text(language, GenLang::ChoiceLabel).isEmpty());
}

}  // namespace
