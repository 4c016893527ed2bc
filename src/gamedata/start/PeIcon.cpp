/*
 * Takes the icon with the most pixels out of a Windows program's resources, or reads a plain .ico
 * file, and returns it as a QImage. Reader does bounds-checked little-endian reads. firstIconAsIco
 * walks the DOS and PE headers and the section table to find the resource directory. It then
 * follows it type, name, language through directory and locate, and Image::offsetOf maps each RVA
 * to a file offset. From the first icon group it picks the largest entry, with more colour bits
 * winning ties, and builds a one-entry .ico file around that icon's bytes, which firstIcon
 * decodes. A failure gives an empty result, and firstIconAsIco also gives the reason; fixed caps
 * on file size, sections and directory entries bound the work.
 */
#include "gamedata/start/PeIcon.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace PeIcon {

namespace {

// The PE resource type numbers of a single icon and of an icon group.
constexpr quint32 kIconType = 3;
constexpr quint32 kGroupIconType = 14;
constexpr int kMaxSections = 96;
constexpr int kMaxEntries = 4096;
// 256 MiB cap, applied to the whole file and to any one resource.
constexpr qsizetype kMaxFile = 256 * 1024 * 1024;

// Little-endian reads that say when they would leave the bytes.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : d_(reinterpret_cast<const uchar*>(bytes.constData())), n_(bytes.size())
    {
    }
    // Written as length <= n_ - at so the sum cannot overflow. With n_ 100, at 98 and length 4, 4
    // > 2 refuses the read.
    bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at <= n_ && length <= n_ - at; }
    std::optional<quint32> u16(qint64 at) const
    {
        if (!has(at, 2))
            return std::nullopt;
        return quint32(d_[at]) | quint32(d_[at + 1]) << 8;
    }
    std::optional<quint32> u32(qint64 at) const
    {
        if (!has(at, 4))
            return std::nullopt;
        return quint32(d_[at]) | quint32(d_[at + 1]) << 8 | quint32(d_[at + 2]) << 16 | quint32(d_[at + 3]) << 24;
    }
    std::optional<quint8> u8(qint64 at) const
    {
        if (!has(at, 1))
            return std::nullopt;
        return d_[at];
    }

private:
    const uchar* d_;
    qint64 n_;
};

struct Section {
    quint32 va = 0, virtualSize = 0, rawSize = 0, rawOffset = 0;
};

struct Image {
    const Reader& r;
    QList<Section> sections;
    qint64 resourceOffset = 0;  // file offset of the resource directory
    qint64 resourceSize = 0;

    // The file offset of `length` bytes at `rva`, inside one section's raw data.
    std::optional<qint64> offsetOf(quint32 rva, quint32 length) const
    {
        for (const Section& s : sections) {
            // The larger of virtual and raw size decides which section holds the RVA, but the
            // bytes must lie within its raw data. A range ending in the part that exists only in
            // memory is refused.
            const quint32 span = qMax(s.virtualSize, s.rawSize);
            // The sum is taken in 64 bits so va plus span cannot wrap around.
            if (rva < s.va || quint64(rva) >= quint64(s.va) + span)
                continue;
            const quint64 inSection = quint64(rva) - s.va;
            if (inSection + length > s.rawSize)
                return std::nullopt;
            const qint64 at = qint64(s.rawOffset) + qint64(inSection);
            if (!r.has(at, length))
                return std::nullopt;
            return at;
        }
        return std::nullopt;
    }
};

struct DirEntry {
    quint32 name = 0;  // an id, or a name offset with the high bit set
    quint32 target = 0;
    // With the high bit set the entry leads to another directory, otherwise to a data entry;
    // either offset counts from the resource directory's start.
    bool isDirectory() const { return target & 0x80000000u; }
    quint32 offset() const { return target & 0x7fffffffu; }
};

// The entries of the resource directory at `offset` (relative to the resource section).
std::optional<QList<DirEntry>> directory(const Image& img, quint32 offset)
{
    const qint64 at = img.resourceOffset + offset;
    // A directory is a 16-byte header, with the named and id entry counts at 12 and 14, followed
    // by 8-byte entries.
    if (qint64(offset) + 16 > img.resourceSize)
        return std::nullopt;
    const auto named = img.r.u16(at + 12);
    const auto ids = img.r.u16(at + 14);
    if (!named || !ids)
        return std::nullopt;
    const qint64 count = qint64(*named) + *ids;
    // For example 2 named plus 3 id entries need 16 + 40 = 56 bytes from the directory's offset.
    if (count > kMaxEntries || qint64(offset) + 16 + count * 8 > img.resourceSize)
        return std::nullopt;
    QList<DirEntry> entries;
    for (qint64 i = 0; i < count; ++i) {
        const auto name = img.r.u32(at + 16 + i * 8);
        const auto target = img.r.u32(at + 20 + i * 8);
        if (!name || !target)
            return std::nullopt;
        entries.append({*name, *target});
    }
    return entries;
}

