/*
 * Covers the TEX texture codec from file bytes to pixels and back. readTex and writeTex convert
 * between bytes and a TexFile of header, optional palette and levels; DrawTexPictureFromMemory
 * decodes one level into a QImage, and encodeTex builds a TexFile from a picture. Decode cases
 * pass through texWith, which writes a one-level file and reads it back, so every pixel check also
 * covers the file layout. Random DXT blocks are compared with libsquish and with the hardware
 * interpolation rule.
 */
#include "gamedata/tex/TexCodec.h"
#include "gamedata/tex/TexFile.h"

#include <QtEndian>

#include <squish.h>

#include <gtest/gtest.h>

#include <random>

using namespace Tex;

namespace {

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// A one-level texture as the file holds it, read back through the reader.
TexFile texWith(TTexFormat format, int w, int h, const QByteArray& data, const TTexPalette* palette = nullptr)
{
    TexFile tex;
    // Header for a single level of the given format and sides.
    tex.header.INFO = {quint32(format), quint32(w), quint32(h), 1, quint32(w), quint32(h), 0};
    if (palette)
        tex.palette = *palette;
    tex.levels.push_back({w, h, data});
    // Returning the read-back copy rather than tex makes every caller depend on writeTex and
    // readTex agreeing. A failed read is reported as a test failure here.
    auto read = readTex(writeTex(tex));
    EXPECT_TRUE(read.ok()) << read.error.toStdString();
    return read.value;
}

std::vector<QRgb> pixels(const QImage& image)
{
    std::vector<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

// Joined hex strings make a failing comparison print every pixel at once.
QString hex(const std::vector<QRgb>& list)
{
    QStringList s;
    for (QRgb c : list)
        s << QString::number(c, 16);
    return s.join(' ');
}

}  // namespace

// ---- decoding every format ----

struct DecodeCase {
    const char* what;
    TTexFormat format;
    int w, h;
    QByteArray data;
    std::vector<QRgb> expected;  // row by row (only the first pixels when shorter)
};

TEST(TexDecode, EveryFormatGivesTheExpectedPixels)
{
    // Zero-filled, with only the two entries the P8 case looks up.
    TTexPalette palette{};
    palette[1] = {0x12, 0x34, 0x56};
    palette[200] = {0xFF, 0x80, 0x01};
    // DXT1 colour block: c0 = pure red (F800 -> 255,0,0), c1 = pure blue (001F -> 0,0,255), indices 0,1,2,3 then 0.
    const QByteArray redBlue4 = bytes({0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0});
    // The same colours swapped: c0 <= c1 selects three colours with a transparent index 3.
    const QByteArray blueRed3 = bytes({0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0});
    // Four-colour mode puts index 2 at two thirds of c0 plus one third of c1, giving 2 * 255 / 3 =
    // 170 red and 255 / 3 = 85 blue. Index 3 is the mirror, and the fifth pixel has index 0 again.
    const std::vector<QRgb> fourColours = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(170, 0, 85), qRgb(85, 0, 170),
                                           qRgb(255, 0, 0)};
    // DXT3 alpha nibbles: pixel 0 = 15, pixel 1 = 0, pixel 2 = 8, pixel 3 = 1, the rest 0.
    const QByteArray dxt3Alpha = bytes({0x0F, 0x18, 0, 0, 0, 0, 0, 0});
    // DXT5 alpha: a0 = 255, a1 = 0 (eight values), indices 0,1,2,7 for the first pixels.
    const QByteArray dxt5Alpha8 = bytes({255, 0, 0x88, 0x0E, 0, 0, 0, 0});
    // a0 = 0, a1 = 255 (six values plus 0 and 255), indices 2, 5, 6, 7.
    const QByteArray dxt5Alpha6 = bytes({0, 255, 0xAA, 0x0F, 0, 0, 0, 0});

