/*
 * Reads and writes Targa pictures of the true-colour kinds, plain (type 2) or run-length coded
 * (type 10), at 24 or 32 bits per pixel. read checks the 18-byte header, skips the ID field and
 * any colour map, and makes sure the rest of the file can hold the picture. It then decodes the
 * pixels into a QImage through store, which turns a pixel index into a row and column using the
 * header's origin bits. write always produces a top-left origin and codes runs row by row;
 * readFile and writeFile add the file access and put the path into the error text.
 */
#include "gamedata/tex/Targa.h"

#include <QDir>

#include <cstring>

namespace Targa {

namespace {

constexpr int HeaderSize = 18;

// Little-endian: the bytes 0x00 0x02 give 512.
inline quint16 u16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

// Targa stores blue, green, red and, at 32 bits, alpha; 24-bit pixels come out opaque.
inline QRgb pixelAt(const uchar* p, int bytesPerPixel)
{
    return bytesPerPixel == 4 ? qRgba(p[2], p[1], p[0], p[3]) : qRgb(p[2], p[1], p[0]);
}

}  // namespace

TextFile::Result<QImage> read(const QByteArray& bytes)
{
    TextFile::Result<QImage> result;
    if (bytes.size() < HeaderSize) {
        result.error = QStringLiteral("file is shorter than a Targa header");
        return result;
    }
    const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
    const int idLength = h[0];
    const int colourMapType = h[1];
    const int imageType = h[2];
    const int mapLength = u16(h + 5);
    const int mapEntryBits = h[7];
    const int width = u16(h + 12);
    const int height = u16(h + 14);
    const int bits = h[16];
    const int descriptor = h[17];

    if (imageType != 2 && imageType != 10) {
        result.error =
            QStringLiteral("Targa image type %1 is not supported (only true-colour, plain or RLE)").arg(imageType);
        return result;
    }
    if (bits != 24 && bits != 32) {
        result.error = QStringLiteral("Targa pictures of %1 bits are not supported (only 24 and 32)").arg(bits);
        return result;
    }
    if (colourMapType > 1) {
        result.error = QStringLiteral("unknown Targa colour map type %1").arg(colourMapType);
        return result;
    }
    if (width == 0 || height == 0) {
        result.error = QStringLiteral("the Targa picture is empty");
        return result;
    }
    const int bpp = bits / 8;
    // A colour map of a true-colour picture is not used, only skipped.
    qint64 pos = HeaderSize + idLength + (colourMapType == 1 ? qint64(mapLength) * ((mapEntryBits + 7) / 8) : 0);
    const qint64 available = bytes.size() - pos;
    const qint64 pixels = qint64(width) * height;
    // Plain data needs every pixel's bytes; a run packet of 1 + bpp bytes describes at most 128 pixels.
    const qint64 describable =
        imageType == 2 ? (available > 0 ? available / bpp : 0) : (available > 0 ? available / (1 + bpp) * 128 : 0);
    // For run-length data this is only an upper bound; the decoding loop still checks every packet
    // against the end of the bytes.
    if (pixels > describable) {
        result.error =
            QStringLiteral("the Targa header (%1 x %2) needs more data than the file holds").arg(width).arg(height);
        return result;
    }
    QImage image(width, height, bpp == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        result.error = QStringLiteral("not enough memory for a %1 x %2 picture").arg(width).arg(height);
        return result;
    }
    // Bit 5 set means rows run from the top and bit 4 set means columns run from the right; by
    // default the first stored row is the bottom one.
    const bool topDown = descriptor & 0x20;
    const bool rightToLeft = descriptor & 0x10;
    const auto* data = h + pos;
    const auto* end = h + bytes.size();
    auto store = [&](qint64 index, QRgb c) {
        const int y = int(index / width);
        int x = int(index % width);
        if (rightToLeft)
            x = width - 1 - x;
        reinterpret_cast<QRgb*>(image.scanLine(topDown ? y : height - 1 - y))[x] = c;
    };
    if (imageType == 2) {
        for (qint64 i = 0; i < pixels; ++i, data += bpp)
            store(i, pixelAt(data, bpp));
    } else {
        qint64 i = 0;
        while (i < pixels) {
            if (data >= end) {
                result.error = QStringLiteral("the Targa run-length data ends early");
                return result;
            }
            const int packet = *data++;
            // The high bit chooses a run of one repeated colour, and the low seven bits hold the
            // count less one: 0x83 is four copies of one pixel, 0x02 is three literal pixels.
            const int count = (packet & 0x7F) + 1;
            if (i + count > pixels) {
                result.error = QStringLiteral("a Targa run crosses the end of the picture");
                return result;
            }
            if (packet & 0x80) {
                if (end - data < bpp) {
                    result.error = QStringLiteral("the Targa run-length data ends early");
                    return result;
                }
                const QRgb c = pixelAt(data, bpp);
                data += bpp;
                for (int k = 0; k < count; ++k)
                    store(i++, c);
            } else {
                if (end - data < qint64(count) * bpp) {
                    result.error = QStringLiteral("the Targa run-length data ends early");
                    return result;
                }
                for (int k = 0; k < count; ++k, data += bpp)
                    store(i++, pixelAt(data, bpp));
            }
        }
    }
    result.value = image;
    return result;
}

TextFile::Result<QImage> readFile(const QString& path)
{
    auto bytes = TextFile::readBytes(path);
    if (!bytes.ok())
        return {{}, bytes.error};
    auto image = read(bytes.value);
    // Errors from readBytes come back unchanged; decode errors get the native path in front.
    if (!image.ok())
        image.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), image.error);
    return image;
}

