/*
 * Checks the two archive writers and the archive reader against byte layouts built by hand. The
 * helpers Bytes, binHeader, binTail and expectedBin put together the BIN_SAFE archive that
 * buildOUBin must produce. binaryArchive puts together the game's BINARY layout. Most tests give
 * written or hand-built bytes to readArchive with both ReadMethod values and compare names, texts
 * and header fields. Others cut, overwrite or randomise bytes and expect an error with a message
 * rather than a crash. All writing uses code page 1252 and the fixed stamp kStamp, so outputs can
 * be compared byte for byte.
 */
#include "gamedata/ou/OuArchive.h"

#include "OuTestSupport.h"
#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <random>

using namespace Ou;

namespace {

// The date and user lines are fixed, so the header bytes in every expected archive below stay the
// same from run to run.
const ArchiveStamp kStamp{QStringLiteral("13.12.2026 01:35:01"), QStringLiteral("Mervalind 64bit, v4.9 Emberfall")};

TOUDataItem unit(const QString& name, const QString& text)
{
    return {name, name.toUpper(), text, QStringLiteral("/g/DIA.d"), 1};
}

// The second unit has a leading blank and letters outside ASCII, so both the code-page conversion
// and the kept whitespace show up in the written bytes.
const TOUData kTwo = {unit(QStringLiteral("DIA_X_15_00"), QStringLiteral("Hello")),
                      unit(QStringLiteral("DIA_X_15_01"), QStringLiteral(" Grüße €"))};

// Little-endian values and typed strings, put together by hand the way the game's BIN_SAFE archives are.
struct Bytes {
    // Holds the bytes collected so far. Every method appends to it and returns the builder, so
    // calls can be chained.
    QByteArray b;
    Bytes& raw(const QByteArray& s)
    {
        b += s;
        return *this;
    }
    Bytes& u8(quint8 v)
    {
        b += char(v);
        return *this;
    }
    Bytes& u16(quint16 v)
    {
        char x[2];
        qToLittleEndian(v, x);
        b.append(x, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
        return *this;
    }
    // A typed string is the tag byte 0x01, a 16-bit little-endian length, then the raw bytes with
    // no terminator. So str("[]") takes 1 + 2 + 2 = 5 bytes.
    Bytes& str(const QByteArray& s) { return u8(0x01).u16(quint16(s.size())).raw(s); }
    // A key reference is the tag byte 0x12 and a 32-bit index into the key table that binTail
    // writes.
    Bytes& key(quint32 k) { return u8(0x12).u32(k); }
};

QByteArray binHeader()
{
    // Header lines end in LF only. The length of this text is where the three 32-bit fields start,
    // and later tests use it as an offset.
    return "ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\nsaveGame 0\ndate 13.12.2026 01:35:01\n"
           "user Mervalind 64bit, v4.9 Emberfall\nEND\n";
}

// The closing "[]" of the library object and the key table: 119 bytes.
QByteArray binTail()
{
    Bytes t;
    // The "[]" string takes 5 bytes and the key count 7 takes 4 as a 32-bit value.
    t.str("[]").u32(7);
    const struct {
        const char* key;
        quint16 index;
        quint32 hash;
    } keys[] = {{"text", 5, 13},      {"numOfBlocks", 2, 39}, {"name", 6, 41},      {"subBlock0", 3, 50},
                {"blockName", 1, 68}, {"subType", 4, 74},     {"NumOfItems", 0, 93}};
    // Each entry is the key length, the index that key() refers to, a hash value and the key
    // letters. That is 8 bytes plus the letters: 7 * 8 + 54 = 110, and 119 with the 9 bytes
    // before.
    for (const auto& k : keys)
        t.u16(quint16(qstrlen(k.key))).u16(k.index).u32(k.hash).raw(k.key);
    return t.b;
}

// Lays out what buildOUBin must write for the given name/text pairs: the header, three 32-bit
// fields, the object tree with its typed values, and the key table.
QByteArray expectedBin(const std::vector<std::pair<QByteArray, QByteArray>>& units)
{
    const QByteArray header = binHeader();
    const quint32 n = quint32(units.size());
    Bytes body;
    // The library's header string comes first, then key 0 (NumOfItems) with type byte 0x02 and the
    // unit count. With no units the body is 18 + 10 bytes plus the closing 5-byte "[]".
    body.str("[% zCCSLib 0 0]").key(0).u8(0x02).u32(n);
    for (quint32 i = 0; i < n; ++i) {
        // Each unit holds three objects, numbered after the library's 0. For i = 1 the block,
        // atomic block and message are objects 4, 5 and 6.
        const quint32 k = 3 * i;
        body.str("[% zCCSBlock 0 " + QByteArray::number(k + 1) + "]");
        body.key(1).str(units[i].first);
        // Keys 1 to 3 are blockName, numOfBlocks and subBlock0. Type bytes 0x02 and 0x03 stand
        // where the text archive writes int and float.
        body.key(2).u8(0x02).u32(1);
        body.key(3).u8(0x03).u32(0);
        body.str("[% zCCSAtomicBlock 0 " + QByteArray::number(k + 2) + "]");
        body.str("[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 " + QByteArray::number(k + 3) + "]");
        // Keys 4 to 6 are subType, text and name. Type 0x11 matches the text archive's enum. The
        // voice file name is the unit name as given plus ".WAV".
        body.key(4).u8(0x11).u32(0);
        body.key(5).str(units[i].second);
        body.key(6).str(units[i].first + ".WAV");
        // Closes the message, then the atomic block, then the block.
        body.str("[]").str("[]").str("[]");
    }
    body.str("[]");
    // The key table starts right after the body, so its offset is the header, plus the three
    // 32-bit fields (12 bytes), plus the body.
    const quint32 keyTable = quint32(header.size() + 12 + body.b.size());
    Bytes all;
    // The three fields are version 2, object count 3n + 1 and the key-table offset. mid(5) drops
    // binTail's own "[]" because the body already ends with it.
    all.raw(header).u32(2).u32(3 * n + 1).u32(keyTable).raw(body.b).raw(binTail().mid(5));
    return all.b;
}

}  // namespace

TEST(OuArchive, TextArchiveIsWrittenByteForByte)
{
    // In the text archive every header line ends in CR LF, and the archive is named
    // zCArchiverGeneric and ASCII instead of BIN_SAFE.
    const QByteArray head =
        "ZenGin Archive\r\nver 1\r\nzCArchiverGeneric\r\nASCII\r\nsaveGame 0\r\ndate 13.12.2026 01:35:01\r\n"
        "user Mervalind 64bit, v4.9 Emberfall\r\nEND\r\n";
    // No units still gives one object: the empty library with NumOfItems 0.
    EXPECT_EQ(buildOUCSL({}, kStamp, 1252),
              head + "objects 1\r\nEND\r\n\r\n[% zCCSLib 0 0]\r\n\tNumOfItems=int:0\r\n[]\r\n");
    // Two units give 3 * 2 + 1 = 7 objects. Each value line has its type before the colon and the
    // stored bytes after it.
    const QByteArray two =
        head +
        "objects 7\r\nEND\r\n\r\n[% zCCSLib 0 0]\r\n\tNumOfItems=int:2\r\n"
        "[% zCCSBlock 0 1]\r\nblockName=string:DIA_X_15_00\r\nnumOfBlocks=int:1\r\nsubBlock0=float:0\r\n"
        "[% zCCSAtomicBlock 0 2]\r\n[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 3]\r\nsubType=enum:0\r\n"
        "text=string:Hello\r\nname=string:DIA_X_15_00.WAV\r\n[]\r\n[]\r\n[]\r\n"
        "[% zCCSBlock 0 4]\r\nblockName=string:DIA_X_15_01\r\nnumOfBlocks=int:1\r\nsubBlock0=float:0\r\n"
        "[% zCCSAtomicBlock 0 5]\r\n[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 6]\r\nsubType=enum:0\r\n"
        "text=string: Gr\xfc\xdf"
        "e \x80\r\nname=string:DIA_X_15_01.WAV\r\n[]\r\n[]\r\n[]\r\n[]\r\n";
    // The game reads the text archive's bytes in its ANSI code page: ü ß € are single bytes in Windows-1252, as in
    // OU.BIN.
    EXPECT_EQ(buildOUCSL(kTwo, kStamp, 1252), two);
    // So is a name, and a letter the code page lacks becomes "?".
    const TOUData other = {unit(QStringLiteral("DIA_weißtdu"), QStringLiteral("Ωmega"))};
    const QByteArray csl = buildOUCSL(other, kStamp, 1252);
    // The name keeps ß as the single byte 0xDF, both in blockName and in the voice file name.
    EXPECT_TRUE(csl.contains("blockName=string:DIA_wei\xdftdu\r\n"));
    EXPECT_TRUE(csl.contains("text=string:?mega\r\n"));
    EXPECT_TRUE(csl.contains("name=string:DIA_wei\xdftdu.WAV\r\n"));
}

TEST(OuArchive, BinaryArchiveIsWrittenByteForByte)
{
    // Checks the helper's own byte count before it is used as the expected layout.
    EXPECT_EQ(binTail().size(), 119);
    WriteResult r;
    const QByteArray empty = buildOUBin({}, kStamp, 1252, &r);
    EXPECT_EQ(empty, expectedBin({}));
    EXPECT_TRUE(empty.endsWith(binTail()));
    // With no units the key table comes after the header, the 12 bytes of fields, the 18-byte
    // library string, the 10-byte item count and the 5-byte closing "[]".
    EXPECT_EQ(r.keyTableOffset, quint32(binHeader().size() + 12 + 18 + 10 + 5));
    // The second 32-bit field after the header is the object count. With no units that is just the
    // library.
    EXPECT_EQ(qFromLittleEndian<quint32>(empty.constData() + binHeader().size() + 4), 1u);  // objects

    const QByteArray two = buildOUBin(kTwo, kStamp, 1252, &r);
    // The subtitle is stored in the ANSI code page: ü ß € are single bytes in Windows-1252.
    EXPECT_EQ(two, expectedBin({{"DIA_X_15_00", "Hello"},
                                {"DIA_X_15_01",
                                 " Gr\xfc\xdf"
                                 "e \x80"}}));
    // This call has no result pointer, so r still holds the result of the two-unit write for the
    // checks below.
    TOUData accented = {unit(QStringLiteral("DIA_weißtdu"), QStringLiteral("x"))};
    EXPECT_EQ(buildOUBin(accented, kStamp, 1252), expectedBin({{"DIA_wei\xdftdu", "x"}}));
    EXPECT_EQ(r.written, 2);
    // The third header field, 8 bytes past the header, holds the same offset that the writer
    // reports in r.
    EXPECT_EQ(qFromLittleEndian<quint32>(two.constData() + binHeader().size() + 8), r.keyTableOffset);
    // The key table is always the last 114 bytes: binTail's 119 less the 5-byte "[]" that belongs
    // to the body.
    EXPECT_EQ(qsizetype(r.keyTableOffset), two.size() - 114);
}

TEST(OuArchive, WritersReplaceTheFileWhole)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("OU.BIN"));
    const QString csl = dir.filePath(QStringLiteral("OU.CSL"));
    // A 100000-byte file is written first. A writer that overwrote only the start would leave this
    // tail behind, and the comparison below would fail.
    QFile old(bin);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    ASSERT_TRUE(WriteOUBin(bin, kTwo, kStamp, 1252).ok());
    ASSERT_TRUE(WriteOUCSL(csl, kTwo, kStamp, 1252).ok());
    QFile in(bin);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), buildOUBin(kTwo, kStamp, 1252));
    // entryList sorts by name, so this checks that the folder holds exactly these two files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"OU.BIN", "OU.CSL"}));  // no temporary left

    // A folder that does not exist: an error, no crash.
    EXPECT_FALSE(WriteOUBin(dir.filePath(QStringLiteral("missing/OU.BIN")), kTwo, kStamp, 1252).ok());
}

