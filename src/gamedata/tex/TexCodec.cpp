/*
 * Decodes TEX mip levels into ARGB32 images and encodes ARGB32 pictures into TEX levels.
 * decodePixels checks that the data covers the level, then either walks 4 x 4 DXT blocks through
 * decodeDxtBlocks and blockColours or unpacks one pixel at a time. Every decoded pixel passes
 * through Writer::finish, which applies the "Read Alpha" substitution. encodeTex validates the
 * picture and fills the header, including the average colour. For each level it samples the full
 * picture at that level's stride, then packs DXT tiles, with encodeDxt1Block or libsquish, or raw
 * pixels into a buffer sized by GetMipMapSize.
 */
#include "gamedata/tex/TexCodec.h"

#include <QtEndian>

#include <squish.h>

#include <algorithm>
#include <cstdlib>

namespace Tex {

namespace {

// Little-endian regardless of host order: bytes 0x34, 0x12 give 0x1234.
inline quint16 u16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

// 5- and 6-bit channels widen by repeating their top bits, as the graphics hardware decodes them: 31 and 63 become
// 255, 0 stays 0.
inline int widen5(int v)
{
    // Example: 16 becomes 128 | 4 = 132.
    return (v << 3) | (v >> 2);
}
inline int widen6(int v)
{
    // Example: 63 becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
    return (v << 2) | (v >> 4);
}

inline QRgb from565(quint16 v)
{
    // Red is the top 5 bits, green the middle 6 and blue the low 5; the result is always opaque.
    return qRgba(widen5((v >> 11) & 31), widen6((v >> 5) & 63), widen5(v & 31), 255);
}

// Weighted per-channel mean with truncating division; with weights 2, 1 over 3, channels 255 and 0
// give 170. Alpha is forced opaque.
inline QRgb mix(QRgb a, QRgb b, int wa, int wb, int div)
{
    return qRgba((wa * qRed(a) + wb * qRed(b)) / div, (wa * qGreen(a) + wb * qGreen(b)) / div,
                 (wa * qBlue(a) + wb * qBlue(b)) / div, 255);
}

// The four colours of a DXT colour block.
inline void blockColours(const uchar* block, bool allowThreeColour, QRgb colours[4])
{
    // The mode is chosen by comparing the raw 565 words as integers, not the widened colours.
    const quint16 w0 = u16(block);
    const quint16 w1 = u16(block + 2);
    colours[0] = from565(w0);
    colours[1] = from565(w1);
    // DXT2 to DXT5 pass allowThreeColour false, so they always take this four-colour branch; DXT1
    // takes it only when w0 > w1.
    if (!allowThreeColour || w0 > w1) {
        colours[2] = mix(colours[0], colours[1], 2, 1, 3);
        colours[3] = mix(colours[0], colours[1], 1, 2, 3);
    } else {
        colours[2] = mix(colours[0], colours[1], 1, 1, 2);
        colours[3] = qRgba(0, 0, 0, 0);
    }
}

// Bundles what each decoded pixel needs so that both decoding paths share one finishing rule.
struct Writer {
    QImage& image;
    const DecodeOptions& options;
    QRgb transparentAs;  // the colour of a transparent pixel under "Read Alpha"