    // Case 7 worked through: bytes CA 88 form the little-endian word 0x88CA, which splits into
    // alpha 1, red 2, green 6 and blue 10. Widening gives 2 << 3 | 2 >> 2 = 16, 6 << 3 | 6 >> 2 =
    // 49 and 10 << 3 | 10 >> 2 = 82. In case 8, word 0x11AA gives red 2, green 13 (13 << 2 | 13 >>
    // 4 = 52) and blue 10. In case 6, word 0x7135 gives nibbles 7, 1, 3, 5, each times 17.
    const std::vector<DecodeCase> cases = {
        {"0 B8G8R8A8: blue, green, red, alpha",
         ZTEXFMT_B8G8R8A8,
         2,
         1,
         bytes({0x56, 0x34, 0x12, 0x78, 0x80, 0x0F, 0xF0, 0x00}),
         {qRgba(0x12, 0x34, 0x56, 0x78), qRgba(0xF0, 0x0F, 0x80, 0)}},
        {"1 R8G8B8A8: red, green, blue, alpha",
         ZTEXFMT_R8G8B8A8,
         2,
         1,
         bytes({0x12, 0x34, 0x56, 0x78, 0xF0, 0x0F, 0x80, 0x00}),
         {qRgba(0x12, 0x34, 0x56, 0x78), qRgba(0xF0, 0x0F, 0x80, 0)}},
        {"2 A8B8G8R8: blue, green, red, alpha as the converter writes it",
         ZTEXFMT_A8B8G8R8,
         2,
         1,
         bytes({0x56, 0x34, 0x12, 0x78, 0x80, 0x0F, 0xF0, 0xFF}),
         {qRgba(0x12, 0x34, 0x56, 0x78), qRgb(0xF0, 0x0F, 0x80)}},
        {"3 A8R8G8B8: alpha, red, green, blue",
         ZTEXFMT_A8R8G8B8,
         2,
         1,
         bytes({0x78, 0x12, 0x34, 0x56, 0xFF, 0xF0, 0x0F, 0x80}),
         {qRgba(0x12, 0x34, 0x56, 0x78), qRgb(0xF0, 0x0F, 0x80)}},
        {"4 B8G8R8: blue, green, red",
         ZTEXFMT_B8G8R8,
         2,
         1,
         bytes({0x56, 0x34, 0x12, 0x80, 0x0F, 0xF0}),
         {qRgb(0x12, 0x34, 0x56), qRgb(0xF0, 0x0F, 0x80)}},
        {"5 R8G8B8: red, green, blue",
         ZTEXFMT_R8G8B8,
         2,
         1,
         bytes({0x12, 0x34, 0x56, 0xF0, 0x0F, 0x80}),
         {qRgb(0x12, 0x34, 0x56), qRgb(0xF0, 0x0F, 0x80)}},
        {"6 A4R4G4B4: every channel x 17",
         ZTEXFMT_A4R4G4B4,
         2,
         1,
         bytes({0x35, 0x71, 0x00, 0xFF}),
         {qRgba(17, 51, 85, 119), qRgba(255, 0, 0, 255)}},
        {"7 A1R5G5B5: channels widened by their top bits",
         ZTEXFMT_A1R5G5B5,
         3,
         1,
         bytes({0xCA, 0x88, 0xCA, 0x08, 0xFF, 0xFF}),
         {qRgba(16, 49, 82, 255), qRgba(16, 49, 82, 0), qRgb(255, 255, 255)}},
        {"8 R5G6B5: channels widened by their top bits, white is white",
         ZTEXFMT_R5G6B5,
         3,
         1,
         bytes({0xAA, 0x11, 0xFF, 0xFF, 0x00, 0x00}),
         {qRgb(16, 52, 82), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {"9 P8: through the palette",
         ZTEXFMT_P8,
         2,
         1,
         bytes({1, 200}),
         {qRgb(0x12, 0x34, 0x56), qRgb(0xFF, 0x80, 0x01)}},
        {"10 DXT1 four colours", ZTEXFMT_DXT1, 4, 4, redBlue4, fourColours},
        {"10 DXT1 three colours and transparent",
         ZTEXFMT_DXT1,
         4,
         4,
         blueRed3,
         {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(127, 0, 127), qRgba(0, 0, 0, 0), qRgb(0, 0, 255)}},
        {"12 DXT3: explicit alpha, colours always four",
         ZTEXFMT_DXT3,
         4,
         4,
         dxt3Alpha + blueRed3,
         {qRgba(0, 0, 255, 255), qRgba(255, 0, 0, 0), qRgba(85, 0, 170, 136), qRgba(170, 0, 85, 17),
          qRgba(0, 0, 255, 0)}},
        {"11 DXT2 as DXT3",
         ZTEXFMT_DXT2,
         4,
         4,
         dxt3Alpha + redBlue4,
         {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0), qRgba(170, 0, 85, 136), qRgba(85, 0, 170, 17)}},
        {"14 DXT5 with eight alpha values",
         ZTEXFMT_DXT5,
         4,
         4,
         dxt5Alpha8 + redBlue4,
         {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0), qRgba(170, 0, 85, 218), qRgba(85, 0, 170, 36),
          qRgba(255, 0, 0, 255)}},
        {"13 DXT4 as DXT5, six alpha values plus 0 and 255",
         ZTEXFMT_DXT4,
         4,
         4,
         dxt5Alpha6 + redBlue4,
         {qRgba(255, 0, 0, 51), qRgba(0, 0, 255, 204), qRgba(170, 0, 85, 0), qRgba(85, 0, 170, 255),
          qRgba(255, 0, 0, 0)}},
    };
    // DXT alpha expectations: DXT3 nibbles are multiplied by 17, so 8 gives 136 and 1 gives 17.
    // DXT5 with a0 > a1 steps in sevenths: index 2 = 6 * 255 / 7 = 218 and index 7 = 255 / 7 = 36.
    // With a0 <= a1 it steps in fifths: index 2 = 255 / 5 = 51 and index 5 = 204, while indices 6
    // and 7 are fixed at 0 and 255.
    for (const DecodeCase& c : cases) {
        // Every case is written and read back before decoding, so a reader or writer mismatch also
        // shows up here.
        const TexFile tex = texWith(c.format, c.w, c.h, c.data, &palette);
        auto image = DrawTexPictureFromMemory(tex, 0);
        ASSERT_TRUE(image.ok()) << c.what << ": " << image.error.toStdString();
        EXPECT_EQ(image.value.size(), QSize(c.w, c.h)) << c.what;
        std::vector<QRgb> got = pixels(image.value);
        // Cutting got to the expected length lets a case list only its first pixels.
        got.resize(c.expected.size());
        EXPECT_EQ(hex(got), hex(c.expected)) << c.what;
    }
}

