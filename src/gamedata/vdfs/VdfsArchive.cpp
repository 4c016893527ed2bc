#include "gamedata/vdfs/VdfsArchive.h"

#include "core/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>

// Extraction walks the target through folder handles where the system has handle-relative calls, and by
// checked names elsewhere (see TargetFolders). MERVALIND_PORTABLE_EXTRACTION builds the name-based walk here
// too, so that its tests run on every system.
#if defined(Q_OS_UNIX) && !defined(MERVALIND_PORTABLE_EXTRACTION)
#define MERVALIND_HANDLE_EXTRACTION 1
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <filesystem>
#include <system_error>
#endif

namespace Vdfs {

namespace {

quint32 u32At(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

QString removeBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

const QByteArray kPartSuffix = QByteArrayLiteral(".mervalind-part");

bool isPartFileName(const char* name)
{
    const size_t n = std::strlen(name);
    return name[0] == '.' && n > size_t(kPartSuffix.size()) + 1 &&
           std::memcmp(name + n - size_t(kPartSuffix.size()), kPartSuffix.constData(), size_t(kPartSuffix.size())) == 0;
}

#ifdef MERVALIND_HANDLE_EXTRACTION

QString systemMessage(int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("disk full (%1)").arg(text);
    return text;
}

// Errors after which no later file can be written either.
bool stopsEverything(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO;
}

// Opens a file for reading without waiting: a pipe or device is refused at once instead of blocking.
QString openRegular(const QString& path, QFile& file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), systemMessage(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        const bool isDir = S_ISDIR(st.st_mode);
        ::close(fd);
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), isDir ? systemMessage(EISDIR)
                                                                            : st.st_mode
                                                                                ? QStringLiteral("not a regular file")
                                                                                : systemMessage(error));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return {};
}

#else

// Opens a file for reading; a pipe or device is refused before it is opened.
QString openRegular(const QString& path, QFile& file)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1: is a directory").arg(QDir::toNativeSeparators(path));
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1: not a regular file").arg(QDir::toNativeSeparators(path));
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (file.isSequential()) {
        file.close();
        return QStringLiteral("%1: not a regular file").arg(QDir::toNativeSeparators(path));
    }
    return {};
}

#endif

}  // namespace

QString entryName(const QByteArray& raw, int codePage)
{
    bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? QString::fromLatin1(raw) : CodePage::toUnicode(raw, codePage);
}

QString unsafeNameReason(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("empty name");
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        return QStringLiteral("name \"%1\" refers to a folder above").arg(text);
    for (QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("name \"%1\" contains a path separator").arg(text);
        if (c == QLatin1Char(':'))
            return QStringLiteral("name \"%1\" contains a drive letter or colon").arg(text);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("name contains a control character");
    }
    return {};
}

// ---- tree ----------------------------------------------------------------------------------------------------

struct TreeAccess {
    Tree& t;

    const std::vector<int>& siblingsOf(int node) const
    {
        const int parent = t.nodes_[size_t(node)].parent;
        return parent < 0 ? t.topLevel_ : t.nodes_[size_t(parent)].children;
    }

    int nextSibling(int node) const
    {
        const std::vector<int>& list = siblingsOf(node);
        // The node was added last or earlier to its list; table order keeps lists ascending.
        auto it = std::lower_bound(list.begin(), list.end(), node);
        if (it == list.end() || ++it == list.end())
            return -1;
        return *it;
    }

    bool isFolder(int node) const { return node >= 0 && t.isFolder_[size_t(node)]; }

    // GetNexItem: where the next block of the table goes.
    int nextFolder(int p, bool siblingsAllowed) const
    {
        for (;;) {
            int result = -1;
            if (siblingsAllowed && p >= 0) {
                const int sibling = nextSibling(p);
                if (isFolder(sibling))
                    result = sibling;
            } else if (p < 0) {
                if (!t.topLevel_.empty() && isFolder(t.topLevel_.front()))
                    result = t.topLevel_.front();
            } else {
                const std::vector<int>& children = t.nodes_[size_t(p)].children;
                if (!children.empty() && isFolder(children.front()))
                    result = children.front();
            }
            if (result >= 0 || p < 0 || t.nodes_[size_t(p)].parent < 0)
                return result;
            p = t.nodes_[size_t(p)].parent;
            siblingsAllowed = true;
        }
    }

