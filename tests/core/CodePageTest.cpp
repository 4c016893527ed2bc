#include "core/CodePage.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(char(c));
    return b;
}

}  // namespace

TEST(CodePage, KnownBytesBothWays)
{
    struct Row {
        int codePage;
        const char* utf8;
        QByteArray encoded;
    } rows[] = {
        {1252, "Grüße €", bytes({'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x80})},
        {1250, "Příliš žluťoučký",
         bytes({'P', 0xF8, 0xED, 'l', 'i', 0x9A, ' ', 0x9E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD})},
        {1251, "Привет", bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2})},
        {1253, "Ωμέγα", bytes({0xD9, 0xEC, 0xDD, 0xE3, 0xE1})},
        {437, "æ", bytes({0x91})},
        {852, "Ş", bytes({0xB8})},
        {20866, "Да", bytes({0xE4, 0xC1})},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromUtf8(r.utf8);
        EXPECT_EQ(CodePage::fromUnicode(text, r.codePage), r.encoded) << r.codePage;
        EXPECT_EQ(CodePage::toUnicode(r.encoded, r.codePage), text) << r.codePage;
    }
}

TEST(CodePage, LastCharacterOf1258IsNotDropped)
{
    // iconv holds back the last base character of CP1258 until flushed.
    EXPECT_EQ(CodePage::toUnicode("ab", 1258), "ab");
}

TEST(CodePage, MissingCharactersBecomeQuestionMarks)
{
    int replaced = 0;
    EXPECT_EQ(CodePage::fromUnicode(QString::fromUtf8("a→b日"), 1252, &replaced), "a?b?");
    EXPECT_EQ(replaced, 2);
}

TEST(CodePage, UndefinedBytesSurviveARoundTrip)
{
    const QByteArray raw = bytes({'x', 0x81, 0x8D, 0x90, 'y'});
    const QString text = CodePage::toUnicode(raw, 1252);
    EXPECT_EQ(text.size(), 5);
    EXPECT_EQ(CodePage::fromUnicode(text, 1252), raw);
}

TEST(CodePage, LanguageChoosesTheAnsiPage)
{
    struct Row {
        const char* lang;
        int cp;
    } rows[] = {{"cs_CZ.UTF-8", 1250}, {"pl", 1250}, {"hr_HR", 1250}, {"ru_RU", 1251}, {"uk", 1251},
                {"el_GR", 1253},       {"tr", 1254}, {"de_DE", 1252}, {"en_US", 1252}, {"", 1252}};
    for (const Row& r : rows)
        EXPECT_EQ(CodePage::ansiCodePageForLanguage(r.lang), r.cp) << r.lang;
}

TEST(CodePage, EnvironmentOverridesTheLocale)
{
    qputenv("MERVALIND_ANSI_CODEPAGE", "1251");
    EXPECT_EQ(CodePage::systemAnsiCodePage(), 1251);
    qputenv("MERVALIND_ANSI_CODEPAGE", "not a number");
    qputenv("LC_ALL", "pl_PL.UTF-8");
    EXPECT_EQ(CodePage::systemAnsiCodePage(), 1250);
    qunsetenv("MERVALIND_ANSI_CODEPAGE");
    qputenv("LC_ALL", "C.UTF-8");
}
