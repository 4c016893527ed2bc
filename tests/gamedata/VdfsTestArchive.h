#pragma once

#include <QByteArray>
#include <QtEndian>

#include <deque>
#include <functional>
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
    // A directory's OFFSET, the table index of its first child, as every writer stores it; for a file, an
    // override of its data offset (hostile tables).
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

// A tree to lay out as a table: a folder with its children, or a file with its bytes.
struct Node {
    QByteArray name;
    QByteArray data;
    std::vector<Node> children;
    bool folder = false;
};
inline Node file(QByteArray name, QByteArray data)
{
    return {std::move(name), std::move(data), {}, false};
}
inline Node folder(QByteArray name, std::vector<Node> children)
{
    return {std::move(name), {}, std::move(children), true};
}

// The two orders writers put the blocks in: every block after the blocks of the level above (breadth first),
// or each folder's block right after the block that names it, its own subfolders' blocks next (depth first).
// Either way each directory's OFFSET is the index of its first child and the last entry of a block is flagged.
enum class Layout { BreadthFirst, DepthFirst };

inline std::vector<Entry> layOut(const std::vector<Node>& top, Layout layout)
{
    std::vector<Entry> table;
    // Appends a block and returns the directories in it with their table index.
    auto place = [&table](const std::vector<Node>& block) {
        std::vector<std::pair<size_t, const Node*>> folders;
        for (size_t k = 0; k < block.size(); ++k) {
            const Node& n = block[k];
            const bool last = k + 1 == block.size();
            if (n.folder) {
                folders.emplace_back(table.size(), &n);
                table.emplace_back(n.name, last ? LastDir : Dir);
            } else {
                table.emplace_back(n.name, last ? Last : 0u, n.data);
            }
        }
        return folders;
    };
    if (layout == Layout::BreadthFirst) {
        std::deque<std::pair<size_t, const Node*>> queue;
        for (auto f : place(top))
            queue.push_back(f);
        while (!queue.empty()) {
            auto [index, node] = queue.front();
            queue.pop_front();
            table[index].offsetOverride = qint64(table.size());
            for (auto f : place(node->children))
                queue.push_back(f);
        }
    } else {
        std::function<void(const std::vector<Node>&)> depthFirst = [&](const std::vector<Node>& block) {
            for (auto [index, node] : place(block)) {
                table[index].offsetOverride = qint64(table.size());
                depthFirst(node->children);
            }
        };
        depthFirst(top);
    }
    return table;
}

}  // namespace VdfsTest