// Where the data of resource `id` (the first one when `id` is empty) of `type` lies in the file: the first
// language's data entry.
struct Span {
    qint64 offset = 0;
    quint32 size = 0;
};
std::optional<Span> locate(const Image& img, quint32 type, std::optional<quint32> id)
{
    const auto types = directory(img, 0);
    if (!types)
        return std::nullopt;
    for (const DirEntry& t : *types) {
        // Named entries have the high bit set, so they never match a numeric type.
        if (t.name != type || !t.isDirectory())
            continue;
        const auto names = directory(img, t.offset());
        if (!names)
            return std::nullopt;
        for (const DirEntry& n : *names) {
            // Without an id the first subdirectory under the type is taken.
            if ((id && n.name != *id) || !n.isDirectory())
                continue;
            const auto languages = directory(img, n.offset());
            // Only the first language is used, and it must be a data entry rather than another
            // directory.
            if (!languages || languages->isEmpty() || languages->first().isDirectory())
                return std::nullopt;
            const quint32 dataEntry = languages->first().offset();
            // A data entry is 16 bytes, with the RVA at 0 and the size at 4.
            if (qint64(dataEntry) + 16 > img.resourceSize)
                return std::nullopt;
            const auto rva = img.r.u32(img.resourceOffset + dataEntry);
            const auto size = img.r.u32(img.resourceOffset + dataEntry + 4);
            if (!rva || !size || *size == 0 || *size > kMaxFile)
                return std::nullopt;
            const auto at = img.offsetOf(*rva, *size);
            if (!at)
                return std::nullopt;
            return Span{*at, *size};
        }
        // The first directory of the right type decides; if none of its names fit, the search ends
        // without trying further entries.
        return std::nullopt;
    }
    return std::nullopt;
}

QByteArray resourceBytes(const Image& img, const QByteArray& exe, quint32 type, std::optional<quint32> id)
{
    const auto span = locate(img, type, id);
    return span ? exe.mid(span->offset, span->size) : QByteArray();
}

}  // namespace