    void prepare(const std::vector<TVDFSEntry>& entries, int codePage)
    {
        t.nodes_.assign(entries.size(), TreeNode{});
        t.topLevel_.clear();
        t.isFolder_.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            t.nodes_[i].text = removeBlanks(entryName(entries[i].NAME, codePage));
            t.isFolder_[i] = entries[i].isDirectory();
        }
    }

    void attach(int node, int parent)
    {
        t.nodes_[size_t(node)].parent = parent;
        (parent < 0 ? t.topLevel_ : t.nodes_[size_t(parent)].children).push_back(node);
    }

    // The layout every writer produces: the top level is the block at index 0, and a directory's OFFSET is the
    // index of its first child; each block runs to the entry flagged as the last of its block. Returns why the
    // table cannot be read so, or nothing when the tree was built.
    QString buildFromChildIndices(const std::vector<TVDFSEntry>& entries)
    {
        const qint64 n = qint64(entries.size());
        std::vector<bool> placed(entries.size(), false);
        // Blocks still to read: (first index, parent). Each directory sends its block here once, so the work
        // is one step per entry however deep the folders nest.
        std::vector<std::pair<qint64, int>> blocks{{0, -1}};
        qint64 placedCount = 0;
        while (!blocks.empty()) {
            auto [i, parent] = blocks.back();
            blocks.pop_back();
            for (;; ++i) {
                if (i >= n)
                    return parent < 0
                               ? QStringLiteral("the top-level block has no last entry")
                               : QStringLiteral("the block of entry %1 runs past the end of the table").arg(parent);
                if (placed[size_t(i)])
                    return QStringLiteral("entry %1 belongs to two blocks").arg(i);
                placed[size_t(i)] = true;
                ++placedCount;
                attach(int(i), parent);
                const TVDFSEntry& e = entries[size_t(i)];
                if (e.isDirectory()) {
                    if (qint64(e.OFFSET) >= n)
                        return QStringLiteral("directory entry %1 names child %2 outside the table (%3 entries)")
                            .arg(i)
                            .arg(e.OFFSET)
                            .arg(n);
                    if (qint64(e.OFFSET) <= i)
                        return QStringLiteral("directory entry %1 names child %2, which points back into the table")
                            .arg(i)
                            .arg(e.OFFSET);
                    blocks.emplace_back(qint64(e.OFFSET), int(i));
                }
                if (e.FLAGS & FlagLastInBlock)
                    break;
            }
        }
        if (placedCount < n)
            return QStringLiteral("%1 entries belong to no block").arg(n - placedCount);
        // Children in table order, whatever order the blocks were read in.
        std::sort(t.topLevel_.begin(), t.topLevel_.end());
        for (TreeNode& node : t.nodes_)
            std::sort(node.children.begin(), node.children.end());
        return {};
    }

    // The older reading from the order of the blocks alone (GetNexItem); kept for tables whose child indices
    // are damaged.
    void buildFromBlockOrder(const std::vector<TVDFSEntry>& entries)
    {
        int parent = -1;
        for (size_t i = 0; i < entries.size(); ++i) {
            const TVDFSEntry& e = entries[i];
            attach(int(i), parent);
            if (e.FLAGS == FlagLastInBlock)
                parent = nextFolder(parent, true);
            else if (e.FLAGS == (FlagDirectory | FlagLastInBlock))
                parent = nextFolder(parent, false);
        }
    }
};

Tree Tree::build(const std::vector<TVDFSEntry>& entries, int codePage, QStringList* problems)
{
    Tree tree;
    TreeAccess access{tree};
    access.prepare(entries, codePage);
    if (entries.empty())
        return tree;
    const QString damage = access.buildFromChildIndices(entries);
    if (damage.isEmpty())
        return tree;
    access.prepare(entries, codePage);
    access.buildFromBlockOrder(entries);
    if (problems)
        *problems << QStringLiteral(
                         "the table is damaged (%1); the tree was rebuilt from the order of its blocks, "
                         "which may put entries in the wrong folders")
                         .arg(damage);
    return tree;
}

