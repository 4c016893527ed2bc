/*
 * Reads, writes and dumps TEX textures. readTex checks the signature and header, then computes
 * every level's size with GetMipMapSize and checks their sum against the bytes. Only after that
 * does it read the palette (format 9) and the levels. readTexFile adds file reading and puts the
 * path in front of any error. writeTex lays the same structure back out, and texExport turns a
 * loaded TexFile into CR LF text lines; all integers are little-endian.
 */
#include "gamedata/tex/TexFile.h"

#include <QDir>
#include <QtEndian>

#include <algorithm>
#include <climits>

namespace Tex {

namespace {

// readTex only calls this after checking that the whole header fits.
quint32 u32At(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

}  // namespace

TextFile::Result<TexFile> readTex(const QByteArray& bytes)
{
    TextFile::Result<TexFile> result;
    TexFile& tex = result.value;
    // The signature is tested before the header length, so a short file that is not a TEX gets the
    // "not a TEX file" message.
    if (bytes.size() < 4 || qFromLittleEndian<quint32>(bytes.constData()) != Signature) {
        result.error = QStringLiteral("not a TEX file (it does not begin with \"ZTEX\")");
        return result;
    }
    if (bytes.size() < HeaderSize) {
        result.error =
            QStringLiteral("file is shorter than a TEX header (%1 of %2 bytes)").arg(bytes.size()).arg(HeaderSize);
        return result;
    }
    const char* p = bytes.constData();
    tex.header.SIGNATURE = u32At(p);
    tex.header.VERSION = u32At(p + 4);
    TTexInfo& info = tex.header.INFO;
    info.FORMAT = u32At(p + 8);
    info.WIDTH = u32At(p + 12);
    info.HEIGHT = u32At(p + 16);
    info.MIPMAPS = u32At(p + 20);
    info.REFWIDTH = u32At(p + 24);
    info.REFHEIGHT = u32At(p + 28);
    info.AVGCOLOR = u32At(p + 32);

    if (info.MIPMAPS > MaxMipMaps) {
        result.error = QStringLiteral("the header claims %1 mip-map levels").arg(info.MIPMAPS);
        return result;
    }
    const TTexFormat format = tex.format();
    // A header with 0 levels still holds one full-size level.
    const int n = std::max<int>(1, int(info.MIPMAPS));
    // Sizes first, checked against what the file holds, before any allocation.
    std::vector<TMipMapSize> sizes;
    qint64 total = 0;
    const qint64 available = bytes.size() - HeaderSize;
    for (int k = 0; k < n; ++k) {
        sizes.push_back(GetMipMapSize(format, info.WIDTH, info.HEIGHT, k));
        // Each level adds at most the file size, so a sum of at most 32 terms cannot overflow even
        // when GetMipMapSize saturated, and such a level already exceeds available. For example,
        // 256 x 256 A8R8G8B8 with one level needs 262,144 bytes after the 36-byte header.
        total += std::min<qint64>(sizes.back().SIZE, bytes.size());
        if (total > available) {
            result.error =
                QStringLiteral("the header (%1 x %2, format %3, %4 levels) needs more data than the file holds")
                    .arg(info.WIDTH)
                    .arg(info.HEIGHT)
                    .arg(info.FORMAT)
                    .arg(n);
            return result;
        }
    }

    qint64 pos = HeaderSize;
    if (format == ZTEXFMT_P8) {
        // Blue, green, red, alpha per entry, as the game's palette textures hold it; a file that only has room
        // for three bytes per entry before its levels holds red, green and blue.
        const uchar* entry = reinterpret_cast<const uchar*>(p + pos);
        // The palette sits between the header and the levels, but its room is measured as what is
        // left after the levels. For P8 4 x 4 with two levels (16 + 4 bytes), a file of 36 + 1,024
        // + 20 bytes takes the full palette.
        if (available - total >= PaletteSize) {
            for (TTexPaletteItem& item : tex.palette) {
                // TTexPaletteItem is ordered R, G, B, A, so the stored blue, green, red, alpha
                // bytes are reordered here.
                item = {entry[2], entry[1], entry[0], entry[3]};
                entry += 4;
            }
            pos += PaletteSize;
        } else if (available - total >= ShortPaletteSize) {
            for (TTexPaletteItem& item : tex.palette) {
                item = {entry[0], entry[1], entry[2], 255};
                entry += 3;
            }
            pos += ShortPaletteSize;
        } else {
            result.error = QStringLiteral("the palette is missing");
            return result;
        }
    }
    tex.levels.resize(size_t(n));
    // Levels are stored smallest first but index 0 is full size, so filling runs backwards. In the
    // example above the 2 x 2 level sits at offset 1,060 and the 4 x 4 at 1,064. The size check
    // guarantees each mid returns its full length.
    for (int k = n - 1; k >= 0; --k) {
        TTexData& level = tex.levels[size_t(k)];
        // Sides beyond int only pass the size check for formats without data; clamp them.
        level.WIDTH = int(std::min<qint64>(sizes[size_t(k)].WIDTH, INT_MAX));
        level.HEIGHT = int(std::min<qint64>(sizes[size_t(k)].HEIGHT, INT_MAX));
        level.DATA = bytes.mid(pos, sizes[size_t(k)].SIZE);
        pos += sizes[size_t(k)].SIZE;
    }
    return result;
}

TextFile::Result<TexFile> readTexFile(const QString& path)
{
    auto bytes = TextFile::readBytes(path);
    if (!bytes.ok())
        return {{}, bytes.error};
    auto tex = readTex(bytes.value);
    if (!tex.ok())
        tex.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), tex.error);
    return tex;
}

