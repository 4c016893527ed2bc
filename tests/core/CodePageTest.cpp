#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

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

// Every byte of the single-byte pages, in one text: each decodes as the system's converter decodes it alone
// (an undefined byte as its C1 control or U+FFFD), and the text encodes back to the same bytes (U+FFFD to '?').
TEST(CodePage, EveryByteOfTheSingleBytePagesAsTheConverterHasIt)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    for (int page : {437,  850,  852,  866,  874,   1250,  1251,  1252,  1253,  1254,
                     1255, 1256, 1257, 1258, 20866, 21866, 28591, 28592, 28595, 28605}) {
        if (!CodePage::isSupported(page))
            continue;
        iconv_t cd = iconv_open("UTF-16LE", CodePage::iconvName(page).constData());
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << page;
        QString expected;
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char16_t out[4] = {};
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t inLeft = 1;
            size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // a held-back character
            const auto units = qsizetype((sizeof out - outLeft) / 2);
            if (rc == size_t(-1) || units == 0)
                expected += (b >= 0x80 && b <= 0x9F) ? QChar(b) : QChar(QChar::ReplacementCharacter);
            else
                expected += QStringView(out, units);
        }
        iconv_close(cd);
        const QString decoded = CodePage::toUnicode(all, page);
        if (page == 1255 || page == 1258) {
            // These converters join letters with the accents after them; the text is the converter's own.
            EXPECT_FALSE(decoded.isEmpty()) << page;
            continue;
        }
        EXPECT_EQ(decoded, expected) << page;
        // Back to the same bytes, but for the undefined ones above 0x9F, which became U+FFFD and now '?'.
        QByteArray back = all;
        int undefined = 0;
        for (int b = 0; b < 256; ++b) {
            if (expected[b] == QChar(QChar::ReplacementCharacter)) {
                back[b] = '?';
                ++undefined;
            }
        }
        int replaced = -1;
        EXPECT_EQ(CodePage::fromUnicode(decoded, page, &replaced), back) << page;
        EXPECT_EQ(replaced, undefined) << page;
    }
}

TEST(CodePage, TextsMixingAsciiAndOtherCharactersBothWays)
{
    // Long enough for the eight-byte steps, with characters beyond the page and surrogate pairs among them.
    const QString text = QString::fromUtf8("Hallo Welt, grüße dich! Ärger über Öl — «quoted» ½ 日本 😀 tail");
    int replaced = 0;
    const QByteArray encoded = CodePage::fromUnicode(text, 1252, &replaced);
    EXPECT_EQ(replaced, 3);  // 日, 本 and the emoji
    EXPECT_EQ(CodePage::toUnicode(encoded, 1252),
              QString::fromUtf8("Hallo Welt, grüße dich! Ärger über Öl — «quoted» ½ ?? ? tail"));
    const QString cyrillic = QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю.");
    EXPECT_EQ(CodePage::toUnicode(CodePage::fromUnicode(cyrillic, 1251), 1251), cyrillic);
    EXPECT_EQ(CodePage::toUnicode(CodePage::fromUnicode(cyrillic, 20866), 20866), cyrillic);
}