Extracted firstIconAsIco(const QByteArray& exe)
{
    Extracted out;
    const Reader r(exe);
    if (exe.size() > kMaxFile)
        return {{}, QStringLiteral("too large")};
    if (!r.has(0, 64) || exe[0] != 'M' || exe[1] != 'Z')
        return {{}, QStringLiteral("not a Windows program")};
    // has(0, 64) above makes this read at 0x3c always succeed; it gives the offset of the PE
    // signature.
    const quint32 pe = *r.u32(0x3c);
    if (!r.has(pe, 24) || exe.mid(pe, 4) != QByteArray("PE\0\0", 4))
        return {{}, QStringLiteral("no PE header")};
    // The file header holds the section count at 6 and the optional header's size at 20, and the
    // optional header follows at 24.
    const quint32 sectionCount = *r.u16(pe + 6);
    const quint32 optionalSize = *r.u16(pe + 20);
    const qint64 opt = qint64(pe) + 24;
    const auto magic = r.u16(opt);
    if (!magic || (*magic != 0x10b && *magic != 0x20b))
        return {{}, QStringLiteral("unknown optional header")};
    // 0x10b is PE32 and 0x20b PE32+; their data directories start at 96 and 112 bytes, just after
    // the count read below.
    const qint64 dirs = opt + (*magic == 0x10b ? 96 : 112);
    const auto dirCount = r.u32(dirs - 4);
    // The resource directory is entry 2 at dirs + 16, so at least three 8-byte entries must exist
    // and fit in the optional header.
    if (!dirCount || *dirCount < 3 || dirs + 24 > opt + optionalSize)
        return {{}, QStringLiteral("no resource directory")};
    const auto resRva = r.u32(dirs + 16);
    const auto resSize = r.u32(dirs + 20);
    if (!resRva || !resSize || *resRva == 0 || *resSize < 16)
        return {{}, QStringLiteral("no resources")};

    Image img{r, {}, 0, 0};
    if (sectionCount > kMaxSections)
        return {{}, QStringLiteral("too many sections")};
    // The section table follows the optional header in 40-byte entries: virtual size at 8, address
    // at 12, raw size at 16, raw offset at 20.
    const qint64 table = opt + optionalSize;
    for (quint32 i = 0; i < sectionCount; ++i) {
        const qint64 at = table + qint64(i) * 40;
        if (!r.has(at, 40))
            return {{}, QStringLiteral("section table cut short")};
        img.sections.append({*r.u32(at + 12), *r.u32(at + 8), *r.u32(at + 16), *r.u32(at + 20)});
    }
    // The resource directory may be smaller in the file than its stated size: only what is there counts.
    for (const Section& s : img.sections) {
        if (*resRva < s.va || quint64(*resRva) >= quint64(s.va) + qMax(s.virtualSize, s.rawSize))
            continue;
        const quint64 inSection = quint64(*resRva) - s.va;
        // Only the first section holding the RVA is looked at; if its data cannot hold a 16-byte
        // header, resourceSize stays 0 and the check below fails.
        if (inSection >= s.rawSize || !r.has(qint64(s.rawOffset) + qint64(inSection), 16))
            break;
        img.resourceOffset = qint64(s.rawOffset) + qint64(inSection);
        img.resourceSize =
            std::min({qint64(*resSize), qint64(s.rawSize - inSection), qint64(exe.size()) - img.resourceOffset});
        break;
    }
    if (img.resourceSize < 16)
        return {{}, QStringLiteral("resources outside the file")};

    const QByteArray group = resourceBytes(img, exe, kGroupIconType, std::nullopt);
    const Reader g(group);
    // The group holds a count at 4 and 14-byte entries from 6.
    const auto count = g.u16(4);
    if (!count || *count == 0)
        return {{}, QStringLiteral("no icon group")};
    if (!g.has(6, qint64(*count) * 14))
        return {{}, QStringLiteral("icon group cut short")};
    int best = -1;
    int bestArea = -1, bestBits = -1;
    for (quint32 i = 0; i < *count; ++i) {
        const qint64 at = 6 + qint64(i) * 14;
        // A width or height byte of 0 means 256. Against a 32 by 32 entry, a 0 by 0 entry wins
        // with 256 × 256 = 65536.
        const int w = *g.u8(at) ? *g.u8(at) : 256;
        const int h = *g.u8(at + 1) ? *g.u8(at + 1) : 256;
        const int bits = int(*g.u16(at + 6));
        // Strict comparisons keep the earliest entry when both area and bits are equal.
        if (w * h > bestArea || (w * h == bestArea && bits > bestBits)) {
            best = int(i);
            bestArea = w * h;
            bestBits = bits;
        }
    }
    const qint64 entry = 6 + qint64(best) * 14;
    // The icon's resource id sits at 12 in the group entry.
    const QByteArray picture = resourceBytes(img, exe, kIconType, *g.u16(entry + 12));
    if (picture.isEmpty())
        return {{}, QStringLiteral("icon picture missing")};

    // ICONDIR, one ICONDIRENTRY (the group entry with a file offset instead of the id), the picture.
    QByteArray ico;
    // The .ico header: reserved 0, type 1, one image.
    ico.append("\0\0\1\0\1\0", 6);
    // Width, height, colour count, reserved, planes and bit count are copied as they stand.
    ico.append(group.mid(entry, 8));
    const quint32 size = quint32(picture.size());
    // 6 header bytes plus one 16-byte entry put the picture at 22; size and offset are then
    // written little-endian.
    const quint32 offset = 22;
    for (quint32 v : {size, offset})
        for (int b = 0; b < 4; ++b)
            ico.append(char((v >> (8 * b)) & 0xff));
    ico.append(picture);
    out.ico = ico;
    return out;
}

QImage firstIcon(const QByteArray& exe)
{
    const Extracted e = firstIconAsIco(exe);
    if (e.ico.isEmpty())
        return {};
    const QByteArray picture = e.ico.mid(22);
    // An icon stored as PNG is decoded directly as PNG; other pictures go through the ICO decoder
    // with the rebuilt header.
    if (picture.startsWith("\x89PNG"))
        return QImage::fromData(picture, "PNG");
    return QImage::fromData(e.ico, "ICO");
}

QImage iconOfFile(const QString& path)
{
    QFile f(path);
    // The size cap is checked before readAll loads anything.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFile)
        return {};
    const QByteArray bytes = f.readAll();
    // A file starting with "MZ" is treated as a program; anything else is decoded as an .ico and
    // gives a null image when it is not one.
    if (bytes.startsWith("MZ"))
        return firstIcon(bytes);
    return QImage::fromData(bytes, "ICO");
}

}  // namespace PeIcon