TEST(TexDecode, ReadAlphaPaintsTransparentPixels)
{
    const QRgb magenta = qRgb(255, 0, 255);
    // readAlpha holds the colour that fully transparent pixels are painted with. Opaque pixels are
    // expected with alpha 255 and their own colour.
    DecodeOptions readAlpha;
    readAlpha.readAlpha = magenta;
    struct Case {
        const char* what;
        TTexFormat format;
        int w, h;
        QByteArray data;
        QRgb transparentShownAs;
        QRgb opaqueShownAs;
    };
    // For format 7, the word 0x08CA has alpha bit 0 and is shown black, while 0x88CA is opaque. In
    // the DXT3 case, alpha byte 0xF0 makes pixel 0 transparent and pixel 1 opaque. Index byte 0x01
    // gives pixel 0 index 1 (blue, painted over) and pixel 1 index 0 (red).
    const std::vector<Case> cases = {
        {"format 7 shows alpha 0 black", ZTEXFMT_A1R5G5B5, 2, 1, bytes({0xCA, 0x08, 0xCA, 0x88}), qRgb(0, 0, 0),
         qRgb(16, 49, 82)},
        {"format 6 shows alpha 0 in the colour", ZTEXFMT_A4R4G4B4, 2, 1, bytes({0x35, 0x01, 0x35, 0xF1}), magenta,
         qRgb(17, 51, 85)},
        {"format 2 shows alpha 0 in the colour", ZTEXFMT_A8B8G8R8, 2, 1, bytes({1, 2, 3, 0, 1, 2, 3, 255}), magenta,
         qRgb(3, 2, 1)},
        {"format 12 shows alpha 0 in the colour", ZTEXFMT_DXT3, 4, 4,
         bytes({0xF0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x01, 0, 0, 0}), magenta, qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        auto image = DrawTexPictureFromMemory(texWith(c.format, c.w, c.h, c.data), 0, readAlpha);
        ASSERT_TRUE(image.ok()) << c.what;
        EXPECT_EQ(image.value.pixel(0, 0), c.transparentShownAs) << c.what;
        EXPECT_EQ(image.value.pixel(1, 0), c.opaqueShownAs) << c.what;
    }
}

// ---- reading ----

TEST(TexRead, ZeroMipMapsReadsOneLevelAndLevelsAreSmallestFirst)
{
    TexFile tex;
    // A level count of 0 in the header still yields one level. R5G6B5 at 4 x 2 is 16 bytes.
    tex.header.INFO = {ZTEXFMT_R5G6B5, 4, 2, 0, 4, 2, 0};
    tex.levels.push_back({4, 2, QByteArray(16, 'a')});
    auto one = readTex(writeTex(tex));
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.value.levels.size(), 1u);

    // Two levels: the file holds the 2 x 1 level (4 bytes) before the 4 x 2 level (16 bytes).
    QByteArray file = writeTex(tex).left(HeaderSize);
    // Offset 20 holds the level count; the level bytes are then appended by hand, smallest first.
    qToLittleEndian<quint32>(2, file.data() + 20);
    file += QByteArray(4, 's') + QByteArray(16, 'L');
    auto two = readTex(file);
    ASSERT_TRUE(two.ok());
    ASSERT_EQ(two.value.levels.size(), 2u);
    // levels[0] is the full-size level, although the file stores it last.
    EXPECT_EQ(two.value.levels[0].DATA, QByteArray(16, 'L'));
    EXPECT_EQ(two.value.levels[1].DATA, QByteArray(4, 's'));
    EXPECT_EQ(two.value.levels[1].WIDTH, 2);
}

TEST(TexRead, DamagedHeadersAreRefusedBeforeAllocating)
{
    // Writes a header with no levels, so each case decides what bytes follow it.
    auto header = [](quint32 format, quint32 w, quint32 h, quint32 mips) {
        TexFile tex;
        tex.header.INFO = {format, w, h, mips, w, h, 0};
        return writeTex(tex);
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Worked sizes: format 2 at 4 x 4 needs 64 pixel bytes, so 63 fall short. A DXT texture
    // 0x100000 wide needs far more than 64 bytes. Format 9 is followed by only 4 bytes, too few
    // for a palette.
    const std::vector<Case> cases = {
        {"shorter than a header", header(2, 4, 4, 1).left(35)},
        {"pixels missing", header(2, 4, 4, 1) + QByteArray(63, 0)},
        {"a side of four billion pixels", header(2, 0xFFFFFFFF, 0xFFFFFFFF, 1) + QByteArray(64, 0)},
        {"a DXT texture wider than its data", header(10, 0x100000, 4, 1) + QByteArray(64, 0)},
        {"four billion levels", header(8, 4, 4, 0xFFFFFFFF) + QByteArray(64, 0)},
        {"thirty-three levels", header(15, 4, 4, 33)},
        {"a palette texture without its palette", header(9, 2, 2, 1).left(HeaderSize) + QByteArray(4, 0)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(readTex(c.bytes).ok()) << c.what;
}

TEST(TexRead, UnknownFormatsReadButDoNotDecode)
{
    TexFile tex;
    // Format 77 is not a known one. The file still reads with its 3 levels, but neither level 0
    // nor the out-of-range level 3 decodes.
    tex.header.INFO = {77, 8, 8, 3, 8, 8, 0};
    auto read = readTex(writeTex(tex));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value.levels.size(), 3u);
    EXPECT_FALSE(DrawTexPictureFromMemory(read.value, 0).ok());
    EXPECT_FALSE(DrawTexPictureFromMemory(read.value, 3).ok());
}

// ---- writing ----

namespace {

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every pixel different: red = x * 16 + 3, green = y * 16 + 5, blue = 200 - x - y.
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 16 + 3) & 255, (y * 16 + 5) & 255, 200 - x - y));
    return image;
}

}  // namespace

