/*
 * Maps header numbers to TTexFormat and format names, and computes mip-map level sizes with
 * saturating arithmetic, so readTex can compare even absurd headers against a file size.
 */
#include "gamedata/tex/TexFormat.h"

#include <algorithm>
#include <limits>

namespace Tex {

TTexFormat IntToTexFormat(quint32 n)
{
    // Unknown numbers collapse to ZTEXFMT_COUNT, which GetMipMapSize sizes as 0 bytes.
    return n < ZTEXFMT_COUNT ? TTexFormat(n) : ZTEXFMT_COUNT;
}

QString formatName(TTexFormat format)
{
    static const char* const names[] = {"B8G8R8A8", "R8G8B8A8", "A8B8G8R8", "A8R8G8B8", "B8G8R8",
                                        "R8G8B8",   "A4R4G4B4", "A1R5G5B5", "R5G6B5",   "P8",
                                        "DXT1",     "DXT2",     "DXT3",     "DXT4",     "DXT5"};
    return format < ZTEXFMT_COUNT ? QString::fromLatin1(names[format]) : QStringLiteral("unknown");
}

bool isBlockFormat(TTexFormat format)
{
    return format >= ZTEXFMT_DXT1 && format <= ZTEXFMT_DXT5;
}

namespace {

qint64 saturatingMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    // __builtin_mul_overflow is a GCC/Clang built-in; on overflow the product is pinned at the
    // qint64 maximum.
    if (__builtin_mul_overflow(a, b, &r))
        return std::numeric_limits<qint64>::max();
    return r;
}

}  // namespace

TMipMapSize GetMipMapSize(TTexFormat format, qint64 width, qint64 height, int level)
{
    qint64 w = std::max<qint64>(1, width);
    qint64 h = std::max<qint64>(1, height);
    // Each side halves on its own and stays at 1, so 256 x 64 at level 7 is 2 x 1.
    for (int i = 0; i < level; ++i) {
        if (h >= 2)
            h /= 2;
        if (w >= 2)
            w /= 2;
    }
    qint64 size = 0;
    const qint64 pixels = saturatingMul(w, h);
    // Block formats count 4 x 4 blocks, at least one per side, and w/4 truncates, so a 6 x 6 DXT1
    // level is one block of 8 bytes.
    const qint64 blocks = saturatingMul(std::max<qint64>(1, w / 4), std::max<qint64>(1, h / 4));
    switch (format) {
    case ZTEXFMT_B8G8R8A8:
    case ZTEXFMT_R8G8B8A8:
    case ZTEXFMT_A8B8G8R8:
    case ZTEXFMT_A8R8G8B8: size = saturatingMul(pixels, 4); break;
    case ZTEXFMT_B8G8R8:
    case ZTEXFMT_R8G8B8: size = saturatingMul(pixels, 3); break;
    case ZTEXFMT_A4R4G4B4:
    case ZTEXFMT_A1R5G5B5:
    case ZTEXFMT_R5G6B5: size = saturatingMul(pixels, 2); break;
    case ZTEXFMT_P8: size = pixels; break;
    case ZTEXFMT_DXT1: size = saturatingMul(blocks, 8); break;
    case ZTEXFMT_DXT2:
    case ZTEXFMT_DXT3:
    case ZTEXFMT_DXT4:
    case ZTEXFMT_DXT5: size = saturatingMul(blocks, 16); break;
    case ZTEXFMT_COUNT: size = 0; break;
    }
    return {w, h, size};
}

int GetNumOfMipMaps(int width, int height)
{
    auto count = [](int side) {
        int n = 0;
        // 256 halves seven times (down to 2) and 64 five times, so 256 x 64 gives 5; a side of 3
        // or less gives 0.
        while (side > 3) {
            side /= 2;
            ++n;
        }
        return n;
    };
    return std::min(count(width), count(height));
}

}  // namespace Tex