TEST(OuArchive, StringsTooLongForSixteenBitsAreLeftOut)
{
    TOUData data = kTwo;
    // A text of 70000 characters cannot fit the 16-bit length of a typed string. It is inserted at
    // position 1.
    data.insert(data.begin() + 1, unit(QStringLiteral("DIA_LONG"), QString(70000, u'a')));
    // A text of exactly MaxBinString characters is the longest allowed, so it must still be
    // written.
    data.push_back(unit(QStringLiteral("DIA_EDGE"), QString(MaxBinString, u'b')));
    WriteResult r;
    const QByteArray bytes = buildOUBin(data, kStamp, 1252, &r);
    // Units that are left out are reported by their position in the input data.
    EXPECT_EQ(r.skipped, std::vector<int>{1});
    EXPECT_EQ(r.written, 3);
    const auto read = readArchive(bytes, ReadMethod::Layout, 1252);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.names, (QStringList{"DIA_X_15_00", "DIA_X_15_01", "DIA_EDGE"}));
    EXPECT_EQ(read.value.texts[2].size(), MaxBinString);
    // Three written units give 3 * 3 + 1 = 10 objects. The left-out unit is not counted.
    EXPECT_EQ(read.value.objectCount, 10u);
}

TEST(OuArchive, RoundTripGivesBackNamesAndTexts)
{
    TOUData data;
    // The texts include a leading blank, an empty text, typographic quotes, and brackets that look
    // like object markers. The 40 units cycle through them.
    const QStringList texts = {"Hello", " keeps its blank", "Grüß Gott – „Anführung“ … €", "", "[brackets] and ]["};
    for (int i = 0; i < 40; ++i)
        data.push_back(unit(QStringLiteral("DIA_Unit_%1_00").arg(i), texts[i % texts.size()]));
    // Names are stored in the ANSI code page like the subtitles, so a name with a non-ASCII letter comes back.
    data[7].NAME = QStringLiteral("DIA_Saturas_Hallo_weißtdu_14_00");
    const QByteArray bin = buildOUBin(data, kStamp, 1252);
    // Both reading methods must return the same header fields and units from the same bytes.
    for (ReadMethod method : {ReadMethod::Layout, ReadMethod::MarkerScan}) {
        const auto read = readArchive(bin, method, 1252);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.value.mode, ArchiveMode::BinSafe);
        EXPECT_EQ(read.value.blocks, 40u);
        EXPECT_EQ(read.value.date, kStamp.date);
        EXPECT_EQ(read.value.creator, kStamp.user);
        EXPECT_FALSE(read.value.headerCrLf);
        // The key table is the archive's last 114 bytes, whatever the unit count.
        EXPECT_EQ(read.value.keyTableOffset, quint32(bin.size() - 114));
        ASSERT_EQ(read.value.names.size(), 40);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(read.value.names[i], data[size_t(i)].NAME);
            EXPECT_EQ(read.value.texts[i], data[size_t(i)].TEXT);
        }
    }
    const auto csl = readArchive(buildOUCSL(data, kStamp, 1252), ReadMethod::Layout, 1252);
    ASSERT_TRUE(csl.ok()) << csl.error.toStdString();
    EXPECT_EQ(csl.value.mode, ArchiveMode::Ascii);
    // The text archive declares 3 * 40 + 1 = 121 objects.
    EXPECT_EQ(csl.value.objectCount, 121u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(csl.value.names[i], data[size_t(i)].NAME);
        EXPECT_EQ(csl.value.texts[i], data[size_t(i)].TEXT);
    }
}