int Tree::GetNumberOfChildren(int node) const
{
    // Iterative: a hostile table can nest thousands of folders deep.
    int count = 0;
    std::vector<int> stack(nodes_[size_t(node)].children.begin(), nodes_[size_t(node)].children.end());
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        ++count;
        stack.insert(stack.end(), nodes_[size_t(n)].children.begin(), nodes_[size_t(n)].children.end());
    }
    return count;
}

QString Tree::path(int node) const
{
    QStringList parts;
    for (int n = node; n >= 0; n = nodes_[size_t(n)].parent)
        parts.prepend(nodes_[size_t(n)].text);
    return parts.join(QLatin1Char('/'));
}

QStringList Tree::paths() const
{
    // Both ways of building put a parent before its children in the table.
    QStringList out;
    out.reserve(qsizetype(nodes_.size()));
    for (const TreeNode& node : nodes_)
        out << (node.parent < 0 ? node.text : out[node.parent] + QLatin1Char('/') + node.text);
    return out;
}

int Tree::find(QStringView path) const
{
    QString normal = path.toString();
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return -1;
    const std::vector<int>* level = &topLevel_;
    int found = -1;
    for (const QString& part : parts) {
        found = -1;
        for (int n : *level) {
            if (nodes_[size_t(n)].text.compare(part, Qt::CaseInsensitive) == 0) {
                found = n;
                break;
            }
        }
        if (found < 0)
            return -1;
        level = &nodes_[size_t(found)].children;
    }
    return found;
}

// ---- reading -------------------------------------------------------------------------------------------------

TextFile::Result<Archive> readArchive(QIODevice& device, qint64 fileSize, int codePage)
{
    TextFile::Result<Archive> result;
    Archive& a = result.value;
    a.fileSize = fileSize;
    if (fileSize < HeaderSize) {
        result.error =
            QStringLiteral("file is shorter than a VDFS header (%1 of %2 bytes)").arg(fileSize).arg(HeaderSize);
        return result;
    }
    QByteArray head(HeaderSize, Qt::Uninitialized);
    if (!device.seek(0) || device.read(head.data(), HeaderSize) != HeaderSize) {
        result.error = QStringLiteral("cannot read the VDFS header");
        return result;
    }
    a.header.COMMENT = head.left(256);
    a.header.VERSION = head.mid(256, 16);
    const char* p = head.constData() + 272;
    TVDFSParams& params = a.header.PARAMS;
    params.ENTRYCOUNT = u32At(p);
    params.FILECOUNT = u32At(p + 4);
    params.TIMESTAMP = u32At(p + 8);
    params.DATASIZE = u32At(p + 12);
    params.TABLEOFFSET = u32At(p + 16);
    params.ENTRYSIZE = u32At(p + 20);

    if (qint64(params.TABLEOFFSET) > fileSize ||
        (params.ENTRYCOUNT > 0 && qint64(params.TABLEOFFSET) + EntrySize > fileSize)) {
        result.error = QStringLiteral("the entry table (offset %1) lies outside the file (%2 bytes)")
                           .arg(params.TABLEOFFSET)
                           .arg(fileSize);
        return result;
    }
    // Only as many entries as the file can hold are read, whatever the header claims.
    const qint64 fitting = (fileSize - qint64(params.TABLEOFFSET)) / EntrySize;
    const qint64 count = std::min<qint64>(params.ENTRYCOUNT, fitting);
    if (count < qint64(params.ENTRYCOUNT))
        a.problems << QStringLiteral("the table claims %1 entries but the file holds only %2; the rest is ignored")
                          .arg(params.ENTRYCOUNT)
                          .arg(count);

    QByteArray table(count * EntrySize, Qt::Uninitialized);
    if (!device.seek(params.TABLEOFFSET) || device.read(table.data(), table.size()) != table.size()) {
        result.error = QStringLiteral("cannot read the entry table");
        return result;
    }
    a.entries.resize(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const char* e = table.constData() + i * EntrySize;
        TVDFSEntry& entry = a.entries[size_t(i)];
        const char* zero = static_cast<const char*>(memchr(e, 0, NameSize));
        entry.NAME = QByteArray(e, zero ? int(zero - e) : NameSize);
        entry.OFFSET = u32At(e + 64);
        entry.SIZE = u32At(e + 68);
        entry.FLAGS = u32At(e + 72);
        entry.ATTRIB = u32At(e + 76);
    }

    a.tree = Tree::build(a.entries, codePage, &a.problems);
    // Mark what cannot be extracted; extraction skips it and names the reason.
    for (int i = 0; i < a.tree.size(); ++i) {
        const TVDFSEntry& e = a.entries[size_t(i)];
        QString reason = unsafeNameReason(a.tree.node(i).text);
        if (reason.isEmpty() && !e.isDirectory() && qint64(e.OFFSET) + qint64(e.SIZE) > fileSize)
            reason = QStringLiteral("data (offset %1, %2 bytes) lies outside the file").arg(e.OFFSET).arg(e.SIZE);
        if (!reason.isEmpty()) {
            a.tree.markUnsafe(i);
            a.problems << QStringLiteral("entry %1: %2").arg(i).arg(reason);
        }
    }
    return result;
}

