#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <vector>

// Reading VDFS archives (.vdf, .mod): the header, the entry table, the directory tree the table describes,
// and extraction to disk. The archive is only ever read; every size and offset in it is checked
// against the file before it is used, and nothing is written outside the folder the caller chose.
namespace Vdfs {

using Progress = std::function<void(int done, int total, QStringView what)>;

constexpr qint64 HeaderSize = 296;
constexpr qint64 EntrySize = 80;
constexpr int NameSize = 64;
constexpr quint32 FlagDirectory = 0x80000000u;
constexpr quint32 FlagLastInBlock = 0x40000000u;

struct TVDFSParams {
    quint32 ENTRYCOUNT = 0;
    quint32 FILECOUNT = 0;
    quint32 TIMESTAMP = 0;
    quint32 DATASIZE = 0;
    quint32 TABLEOFFSET = 0;
    quint32 ENTRYSIZE = 0;
};

struct TVDFSHeader {
    QByteArray COMMENT;  // 256 bytes
    QByteArray VERSION;  // 16 bytes
    TVDFSParams PARAMS;
};

struct TVDFSEntry {
    QByteArray NAME;  // the name bytes up to the first zero byte, blanks included
    quint32 OFFSET = 0;
    quint32 SIZE = 0;
    quint32 FLAGS = 0;
    quint32 ATTRIB = 0;

    // A directory exactly when the flags are 0x80000000 or 0xC0000000; every other value is a file.
    bool isDirectory() const { return FLAGS == FlagDirectory || FLAGS == (FlagDirectory | FlagLastInBlock); }
};

// One node per table entry, in table order; node i belongs to entry i.
struct TreeNode {
    int parent = -1;  // -1: top level
    std::vector<int> children;
    QString text;      // the entry name with every blank removed
    bool safe = true;  // false: the name or the data range is unusable, the node is skipped when extracting
};

// The directory tree of an archive, independent of any widget.
class Tree {
public:
    // Builds the tree as the game reads it: the top level is the block at index 0, each directory's OFFSET is
    // the table index of its first child, and a block runs to the entry flagged as the last of its block. When
    // a child index lies outside the table or points back into it (a damaged table), the tree is rebuilt from
    // the order of the blocks instead and `problems` says so: a block that ends with a file continues in the
    // next sibling folder of the current parent, one that ends with a directory in the parent's first child
    // folder.
    static Tree build(const std::vector<TVDFSEntry>& entries, int codePage = 1252, QStringList* problems = nullptr);

    // Excludes a node from extraction.
    void markUnsafe(int node) { nodes_[size_t(node)].safe = false; }

    const std::vector<TreeNode>& nodes() const { return nodes_; }
    const std::vector<int>& topLevel() const { return topLevel_; }
    const TreeNode& node(int i) const { return nodes_[size_t(i)]; }
    int size() const { return int(nodes_.size()); }

    // Number of all nodes below a node (recursively).
    int GetNumberOfChildren(int node) const;
    // The node's path from the top level, parts joined by '/'.
    QString path(int node) const;
    // Every node's path, in table order; each is built from its parent's, so the cost follows the length of
    // the paths rather than the depth times the number of nodes.
    QStringList paths() const;
    // The node whose path matches (letter case ignored, '/' or '\' between parts); -1 when there is none.
    int find(QStringView path) const;

private:
    friend struct TreeAccess;
    std::vector<TreeNode> nodes_;
    std::vector<int> topLevel_;
    std::vector<bool> isFolder_;
};

struct Archive {
    QString path;  // FileOpened
    qint64 fileSize = 0;
    TVDFSHeader header;
    std::vector<TVDFSEntry> entries;  // VDFSEntries
    Tree tree;
    // Entries that cannot be extracted (unsafe names, data outside the file) and table damage, one line each.
    QStringList problems;
};

// Reads the header and the table from a device of the given size. Names are decoded from `codePage`.
// A header that does not fit, or a table that starts outside the file, is an error; a table that runs past
// the end keeps the entries that fit and reports the rest.
TextFile::Result<Archive> readArchive(QIODevice& device, qint64 fileSize, int codePage = 1252);
// LoadVDF: opens the archive file and reads it.
TextFile::Result<Archive> LoadVDF(const QString& path, int codePage = 1252);

// Decodes a raw entry name (blanks kept).
QString entryName(const QByteArray& raw, int codePage = 1252);
// Why a node text cannot be used as a file name: separators, "." or "..", a drive letter, control characters.
// Empty when the name is fine.
QString unsafeNameReason(const QString& text);

struct ExtractReport {
    int filesWritten = 0;
    int foldersCreated = 0;
    qint64 bytesWritten = 0;
    QStringList skipped;  // one line per skipped entry with the reason
    // Entries not written because an earlier entry of this extraction already went to the same path.
    QStringList collisions;
    // Hidden part files of an interrupted earlier extraction, removed from the folders written into.
    QStringList staleRemoved;
    QString error;  // a failure that stopped the extraction (target not writable, archive unreadable)
    bool ok() const { return error.isEmpty(); }
};

// How file bytes travel: Fastest lets the kernel copy between the files where the system offers it
// (copy_file_range on Linux) and falls back to ReadWrite, a plain loop through a 1 MB buffer.
enum class CopyMethod { Fastest, ReadWrite };

// ExtractVDFS: writes the given nodes (a file, or a folder with everything below it) into `targetFolder`.
// Files are written through a temporary name and renamed, so a failure never leaves a half-written file; two
// entries that lead to the same path are not written over each other (the second is reported in `collisions`).
// Folders are opened one step at a time from the target without following links, so the cost is the same at
// every depth and nothing is written outside the target. A full disk or a read-only target stops the
// extraction with the system's message and the file's name.
ExtractReport ExtractVDFS(const Archive& archive, const std::vector<int>& nodes, const QString& targetFolder,
                          const Progress& progress = {}, CopyMethod method = CopyMethod::Fastest);
// Every top-level node.
ExtractReport extractAll(const Archive& archive, const QString& targetFolder, const Progress& progress = {},
                         CopyMethod method = CopyMethod::Fastest);

// The sounds "Action" plays for the selected nodes: each selected node, and the direct children of a selected
// folder, whose extension (blanks removed, upper-cased) is ".WAV" and whose size is above 100 bytes; table indices.
std::vector<int> soundPlaylist(const Archive& archive, const std::vector<int>& selected);
// True when "Action" shows the entry in the texture converter: .TEX, .TGA, .JPG, .BMP or .PNG.
bool isPictureEntry(const TVDFSEntry& entry);

// The voice-file names of an archive for the audio check: for each entry whose upper-case extension is at
// least four characters and begins with ".WAV", the name without extension.
QStringList audioNames(const Archive& archive);
// ReadVDFS: reads an archive's table and returns its voice-file names.
TextFile::Result<QStringList> ReadVDFS(const QString& path, int codePage = 1252);

}  // namespace Vdfs