TEST(OuArchive, HeaderWithCrLfIsReadByBothMethods)
{
    QByteArray bin = buildOUBin(kTwo, kStamp, 1252);
    // end is both the old header's length and the place where the three 32-bit fields begin.
    const qsizetype end = binHeader().size();
    QByteArray header = binHeader();
    header.replace("\n", "\r\n");
    // The key-table offset moves with the header.
    QByteArray crlf = header + bin.mid(end);
    // The header has eight lines, so CR LF makes it 8 bytes longer. The stored key-table offset
    // must grow by the same amount to still point at the key table.
    const quint32 offset = qFromLittleEndian<quint32>(bin.constData() + end + 8) + quint32(header.size() - end);
    qToLittleEndian(offset, crlf.data() + header.size() + 8);
    for (ReadMethod method : {ReadMethod::Layout, ReadMethod::MarkerScan}) {
        const auto read = readArchive(crlf, method, 1252);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_TRUE(read.value.headerCrLf);
        EXPECT_EQ(read.value.names, (QStringList{"DIA_X_15_00", "DIA_X_15_01"}));
        EXPECT_EQ(read.value.texts, (QStringList{"Hello", " Grüße €"}));
    }
}

namespace {

// A zCArchiverGeneric BINARY archive laid out as the game writes its OU.BIN: the header lines end in LF, the
// "objects" line is padded with blanks to 17 characters, the second "END" is followed by an empty line (unless
// `emptyLine` is false); objects carry their size, class version 0, index and zero-terminated object and class
// names; values are packed without types, strings zero-terminated, and the message's subType enum is one byte.
// The voice file name is the unit name in capitals, as in the game's archive.
QByteArray binaryArchive(const std::vector<std::pair<QByteArray, QByteArray>>& units, bool emptyLine = true)
{
    // Builds one object. Its size counts the size field itself, the 16-bit version 0, the index,
    // "%" and the class name with their zero bytes, and the content.
    auto object = [](const QByteArray& cls, quint32 index, const QByteArray& content) {
        Bytes o;
        const QByteArray names = QByteArray("%") + '\0' + cls + '\0';
        o.u32(quint32(4 + 2 + 4 + names.size() + content.size())).u16(0).u32(index).raw(names).raw(content);
        return o.b;
    };
    Bytes items;
    items.u32(quint32(units.size()));
    quint32 index = 1;
    // Objects are numbered from 1 after the library's 0, three per unit: block, atomic block,
    // message.
    for (const auto& [name, text] : units) {
        Bytes msg;
        // The message content is the one-byte subType 0, then the text and the voice file name,
        // each ending in a zero byte.
        msg.u8(0).raw(text + '\0').raw(name.toUpper() + ".WAV" + '\0');
        const QByteArray message = object("oCMsgConversation:oCNpcMessage:zCEventMessage", index + 2, msg.b);
        const QByteArray atomic = object("zCCSAtomicBlock", index + 1, message);
        Bytes block;
        // Block content is the zero-terminated name, then two untyped 32-bit values 1 and 0, then
        // the nested atomic block.
        block.raw(name + '\0').u32(1).u32(0).raw(atomic);
        items.raw(object("zCCSBlock", index, block.b));
        index += 3;
    }
    // This header is 119 bytes. The optional empty line makes it 120, so the library's size field
    // starts at byte 119 or 120.
    const QByteArray head =
        "ZenGin Archive\nver 1\nzCArchiverGeneric\nBINARY\nsaveGame 0\ndate 2.1.2001 12:00:00\n"
        "user kestrel\nEND\nobjects 0        \nEND\n";
    return head + (emptyLine ? "\n" : "") + object("zCCSLib", 0, items.b);
}

}  // namespace