TextFile::Result<Archive> LoadVDF(const QString& path, int codePage)
{
    QFile file;
    const QString error = openRegular(path, file);
    if (!error.isEmpty())
        return {{}, error};
    auto result = readArchive(file, file.size(), codePage);
    result.value.path = path;
    if (!result.ok())
        result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), result.error);
    return result;
}

namespace {

QByteArray upperExtension(const TVDFSEntry& e)
{
    QByteArray name = e.NAME;
    name.replace(' ', QByteArray());
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QByteArray() : name.mid(dot).toUpper();
}

}  // namespace

std::vector<int> soundPlaylist(const Archive& archive, const std::vector<int>& selected)
{
    std::vector<int> sounds;
    auto add = [&](int n) {
        const TVDFSEntry& e = archive.entries[size_t(n)];
        if (e.SIZE > 100 && upperExtension(e) == ".WAV")
            sounds.push_back(n);
    };
    for (int n : selected) {
        if (n < 0 || n >= archive.tree.size())
            continue;
        add(n);
        if (archive.entries[size_t(n)].isDirectory())
            for (int child : archive.tree.node(n).children)
                add(child);
    }
    return sounds;
}

bool isPictureEntry(const TVDFSEntry& entry)
{
    static const QByteArrayList pictures = {".TEX", ".TGA", ".JPG", ".BMP", ".PNG"};
    return pictures.contains(upperExtension(entry));
}

QStringList audioNames(const Archive& archive)
{
    QStringList names;
    for (const TVDFSEntry& e : archive.entries) {
        const int dot = e.NAME.lastIndexOf('.');
        if (dot < 0)
            continue;
        const QByteArray ext = e.NAME.mid(dot).toUpper();
        if (ext.size() >= 4 && ext.startsWith(".WAV"))
            names << entryName(e.NAME.left(dot));
    }
    return names;
}

TextFile::Result<QStringList> ReadVDFS(const QString& path, int codePage)
{
    auto archive = LoadVDF(path, codePage);
    if (!archive.ok())
        return {{}, archive.error};
    return {audioNames(archive.value), {}};
}

// ---- extraction ----------------------------------------------------------------------------------------------

namespace {

// A file that could not be written: what was being done, the system's reason, and whether no later file can be
// written either.
struct WriteFailure {
    QString what;
    QString reason;
    bool stops = false;
};

#ifdef MERVALIND_HANDLE_EXTRACTION

// The target's folders through open handles, one open folder at a time: a child folder is opened from its
// parent's handle and never through a link, and the way back is the real parent.
class TargetFolders {
public:
    TargetFolders(const QFile& source, CopyMethod method)
        : source_(source.handle()), buffer_(1 << 20, Qt::Uninitialized), kernelCopy_(method == CopyMethod::Fastest)
    {
    }
    ~TargetFolders()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (rootFd_ >= 0)
            ::close(rootFd_);
    }
    TargetFolders(const TargetFolders&) = delete;
    TargetFolders& operator=(const TargetFolders&) = delete;

    // Each of these answers empty on success, otherwise the reason.
    QString openRoot(const QString& root)
    {
        rootFd_ = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return rootFd_ < 0 ? systemMessage(errno) : QString();
    }

    // The root becomes the current folder.
    QString begin()
    {
        fd_ = ::dup(rootFd_);
        return fd_ < 0 ? systemMessage(errno) : QString();
    }

