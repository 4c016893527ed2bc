/*
 * Unpacks archives with libarchive in two passes over the file. `scan` reads every header first
 * and refuses the whole archive on a name that could leave the destination, a link or a special
 * file, or damage. `Un7zip` unpacks only after that scan passes. Then, unless replacing is
 * allowed, it checks that no file exists yet, and only then reopens the archive and writes each
 * regular file through `QSaveFile`. The parent folder of every written path is resolved and must
 * stay inside the destination's canonical path.
 */
#include "online/Unpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

struct ArchiveCloser {
    // Lets `ArchivePtr` free the reader on every return path, including the early error returns.
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

ArchivePtr openArchive(const QString& path, QString& error)
{
    ArchivePtr a(archive_read_new());
    // Every format and filter libarchive supports is enabled, so any archive it can read is
    // accepted, not only 7z. The last argument is a 64 KiB read block.
    archive_read_support_format_all(a.get());
    archive_read_support_filter_all(a.get());
    const QByteArray name = QFile::encodeName(path);
    if (archive_read_open_filename(a.get(), name.constData(), 64 * 1024) != ARCHIVE_OK) {
        error = QStringLiteral("Cannot open the archive %1: %2")
                    .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(archive_error_string(a.get())));
        return {};
    }
    return a;
}

QString entryName(archive_entry* e)
{
    // The UTF-8 form of the name is preferred; the raw bytes are read in the local encoding only
    // when there is none.
    if (const char* utf8 = archive_entry_pathname_utf8(e))
        return QString::fromUtf8(utf8);
    if (const char* raw = archive_entry_pathname(e))
        return QString::fromLocal8Bit(raw);
    return {};
}

// The entry's path with '/' separators, or an empty string when it may not be written.
QString safeRelativePath(const QString& name, QString& why)
{
    // Backslashes count as separators, so "a\..\b" is refused like "a/../b". Empty and "." parts
    // are dropped: "./x//y" becomes "x/y".
    QString p = name;
    p.replace(u'\\', u'/');
    if (p.isEmpty()) {
        why = QStringLiteral("an entry without a name");
        return {};
    }
    // A second character ':' catches drive paths such as "C:x" and "C:/x".
    if (p.startsWith(u'/') || (p.size() >= 2 && p[1] == u':')) {
        why = QStringLiteral("an absolute path: ") + name;
        return {};
    }
    QStringList parts;
    for (const QString& part : p.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            why = QStringLiteral("a path leading outside the folder: ") + name;
            return {};
        }
        if (part == u".")
            continue;
        if (part.contains(u':')) {
            why = QStringLiteral("a name with a drive or stream part: ") + name;
            return {};
        }
        parts << part;
    }
    if (parts.isEmpty()) {
        why = QStringLiteral("an entry without a name");
        return {};
    }
    return parts.join(u'/');
}

struct Entry {
    QString path;
    bool directory = false;
};

// Reads every header; refuses the archive at the first entry that may not be written.
UnpackResult scan(const QString& archivePath, QList<Entry>* entries)
{
    UnpackResult result;
    ArchivePtr a = openArchive(archivePath, result.error);
    if (!a)
        return result;
    archive_entry* e = nullptr;
    int r;
    // A warning from libarchive still leaves a usable header, so the scan goes on.
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        QString why;
        const QString path = safeRelativePath(entryName(e), why);
        if (path.isEmpty()) {
            result.error = QStringLiteral("The archive %1 holds %2; nothing was unpacked.")
                               .arg(QDir::toNativeSeparators(archivePath), why);
            // `written` is cleared on every failure, so callers never see a partial list.
            result.written.clear();
            return result;
        }
        const mode_t type = archive_entry_filetype(e);
        // Only regular files and folders pass; hard links, symbolic links and devices refuse the
        // archive.
        if (archive_entry_hardlink(e) || archive_entry_symlink(e) || (type != AE_IFREG && type != AE_IFDIR)) {
            result.error = QStringLiteral("The archive %1 holds a link or special file (%2); nothing was unpacked.")
                               .arg(QDir::toNativeSeparators(archivePath), entryName(e));
            result.written.clear();
            return result;
        }
        // `written` lists regular files only, so `install` compares only files and the progress
        // total counts only files.
        if (type == AE_IFREG)
            result.written << path;
        if (entries)
            entries->append(Entry{path, type == AE_IFDIR});
        // The data is skipped; this pass looks at headers only.
        archive_read_data_skip(a.get());
    }
    if (r != ARCHIVE_EOF) {
        result.error =
            QStringLiteral("The archive %1 is damaged: %2")
                .arg(QDir::toNativeSeparators(archivePath), QString::fromLocal8Bit(archive_error_string(a.get())));
        result.written.clear();
    }
    return result;
}

}  // namespace