TEST(OuArchive, ReadsTheGameBinaryArchiveByteForByte)
{
    // The fixture is what the helper builds for the same units (so the helper's archives below are the game's
    // layout too), and each declared object size is what its bytes take.
    EXPECT_EQ(Ou::kGameBinary, binaryArchive(Ou::kGameUnits));
    // 120 is the header with its empty line, so the library object takes the remaining 388 bytes.
    EXPECT_EQ(Ou::kGameBinary.size(), 120 + 388);  // header and the library object
    for (ReadMethod method : {ReadMethod::Layout, ReadMethod::MarkerScan}) {
        const auto read = readArchive(Ou::kGameBinary, method, 1252);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.value.mode, ArchiveMode::Binary);
        EXPECT_EQ(read.value.objectCount, 0u);  // as the game writes it
        EXPECT_EQ(read.value.blocks, 2u);
        EXPECT_EQ(read.value.creator, "kestrel");
        EXPECT_EQ(read.value.date, "2.1.2001 12:00:00");
        EXPECT_EQ(read.value.names, (QStringList{"DIA_Kestrel_Hello_15_00", "DIA_Kestrel_Bye_08_01"}));
        EXPECT_EQ(read.value.texts, (QStringList{"Grüß dich, Fremder.", "Bis bald."}));
    }
}

