#pragma once

#include <QString>

#include <cstdint>

// The pixel formats of the game's TEX textures and the sizes of their mip-map levels.
namespace Tex {

enum TTexFormat : int {
    ZTEXFMT_B8G8R8A8 = 0,
    ZTEXFMT_R8G8B8A8 = 1,
    ZTEXFMT_A8B8G8R8 = 2,
    ZTEXFMT_A8R8G8B8 = 3,
    ZTEXFMT_B8G8R8 = 4,
    ZTEXFMT_R8G8B8 = 5,
    ZTEXFMT_A4R4G4B4 = 6,
    ZTEXFMT_A1R5G5B5 = 7,
    ZTEXFMT_R5G6B5 = 8,
    ZTEXFMT_P8 = 9,
    ZTEXFMT_DXT1 = 10,
    ZTEXFMT_DXT2 = 11,
    ZTEXFMT_DXT3 = 12,
    ZTEXFMT_DXT4 = 13,
    ZTEXFMT_DXT5 = 14,
    ZTEXFMT_COUNT = 15,
};

// Any number outside 0..14 maps to ZTEXFMT_COUNT.
TTexFormat IntToTexFormat(quint32 n);
QString formatName(TTexFormat format);
bool isBlockFormat(TTexFormat format);

struct TMipMapSize {
    qint64 WIDTH = 0;
    qint64 HEIGHT = 0;
    qint64 SIZE = 0;  // bytes
};

// Level `level` of a W x H texture: each side halved `level` times, stopping at 1.
// The size saturates instead of overflowing for absurd headers, so callers can compare it with a file size.
TMipMapSize GetMipMapSize(TTexFormat format, qint64 width, qint64 height, int level);

// How often both sides can be halved while above 3; a 256 x 256 picture allows 7 levels (256 .. 4).
int GetNumOfMipMaps(int width, int height);

}  // namespace Tex
