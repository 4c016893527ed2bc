#include "gamedata/vdfs/VdfsArchive.h"

#include "core/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

#ifdef __linux__
#include <unistd.h>
#include <cerrno>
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
};

Tree Tree::build(const std::vector<TVDFSEntry>& entries, int codePage)
{
    Tree tree;
    tree.nodes_.resize(entries.size());
    tree.isFolder_.resize(entries.size());
    TreeAccess access{tree};
    int parent = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TVDFSEntry& e = entries[i];
        TreeNode& node = tree.nodes_[i];
        node.parent = parent;
        node.text = removeBlanks(entryName(e.NAME, codePage));
        tree.isFolder_[i] = e.isDirectory();
        (parent < 0 ? tree.topLevel_ : tree.nodes_[size_t(parent)].children).push_back(int(i));
        if (e.FLAGS == FlagLastInBlock)
            parent = access.nextFolder(parent, true);
        else if (e.FLAGS == (FlagDirectory | FlagLastInBlock))
            parent = access.nextFolder(parent, false);
    }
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

    a.tree = Tree::build(a.entries, codePage);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString())};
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

class Extractor {
public:
    Extractor(const Archive& a, QFile& source, const Progress& progress, int total, ExtractReport& report,
              CopyMethod method)
        : a_(a),
          source_(source),
          progress_(progress),
          total_(total),
          report_(report),
          buffer_(1 << 20, Qt::Uninitialized),
          kernelCopy_(method == CopyMethod::Fastest)
    {
    }

    bool setTarget(const QString& folder)
    {
        QDir dir(folder);
        if (!dir.exists() && !QDir().mkpath(folder)) {
            report_.error = QStringLiteral("cannot create the target folder %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        root_ = QFileInfo(folder).canonicalFilePath();
        if (root_.isEmpty()) {
            report_.error = QStringLiteral("cannot resolve the target folder %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        return true;
    }

    // Depth-first with an explicit stack; folders are created before their contents.
    void extract(int start)
    {
        std::vector<std::pair<int, QString>> stack{{start, root_}};
        while (!stack.empty() && report_.ok()) {
            auto [n, folder] = stack.back();
            stack.pop_back();
            const TreeNode& node = a_.tree.node(n);
            const TVDFSEntry& entry = a_.entries[size_t(n)];
            if (!node.safe) {
                const int skippedBelow = a_.tree.GetNumberOfChildren(n);
                report_.skipped
                    << QStringLiteral("%1 (entry %2): %3")
                           .arg(a_.tree.path(n))
                           .arg(n)
                           .arg(entry.isDirectory()
                                    ? QStringLiteral("unsafe folder name, %1 entries below skipped").arg(skippedBelow)
                                    : QStringLiteral("unsafe name or data outside the file"));
                step(node.text, 1 + skippedBelow);
                continue;
            }
            const QString target = folder + QLatin1Char('/') + node.text;
            if (entry.isDirectory()) {
                if (!makeFolder(target)) {
                    const int skippedBelow = a_.tree.GetNumberOfChildren(n);
                    report_.skipped << QStringLiteral("%1: cannot create the folder").arg(a_.tree.path(n));
                    step(node.text, 1 + skippedBelow);
                    continue;
                }
                step(node.text, 1);
                for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
                    stack.emplace_back(*it, target);
            } else {
                writeFile(n, target);
                step(node.text, 1);
            }
        }
    }

private:
    void step(const QString& what, int count)
    {
        done_ += count;
        if (progress_)
            progress_(done_, total_, what);
    }

    bool makeFolder(const QString& path)
    {
        QFileInfo info(path);
        if (!info.exists()) {
            if (!QDir().mkdir(path))
                return false;
            ++report_.foldersCreated;
        } else if (!info.isDir()) {
            return false;
        }
        // A link inside the target must not lead the extraction elsewhere.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.startsWith(root_ + QLatin1Char('/'));
    }

    void writeFile(int n, const QString& target)
    {
        const TVDFSEntry& e = a_.entries[size_t(n)];
        const QString temp = QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName() +
                             QStringLiteral(".mervalind-part");
        QFile::remove(temp);
        QFile out(temp);
        auto fail = [&](const QString& why) {
            out.close();
            QFile::remove(temp);
            report_.skipped << QStringLiteral("%1: %2").arg(a_.tree.path(n), why);
        };
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(out.errorString());
        qint64 left = e.SIZE;
#ifdef __linux__
        // The kernel copies between the two files without passing the bytes through user space.
        if (kernelCopy_) {
            loff_t from = e.OFFSET;
            while (left > 0) {
                const ssize_t copied =
                    ::copy_file_range(source_.handle(), &from, out.handle(), nullptr, size_t(left), 0);
                if (copied > 0) {
                    left -= copied;
                    continue;
                }
                if (copied < 0 && left == qint64(e.SIZE) &&
                    (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                    kernelCopy_ = false;  // not available here: the plain loop below does the work
                    break;
                }
                return fail(QStringLiteral("cannot copy from the archive"));
            }
        }
#endif
        if (left > 0 && !source_.seek(e.OFFSET))
            return fail(QStringLiteral("cannot seek in the archive"));
        while (left > 0) {
            const qint64 chunk = std::min<qint64>(left, buffer_.size());
            if (source_.read(buffer_.data(), chunk) != chunk)
                return fail(QStringLiteral("cannot read from the archive"));
            if (out.write(buffer_.constData(), chunk) != chunk)
                return fail(out.errorString());
            left -= chunk;
        }
        if (!out.flush())
            return fail(out.errorString());
        out.close();
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
            QFile::remove(temp);
            report_.skipped
                << QStringLiteral("%1: cannot replace %2").arg(a_.tree.path(n), QDir::toNativeSeparators(target));
            return;
        }
        ++report_.filesWritten;
        report_.bytesWritten += e.SIZE;
    }

    const Archive& a_;
    QFile& source_;
    const Progress& progress_;
    int total_;
    int done_ = 0;
    ExtractReport& report_;
    QByteArray buffer_;
    QString root_;
    bool kernelCopy_;
};

}  // namespace

ExtractReport ExtractVDFS(const Archive& archive, const std::vector<int>& nodes, const QString& targetFolder,
                          const Progress& progress, CopyMethod method)
{
    ExtractReport report;
    QFile source(archive.path);
    if (!source.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(archive.path), source.errorString());
        return report;
    }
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