TEST(OuArchive, BinaryArchivesAreReadWithAndWithoutTheEmptyLine)
{
    const std::vector<std::pair<QByteArray, QByteArray>> units = {
        {"DIA_A_15_00", "Hallo"}, {"DIA_B_15_00", ""}, {"SVM_1_X", "Gr\xfc\xdf dich"}};
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // A library object whose size begins with a line-feed byte (0x10A = 266 bytes: 158 + a text of 108), written
    // without the empty line: the byte belongs to the size and must not be skipped as a blank.
    const QByteArray lfSize = binaryArchive({{"DIA_C", QByteArray(108, 'x')}}, false);
    // 119 is the header's length without the empty line.
    ASSERT_EQ(lfSize.mid(119, 2), QByteArray("\x0a\x01")) << "the size right after the header";
    const Case cases[] = {
        {"with the empty line", binaryArchive(units)},
        {"without it", binaryArchive(units, false)},
        {"with CR LF lines and blanks", QByteArray(binaryArchive(units, false)).replace("END\n", "END\r\n \r\n")},
    };
    for (const Case& c : cases) {
        for (ReadMethod method : {ReadMethod::Layout, ReadMethod::MarkerScan}) {
            const auto read = readArchive(c.bytes, method, 1252);
            ASSERT_TRUE(read.ok()) << c.what << ": " << read.error.toStdString();
            EXPECT_EQ(read.value.names, (QStringList{"DIA_A_15_00", "DIA_B_15_00", "SVM_1_X"})) << c.what;
            EXPECT_EQ(read.value.texts, (QStringList{"Hallo", "", "Grüß dich"})) << c.what;
        }
    }
    // Only the Layout method is checked on this archive.
    const auto read = readArchive(lfSize, ReadMethod::Layout, 1252);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.names, QStringList{"DIA_C"});
    EXPECT_EQ(read.value.texts, QStringList{QString(108, u'x')});
}

