/*
 * Exercises the TGA reader and writer by round-tripping generated pictures and by reading
 * hand-built files. header() lays out the 18-byte header: ID length at byte 0, image type at byte
 * 2, little-endian width and height at bytes 12 and 14, bits per pixel at 16 and the descriptor at
 * 17. Pixel bytes are appended after it, and each read result's ok() and error are checked before
 * its value is used.
 */
#include "gamedata/tex/Targa.h"

#include <gtest/gtest.h>

namespace {

QByteArray header(int type, int bits, int w, int h, int descriptor, int idLength = 0)
{
    QByteArray out(18, '\0');
    out[0] = char(idLength);
    out[2] = char(type);
    out[12] = char(w & 255);
    out[13] = char(w >> 8);
    out[14] = char(h & 255);
    out[15] = char(h >> 8);
    out[16] = char(bits);
    out[17] = char(descriptor);
    return out;
}

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

QImage sample(bool alpha)
{
    // At 131 pixels wide, each row is longer than one 128-pixel packet. The first 70 pixels share
    // a colour so they form runs, and the rest change with x so they force raw packets.
    QImage image(131, 3, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 131; ++x)
            // Runs (same colour) and raw stretches in every row, longer than one 128-pixel packet.
            image.setPixel(
                x, y, x < 70 ? qRgba(10, 20 + y, 30, alpha ? 128 : 255) : qRgba(x, y * 7, 255 - x, alpha ? x : 255));
    return image;
}

}  // namespace

TEST(Targa, WrittenPicturesReadBackUnchanged)
{
    for (bool alpha : {false, true}) {
        for (bool rle : {false, true}) {
            const QImage source = sample(alpha);
            Targa::WriteOptions options;
            options.rle = rle;
            const QByteArray file = Targa::write(source, options);
            EXPECT_EQ(file[2], rle ? 10 : 2);
            EXPECT_EQ(file[16], alpha ? 32 : 24);
            auto read = Targa::read(file);
            ASSERT_TRUE(read.ok()) << read.error.toStdString();
            // Converting the source to the format that was read back means only the pixels are
            // compared.
            EXPECT_EQ(read.value, source.convertToFormat(read.value.format())) << "alpha " << alpha << " rle " << rle;
            if (rle) {
                // An uncompressed file would be 18 + 131 * 3 * bytes per pixel, so the run-length
                // file must come out smaller.
                EXPECT_LT(file.size(), 18 + 131 * 3 * (alpha ? 4 : 3));
            }
        }
    }
}

TEST(Targa, ReadsBothOriginsAndSkipsTheImageId)
{
    // 2 x 2, 24 bits, stored bottom row first: bottom-left blue, bottom-right green, top-left red, top-right white.
    const QByteArray pixels = bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    // Descriptor 0 stores the bottom row first, so the first pixel (blue, green, red bytes 255, 0,
    // 0) lands at (0, 1). The three ID bytes abc are skipped.
    auto bottomUp = Targa::read(header(2, 24, 2, 2, 0, 3) + "abc" + pixels);
    ASSERT_TRUE(bottomUp.ok()) << bottomUp.error.toStdString();
    EXPECT_EQ(bottomUp.value.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(bottomUp.value.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(bottomUp.value.pixel(0, 0), qRgb(255, 0, 0));

    // Descriptor bit 0x20 stores the top row first, so the same first pixel lands at (0, 0).
    auto topDown = Targa::read(header(2, 24, 2, 2, 0x20) + pixels);
    ASSERT_TRUE(topDown.ok());
    EXPECT_EQ(topDown.value.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(topDown.value.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(Targa, ReadsRunLengthPackets)
{
    // 4 x 1, 32 bits: a run of 3 of (1,2,3,4), then one raw pixel.
    auto image = Targa::read(header(10, 32, 4, 1, 0x28) + bytes({0x82, 3, 2, 1, 4, 0x00, 9, 8, 7, 6}));
    ASSERT_TRUE(image.ok()) << image.error.toStdString();
    // Packet byte 0x82 has the run bit set and a count of 2 + 1 = 3 pixels. Pixel bytes are blue,
    // green, red, alpha, so 3, 2, 1, 4 reads as qRgba(1, 2, 3, 4); the raw packet 0x00 then holds
    // one pixel.
    EXPECT_EQ(image.value.pixel(2, 0), qRgba(1, 2, 3, 4));
    EXPECT_EQ(image.value.pixel(3, 0), qRgba(7, 8, 9, 6));
}

TEST(Targa, DamagedFilesAreRefused)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Worked sizes: 2 x 2 at 24 bits needs 12 pixel bytes but gets 11. A 0x82 run of 3 pixels
    // overflows a 2-pixel picture. A raw packet 0x03 of 4 pixels needs 12 bytes but gets 6.
    const std::vector<Case> cases = {
        {"shorter than a header", header(2, 24, 1, 1, 0).left(17)},
        {"a colour-mapped picture", header(1, 8, 1, 1, 0) + QByteArray(1, 0)},
        {"16 bits", header(2, 16, 1, 1, 0) + QByteArray(2, 0)},
        {"an empty picture", header(2, 24, 0, 5, 0)},
        {"plain pixels missing", header(2, 24, 2, 2, 0) + QByteArray(11, 0)},
        {"a 65535 x 65535 header over a few bytes", header(2, 32, 65535, 65535, 0) + QByteArray(100, 0)},
        {"a run-length header claiming more than its packets can hold",
         header(10, 24, 65535, 65535, 0) + QByteArray(40, '\xFF')},
        {"a run crossing the end of the picture", header(10, 24, 2, 1, 0) + bytes({0x82, 1, 2, 3})},
        {"run-length data ending early", header(10, 24, 4, 1, 0) + bytes({0x03, 1, 2, 3, 4, 5, 6})},
        {"an image id longer than the file", header(2, 24, 1, 1, 0, 200) + QByteArray(3, 0)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Targa::read(c.bytes).ok()) << c.what;
}