QByteArray writeTex(const TexFile& tex)
{
    QByteArray out;
    putU32(out, tex.header.SIGNATURE);
    putU32(out, tex.header.VERSION);
    const TTexInfo& info = tex.header.INFO;
    for (quint32 v : {info.FORMAT, info.WIDTH, info.HEIGHT, info.MIPMAPS, info.REFWIDTH, info.REFHEIGHT, info.AVGCOLOR})
        putU32(out, v);
    // A P8 palette is always written as 1,024 bytes of blue, green, red, alpha, even when it was
    // read from a 768-byte one, so such a file grows by 256 bytes.
    if (tex.format() == ZTEXFMT_P8) {
        for (const TTexPaletteItem& c : tex.palette) {
            out.append(char(c.B));
            out.append(char(c.G));
            out.append(char(c.R));
            out.append(char(c.A));
        }
    }
    // Levels go out smallest first. The header is written as stored, so MIPMAPS must equal
    // levels.size() (or be 0 with one level) for readTex to read the same levels back.
    for (auto it = tex.levels.rbegin(); it != tex.levels.rend(); ++it)
        out.append(it->DATA);
    return out;
}

QByteArray texExport(const TexFile& tex, const QString& path)
{
    QByteArray out;
    auto line = [&out](const QByteArray& s) {
        out.append(s);
        out.append("\r\n");
    };
    const TTexInfo& info = tex.header.INFO;
    line("");
    line("");
    line("File: " + path.toUtf8());
    line("TEX Format: " + QByteArray::number(info.FORMAT));
    // The count comes from the loaded levels, not from the header's MIPMAPS.
    line("MipMapCount: " + QByteArray::number(qulonglong(tex.levels.size())));
    line("Width: " + QByteArray::number(info.WIDTH));
    line("Height: " + QByteArray::number(info.HEIGHT));
    line("");
    line("");
    for (size_t k = 0; k < tex.levels.size(); ++k) {
        const TTexData& level = tex.levels[k];
        // Levels are numbered from 1, starting with full size.
        line("MipMap " + QByteArray::number(qulonglong(k + 1)) + ":");
        line("Width: " + QByteArray::number(level.WIDTH));
        line("Height: " + QByteArray::number(level.HEIGHT));
        line("Data Length: " + QByteArray::number(level.DATA.size()) + " bytes");
        line("");
        line("Data:");
        QByteArray data;
        // Each byte takes up to four characters, for example "255 ".
        data.reserve(level.DATA.size() * 4);
        for (char c : level.DATA) {
            data.append(QByteArray::number(uchar(c)));
            data.append(' ');
        }
        line(data);
        line("");
    }
    return out;
}

}  // namespace Tex