TEST(OuArchive, TextArchivesAreReadInEitherEncoding)
{
    // OU.CSL as this program writes it now (ANSI code page) ...
    const auto ansi = readArchive(buildOUCSL(kTwo, kStamp, 1252), ReadMethod::MarkerScan, 1252);
    ASSERT_TRUE(ansi.ok()) << ansi.error.toStdString();
    EXPECT_EQ(ansi.value.texts, (QStringList{"Hello", " Grüße €"}));
    // ... and as it wrote it before, in UTF-8: valid UTF-8 is read as UTF-8.
    QByteArray utf8 = buildOUCSL(kTwo, kStamp, 1252);
    // Replaces the single Windows-1252 bytes with the UTF-8 sequences of the same letters. The
    // rest of the archive is ASCII and reads the same either way.
    utf8.replace(
        "Gr\xfc\xdf"
        "e \x80",
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x82\xac");
    const auto old = readArchive(utf8, ReadMethod::Layout, 1252);
    ASSERT_TRUE(old.ok()) << old.error.toStdString();
    EXPECT_EQ(old.value.texts, (QStringList{"Hello", " Grüße €"}));
}

TEST(OuArchive, EmptyNamesAndTextsAreWritten)
{
    // An empty string may have no storage at all; writing it must not hand a null pointer to memcpy (the
    // sanitizer build reports that).
    const TOUData data = {unit(QString(), QString()), unit(QStringLiteral("DIA_E"), QString())};
    for (const QByteArray& bytes : {buildOUBin(data, kStamp, 1252), buildOUCSL(data, kStamp, 1252)}) {
        const auto read = readArchive(bytes, ReadMethod::Layout, 1252);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.value.names, (QStringList{"", "DIA_E"}));
        EXPECT_EQ(read.value.texts, (QStringList{"", ""}));
    }
}

