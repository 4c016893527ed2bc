/*
 * Checks the texture-format helpers against hand-worked values: GetMipMapSize gives one level's
 * width, height and byte size, GetNumOfMipMaps gives the level count, and IntToTexFormat maps a
 * raw number to the enum. Each table row prints its format, sides and level on failure, so a bad
 * row can be found.
 */
#include "gamedata/tex/TexFormat.h"

#include <gtest/gtest.h>

using namespace Tex;

TEST(TexFormat, MipMapSizes)
{
    struct Case {
        TTexFormat format;
        int w, h, level;
        qint64 ew, eh, size;
    };
    // Each row halves the sides once per level. For example, 256x128 at level 1 is 128x64 at 3
    // bytes a pixel, and DXT3 64x32 at level 1 is 32x16, or 8x4 blocks of 16 bytes. ZTEXFMT_COUNT
    // stands for an unknown format and sizes to 0.
    const Case cases[] = {
        {ZTEXFMT_A8B8G8R8, 256, 256, 0, 256, 256, 256 * 256 * 4},
        {ZTEXFMT_B8G8R8, 256, 128, 1, 128, 64, 128 * 64 * 3},
        {ZTEXFMT_R5G6B5, 8, 2, 2, 2, 1, 4},    // the height stops halving at 1
        {ZTEXFMT_A4R4G4B4, 0, 0, 0, 1, 1, 2},  // sides below 1 count as 1
        {ZTEXFMT_P8, 16, 16, 3, 2, 2, 4},
        {ZTEXFMT_DXT1, 256, 256, 6, 4, 4, 8},
        {ZTEXFMT_DXT1, 256, 256, 7, 2, 2, 8},  // below 4 pixels a level is still one block
        {ZTEXFMT_DXT3, 64, 32, 1, 32, 16, 8 * 4 * 16},
        {ZTEXFMT_DXT5, 4, 4, 0, 4, 4, 16},
        {ZTEXFMT_COUNT, 64, 64, 0, 64, 64, 0},
    };
    for (const Case& c : cases) {
        const TMipMapSize s = GetMipMapSize(c.format, c.w, c.h, c.level);
        EXPECT_EQ(s.WIDTH, c.ew) << int(c.format) << " " << c.w << "x" << c.h << " level " << c.level;
        EXPECT_EQ(s.HEIGHT, c.eh) << int(c.format) << " " << c.w << "x" << c.h << " level " << c.level;
        EXPECT_EQ(s.SIZE, c.size) << int(c.format) << " " << c.w << "x" << c.h << " level " << c.level;
    }
}

TEST(TexFormat, AbsurdSidesSaturateInsteadOfOverflowing)
{
    // Four bytes times two sides near 2^32 is about 2^66, past qint64, so a wrapped product would
    // come out small or negative.
    const TMipMapSize s = GetMipMapSize(ZTEXFMT_A8B8G8R8, 0xFFFFFFFFll, 0xFFFFFFFFll, 0);
    EXPECT_GT(s.SIZE, qint64(1) << 62);
}

TEST(TexFormat, NumberOfMipMaps)
{
    // The counts follow the smaller side halving down to 4: 256 gives 256 to 4, seven levels;
    // 8x256 gives 8 and 4; 512x64 gives 64 to 4, five.
    EXPECT_EQ(GetNumOfMipMaps(256, 256), 7);
    EXPECT_EQ(GetNumOfMipMaps(4, 4), 1);
    EXPECT_EQ(GetNumOfMipMaps(8, 256), 2);
    EXPECT_EQ(GetNumOfMipMaps(512, 64), 5);
}

TEST(TexFormat, UnknownNumbersMapToCount)
{
    EXPECT_EQ(IntToTexFormat(12), ZTEXFMT_DXT3);
    // Numbers past the last known format, up to the 32-bit maximum, come back as ZTEXFMT_COUNT.
    EXPECT_EQ(IntToTexFormat(15), ZTEXFMT_COUNT);
    EXPECT_EQ(IntToTexFormat(0xFFFFFFFF), ZTEXFMT_COUNT);
}
