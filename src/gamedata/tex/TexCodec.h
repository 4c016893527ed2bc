#pragma once

#include "core/TextFile.h"
#include "gamedata/tex/TexFile.h"

#include <QImage>
#include <QRgb>

#include <optional>

// Pixels of TEX levels to and from RGBA pictures.
//
// Decoding: 5- and 6-bit channels (formats 7 and 8, DXT end colours) widen by repeating their top bits and 4-bit
// channels by x 17, as the graphics hardware shows them (31, 63 and 15 all become 255). DXT1 blocks whose first
// colour is not greater than the second use the three-colour mode with a transparent fourth colour; the DXT2
// to DXT5 colour blocks always use four colours. Byte order of the 8-bit formats: 2 is blue, green, red, alpha;
// the others follow their names (0 B,G,R,A; 1 R,G,B,A; 3 A,R,G,B; 4 B,G,R; 5 R,G,B).
namespace Tex {

struct DecodeOptions {
    // "Read Alpha": fully transparent pixels are painted opaque in this colour (format 7 paints them black).
    std::optional<QRgb> readAlpha;
};

// Decodes one level into a Format_ARGB32 image. Formats without pixels (unknown numbers) are an error.
TextFile::Result<QImage> decodePixels(TTexFormat format, int width, int height, const QByteArray& data,
                                      const TTexPalette* palette = nullptr, const DecodeOptions& options = {});
// DrawTexPictureFromMemory: level k of a loaded texture.
TextFile::Result<QImage> DrawTexPictureFromMemory(const TexFile& tex, int level, const DecodeOptions& options = {});

// The formats the converter writes.
bool isWritableFormat(TTexFormat format);

// The DXT encoder: Fast is the converter's own (end points at the tile's channel-wise maximum and minimum),
// Best is libsquish's cluster fit (slower, closer to the picture). Other formats do not depend on it.
enum class Quality { Fast, Best };

struct EncodeOptions {
    TTexFormat format = ZTEXFMT_DXT1;
    int mipMaps = 1;                 // the highest number of levels to write (1..9 in the window)
    std::optional<QRgb> alphaColor;  // pixels of exactly this colour become transparent, every other opaque
    Quality quality = Quality::Fast;
};

// SaveTexPicture's encoding: the picture must have sides that are multiples of 4; levels are sampled from the
// full picture, DXT tiles from a contiguous 4 x 4 patch at the tile's place. Each level holds exactly the bytes
// its size gives (max(1, side div 4) blocks per row and column). Without an "Alpha Color", the formats that
// carry alpha (2, 6, 12) take the picture's own alpha.
TextFile::Result<TexFile> encodeTex(const QImage& picture, const EncodeOptions& options);

// Average colour of a picture as stored in the header (packAverageColor: alpha 0xFF, red, green, blue from the
// high byte down).
quint32 averageColor(const QImage& picture);

// One DXT1 colour block of 16 pixels (row by row), by the converter's end-point and index rules.
void encodeDxt1Block(const QRgb pixels[16], uchar out[8], bool threeColourSafe = true);

}  // namespace Tex