TEST(OuArchive, TruncatedArchivesAreErrorsInEveryMode)
{
    // binaryArchive takes raw byte pairs, so it gets its own two units.
    const std::vector<std::pair<QByteArray, QByteArray>> units = {{"DIA_A", "x"}, {"DIA_B", "yy"}};
    struct Case {
        const char* label;
        QByteArray bytes;
        ReadMethod method;
    };
    const Case cases[] = {
        {"bin_safe layout", buildOUBin(kTwo, kStamp, 1252), ReadMethod::Layout},
        {"bin_safe markers", buildOUBin(kTwo, kStamp, 1252), ReadMethod::MarkerScan},
        {"binary", binaryArchive(units), ReadMethod::Layout},
        {"ascii", buildOUCSL(kTwo, kStamp, 1252), ReadMethod::Layout},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(readArchive(c.bytes, c.method, 1252).ok()) << c.label;
        // Every shorter prefix; a text archive may lose its final line break and stay whole.
        const qsizetype whole = c.bytes.endsWith("\r\n") ? c.bytes.size() - 2 : c.bytes.size();
        // Cut 0 is the empty input. Every cut up to the last kept byte must fail, and every
        // failure must carry a message.
        for (qsizetype cut = 0; cut < whole; ++cut) {
            const auto read = readArchive(c.bytes.left(cut), c.method, 1252);
            EXPECT_FALSE(read.ok()) << c.label << " cut at " << cut;
            if (!read.ok())
                EXPECT_FALSE(read.error.isEmpty());
        }
    }
}

TEST(OuArchive, DamagedArchivesAreErrors)
{
    const QByteArray good = buildOUBin(kTwo, kStamp, 1252);
    // data is the header's length, where the three 32-bit fields begin.
    const qsizetype data = binHeader().size();
    struct Case {
        const char* label;
        qsizetype at;
        QByteArray bytes;
    };
    // data + 8 is the key-table offset field and data + 12 the library string's type byte. data +
    // 12 + 18 + 10 + 20 is the first blockName key's type byte, after the 20-byte "[% zCCSBlock 0
    // 1]" string. Byte 39 is where "BIN_SAFE" starts, after the first three header lines.
    const Case cases[] = {
        {"key table offset past the end", data + 8, QByteArray("\xff\xff\xff\x7f", 4)},
        {"library header not a string", data + 12, QByteArray("\x02", 1)},
        {"block name key damaged", data + 12 + 18 + 10 + 20, QByteArray("\x07", 1)},
        {"unknown mode", 39, QByteArray("XIN_SAFE")},
        {"no header", 0, QByteArray("Xen")},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        // Each case overwrites bytes in place, so the length and every other byte stay as written.
        bad.replace(c.at, c.bytes.size(), c.bytes);
        const auto read = readArchive(bad, ReadMethod::Layout, 1252);
        EXPECT_FALSE(read.ok()) << c.label;
    }
    // An empty input and a file of nothing but line feeds have no header to read.
    EXPECT_FALSE(readArchive(QByteArray(), ReadMethod::MarkerScan, 1252).ok());
    EXPECT_FALSE(readArchive(QByteArray(5000, '\n'), ReadMethod::Layout, 1252).ok());
    // A path that cannot be opened is an error as well.
    const auto missing = ReadOUBin(QStringLiteral("/nonexistent/OU.BIN"), ReadMethod::Layout, 1252);
    EXPECT_FALSE(missing.ok());
}

