/*
 * Tests OuPanes, which turns a read dialogue archive into two panes, names and texts, with one
 * line per unit, and turns them back into units. The round trip builds an archive with
 * Ou::buildOUBin, reads it with each read method, passes it through the panes and rebuilds it to
 * compare bytes. The other tests cover refusals when the panes disagree, texts the code page
 * cannot hold, partial reads of damaged archives, and line breaks inside a text.
 */
#include "gamedata/translation/OuPanes.h"

#include "core/TextFile.h"

#include <gtest/gtest.h>

namespace {

// A fixed stamp makes two builds of the same units give identical bytes.
const Ou::ArchiveStamp kStamp{"13.12.2026 08:00:00", "Mervalind 64bit, v4.9 Emberfall"};

// Builds units from UTF-8 name and text pairs, setting NAMEUP to the upper-cased name alongside
// NAME.
Ou::TOUData units(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    Ou::TOUData data;
    for (const auto& [name, text] : rows) {
        Ou::TOUDataItem item;
        item.NAME = QString::fromUtf8(name);
        item.NAMEUP = item.NAME.toUpper();
        item.TEXT = QString::fromUtf8(text);
        data.push_back(item);
    }
    return data;
}

TEST(OuPanes, ArchiveThroughThePanesIsWrittenByteForByte)
{
    // clang-format off
    const struct { int codePage; Ou::TOUData data; } rows[] = {
        {1252, units({{"DIA_Orlun_Hello_15_00", "Wer bist du?"}, {"DIA_Orlun_Hello_12_01", "Gr\xC3\xBC\xC3\x9F dich \xE2\x80\x93 Fremder."}})},
        {1251, units({{"DIA_Pavel_Hi_12_00", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!"}, {"DIA_Pavel_Hi_15_01", ""}})},
        {1250, units({{"DIA_Jan_Bye_08_00", "Do zobaczenia, przyjacielu. \xC5\x9A"}})},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Each row pairs a code page with texts in its letters, including one empty text; with
        // both read methods, the units must rebuild to exactly the same bytes.
        const QByteArray bin = Ou::buildOUBin(row.data, kStamp, row.codePage);
        for (Ou::ReadMethod method : {Ou::ReadMethod::Layout, Ou::ReadMethod::MarkerScan}) {
            const auto read = Ou::readArchive(bin, method, row.codePage);
            ASSERT_TRUE(read.ok()) << read.error.toStdString();
            const OuPanes::Panes panes = OuPanes::fromArchive(read.value);
            // There is one text line per unit, even for the empty text.
            EXPECT_EQ(TextFile::splitLines(panes.texts).size(), qsizetype(row.data.size()));
            const OuPanes::Units back = OuPanes::toUnits(panes.names, panes.texts, row.codePage);
            ASSERT_EQ(back.refusal, OuPanes::Refusal::None);
            EXPECT_TRUE(back.unrepresentable.isEmpty());
            EXPECT_EQ(Ou::buildOUBin(back.data, kStamp, row.codePage), bin) << row.codePage;
        }
    }
}

TEST(OuPanes, RefusalsAndLettersTheCodePageLacks)
{
    QString names;
    for (int i = 0; i < 10; ++i)
        names += QStringLiteral("DIA_X_15_%1\n").arg(i);
    QString texts;
    for (int i = 0; i < 9; ++i)
        texts += QStringLiteral("t%1\n").arg(i);
    // Ten names against nine texts: the pair is refused, both counts are reported, and no units
    // are returned.
    OuPanes::Units u = OuPanes::toUnits(names, texts, 1252);
    EXPECT_EQ(u.refusal, OuPanes::Refusal::DifferentLineCounts);
    EXPECT_EQ(u.nameLines, 10);
    EXPECT_EQ(u.textLines, 9);
    EXPECT_TRUE(u.data.empty());
    // Two empty panes give NothingToWrite, while a name without any text counts as a line-count
    // mismatch.
    EXPECT_EQ(OuPanes::toUnits({}, {}, 1252).refusal, OuPanes::Refusal::NothingToWrite);
    EXPECT_EQ(OuPanes::toUnits("A\n", {}, 1252).refusal, OuPanes::Refusal::DifferentLineCounts);
    // An empty last subtitle is a line of its own.
    u = OuPanes::toUnits("A\nB\n", "a\n\n", 1252);
    ASSERT_EQ(u.refusal, OuPanes::Refusal::None);
    EXPECT_EQ(u.data.size(), 2u);
    EXPECT_EQ(u.data[1].TEXT, "");
    // The second text cannot be encoded in code page 1252, so it is reported by line number and
    // name instead of being refused.
    u = OuPanes::toUnits("A\nB\n", QString::fromUtf8("ok\nПривет\n"), 1252);
    EXPECT_EQ(u.unrepresentable, QStringList({"line 2: B"}));
}

TEST(OuPanes, DamagedArchiveKeepsTheUnitsReadBeforeTheDamage)
{
    const Ou::TOUData data = units({{"DIA_A_15_00", "one"}, {"DIA_A_15_01", "two"}, {"DIA_A_15_02", "three"}});
    const QByteArray bin = Ou::buildOUBin(data, kStamp, 1252);
    // A truncated archive is refused as a whole (its key table is gone).
    const auto cut = Ou::readArchive(bin.left(bin.indexOf("DIA_A_15_02")), Ou::ReadMethod::Layout, 1252);
    EXPECT_FALSE(cut.ok());
    EXPECT_FALSE(cut.error.isEmpty());
    // A damaged type byte in the third unit: the first two stay.
    QByteArray damaged = bin;
    damaged[damaged.indexOf("DIA_A_15_02") - 3] = '\x7f';
    const auto read = Ou::readArchive(damaged, Ou::ReadMethod::Layout, 1252);
    // read.ok() is false, yet read.value still carries the units read before the damage, and
    // fromArchive turns them into panes.
    EXPECT_FALSE(read.ok());
    const OuPanes::Panes panes = OuPanes::fromArchive(read.value);
    EXPECT_EQ(TextFile::splitLines(panes.names).mid(0, 2), QStringList({"DIA_A_15_00", "DIA_A_15_01"}));
}

TEST(OuPanes, LineBreakInsideAStringBecomesABlankAndIsCounted)
{
    Ou::ArchiveContent c;
    c.names = {"A", "B"};
    // A CR LF inside a text becomes a single blank, so each unit stays on one pane line, and each
    // replacement is counted.
    c.texts = {"one\r\ntwo", "three"};
    const OuPanes::Panes panes = OuPanes::fromArchive(c);
    EXPECT_EQ(panes.texts, "one two\nthree\n");
    EXPECT_EQ(panes.lineBreaksReplaced, 1);
}

}  // namespace