    // Only alpha 0 is replaced; partly transparent pixels keep their colour and alpha.
    inline QRgb finish(QRgb c) const
    {
        if (options.readAlpha && qAlpha(c) == 0)
            return transparentAs;
        return c;
    }
};

// Blocks are stored row by row. A side below 4 still holds one block, clipped on output. A side of
// 6 holds one block column, so pixels 4 and 5 keep the zero fill from decodePixels.
void decodeDxtBlocks(TTexFormat format, int width, int height, const uchar* data, QImage& image, const Writer& w)
{
    const int blocksX = std::max(1, width / 4);
    const int blocksY = std::max(1, height / 4);
    // DXT1 blocks hold only the 8 colour bytes; the others put 8 alpha bytes before the colour
    // bytes.
    const int blockBytes = format == ZTEXFMT_DXT1 ? 8 : 16;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            // The offset is computed in 64 bits so that large levels cannot overflow int.
            const uchar* block = data + (qint64(by) * blocksX + bx) * blockBytes;
            uchar alpha[16];
            const uchar* colourBlock = block;
            if (format == ZTEXFMT_DXT1) {
                std::fill(alpha, alpha + 16, 255);
            } else if (format == ZTEXFMT_DXT2 || format == ZTEXFMT_DXT3) {
                // Explicit 4-bit alpha, two pixels per byte with the low nibble first; x 17 maps
                // 15 to 255.
                for (int i = 0; i < 8; ++i) {
                    alpha[2 * i] = uchar((block[i] & 15) * 17);
                    alpha[2 * i + 1] = uchar((block[i] >> 4) * 17);
                }
                colourBlock = block + 8;
            } else {
                // Interpolated alpha. When a0 > a1 there are six blended steps; for example, a0
                // 200 and a1 60 give table[2] = (6*200 + 60) / 7 = 180. Otherwise there are four
                // steps plus fixed 0 and 255.
                const int a0 = block[0], a1 = block[1];
                int table[8] = {a0, a1};
                if (a0 > a1) {
                    for (int i = 1; i < 7; ++i)
                        table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
                } else {
                    for (int i = 1; i < 5; ++i)
                        table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                    table[6] = 0;
                    table[7] = 255;
                }
                // Bytes 2..7 form 48 bits of 3-bit indices, little-endian; pixel i uses bits
                // 3i..3i+2.
                quint64 bits = 0;
                for (int i = 0; i < 6; ++i)
                    bits |= quint64(block[2 + i]) << (8 * i);
                for (int i = 0; i < 16; ++i)
                    alpha[i] = uchar(table[(bits >> (3 * i)) & 7]);
                colourBlock = block + 8;
            }
            QRgb colours[4];
            blockColours(colourBlock, format == ZTEXFMT_DXT1, colours);
            // Bytes 4..7 of the colour block hold the 2-bit indices; pixel i uses bits 2i and
            // 2i+1.
            const quint32 indices = qFromLittleEndian<quint32>(colourBlock + 4);
            // Clipping keeps writes inside the image for levels narrower or shorter than 4.
            const int rows = std::min(4, height - by * 4);
            const int cols = std::min(4, width - bx * 4);
            for (int row = 0; row < rows; ++row) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(by * 4 + row)) + bx * 4;
                for (int col = 0; col < cols; ++col) {
                    const int i = row * 4 + col;
                    const QRgb c = colours[(indices >> (2 * i)) & 3];
                    // Alpha is the minimum of the block alpha and the colour alpha. DXT1 thus gets
                    // its transparent index 3, and the other formats get the block alpha because
                    // their colours are opaque.
                    line[col] = w.finish((c & 0x00FFFFFFu) | (QRgb(std::min<int>(alpha[i], qAlpha(c))) << 24));
                }
            }
        }
    }
}

}  // namespace

