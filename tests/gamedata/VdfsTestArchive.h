#pragma once

#include <QByteArray>
#include <QtEndian>

#include <vector>

// Writes VDFS archives in the game's layout for the tests: header, table right after it, then the data.
namespace VdfsTest {

struct Entry {
    Entry(QByteArray n, quint32 f = 0, QByteArray d = {}, qint64 offset = -1, qint64 size = -1)
        : name(std::move(n)), flags(f), data(std::move(d)), offsetOverride(offset), sizeOverride(size)
    {
    }
    QByteArray name;
    quint32 flags = 0;
    QByteArray data;  // files only
    // Overrides for hostile tables.
    qint64 offsetOverride = -1;
    qint64 sizeOverride = -1;
    bool padWithZero = false;  // true: a zero byte ends the name before the blank padding
};

constexpr quint32 Dir = 0x80000000u;
constexpr quint32 Last = 0x40000000u;
constexpr quint32 LastDir = 0xC0000000u;

inline void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

struct Header {
    qint64 entryCount = -1;   // -1: the real count
    qint64 tableOffset = -1;  // -1: right after the header
};

inline QByteArray build(const std::vector<Entry>& entries, Header h = {})
{
    QByteArray out("Mervalind test archive");
    out.append(QByteArray(256 - out.size(), '\x1a'));
    out.append("PSVDSC_V2.00\r\n\r\n", 16);
    const quint32 tableOffset = h.tableOffset < 0 ? 296 : quint32(h.tableOffset);
    putU32(out, h.entryCount < 0 ? quint32(entries.size()) : quint32(h.entryCount));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, tableOffset);
    putU32(out, 80);
    quint32 dataOffset = 296 + 80 * quint32(entries.size());
    QByteArray data;
    for (const Entry& e : entries) {
        QByteArray name = e.name.left(64);
        if (name.size() < 64)
            name.append(e.padWithZero ? '\0' : ' ');
        name.append(QByteArray(64 - name.size(), ' '));
        out.append(name);
        const bool dir = e.flags == Dir || e.flags == LastDir;
        putU32(out, e.offsetOverride >= 0 ? quint32(e.offsetOverride) : dir ? 0 : dataOffset + quint32(data.size()));
        putU32(out, e.sizeOverride >= 0 ? quint32(e.sizeOverride) : quint32(e.data.size()));
        putU32(out, e.flags);
        putU32(out, 0);
        data.append(e.data);
    }
    out.append(data);
    return out;
}

}  // namespace VdfsTest