TEST(TexWrite, A256PictureWithNineMipMapsWritesSevenLevelsSmallestFirst)
{
    EncodeOptions options;
    options.format = ZTEXFMT_DXT1;
    options.mipMaps = 9;
    auto tex = encodeTex(gradient(256, 256), options);
    ASSERT_TRUE(tex.ok());
    // Levels halve from 256 down to 4 x 4, giving 256, 128, 64, 32, 16, 8 and 4: seven levels,
    // fewer than the nine requested.
    ASSERT_EQ(tex.value.levels.size(), 7u);
    EXPECT_EQ(tex.value.header.INFO.MIPMAPS, 7u);
    EXPECT_EQ(tex.value.levels[6].WIDTH, 4);
    const QByteArray file = writeTex(tex.value);
    // DXT1 uses 8 bytes per 4 x 4 block, from 1 block at 4 x 4 up to 4096 blocks at 256 x 256.
    EXPECT_EQ(file.size(), HeaderSize + 8 * (1 + 4 + 16 + 64 + 256 + 1024 + 4096));
    // The smallest level comes right after the header, and the largest ends the file.
    EXPECT_EQ(file.mid(HeaderSize, 8), tex.value.levels[6].DATA);
    EXPECT_EQ(file.right(8 * 4096), tex.value.levels[0].DATA);
    EXPECT_EQ(file.left(4), QByteArray("ZTEX"));
}

TEST(TexWrite, SizesThatAreNotMultiplesOfFourAreRefused)
{
    // Sides of 250 or 6 are not multiples of four, and a null picture has no size, so all three
    // are refused.
    EXPECT_FALSE(encodeTex(filled(250, 256, 0), {}).ok());
    EXPECT_FALSE(encodeTex(filled(4, 6, 0), {}).ok());
    EXPECT_FALSE(encodeTex(QImage(), {}).ok());
    // Brace order is format, requested levels, alpha colour and, where given, quality. A 4 x 4
    // picture allows one level even when nine are asked for.
    auto small = encodeTex(filled(4, 4, 0), EncodeOptions{ZTEXFMT_DXT1, 9, {}});
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.value.levels.size(), 1u);
}

TEST(TexWrite, HeaderHoldsSizesLevelsAndAverageColour)
{
    QImage image = filled(8, 4, qRgb(10, 20, 30));
    for (int x = 0; x < 4; ++x)
        image.setPixel(x, 0, qRgb(30, 60, 90));  // red: (28 * 10 + 4 * 30) / 32 = 12
    auto tex = encodeTex(image, EncodeOptions{ZTEXFMT_R5G6B5, 2, {}});
    ASSERT_TRUE(tex.ok());
    // Green is (28 * 20 + 4 * 60) / 32 = 25 = 0x19, and blue is (28 * 30 + 4 * 90) / 32 = 37.5,
    // kept as 37 = 0x25. The fraction is dropped here as it is for red.
    const TTexInfo& info = tex.value.header.INFO;
    EXPECT_EQ(info.FORMAT, 8u);
    EXPECT_EQ(info.WIDTH, 8u);
    EXPECT_EQ(info.HEIGHT, 4u);
    EXPECT_EQ(info.MIPMAPS, 1u);  // a 4-pixel height allows one level
    EXPECT_EQ(info.REFWIDTH, 8u);
    EXPECT_EQ(info.REFHEIGHT, 4u);
    // As the game stores it: alpha 0xFF, then red, green and blue from the high byte down.
    EXPECT_EQ(info.AVGCOLOR, 0xFF0C1925u);
}

TEST(TexWrite, SingleColourTileGivesEqualEndPointsAndIndexOne)
{
    for (TTexFormat format : {ZTEXFMT_DXT1, ZTEXFMT_DXT3}) {
        auto tex = encodeTex(filled(4, 4, qRgb(200, 100, 50)), EncodeOptions{format, 1, {}});
        ASSERT_TRUE(tex.ok());
        // A DXT3 block starts with 8 alpha bytes, so its colour block is 8 bytes in.
        const auto* block =
            reinterpret_cast<const uchar*>(tex.value.levels[0].DATA.constData()) + (format == ZTEXFMT_DXT3 ? 8 : 0);
        // (200, 100, 50) quantises to red 200 / 8 = 25, green 100 / 4 = 25 and blue 50 / 8 = 6.
        // With both end points equal, every pixel takes index 1, two bits 01 each, which is
        // 0x55555555.
        const quint16 c0 = qFromLittleEndian<quint16>(block);
        const quint16 c1 = qFromLittleEndian<quint16>(block + 2);
        EXPECT_EQ(c0, c1);
        EXPECT_EQ(c0, quint16((25 << 11) | (25 << 5) | 6));
        EXPECT_EQ(qFromLittleEndian<quint32>(block + 4), 0x55555555u);
    }
}

TEST(TexWrite, DxtEndPointsAndIndicesFollowTheNearestColour)
{
    // Two columns black, one white, one in between: max = white, min = black.
    QImage image(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        image.setPixel(0, y, qRgb(0, 0, 0));
        image.setPixel(1, y, qRgb(255, 255, 255));
        image.setPixel(2, y, qRgb(170, 170, 170));  // c2 = 170
        image.setPixel(3, y, qRgb(90, 90, 90));     // c3 = 85
    }
    auto tex = encodeTex(image, EncodeOptions{ZTEXFMT_DXT1, 1, {}});
    ASSERT_TRUE(tex.ok());
    const auto* block = reinterpret_cast<const uchar*>(tex.value.levels[0].DATA.constData());
    // White becomes c0 = 0xFFFF and black becomes c1 = 0, so c0 > c1 keeps four-colour mode. Grey
    // 90 is nearer 85 than 170, so it takes index 3.
    EXPECT_EQ(qFromLittleEndian<quint16>(block), 0xFFFF);
    EXPECT_EQ(qFromLittleEndian<quint16>(block + 2), 0x0000);
    // Row indices 1, 0, 2, 3 -> byte 1 + 0 + 32 + 192.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(block[4 + row], 1 + 32 + 192) << row;
}