// Only level-sized data is needed; extra trailing bytes are ignored.
TextFile::Result<QImage> decodePixels(TTexFormat format, int width, int height, const QByteArray& data,
                                      const TTexPalette* palette, const DecodeOptions& options)
{
    TextFile::Result<QImage> result;
    if (format == ZTEXFMT_COUNT) {
        result.error = QStringLiteral("unknown pixel format");
        return result;
    }
    // The size check uses GetMipMapSize's byte count for level 0 of exactly this width and height,
    // so a short buffer is refused before any pixel is read.
    if (width <= 0 || height <= 0 || GetMipMapSize(format, width, height, 0).SIZE > data.size()) {
        result.error = QStringLiteral("the level (%1 x %2, %3) needs more data than it has")
                           .arg(width)
                           .arg(height)
                           .arg(formatName(format));
        return result;
    }
    // A null image here means the allocation failed.
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) {
        result.error = QStringLiteral("not enough memory for a %1 x %2 picture").arg(width).arg(height);
        return result;
    }
    // The zero fill leaves uncovered pixels, such as those outside whole DXT blocks, transparent
    // black.
    image.fill(0);
    // The chosen colour is forced opaque so that a replaced pixel is visible.
    const QRgb readAlphaColour = options.readAlpha ? (*options.readAlpha | 0xFF000000u) : 0;
    // Format A1R5G5B5 always paints black. It still does so only when readAlpha is set, because
    // finish checks that first.
    const Writer w{image, options, format == ZTEXFMT_A1R5G5B5 ? qRgb(0, 0, 0) : readAlphaColour};
    const auto* src = reinterpret_cast<const uchar*>(data.constData());

    if (isBlockFormat(format)) {
        decodeDxtBlocks(format, width, height, src, image, w);
        result.value = image;
        return result;
    }
    // src advances by the format's pixel size in each case, so rows are read tightly packed with
    // no padding.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb c = 0;
            switch (format) {
            // Both names share the byte order blue, green, red, alpha.
            case ZTEXFMT_B8G8R8A8:
            case ZTEXFMT_A8B8G8R8:
                c = qRgba(src[2], src[1], src[0], src[3]);
                src += 4;
                break;
            case ZTEXFMT_R8G8B8A8:
                c = qRgba(src[0], src[1], src[2], src[3]);
                src += 4;
                break;
            case ZTEXFMT_A8R8G8B8:
                c = qRgba(src[1], src[2], src[3], src[0]);
                src += 4;
                break;
            case ZTEXFMT_B8G8R8:
                c = qRgb(src[2], src[1], src[0]);
                src += 3;
                break;
            case ZTEXFMT_R8G8B8:
                c = qRgb(src[0], src[1], src[2]);
                src += 3;
                break;
            case ZTEXFMT_A4R4G4B4: {
                const quint16 v = u16(src);
                src += 2;
                // The top nibble is alpha; for example, 0xF800 gives alpha 255, red 136, green 0,
                // blue 0.
                c = qRgba(((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17, (v >> 12) * 17);
                break;
            }
            case ZTEXFMT_A1R5G5B5: {
                const quint16 v = u16(src);
                src += 2;
                // The top bit is all-or-nothing alpha, with three 5-bit channels below it.
                c = qRgba(widen5((v >> 10) & 31), widen5((v >> 5) & 31), widen5(v & 31), (v >> 15) ? 255 : 0);
                break;
            }
            case ZTEXFMT_R5G6B5:
                c = from565(u16(src));
                src += 2;
                break;
            case ZTEXFMT_P8: {
                // Without a palette every index yields a value-initialised item. Palette pictures
                // are always opaque.
                const TTexPaletteItem item = palette ? (*palette)[*src] : TTexPaletteItem{};
                c = qRgb(item.R, item.G, item.B);
                ++src;
                break;
            }
            default: break;
            }
            line[x] = w.finish(c);
        }
    }
    result.value = image;
    return result;
}

// The level is checked here, and the error message numbers levels from 1.
TextFile::Result<QImage> DrawTexPictureFromMemory(const TexFile& tex, int level, const DecodeOptions& options)
{
    if (level < 0 || level >= int(tex.levels.size()))
        return {{}, QStringLiteral("the texture has no level %1").arg(level + 1)};
    const TTexData& data = tex.levels[size_t(level)];
    return decodePixels(tex.format(), data.WIDTH, data.HEIGHT, data.DATA, &tex.palette, options);
}

// ---- encoding ------------------------------------------------------------------------------------------------

bool isWritableFormat(TTexFormat format)
{
    // encodeTex refuses any other format, so its raw-pixel switch needs cases only for A8B8G8R8,
    // A4R4G4B4 and R5G6B5.
    return format == ZTEXFMT_A8B8G8R8 || format == ZTEXFMT_A4R4G4B4 || format == ZTEXFMT_R5G6B5 ||
           format == ZTEXFMT_DXT1 || format == ZTEXFMT_DXT3;
}

// Alpha is ignored. Sums are kept in 64 bits and divided with truncation, and an empty picture
// yields black.
quint32 averageColor(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    quint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
        }
    }
    const quint64 n = quint64(img.width()) * quint64(img.height());
    if (n == 0)
        return packAverageColor(0, 0, 0);
    return packAverageColor(int(r / n), int(g / n), int(b / n));
}