    void end()
    {
        ::close(fd_);
        fd_ = -1;
    }

    // The child folder `text` of the current folder, created when missing, becomes the current folder.
    QString enter(const QString& text, bool* created)
    {
        const QByteArray name = QFile::encodeName(text);
        if (::mkdirat(fd_, name.constData(), 0777) == 0)
            *created = true;
        else if (errno != EEXIST)
            return systemMessage(errno);
        // O_NOFOLLOW: a link inside the target must not lead the extraction elsewhere.
        const int child = ::openat(fd_, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            if (errno == ELOOP)
                return QStringLiteral("a link is in the way and is not followed");
            if (errno == ENOTDIR)
                return QStringLiteral("a file of that name is in the way");
            return systemMessage(errno);
        }
        ::close(fd_);
        fd_ = child;
        return {};
    }

    // The real parent of the current folder becomes the current folder.
    QString leave()
    {
        const int parent = ::openat(fd_, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return systemMessage(errno);
        ::close(fd_);
        fd_ = parent;
        return {};
    }

    // The current folder's identity: its device and node number.
    QString key() const
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return {};
        return QString::number(quint64(st.st_dev)) + QLatin1Char(':') + QString::number(quint64(st.st_ino));
    }

    // A file name as the target's file system tells names apart.
    static const QString& nameKey(const QString& text) { return text; }

    // Removes the part files of our own naming from the current folder; answers their names.
    QStringList removePartFiles()
    {
        QStringList removed;
        const int listFd = ::dup(fd_);
        DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
        if (!dir) {
            if (listFd >= 0)
                ::close(listFd);
            return removed;
        }
        std::vector<QByteArray> stale;
        while (const dirent* e = ::readdir(dir))
            if (isPartFileName(e->d_name))
                stale.emplace_back(e->d_name);
        ::closedir(dir);
        for (const QByteArray& name : stale)
            if (::unlinkat(fd_, name.constData(), 0) == 0)
                removed << QFile::decodeName(name);
        return removed;
    }

    // Copies `size` bytes from `offset` of the archive into the file `text` of the current folder, through a
    // part file that is renamed into place only when complete.
    std::optional<WriteFailure> write(const QString& text, qint64 offset, qint64 size)
    {
        const QByteArray name = QFile::encodeName(text);
        const QByteArray temp = '.' + name + kPartSuffix;
        ::unlinkat(fd_, temp.constData(), 0);
        const int out = ::openat(fd_, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        auto fail = [&](int error, const QString& what) {
            if (out >= 0)
                ::close(out);
            ::unlinkat(fd_, temp.constData(), 0);
            return std::optional<WriteFailure>(WriteFailure{what, systemMessage(error), stopsEverything(error)});
        };
        if (out < 0)
            return fail(errno, QStringLiteral("cannot create the file"));
        qint64 left = size;
        off_t from = off_t(offset);
#ifdef __linux__
        // The kernel copies between the two files without passing the bytes through user space.
        while (kernelCopy_ && left > 0) {
            const ssize_t copied = ::copy_file_range(source_, &from, out, nullptr, size_t(left), 0);
            if (copied > 0) {
                left -= copied;
                continue;
            }
            if (copied == 0)
                return fail(EIO, QStringLiteral("the archive ended early"));
            if (errno == EINTR)
                continue;
            if (left == size && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy_ = false;  // not available here: the plain loop below does the work
                break;
            }
            return fail(errno, QStringLiteral("cannot write the file"));
        }
#endif
        while (left > 0) {
            const ssize_t got = ::pread(source_, buffer_.data(), size_t(std::min<qint64>(left, buffer_.size())), from);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return fail(got < 0 ? errno : EIO, QStringLiteral("cannot read it from the archive"));
            for (ssize_t put = 0; put < got;) {
                const ssize_t wrote = ::write(out, buffer_.constData() + put, size_t(got - put));
                if (wrote < 0 && errno == EINTR)
                    continue;
                if (wrote <= 0)
                    return fail(wrote < 0 ? errno : EIO, QStringLiteral("cannot write the file"));
                put += wrote;
            }
            from += got;
            left -= got;
        }
        // Some file systems report a full disk only when the file is closed.
        if (::close(out) != 0) {
            const int error = errno;
            ::unlinkat(fd_, temp.constData(), 0);
            return WriteFailure{QStringLiteral("cannot write the file"), systemMessage(error), stopsEverything(error)};
        }
        if (::renameat(fd_, temp.constData(), fd_, name.constData()) != 0) {
            const int error = errno;
            ::unlinkat(fd_, temp.constData(), 0);
            return WriteFailure{QStringLiteral("cannot replace it"), systemMessage(error), false};
        }
        return std::nullopt;
    }

private:
    int source_;
    QByteArray buffer_;
    bool kernelCopy_;
    int rootFd_ = -1;
    int fd_ = -1;  // the folder being written into
};

#else

// The target's folders by name, on systems without handle-relative calls (Windows). Every step looks before it
// goes: a name that is a link (symbolic link, junction, mount point) is neither entered nor written through, so
// the names that led to a folder are its real path below the target, and the walk never leaves the target.
// Where a path grows longer than the system takes, the folder there is reported with the system's reason.
class TargetFolders {
public:
    TargetFolders(QFile& source, CopyMethod) : source_(source), buffer_(1 << 20, Qt::Uninitialized) {}

