/*
 * Checks the free string helpers with table rows and single cases. They cover looking up a field
 * by index and separator, removing blanks and control characters, dropping the last character, and
 * case changes that touch only ASCII letters.
 */
#include "core/StringHelpers.h"

#include <gtest/gtest.h>

TEST(StringHelpers, FieldsByIndex)
{
    struct Row {
        const char* s;
        int index;
        const char* expected;
    } rows[] = {
        {"a|b|c", 0, "a"}, {"a|b|c", 2, "c"}, {"a|b|c", 3, ""}, {"a||c", 1, ""}, {"", 0, ""}, {"abc", -1, ""},
    };
    // An index past the last field, an empty field between two separators, empty input and a
    // negative index all give an empty string.
    for (const Row& r : rows)
        EXPECT_EQ(GetStrOfIndex(QString::fromUtf8(r.s), r.index, u'|'), QString::fromUtf8(r.expected)) << r.s;
}

TEST(StringHelpers, CleaningAndCase)
{
    // Spaces and tabs are removed everywhere, not only at the ends.
    EXPECT_EQ(EraseVoidsFromString(" a\tb c "), "abc");
    // 0x01, CR, LF and DEL all count as non-printable.
    EXPECT_EQ(EraseNonPrintableFromString(QString("a\x01"
                                                  "b\r\nc") +
                                          QChar(0x7F)),
              "abc");
    EXPECT_EQ(GetStrDeleteLast("abc"), "ab");
    EXPECT_EQ(GetStrDeleteLast(""), "");
    // Only a-z / A-Z change; accented letters stay.
    EXPECT_EQ(AsciiUpper(QString::fromUtf8("grüße ä z")), QString::fromUtf8("GRüßE ä Z"));
    EXPECT_EQ(AsciiLower(QString::fromUtf8("ÄB Ü")), QString::fromUtf8("Äb Ü"));
    EXPECT_TRUE(AreStringsSame("1.0.0", "1.0.0"));
    EXPECT_FALSE(AreStringsSame("1.0.0", "1.0.1"));
}