namespace {

inline quint16 to565(int r, int g, int b)
{
    // Channels are truncated, not rounded: 255 becomes 31, 31, 63, and 7 becomes 0.
    return quint16(((r / 8) << 11) | ((g / 4) << 5) | (b / 8));
}

inline int distance(const int a[3], const int b[3])
{
    // City-block distance over red, green and blue.
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

inline void putU16(uchar* p, quint16 v)
{
    p[0] = uchar(v & 0xFF);
    p[1] = uchar(v >> 8);
}

}  // namespace

// The end points start at the opposite extremes so that the first pixel replaces them. c[0] ends
// as the channel-wise maximum and c[1] as the minimum. Because to565 is monotone, w0 >= w1, and
// the block decodes in four-colour mode unless the words are equal.
void encodeDxt1Block(const QRgb pixels[16], uchar out[8], bool threeColourSafe)
{
    int c[4][3];
    c[0][0] = c[0][1] = c[0][2] = 0;
    c[1][0] = c[1][1] = c[1][2] = 255;
    for (int i = 0; i < 16; ++i) {
        const int p[3] = {qRed(pixels[i]), qGreen(pixels[i]), qBlue(pixels[i])};
        for (int ch = 0; ch < 3; ++ch) {
            c[0][ch] = std::max(c[0][ch], p[ch]);
            c[1][ch] = std::min(c[1][ch], p[ch]);
        }
    }
    for (int ch = 0; ch < 3; ++ch) {
        // The mid colours mirror the decoder's 2:1 and 1:2 blends. Distances are measured against
        // these unquantised values.
        c[2][ch] = (2 * c[0][ch] + c[1][ch]) / 3;
        c[3][ch] = (c[0][ch] + 2 * c[1][ch]) / 3;
    }
    const quint16 w0 = to565(c[0][0], c[0][1], c[0][2]);
    const quint16 w1 = to565(c[1][0], c[1][1], c[1][2]);
    // Equal end-point words switch a DXT1 block to three colours, where index 3 is transparent; every colour
    // of such a block is the same, so index 1 says it without the hole.
    const bool flat = threeColourSafe && w0 == w1;
    quint32 indices = 0;
    for (int i = 0; i < 16; ++i) {
        const int p[3] = {qRed(pixels[i]), qGreen(pixels[i]), qBlue(pixels[i])};
        // The nearer end point is chosen first; index 2 or 3 replaces it only when strictly
        // closer. Example: a uniform grey (100, 100, 100) tile gives equal words, and every index
        // is 1.
        int idx = 1;
        if (!flat) {
            idx = distance(p, c[0]) < distance(p, c[1]) ? 0 : 1;
            if (distance(p, c[2]) < distance(p, c[idx]))
                idx = 2;
            if (distance(p, c[3]) < distance(p, c[idx]))
                idx = 3;
        }
        indices |= quint32(idx) << (2 * i);
    }
    putU16(out, w0);
    putU16(out + 2, w1);
    qToLittleEndian(indices, out + 4);
}

namespace {

// One DXT block of the "best" quality: libsquish's cluster fit over the 16 pixels. DXT1 is written opaque, as the
// fast encoder writes it.
void encodeSquishBlock(TTexFormat format, const QRgb tile[16], const int alpha[16], uchar* out)
{
    // squish takes 16 pixels as 64 bytes of RGBA.
    squish::u8 rgba[64];
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i] = squish::u8(qRed(tile[i]));
        rgba[4 * i + 1] = squish::u8(qGreen(tile[i]));
        rgba[4 * i + 2] = squish::u8(qBlue(tile[i]));
        rgba[4 * i + 3] = squish::u8(format == ZTEXFMT_DXT1 ? 255 : alpha[i]);
    }
    const int flags = (format == ZTEXFMT_DXT1 ? squish::kDxt1 : squish::kDxt3) | squish::kColourClusterFit;
    squish::Compress(rgba, out, flags);
}

}  // namespace