TEST(TexWrite, NearlyFlatDxt1TileDoesNotTurnTransparent)
{
    // 255 and 252 grey quantise to the same 565 word; 253 lies nearest to the third colour, which a
    // three-colour decoder would show as a hole.
    QImage image = filled(4, 4, qRgb(255, 255, 255));
    image.setPixel(1, 1, qRgb(252, 252, 252));
    image.setPixel(2, 2, qRgb(253, 253, 253));
    auto tex = encodeTex(image, EncodeOptions{ZTEXFMT_DXT1, 1, {}});
    ASSERT_TRUE(tex.ok());
    auto decoded = DrawTexPictureFromMemory(tex.value, 0);
    ASSERT_TRUE(decoded.ok());
    // Alpha 255 throughout means no pixel was decoded through the three-colour mode's transparent
    // index.
    for (QRgb c : pixels(decoded.value))
        EXPECT_EQ(qAlpha(c), 255);
}

struct RoundTrip {
    TTexFormat format;
    // What a source pixel becomes after writing and reading.
    QRgb (*expect)(QRgb);
};

TEST(TexWrite, WrittenFormatsDecodeToTheQuantisedPixels)
{
    // A8B8G8R8 keeps each channel and forces alpha 255. A4R4G4B4 keeps the top four bits and
    // multiplies by 17. R5G6B5 keeps five or six bits and refills the low bits from the top ones;
    // for example, red 200 gives 25, and 25 << 3 | 25 >> 2 = 206.
    const RoundTrip cases[] = {
        {ZTEXFMT_A8B8G8R8, [](QRgb c) { return c | 0xFF000000u; }},
        {ZTEXFMT_A4R4G4B4, [](QRgb c) { return qRgb(qRed(c) / 16 * 17, qGreen(c) / 16 * 17, qBlue(c) / 16 * 17); }},
        {ZTEXFMT_R5G6B5,
         [](QRgb c) {
             const int r = qRed(c) / 8, g = qGreen(c) / 4, b = qBlue(c) / 8;
             return qRgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
         }},
    };
    const QImage source = gradient(16, 8);
    for (const RoundTrip& c : cases) {
        auto tex = encodeTex(source, EncodeOptions{c.format, 1, {}});
        ASSERT_TRUE(tex.ok());
        auto read = readTex(writeTex(tex.value));
        ASSERT_TRUE(read.ok());
        auto image = DrawTexPictureFromMemory(read.value, 0);
        ASSERT_TRUE(image.ok());
        // ASSERT stops at the first wrong pixel and reports its format and position.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(image.value.pixel(x, y), c.expect(source.pixel(x, y)))
                    << int(c.format) << " at " << x << "," << y;
    }
}

