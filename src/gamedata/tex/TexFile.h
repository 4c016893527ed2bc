#pragma once

#include "core/TextFile.h"
#include "gamedata/tex/TexFormat.h"

#include <QByteArray>

#include <array>
#include <vector>

// The TEX file: a 36-byte header, a palette for format 9, and the mip-map levels stored smallest first.
//
// The palette is 256 entries of blue, green, red and alpha (1,024 bytes), as the game's own palette textures hold
// it. A file whose size only fits 256 entries of red, green and blue (768 bytes) is read that way.
namespace Tex {

constexpr quint32 Signature = 0x5845545A;  // "ZTEX"
constexpr int HeaderSize = 36;
constexpr int PaletteSize = 1024;      // 256 x blue, green, red, alpha
constexpr int ShortPaletteSize = 768;  // 256 x red, green, blue
// More levels than a 32-bit side can be halved is damage, not a texture.
constexpr quint32 MaxMipMaps = 32;

struct TTexInfo {
    quint32 FORMAT = 0;
    quint32 WIDTH = 0;
    quint32 HEIGHT = 0;
    quint32 MIPMAPS = 0;
    quint32 REFWIDTH = 0;
    quint32 REFHEIGHT = 0;
    quint32 AVGCOLOR = 0;
};

struct TTexFileHeader {
    quint32 SIGNATURE = Signature;
    quint32 VERSION = 0;
    TTexInfo INFO;
};

// The average colour as the game stores it: alpha 0xFF, then red, green and blue from the high byte down.
constexpr quint32 packAverageColor(int red, int green, int blue)
{
    return 0xFF000000u | (quint32(red & 255) << 16) | (quint32(green & 255) << 8) | quint32(blue & 255);
}

struct TTexPaletteItem {
    quint8 R = 0, G = 0, B = 0;
    quint8 A = 255;  // kept and written back; pixels are shown opaque
};
using TTexPalette = std::array<TTexPaletteItem, 256>;

struct TTexData {
    int WIDTH = 0;
    int HEIGHT = 0;
    QByteArray DATA;
};

struct TexFile {
    TTexFileHeader header;
    TTexPalette palette{};         // format 9 only
    std::vector<TTexData> levels;  // index 0 = full size

    TTexFormat format() const { return IntToTexFormat(header.INFO.FORMAT); }
};

// OpenTexPicture's reading: max(1, MIPMAPS) levels, sizes by GetMipMapSize. A file without the "ZTEX" signature is
// not a TEX file and is refused as such; the version is not checked. A header whose levels need more bytes than
// the data holds is refused before anything is allocated.
TextFile::Result<TexFile> readTex(const QByteArray& bytes);
TextFile::Result<TexFile> readTexFile(const QString& path);

// The file bytes of a texture: header, palette (format 9, 1,024 bytes), levels smallest first.
QByteArray writeTex(const TexFile& tex);

// The "TexEx.txt" dump of a loaded TEX: header values, then every byte of every level in decimal.
QByteArray texExport(const TexFile& tex, const QString& path);

}  // namespace Tex