    QString openRoot(const QString& root)
    {
        root_ = QFileInfo(root).canonicalFilePath();
        if (root_.isEmpty() || !QFileInfo(root_).isDir())
            return QStringLiteral("not a folder");
        return {};
    }

    QString begin()
    {
        current_ = root_;
        lengths_.clear();
        return {};
    }

    void end() {}

    QString enter(const QString& text, bool* created)
    {
        const QString path = current_ + QLatin1Char('/') + text;
        QFileInfo info(path);
        if (!isLink(info) && !info.exists()) {
            std::error_code error;
            if (std::filesystem::create_directory(fsPath(path), error))
                *created = true;
            else if (error)
                return message(error);
            info.refresh();
        }
        if (isLink(info))
            return QStringLiteral("a link is in the way and is not followed");
        if (!info.isDir())
            return QStringLiteral("a file of that name is in the way");
        lengths_.push_back(current_.size());
        current_ = path;
        return {};
    }

    QString leave()
    {
        current_.truncate(lengths_.back());
        lengths_.pop_back();
        return {};
    }

    QString key() const { return foldedKey(current_); }

    static QString nameKey(const QString& text) { return foldedKey(text); }

    QStringList removePartFiles()
    {
        QStringList removed;
        const QStringList names =
            QDir(current_).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names)
            if (isPartFileName(QFile::encodeName(name).constData()) &&
                QFile::remove(current_ + QLatin1Char('/') + name))
                removed << name;
        return removed;
    }