QByteArray write(const QImage& picture, const WriteOptions& options)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is written when asked for, or in automatic mode when the source picture has an alpha
    // channel; otherwise pixels take 24 bits.
    const bool alpha = options.depth == WriteOptions::Depth::Bits32 ||
                       (options.depth == WriteOptions::Depth::Automatic && picture.hasAlphaChannel());
    const int bpp = alpha ? 4 : 3;
    const int width = img.width(), height = img.height();
    QByteArray out(HeaderSize, '\0');
    out[2] = char(options.rle ? 10 : 2);
    // Width and height are little-endian 16-bit fields, which is why writeFile limits each side to
    // 65535.
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    out[16] = char(bpp * 8);
    out[17] = char(0x20 | (alpha ? 8 : 0));  // top-left origin, alpha bits
    // Room for every pixel plus, in the worst case, one packet byte per 128 pixels of each row.
    out.reserve(HeaderSize + qint64(width) * height * bpp + height * (width / 128 + 1));

    auto pixelBytes = [bpp](QRgb c, char* p) {
        p[0] = char(qBlue(c));
        p[1] = char(qGreen(c));
        p[2] = char(qRed(c));
        if (bpp == 4)
            p[3] = char(qAlpha(c));
    };
    char px[4];
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        if (!options.rle) {
            for (int x = 0; x < width; ++x) {
                pixelBytes(line[x], px);
                out.append(px, bpp);
            }
            continue;
        }
        // Packets never cross a row, as the format recommends.
        const auto same = [bpp, line](int a, int b) {
            return bpp == 4 ? line[a] == line[b] : (line[a] & 0xFFFFFF) == (line[b] & 0xFFFFFF);
        };
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 128 && same(x, x + run))
                ++run;
            // A run of two or more equal pixels becomes one packet: 0x80 plus the count less one,
            // then a single pixel.
            if (run > 1) {
                out.append(char(0x80 | (run - 1)));
                pixelBytes(line[x], px);
                out.append(px, bpp);
                x += run;
                continue;
            }
            int raw = 1;
            // A literal packet stops just before two equal neighbours so that they can start a
            // run: the row A B C C gives the literal packet A B, then a run of two C.
            while (x + raw < width && raw < 128 && !(x + raw + 1 < width && same(x + raw, x + raw + 1)))
                ++raw;
            out.append(char(raw - 1));
            for (int k = 0; k < raw; ++k) {
                pixelBytes(line[x + k], px);
                out.append(px, bpp);
            }
            x += raw;
        }
    }
    return out;
}

QString writeFile(const QString& path, const QImage& picture, const WriteOptions& options)
{
    // A null picture or one with a side over 65535 is refused before any encoding, with the path
    // in the message.
    if (picture.width() > 0xFFFF || picture.height() > 0xFFFF || picture.isNull())
        return QStringLiteral("%1: a Targa picture holds 1 to 65535 pixels per side")
            .arg(QDir::toNativeSeparators(path));
    return TextFile::writeBytes(path, write(picture, options));
}

}  // namespace Targa
