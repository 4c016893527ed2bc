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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

TEST(GeneratorLines, BuiltInEnglishMatchesTheEnglishFile)
{
    const QStringList lines = englishFile();
    ASSERT_GE(lines.size(), 951);
    std::vector<int> used = {GenLang::UnknownAuthor,       GenLang::NoNote,
                             GenLang::NoSection,           GenLang::NoSectionNote,
                             GenLang::DefaultSection,      GenLang::DefaultSectionNote,
                             GenLang::ChoiceLabel,         GenLang::Placeholder,
                             GenLang::CreateNpc,           GenLang::Increment,
                             GenLang::DialogSettingsTitle, GenLang::DiaryEndGoodButton};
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
    for (int line = GenLang::NpcModeFull; line <= GenLang::NpcHelpGo; ++line)
        used.push_back(line);
    for (int line : used) {
        EXPECT_FALSE(lines.at(line).isEmpty()) << line;
        EXPECT_EQ(GenLang::builtInEnglish(line), lines.at(line)) << line;
    }
}

TEST(GeneratorLines, LoadedLanguageWinsEvenWhenALineIsEmpty)
{
    LanguageText language;
    EXPECT_EQ(GenLang::text(language, GenLang::Placeholder), QStringLiteral("FILL_IN"));
    QStringList lines(951);
    lines[GenLang::Placeholder] = QStringLiteral("DOPLNIT");
    language.setLines(lines);
    EXPECT_EQ(GenLang::text(language, GenLang::Placeholder), QStringLiteral("DOPLNIT"));
    EXPECT_TRUE(GenLang::text(language, GenLang::ChoiceLabel).isEmpty());
}

}  // namespace