    std::optional<WriteFailure> write(const QString& text, qint64 offset, qint64 size)
    {
        const QString target = current_ + QLatin1Char('/') + text;
        const QString temp = current_ + QStringLiteral("/.") + text + QString::fromLatin1(kPartSuffix);
        QFile::remove(temp);
        QFile out(temp);
        // NewOnly: the part file is made here or not at all; a name still taken (by a link that could not be
        // removed) is refused rather than written through.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return WriteFailure{QStringLiteral("cannot create the file"), reason(out), stops(out)};
        auto fail = [&](const QString& what, const QString& why, bool stop) {
            out.close();
            QFile::remove(temp);
            return std::optional<WriteFailure>(WriteFailure{what, why, stop});
        };
        // A broken or shortened archive breaks every later file as well.
        if (!source_.seek(offset))
            return fail(QStringLiteral("cannot read it from the archive"), source_.errorString(), true);
        for (qint64 left = size; left > 0;) {
            const qint64 got = source_.read(buffer_.data(), std::min<qint64>(left, buffer_.size()));
            if (got <= 0)
                return fail(QStringLiteral("cannot read it from the archive"),
                            got < 0 ? source_.errorString() : QStringLiteral("the archive ended early"), true);
            // A short write is followed by another, which fails with the system's reason.
            for (qint64 put = 0; put < got;) {
                const qint64 wrote = out.write(buffer_.constData() + put, got - put);
                if (wrote <= 0)
                    return fail(QStringLiteral("cannot write the file"), reason(out), stops(out));
                put += wrote;
            }
            left -= got;
        }
        out.close();
        if (out.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot write the file"), reason(out), stops(out));
        // Replaces the name itself: a link of that name is replaced, never written through.
        std::error_code error;
        std::filesystem::rename(fsPath(temp), fsPath(target), error);
        if (error) {
            QFile::remove(temp);
            return WriteFailure{QStringLiteral("cannot replace it"), message(error), false};
        }
        return std::nullopt;
    }

private:
    static std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

    static bool isLink(const QFileInfo& info) { return info.isSymLink() || info.isSymbolicLink() || info.isJunction(); }

    static QString foldedKey(const QString& s)
    {
#ifdef Q_OS_WIN
        return s.toCaseFolded();  // Windows file systems do not tell letter case apart
#else
        return s;
#endif
    }

    static QString message(const std::error_code& error)
    {
        const QString text = QString::fromLocal8Bit(error.message());
        if (error == std::errc::no_space_on_device)
            return QStringLiteral("disk full (%1)").arg(text);
        return text;
    }

    static bool stops(const QFile& file)
    {
        return file.error() == QFileDevice::ResourceError;
    }

    static QString reason(const QFile& file)
    {
        return stops(file) ? QStringLiteral("disk full (%1)").arg(file.errorString()) : file.errorString();
    }

    QFile& source_;
    QByteArray buffer_;
    QString root_;                    // the target, resolved
    QString current_;                 // the folder being written into, by the names that led there
    std::vector<qsizetype> lengths_;  // the length of `current_` in each folder above it
};

#endif

class Extractor {
public:
    Extractor(const Archive& a, QFile& source, const Progress& progress, int total, ExtractReport& report,
              CopyMethod method)
        : a_(a), progress_(progress), total_(total), report_(report), folders_(source, method)
    {
    }

    bool setTarget(const QString& folder)
    {
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
            report_.error = QStringLiteral("cannot create the target folder %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        root_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        const QString why = folders_.openRoot(root_);
        if (!why.isEmpty()) {
            report_.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(root_), why);
            return false;
        }
        return true;
    }

    // Depth-first, holding one folder at a time; folders are created before their contents.
    void extract(int start)
    {
        const QString why = folders_.begin();
        if (!why.isEmpty()) {
            report_.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(root_), why);
            return;
        }
        relative_.clear();
        lengths_.clear();
        enteredFolder(QString());
        std::vector<std::pair<int, size_t>> open;  // the folders entered below the target: node, next child
        if (visit(start))
            open.emplace_back(start, 0);
        while (!open.empty() && report_.ok()) {
            const int folder = open.back().first;
            const std::vector<int>& children = a_.tree.node(folder).children;
            if (open.back().second < children.size()) {
                const int child = children[open.back().second++];
                if (visit(child))
                    open.emplace_back(child, 0);
                continue;
            }
            open.pop_back();
            if (!leaveFolder())
                break;
        }
        folders_.end();
    }

private:
    void step(const QString& what, int count)
    {
        done_ += count;
        if (progress_)
            progress_(done_, total_, what);
    }

    QString shown(const QString& name) const
    {
        return relative_.isEmpty() ? name : relative_ + QLatin1Char('/') + name;
    }

    // Handles one node in the current folder; true when it was a folder that is now the current one.
    bool visit(int n)
    {
        const TreeNode& node = a_.tree.node(n);
        const TVDFSEntry& entry = a_.entries[size_t(n)];
        if (!node.safe) {
            const int skippedBelow = a_.tree.GetNumberOfChildren(n);
            report_.skipped << QStringLiteral("%1 (entry %2): %3")
                                   .arg(shown(node.text))
                                   .arg(n)
                                   .arg(entry.isDirectory() ? QStringLiteral("unsafe folder name, %1 entries below "
                                                                             "skipped")
                                                                  .arg(skippedBelow)
                                                            : QStringLiteral("unsafe name or data outside the file"));
            step(node.text, 1 + skippedBelow);
            return false;
        }
        if (!entry.isDirectory()) {
            writeFile(n);
            step(node.text, 1);
            return false;
        }
        const QString why = enterFolder(node.text);
        if (!why.isEmpty()) {
            const int skippedBelow = a_.tree.GetNumberOfChildren(n);
            report_.skipped
                << QStringLiteral("%1: %2, %3 entries below skipped").arg(shown(node.text), why).arg(skippedBelow);
            step(node.text, 1 + skippedBelow);
            return false;
        }
        step(node.text, 1);
        return true;
    }