QString archiveLibraryVersion()
{
    return QString::fromLatin1(archive_version_string());
}

UnpackResult listArchive(const QString& archive)
{
    return scan(archive, nullptr);
}

UnpackResult Un7zip(const QString& archivePath, const QString& destination, const UnpackOptions& options)
{
    QList<Entry> entries;
    UnpackResult checked = scan(archivePath, &entries);
    if (!checked.ok())
        return checked;

    UnpackResult result;
    const QDir root(destination);
    if (!QDir().mkpath(destination)) {
        result.error = QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(destination));
        return result;
    }
    // Taken after `mkpath`, since the canonical path of a folder that does not exist is empty.
    const QString rootPath = QFileInfo(destination).canonicalFilePath();
    // A folder on the way that is a link could still lead outside; every parent is resolved and checked.
    auto insideRoot = [&rootPath](const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        // The trailing '/' stops a sibling such as "root2" from passing as inside "root".
        return !canonical.isEmpty() && (canonical == rootPath || canonical.startsWith(rootPath + u'/'));
    };
    // All files are checked before any is written, so a clash leaves the destination untouched.
    if (!options.replaceExisting) {
        for (const Entry& entry : entries) {
            if (!entry.directory && QFileInfo::exists(root.filePath(entry.path))) {
                result.error = QStringLiteral("%1 exists already; nothing was unpacked.")
                                   .arg(QDir::toNativeSeparators(root.filePath(entry.path)));
                return result;
            }
        }
    }

    ArchivePtr a = openArchive(archivePath, result.error);
    if (!a)
        return result;
    const int total = int(checked.written.size());
    archive_entry* e = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &e)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        QString why;
        // The second pass reads the same archive the scan accepted, so the path here is not empty.
        const QString path = safeRelativePath(entryName(e), why);
        const QString target = root.filePath(path);
        if (archive_entry_filetype(e) == AE_IFDIR) {
            if (!root.mkpath(path) || !insideRoot(target)) {
                result.error = QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(target));
                return result;
            }
            continue;
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder) || !insideRoot(folder)) {
            result.error = QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder));
            return result;
        }
        // A symbolic link or folder at the target is never written through or replaced.
        if (QFileInfo(target).isSymLink() || QFileInfo(target).isDir()) {
            result.error =
                QStringLiteral("%1 is a link or a folder; it was not replaced.").arg(QDir::toNativeSeparators(target));
            return result;
        }
        // `QSaveFile` writes to a temporary file and replaces the target only on `commit`, so a
        // failure leaves the old file in place.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly)) {
            result.error =
                QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString());
            return result;
        }
        const void* buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int d;
        la_int64_t written = 0;
        while ((d = archive_read_data_block(a.get(), &buffer, &size, &offset)) == ARCHIVE_OK) {
            // A block that starts past the bytes written so far leaves a hole, which the seek
            // fills. A block that starts before them is treated as fatal.
            if (offset != written) {
                // Sparse entries: fill the gap.
                if (offset < written || !out.seek(offset)) {
                    d = ARCHIVE_FATAL;
                    break;
                }
                written = offset;
            }
            if (out.write(static_cast<const char*>(buffer), qint64(size)) != qint64(size)) {
                d = ARCHIVE_FATAL;
                break;
            }
            written += la_int64_t(size);
        }
        if (d != ARCHIVE_EOF) {
            out.cancelWriting();
            result.error = QStringLiteral("Unpacking %1 failed: %2")
                               .arg(path, d == ARCHIVE_FATAL && out.error() != QFileDevice::NoError
                                              ? out.errorString()
                                              : QString::fromLocal8Bit(archive_error_string(a.get())));
            return result;
        }
        if (!out.commit()) {
            result.error =
                QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), out.errorString());
            return result;
        }
        result.written << path;
        // The count is files written so far and the total the number of files the scan found, so
        // the last call has them equal.
        if (options.progress)
            options.progress(int(result.written.size()), total, path);
    }
    if (r != ARCHIVE_EOF) {
        result.error =
            QStringLiteral("The archive %1 is damaged: %2")
                .arg(QDir::toNativeSeparators(archivePath), QString::fromLocal8Bit(archive_error_string(a.get())));
    }
    return result;
}