TextFile::Result<TexFile> encodeTex(const QImage& picture, const EncodeOptions& options)
{
    TextFile::Result<TexFile> result;
    const int W = picture.width();
    const int H = picture.height();
    // Zero, negative and non-multiple sides are all refused here.
    if (W <= 0 || H <= 0 || W % 4 != 0 || H % 4 != 0) {
        result.error = QStringLiteral("width and height must be multiples of 4 (the picture is %1 x %2)").arg(W).arg(H);
        return result;
    }
    if (!isWritableFormat(options.format)) {
        result.error = QStringLiteral("format %1 cannot be written").arg(int(options.format));
        return result;
    }
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // The level count is clamped to at least 1 and to what the size allows, so mipMaps of 0 or
    // less writes one level.
    const int n = std::max(1, std::min(GetNumOfMipMaps(W, H), options.mipMaps));
    TexFile& tex = result.value;
    // Width and height are stored twice, followed by the average colour of the full picture.
    tex.header.INFO = {quint32(options.format), quint32(W), quint32(H), quint32(n), quint32(W), quint32(H),
                       averageColor(img)};
    tex.levels.resize(size_t(n));

    // Coordinates past the last row or column are clamped, so sampling beyond the edge repeats
    // edge pixels.
    const auto pixel = [&img, W, H](int x, int y) {
        return reinterpret_cast<const QRgb*>(img.constScanLine(std::min(y, H - 1)))[std::min(x, W - 1)];
    };
    // With "Alpha Color" on, exactly that colour is transparent and everything else opaque; otherwise the
    // picture's own alpha is written.
    const auto alphaOf = [&options](QRgb c) {
        if (options.alphaColor)
            return (c & 0x00FFFFFFu) == (*options.alphaColor & 0x00FFFFFFu) ? 0 : 255;
        return qAlpha(c);
    };

    for (int k = 0; k < n; ++k) {
        const TMipMapSize size = GetMipMapSize(options.format, W, H, k);
        const int w = int(size.WIDTH), h = int(size.HEIGHT);
        // The integer step between samples. For example, W of 256 and a level w of 64 give sx 4,
        // and pixel x is read at 4x + 2.
        const int sx = W / w, sy = H / h;
        TTexData& level = tex.levels[size_t(k)];
        level.WIDTH = w;
        level.HEIGHT = h;
        // The buffer is exactly the size GetMipMapSize reports, which the block counts below fill
        // byte for byte.
        level.DATA = QByteArray(size.SIZE, Qt::Uninitialized);
        auto* out = reinterpret_cast<uchar*>(level.DATA.data());

        if (options.format == ZTEXFMT_DXT1 || options.format == ZTEXFMT_DXT3) {
            // Exactly the blocks the level's size holds: a side that is not a multiple of 4 has room for
            // max(1, side div 4) blocks, not one more for the pixels left over.
            const int blocksX = std::max(1, w / 4);
            const int blocksY = std::max(1, h / 4);
            for (int by = 0; by < blocksY; ++by) {
                for (int bx = 0; bx < blocksX; ++bx) {
                    QRgb tile[16];
                    int alpha[16];
                    for (int row = 0; row < 4; ++row) {
                        for (int col = 0; col < 4; ++col) {
                            // A tile reads 4 adjacent source pixels per row, starting at the
                            // scaled tile origin; it does not read every sx-th pixel.
                            const QRgb c = pixel(bx * 4 * sx + sx / 2 + col, by * 4 * sy + sy / 2 + row);
                            tile[row * 4 + col] = c;
                            alpha[row * 4 + col] = alphaOf(c);
                        }
                    }
                    if (options.quality == Quality::Best) {
                        // The squish path writes the whole block, DXT3 alpha included.
                        encodeSquishBlock(options.format, tile, alpha, out);
                        out += options.format == ZTEXFMT_DXT1 ? 8 : 16;
                        continue;
                    }
                    if (options.format == ZTEXFMT_DXT3) {
                        for (int i = 0; i < 8; ++i)
                            *out++ = uchar(alpha[2 * i] / 16 + 16 * (alpha[2 * i + 1] / 16));
                    }
                    // DXT1 alpha is dropped in the fast path, because encodeDxt1Block reads only
                    // red, green and blue.
                    encodeDxt1Block(tile, out, options.format == ZTEXFMT_DXT1);
                    out += 8;
                }
            }
            // The continue skips the raw-pixel loop for block formats.
            continue;
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = pixel(x * sx + sx / 2, y * sy + sy / 2);
                const int a = alphaOf(c);
                const int r = qRed(c), g = qGreen(c), b = qBlue(c);
                switch (options.format) {
                // The bytes go out as blue, green, red, alpha, the order the decoder reads for
                // this format.
                case ZTEXFMT_A8B8G8R8:
                    *out++ = uchar(b);
                    *out++ = uchar(g);
                    *out++ = uchar(r);
                    *out++ = uchar(a);
                    break;
                case ZTEXFMT_A4R4G4B4:
                    // Every channel is cut to its top 4 bits, with alpha in the high nibble.
                    putU16(out, quint16(((a / 16) << 12) | ((r / 16) << 8) | ((g / 16) << 4) | (b / 16)));
                    out += 2;
                    break;
                default:  // R5G6B5
                    putU16(out, to565(r, g, b));
                    out += 2;
                    break;
                }
            }
        }
    }
    return result;
}

}  // namespace Tex