    QString enterFolder(const QString& text)
    {
        bool created = false;
        const QString why = folders_.enter(text, &created);
        if (created)
            ++report_.foldersCreated;
        if (!why.isEmpty())
            return why;
        lengths_.push_back(relative_.size());
        relative_ = shown(text);
        enteredFolder(relative_);
        return {};
    }

    bool leaveFolder()
    {
        if (lengths_.empty())
            return true;
        const QString why = folders_.leave();
        if (!why.isEmpty()) {
            report_.error = QStringLiteral("%1: cannot return to the folder above (%2)")
                                .arg(QDir::toNativeSeparators(root_ + QLatin1Char('/') + relative_), why);
            return false;
        }
        relative_.truncate(lengths_.back());
        lengths_.pop_back();
        folderKey_ = folders_.key();
        return true;
    }

    // The first time a folder is written into: part files of an extraction that was killed are removed.
    void enteredFolder(const QString& relative)
    {
        folderKey_ = folders_.key();
        if (folderKey_.isEmpty() || cleaned_.contains(folderKey_))
            return;
        cleaned_.insert(folderKey_);
        for (const QString& file : folders_.removePartFiles())
            report_.staleRemoved << (relative.isEmpty() ? file : relative + QLatin1Char('/') + file);
    }

    void writeFile(int n)
    {
        const TVDFSEntry& e = a_.entries[size_t(n)];
        const QString& text = a_.tree.node(n).text;
        const QString key = folderKey_ + QLatin1Char('/') + TargetFolders::nameKey(text);
        if (written_.contains(key)) {
            report_.collisions << QStringLiteral(
                                      "%1 (entry %2): an earlier entry of the archive was already "
                                      "written to this path; not written over it")
                                      .arg(shown(text))
                                      .arg(n);
            return;
        }
        const auto failure = folders_.write(text, qint64(e.OFFSET), qint64(e.SIZE));
        if (failure) {
            const QString message = QStringLiteral("%1: %2 (%3)")
                                        .arg(QDir::toNativeSeparators(root_ + QLatin1Char('/') + shown(text)),
                                             failure->what, failure->reason);
            if (failure->stops)
                report_.error = message;
            else
                report_.skipped << message;
            return;
        }
        written_.insert(key);
        ++report_.filesWritten;
        report_.bytesWritten += e.SIZE;
    }

    const Archive& a_;
    const Progress& progress_;
    int total_;
    int done_ = 0;
    ExtractReport& report_;
    TargetFolders folders_;
    QString root_;
    QString relative_;                // the current folder's path below the target
    std::vector<qsizetype> lengths_;  // the length of `relative_` in each folder above it
    QString folderKey_;               // the current folder's identity
    QSet<QString> written_;           // folder key + "/" + name of every file written
    QSet<QString> cleaned_;           // folders already cleared of stale part files
};

}  // namespace

ExtractReport ExtractVDFS(const Archive& archive, const std::vector<int>& nodes, const QString& targetFolder,
                          const Progress& progress, CopyMethod method)
{
    ExtractReport report;
    QFile source;
    report.error = openRegular(archive.path, source);
    if (!report.ok())
        return report;
    if (source.size() != archive.fileSize) {
        report.error = QStringLiteral("%1 changed since it was read").arg(QDir::toNativeSeparators(archive.path));
        return report;
    }
    int total = 0;
    for (int n : nodes) {
        if (n < 0 || n >= archive.tree.size()) {
            report.error = QStringLiteral("no entry %1 in the archive").arg(n);
            return report;
        }
        total += archive.tree.GetNumberOfChildren(n) + 1;
    }
    Extractor extractor(archive, source, progress, total, report, method);
    if (!extractor.setTarget(targetFolder))
        return report;
    for (int n : nodes) {
        extractor.extract(n);
        if (!report.ok())
            break;
    }
    return report;
}

ExtractReport extractAll(const Archive& archive, const QString& targetFolder, const Progress& progress,
                         CopyMethod method)
{
    return ExtractVDFS(archive, archive.tree.topLevel(), targetFolder, progress, method);
}

}  // namespace Vdfs
