#include "gamedata/start/PeIcon.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

void put16(QByteArray& b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
void put32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A 16 × 16 picture as the icon resource holds it: a DIB with doubled height and an AND mask, or a PNG.
QByteArray iconPicture(bool png)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    if (png) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    QByteArray dib(40 + 16 * 16 * 4 + 16 * 4, '\0');
    put32(dib, 0, 40);
    put32(dib, 4, 16);
    put32(dib, 8, 32);  // height of picture and mask
    put16(dib, 12, 1);
    put16(dib, 14, 32);
    for (int i = 0; i < 256; ++i) {
        dib[40 + i * 4] = char(40);
        dib[40 + i * 4 + 1] = char(30);
        dib[40 + i * 4 + 2] = char(200);
        dib[40 + i * 4 + 3] = char(255);
    }
    return dib;
}

// A PE32 program with one ".rsrc" section: an icon group (id 1) whose one entry names icon 7.
QByteArray program(const QByteArray& picture)
{
    constexpr int kPe = 0x80, kOpt = kPe + 24, kOptSize = 224, kSections = kOpt + kOptSize;
    constexpr int kRaw = 0x200, kVa = 0x1000;
    QByteArray rsrc(0x200, '\0');
    // Root: two id entries, types 3 and 14.
    put16(rsrc, 14, 2);
    put32(rsrc, 16, 3);
    put32(rsrc, 20, 0x80000000u | 0x30);
    put32(rsrc, 24, 14);
    put32(rsrc, 28, 0x80000000u | 0x60);
    // Type 3 -> id 7 -> language directory at 0x48 -> data entry at 0x90.
    put16(rsrc, 0x30 + 14, 1);
    put32(rsrc, 0x30 + 16, 7);
    put32(rsrc, 0x30 + 20, 0x80000000u | 0x48);
    put16(rsrc, 0x48 + 14, 1);
    put32(rsrc, 0x48 + 16, 0x409);
    put32(rsrc, 0x48 + 20, 0x90);
    // Type 14 -> id 1 -> language directory at 0x78 -> data entry at 0xA0.
    put16(rsrc, 0x60 + 14, 1);
    put32(rsrc, 0x60 + 16, 1);
    put32(rsrc, 0x60 + 20, 0x80000000u | 0x78);
    put16(rsrc, 0x78 + 14, 1);
    put32(rsrc, 0x78 + 16, 0x409);
    put32(rsrc, 0x78 + 20, 0xA0);
    // The group at 0xC0 (20 bytes), the picture at 0x100.
    QByteArray group(20, '\0');
    put16(group, 2, 1);
    put16(group, 4, 1);
    group[6] = 16;
    group[7] = 16;
    put16(group, 10, 1);
    put16(group, 12, 32);
    put32(group, 14, quint32(picture.size()));
    put16(group, 18, 7);
    rsrc.replace(0xC0, group.size(), group);
    rsrc.resize(0x100);
    rsrc += picture;
    rsrc.resize((rsrc.size() + 0x1ff) & ~0x1ff, '\0');
    put32(rsrc, 0x90, kVa + 0x100);
    put32(rsrc, 0x94, quint32(picture.size()));
    put32(rsrc, 0xA0, kVa + 0xC0);
    put32(rsrc, 0xA4, quint32(group.size()));

    QByteArray exe(kRaw, '\0');
    exe[0] = 'M';
    exe[1] = 'Z';
    put32(exe, 0x3c, kPe);
    exe.replace(kPe, 4, QByteArray("PE\0\0", 4));
    put16(exe, kPe + 4, 0x14c);
    put16(exe, kPe + 6, 1);
    put16(exe, kPe + 20, kOptSize);
    put16(exe, kOpt, 0x10b);
    put32(exe, kOpt + 92, 16);
    put32(exe, kOpt + 96 + 16, kVa);
    put32(exe, kOpt + 96 + 20, quint32(rsrc.size()));
    exe.replace(kSections, 8, QByteArray(".rsrc\0\0\0", 8));
    put32(exe, kSections + 8, quint32(rsrc.size()));
    put32(exe, kSections + 12, kVa);
    put32(exe, kSections + 16, quint32(rsrc.size()));
    put32(exe, kSections + 20, kRaw);
    return exe + rsrc;
}

}  // namespace

TEST(PeIcon, ReadsTheFirstIconOfAProgram)
{
    for (const bool png : {false, true}) {
        const QImage icon = PeIcon::firstIcon(program(iconPicture(png)));
        ASSERT_FALSE(icon.isNull()) << png;
        EXPECT_EQ(icon.size(), QSize(16, 16));
        EXPECT_EQ(QColor(icon.pixel(8, 8)), QColor(200, 30, 40)) << png;
    }
}

TEST(PeIcon, GivesNothingForDamagedPrograms)
{
    const QByteArray good = program(iconPicture(false));
    // Every offset or size pointing outside the file, and files cut anywhere: no icon, no crash.
    struct Row {
        qsizetype at;
        quint32 value;
    };
    const Row rows[] = {
        {0x3c, 0xfffffff0u},                  // PE header offset
        {0x80 + 6, 0xffff},                   // section count
        {0x80 + 24 + 96 + 16, 0x7fff0000u},   // resource address
        {0x80 + 24 + 224 + 20, 0xfffff000u},  // section's raw offset
        {0x200 + 14, 0xffff},                 // root entry count
        {0x200 + 0x90 + 4, 0xffffff00u},      // picture size
        {0x200 + 0xC0 + 4, 0xffff},           // icon count of the group
    };
    for (const Row& row : rows) {
        QByteArray bad = good;
        if (row.value > 0xffff)
            put32(bad, row.at, row.value);
        else
            put16(bad, row.at, quint16(row.value));
        EXPECT_TRUE(PeIcon::firstIconAsIco(bad).ico.isEmpty()) << row.at;
    }
    const qsizetype needed = 0x300 + iconPicture(false).size();  // up to the picture's last byte
    for (qsizetype cut = 0; cut < needed; cut += 37)
        EXPECT_TRUE(PeIcon::firstIcon(good.left(cut)).isNull()) << cut;
    EXPECT_FALSE(PeIcon::firstIconAsIco(QByteArray("MZ")).error.isEmpty());
}