TEST(TexWrite, DxtBlocksOfTwoColoursDecodeExactly)
{
    // Each tile holds its own channel-wise maximum and minimum, both exact in 565 with widening, so DXT1 and
    // DXT3 reproduce every pixel.
    QImage image(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y,
                           x < 4 ? ((x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                                 : ((x + y) % 2 ? qRgb(255, 130, 0) : qRgb(8, 4, 0)));
    // The right tile's colours are exact in 565. Green 130 / 4 = 32 widens back to 32 << 2 | 32 >>
    // 4 = 130, and (8, 4) becomes 1 and 1, widened back to 8 and 4. The source is converted to
    // ARGB32 so its alpha reads 255, as the decoded alpha does.
    for (TTexFormat format : {ZTEXFMT_DXT1, ZTEXFMT_DXT3}) {
        auto tex = encodeTex(image, EncodeOptions{format, 1, {}});
        ASSERT_TRUE(tex.ok());
        auto decoded = DrawTexPictureFromMemory(tex.value, 0);
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(hex(pixels(decoded.value)), hex(pixels(image.convertToFormat(QImage::Format_ARGB32)))) << int(format);
    }
}

TEST(TexWrite, AlphaColourMakesTransparentPixels)
{
    const QRgb key = qRgb(255, 0, 255);
    QImage image = filled(4, 4, qRgb(10, 20, 30));
    image.setPixel(0, 0, key);
    image.setPixel(3, 1, key);
    EncodeOptions options{ZTEXFMT_A8B8G8R8, 1, key};
    auto argb = encodeTex(image, options);
    ASSERT_TRUE(argb.ok());
    // Bytes are blue, green, red, alpha. The key pixel keeps its colour with alpha 0, and the next
    // pixel is opaque.
    EXPECT_EQ(argb.value.levels[0].DATA.left(8), bytes({255, 0, 255, 0, 30, 20, 10, 255}));

    options.format = ZTEXFMT_A4R4G4B4;
    auto a4 = encodeTex(image, options);
    // These are the little-endian words 0x0F0F and 0xF011. The first has alpha 0 and keeps
    // magenta's red and blue. The second is opaque, with 10 / 16 = 0, 20 / 16 = 1 and 30 / 16 = 1.
    EXPECT_EQ(a4.value.levels[0].DATA.left(4), bytes({0x0F, 0x0F, 0x11, 0xF0}));

    options.format = ZTEXFMT_DXT3;
    // Pixel (3, 1) is pixel 1 * 4 + 3 = 7, so it is the high nibble of alpha byte 3.
    auto dxt3 = encodeTex(image, options);
    // Alpha bytes: pixel 2i in the low nibble; pixels 0 and 7 are transparent.
    EXPECT_EQ(dxt3.value.levels[0].DATA.left(8), bytes({0xF0, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(TexWrite, SmallerLevelsSampleTheMiddleOfEachCell)
{
    const QImage source = gradient(16, 8);
    auto tex = encodeTex(source, EncodeOptions{ZTEXFMT_A8B8G8R8, 2, {}});
    ASSERT_TRUE(tex.ok());
    ASSERT_EQ(tex.value.levels.size(), 2u);
    auto level1 = DrawTexPictureFromMemory(tex.value, 1);
    // Level 1 is 8 x 4, and its pixel (x, y) must equal source pixel (2x + 1, 2y + 1).
    ASSERT_EQ(level1.value.size(), QSize(8, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(level1.value.pixel(x, y), source.pixel(x * 2 + 1, y * 2 + 1));

    // DXT tiles of a smaller level take a contiguous 4 x 4 patch at the tile's place (offset by sx div 2).
    auto dxt = encodeTex(source, EncodeOptions{ZTEXFMT_DXT1, 2, {}});
    // Level 1 has two blocks per row, so its second block is bytes 8 to 15. That tile's patch
    // starts at source (9, 1) and takes 4 x 4 adjacent pixels, not every second pixel.
    QRgb patch[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            patch[row * 4 + col] = source.pixel(1 * 4 * 2 + 1 + col, 0 * 4 * 2 + 1 + row);
    uchar expected[8];
    encodeDxt1Block(patch, expected);
    EXPECT_EQ(dxt.value.levels[1].DATA.mid(8, 8), QByteArray(reinterpret_cast<const char*>(expected), 8));
}

// ---- cross-check against libsquish ----

TEST(TexDecode, RandomDxtBlocksAgreeWithLibsquish)
{
    // libsquish decodes as the graphics hardware does (5 and 6 bits widened by their top bits, the two inner
    // colours at a third and two thirds): every pixel must match exactly.
    std::mt19937 random(20261213);
    // Each kind pairs our format with the libsquish flag and the block size in bytes. Every round
    // draws a fresh random block, and the fixed seed makes the rounds repeatable.
    struct Kind {
        TTexFormat format;
        int flags;
        int bytes;
    };
    const Kind kinds[] = {
        {ZTEXFMT_DXT1, squish::kDxt1, 8}, {ZTEXFMT_DXT3, squish::kDxt3, 16}, {ZTEXFMT_DXT5, squish::kDxt5, 16}};
    for (const Kind& kind : kinds) {
        for (int round = 0; round < 2000; ++round) {
            QByteArray block(kind.bytes, Qt::Uninitialized);
            for (char& c : block)
                c = char(random());
            if (round % 4 == 0) {  // also blocks with equal end points
                // The colour block is the last 8 bytes: offsets -8 and -7 hold c0, and offsets -6
                // and -5 hold c1. Copying the first pair over the second makes the end points
                // equal.
                block[kind.bytes - 6] = block[kind.bytes - 8];
                block[kind.bytes - 5] = block[kind.bytes - 7];
            }
            auto ours = decodePixels(kind.format, 4, 4, block);
            ASSERT_TRUE(ours.ok());
            squish::u8 theirs[64];
            // libsquish writes 16 pixels of red, green, blue and alpha row by row, matching pixel
            // (i % 4, i / 4).
            squish::Decompress(theirs, block.constData(), kind.flags);
            for (int i = 0; i < 16; ++i) {
                const QRgb c = ours.value.pixel(i % 4, i / 4);
                const squish::u8* t = theirs + 4 * i;
                ASSERT_EQ(qAlpha(c), t[3]) << int(kind.format) << " round " << round << " pixel " << i;
                if (t[3] == 0 && kind.format == ZTEXFMT_DXT1)
                    continue;  // squish paints the transparent colour black as well, nothing more to compare
                ASSERT_EQ(qRed(c), t[0]) << int(kind.format) << " round " << round << " pixel " << i;
                ASSERT_EQ(qGreen(c), t[1]) << int(kind.format) << " round " << round << " pixel " << i;
                ASSERT_EQ(qBlue(c), t[2]) << int(kind.format) << " round " << round << " pixel " << i;
            }
        }
    }
}

TEST(TexDecode, DxtColoursAreWithinOneLevelOfTheHardwareRule)
{
    // The graphics hardware widens the end colours by their top bits and puts the inner colours at a third and
    // two thirds, rounded to the nearest level; a block of ours may differ from that by the rounding alone.
    std::mt19937 random(4060);
    // Repeats the top bits into the freed low bits, so 31 becomes 255 and 0 stays 0.
    const auto widen = [](int v, int bits) { return bits == 5 ? (v << 3 | v >> 2) : (v << 2 | v >> 4); };
    for (int round = 0; round < 5000; ++round) {
        QByteArray block(8, Qt::Uninitialized);
        for (char& c : block)
            c = char(random());
        const quint16 w0 = qFromLittleEndian<quint16>(block.constData());
        const quint16 w1 = qFromLittleEndian<quint16>(block.constData() + 2);
        if (w0 <= w1)
            continue;  // four-colour blocks, as a game texture's opaque DXT1 blocks are
        int end[2][3];
        for (int e = 0; e < 2; ++e) {
            const quint16 w = e ? w1 : w0;
            end[e][0] = widen(w >> 11, 5);
            end[e][1] = widen((w >> 5) & 63, 6);
            end[e][2] = widen(w & 31, 5);
        }
        auto decoded = decodePixels(ZTEXFMT_DXT1, 4, 4, block);
        ASSERT_TRUE(decoded.ok());
        // Two bits per pixel, with pixel 0 in the lowest bits.
        const quint32 indices = qFromLittleEndian<quint32>(block.constData() + 4);
        for (int i = 0; i < 16; ++i) {
            const int index = (indices >> (2 * i)) & 3;
            const QRgb c = decoded.value.pixel(i % 4, i / 4);
            const int got[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int ch = 0; ch < 3; ++ch) {
                const int a = end[0][ch], b = end[1][ch];
                // These are rounded thirds: with a = 255 and b = 0, index 2 gives 511 / 3 = 170
                // and index 3 gives 256 / 3 = 85.
                const int hardware = index == 0   ? a
                                     : index == 1 ? b
                                     : index == 2 ? (2 * a + b + 1) / 3
                                                  : (a + 2 * b + 1) / 3;
                ASSERT_LE(std::abs(got[ch] - hardware), 1) << "round " << round << " pixel " << i;
            }
        }
    }
}

TEST(TexRead, PaletteTexturesReadBlueGreenRedAlphaEntries)
{
    // The game's palette textures hold 256 entries of blue, green, red and alpha before the levels.
    QByteArray file = QByteArray("ZTEX", 4) + QByteArray(32, 0);
    // The header is ZTEX followed by 32 zero bytes. Format goes at offset 8, width 2 at 12, height
    // 1 at 16 and one level at 20.
    qToLittleEndian<quint32>(ZTEXFMT_P8, file.data() + 8);
    qToLittleEndian<quint32>(2, file.data() + 12);
    qToLittleEndian<quint32>(1, file.data() + 16);
    qToLittleEndian<quint32>(1, file.data() + 20);
    // 256 entries of 4 bytes each, in blue, green, red, alpha order; only entries 1 and 255 are
    // set.
    QByteArray palette(1024, 0);
    palette.replace(4 * 1, 4, bytes({0x56, 0x34, 0x12, 0x80}));
    palette.replace(4 * 255, 4, bytes({0x01, 0x80, 0xFF, 0xFF}));
    auto tex = readTex(file + palette + bytes({1, 255}));
    ASSERT_TRUE(tex.ok()) << tex.error.toStdString();
    EXPECT_EQ(tex.value.palette[1].R, 0x12);
    EXPECT_EQ(tex.value.palette[1].G, 0x34);
    EXPECT_EQ(tex.value.palette[1].B, 0x56);
    EXPECT_EQ(tex.value.palette[1].A, 0x80);
    auto image = DrawTexPictureFromMemory(tex.value, 0);
    ASSERT_TRUE(image.ok());
    // Entry 1's alpha of 0x80 does not show, because the decoded pixels are opaque.
    EXPECT_EQ(hex(pixels(image.value)), hex({qRgb(0x12, 0x34, 0x56), qRgb(0xFF, 0x80, 0x01)}));
    // Written back the same way.
    EXPECT_EQ(writeTex(tex.value), file + palette + bytes({1, 255}));

    // A file that only has room for 256 entries of red, green and blue is read that way.
    QByteArray shortPalette(768, 0);
    shortPalette.replace(3 * 1, 3, bytes({0x12, 0x34, 0x56}));
    // 768 palette bytes plus 2 pixel bytes leave too little for 1024 palette bytes, so three-byte
    // entries are read and alpha becomes 255. Below, 767 + 2 = 769 bytes is fewer than 768 + 2, so
    // neither layout fits.
    auto old = readTex(file + shortPalette + bytes({1, 0}));
    ASSERT_TRUE(old.ok()) << old.error.toStdString();
    EXPECT_EQ(old.value.palette[1].R, 0x12);
    EXPECT_EQ(old.value.palette[1].B, 0x56);
    EXPECT_EQ(old.value.palette[1].A, 255);
    EXPECT_EQ(DrawTexPictureFromMemory(old.value, 0).value.pixel(0, 0), qRgb(0x12, 0x34, 0x56));

    // Room for neither: the palette is missing.
    EXPECT_FALSE(readTex(file + QByteArray(767, 0) + bytes({1, 0})).ok());
}

TEST(TexRead, AFileWithoutTheSignatureIsNotATexFile)
{
    // A PNG signature, the first three signature bytes and no bytes at all each fail with the same
    // message.
    for (const QByteArray& bytes :
         {QByteArray("\x89PNG\r\n\x1a\n" + QByteArray(64, 0)), QByteArray("ZTE"), QByteArray()}) {
        const auto read = readTex(bytes);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.contains("not a TEX file")) << read.error.toStdString();
    }
}

TEST(TexWrite, EachLevelHoldsExactlyTheBlocksItsSizeGives)
{
    // Levels whose sides are not multiples of 4 (12 -> 6, 80 -> 5, 24 -> 6 -> 3) have room for
    // max(1, side div 4) blocks a row; the encoder must write no more. The sanitizer build turns a block too
    // many into a report, the size check below into a failure.
    struct Case {
        int w, h;
        bool writable;
    };
    // 12, 24 and 80 x 128 reach levels whose sides are not multiples of four. A 1 x 1 picture must
    // be refused in every format.
    const Case sizes[] = {{12, 12, true}, {24, 24, true}, {96, 96, true}, {80, 128, true}, {4, 4, true}, {1, 1, false}};
    // Alpha varies as well, so DXT3 and A4R4G4B4 write real alpha values.
    QImage source(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            source.setPixel(x, y, qRgba(x * 2, y * 2, (x ^ y) & 255, (x + y) & 255));
    for (const Case& c : sizes) {
        const QImage picture = source.copy(0, 0, c.w, c.h);
        for (TTexFormat format : {ZTEXFMT_DXT1, ZTEXFMT_DXT3, ZTEXFMT_A8B8G8R8, ZTEXFMT_A4R4G4B4, ZTEXFMT_R5G6B5}) {
            for (Quality quality : {Quality::Fast, Quality::Best}) {
                for (int mipMaps : {1, 2, 3, 9}) {
                    const auto tex = encodeTex(picture, EncodeOptions{format, mipMaps, {}, quality});
                    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " format " +
                                             std::to_string(int(format)) + " levels " + std::to_string(mipMaps);
                    ASSERT_EQ(tex.ok(), c.writable) << what;
                    if (!tex.ok())
                        continue;
                    qint64 total = HeaderSize;
                    for (size_t k = 0; k < tex.value.levels.size(); ++k) {
                        // GetMipMapSize gives the byte size level k must have, and the encoder's
                        // data has to match it exactly.
                        const TMipMapSize size = GetMipMapSize(format, c.w, c.h, int(k));
                        EXPECT_EQ(tex.value.levels[k].DATA.size(), size.SIZE) << what << " level " << k;
                        total += size.SIZE;
                    }
                    const QByteArray file = writeTex(tex.value);
                    // The written file is the header plus exactly those level sizes.
                    EXPECT_EQ(file.size(), total) << what;
                    const auto read = readTex(file);
                    ASSERT_TRUE(read.ok()) << what;
                    // Every level that is read back must also decode.
                    for (int k = 0; k < int(read.value.levels.size()); ++k)
                        EXPECT_TRUE(DrawTexPictureFromMemory(read.value, k).ok()) << what << " level " << k;
                }
            }
        }
    }
    // 80 x 128 allows five levels, down to 5 x 8: one block a row there.
    auto tex = encodeTex(source.copy(0, 0, 80, 128), EncodeOptions{ZTEXFMT_DXT3, 9, {}});
    ASSERT_TRUE(tex.ok());
    // Widths 80, 40, 20, 10 and 5 make five levels. At 5 x 8 there is 5 / 4 = 1 block per row and
    // 8 / 4 = 2 rows, with each DXT3 block taking 16 bytes.
    ASSERT_EQ(tex.value.levels.size(), 5u);
    EXPECT_EQ(tex.value.levels[4].WIDTH, 5);
    EXPECT_EQ(tex.value.levels[4].DATA.size(), 2 * 16);
}

TEST(TexWrite, ThePicturesOwnAlphaIsWrittenWithoutAnAlphaColour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    image.setPixel(0, 0, qRgba(10, 20, 30, 0));
    image.setPixel(1, 0, qRgba(10, 20, 30, 128));
    auto argb = encodeTex(image, EncodeOptions{ZTEXFMT_A8B8G8R8, 1, {}});
    ASSERT_TRUE(argb.ok());
    // Without an alpha colour, the picture's own alpha of 0, 128 and 255 is stored unchanged.
    EXPECT_EQ(argb.value.levels[0].DATA.left(12), bytes({30, 20, 10, 0, 30, 20, 10, 128, 30, 20, 10, 255}));
    auto a4 = encodeTex(image, EncodeOptions{ZTEXFMT_A4R4G4B4, 1, {}});
    ASSERT_TRUE(a4.ok());
    // These are the words 0x0011, 0x8011 and 0xF011. Their top nibbles are alpha 0, 128 / 16 = 8
    // and 15, and the colour nibbles are 0, 1, 1.
    EXPECT_EQ(a4.value.levels[0].DATA.left(6), bytes({0x11, 0x00, 0x11, 0x80, 0x11, 0xF0}));
    for (Quality quality : {Quality::Fast, Quality::Best}) {
        auto dxt3 = encodeTex(image, EncodeOptions{ZTEXFMT_DXT3, 1, {}, quality});
        ASSERT_TRUE(dxt3.ok());
        // First alpha byte 0x80 holds pixel 0's nibble 0 and pixel 1's nibble 8, which decodes to
        // 8 * 17 = 136.
        EXPECT_EQ(dxt3.value.levels[0].DATA.left(2), bytes({0x80, 0xFF})) << int(quality);
        auto decoded = DrawTexPictureFromMemory(dxt3.value, 0);
        EXPECT_EQ(qAlpha(decoded.value.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(decoded.value.pixel(1, 0)), 136);
        EXPECT_EQ(qAlpha(decoded.value.pixel(2, 0)), 255);
    }
    // DXT1 and R5G6B5 stay opaque.
    for (TTexFormat format : {ZTEXFMT_DXT1, ZTEXFMT_R5G6B5}) {
        auto tex = encodeTex(image, EncodeOptions{format, 1, {}});
        // Pixel (0, 0) has alpha 0 in the picture but decodes as opaque in both formats.
        EXPECT_EQ(qAlpha(DrawTexPictureFromMemory(tex.value, 0).value.pixel(0, 0)), 255) << int(format);
    }
    // With an "Alpha Color" only that colour is transparent, whatever the picture's alpha.
    auto keyed = encodeTex(image, EncodeOptions{ZTEXFMT_A8B8G8R8, 1, qRgb(99, 99, 99)});
    // The grey key matches no pixel, so both the alpha-0 and the alpha-128 pixels are stored with
    // alpha 255.
    EXPECT_EQ(keyed.value.levels[0].DATA.left(8), bytes({30, 20, 10, 255, 30, 20, 10, 255}));
}

TEST(TexWrite, AverageColourIsStoredAsTheGameStoresIt)
{
    // Mean red 68, green 58, blue 60: the game stores 0xFF443A3C.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(qRgb(68, 58, 60));
    image.setPixel(0, 0, qRgb(60, 50, 44));
    image.setPixel(1, 0, qRgb(76, 66, 76));
    // The means are red (14 * 68 + 60 + 76) / 16 = 68, green (14 * 58 + 50 + 66) / 16 = 58 and
    // blue (14 * 60 + 44 + 76) / 16 = 60.
    EXPECT_EQ(averageColor(image), 0xFF443A3Cu);
    // packAverageColor puts alpha 0xFF on top, followed by red, green and blue, so 67, 58, 59
    // become 0x43, 0x3A, 0x3B.
    EXPECT_EQ(packAverageColor(67, 58, 59), 0xFF433A3Bu);
}