TEST(OuArchive, StampUsesVersionAndReleaseName)
{
    AppIdentity app;
    app.BITAPPLICATION = 32;
    app.VERSION = {4, 9, 3};
    app.VERSIONNAME = QStringLiteral("Emberfall");
    const ArchiveStamp s = makeStamp(app, QDateTime(QDate(2026, 12, 13), QTime(1, 35, 1)));
    // The user line takes the bit count, the first two version parts and the release name. The
    // third version part, 3, does not appear.
    EXPECT_EQ(s.user, "Mervalind 32bit, v4.9 Emberfall");
    // Only the minutes are checked, so the test does not depend on how the date is formatted.
    EXPECT_TRUE(s.date.contains(QStringLiteral("35"))) << s.date.toStdString();
}

TEST(OuArchive, DamagedBytesNeverCrashTheReaders)
{
    // Random bytes overwritten in archives of every mode: each read either fails with a message or returns
    // line-parallel names and texts.
    const std::vector<std::pair<QByteArray, QByteArray>> units = {{"DIA_A", "x"}, {"DIA_B", "yy"}, {"DIA_C", ""}};
    const QByteArray archives[] = {buildOUBin(kTwo, kStamp, 1252), binaryArchive(units), binaryArchive(units, false),
                                   buildOUCSL(kTwo, kStamp, 1252)};
    // A fixed seed makes the damage the same on every run.
    std::mt19937 random(4041);
    int failures = 0, reads = 0;
    for (const QByteArray& original : archives) {
        for (int round = 0; round < 600; ++round) {
            QByteArray bytes = original;
            // Between one and four bytes per round are set to random values.
            const int changes = 1 + int(random() % 4);
            for (int c = 0; c < changes; ++c)
                bytes[qsizetype(random() % unsigned(bytes.size()))] = char(random() % 256);
            // Every fifth round also cuts the archive at a random length.
            if (round % 5 == 0)
                bytes.truncate(qsizetype(random() % unsigned(bytes.size())));
            for (ReadMethod method : {ReadMethod::Layout, ReadMethod::MarkerScan}) {
                const auto read = readArchive(bytes, method, 1252);
                ++reads;
                if (!read.ok()) {
                    ++failures;
                    EXPECT_FALSE(read.error.isEmpty());
                    continue;
                }
                // A read that succeeds must still be consistent: one text per name, and one name
                // per counted block.
                EXPECT_EQ(read.value.names.size(), read.value.texts.size());
                EXPECT_EQ(quint32(read.value.names.size()), read.value.blocks);
            }
        }
    }
    EXPECT_GT(failures, reads / 10);  // the damage is really noticed
}

TEST(OuArchive, HeaderLinesKeepTheirLettersInBothArchives)
{
    // Both stamp lines hold letters outside ASCII; É exists in Windows-1252 as the byte 0xC9.
    const ArchiveStamp stamp{QStringLiteral("13 déc. 2026 01:35:01"), QStringLiteral("Mervalind 64bit, v4.9 Éclair")};
    const QByteArray bin = buildOUBin(kTwo, stamp, 1252);
    EXPECT_TRUE(
        bin.contains("user Mervalind 64bit, v4.9 \xc9"
                     "clair\n"));  // ANSI, like the subtitles
    const QByteArray csl = buildOUCSL(kTwo, stamp, 1252);
    EXPECT_TRUE(
        csl.contains("user Mervalind 64bit, v4.9 \xc9"
                     "clair\r\n"));  // ANSI as well
    // Reading turns the ANSI header lines of either archive back into the original stamp.
    for (const QByteArray& bytes : {bin, csl}) {
        const auto read = readArchive(bytes, ReadMethod::Layout, 1252);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.value.creator, stamp.user);
        EXPECT_EQ(read.value.date, stamp.date);
    }
}
