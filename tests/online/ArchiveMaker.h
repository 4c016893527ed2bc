/*
 * Writes small archives for the online tests through libarchive's writer. Each ArchiveEntrySpec
 * describes one entry: a file with its bytes, a folder, a symlink or a hardlink. makeArchive
 * writes the entries in list order, as 7z or as restricted pax. It returns true only when the file
 * opens and the final close succeeds.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

// Builds small test archives with libarchive's writer (7z unless told otherwise).
struct ArchiveEntrySpec {
    // A Hardlink entry is written as a regular file of size 0 that points at linkTarget.
    enum Type { File, Folder, Symlink, Hardlink };
    ArchiveEntrySpec(QByteArray n, QByteArray d = {}, Type t = File, QByteArray link = {})
        : name(std::move(n)), data(std::move(d)), type(t), linkTarget(std::move(link))
    {
    }
    QByteArray name;
    QByteArray data;
    Type type = File;
    QByteArray linkTarget;
};

inline bool makeArchive(const QString& path, const QList<ArchiveEntrySpec>& entries, bool sevenZip = true)
{
    // The mkpath result is ignored; a folder that cannot be made shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    archive* a = archive_write_new();
    if (sevenZip)
        archive_write_set_format_7zip(a);
    else
        archive_write_set_format_pax_restricted(a);
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    for (const ArchiveEntrySpec& spec : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, spec.name.constData());
        // Every entry starts at 0644; folders are raised to 0755 below.
        archive_entry_set_perm(e, 0644);
        switch (spec.type) {
        case ArchiveEntrySpec::File:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, spec.data.size());
            break;
        case ArchiveEntrySpec::Folder:
            archive_entry_set_filetype(e, AE_IFDIR);
            archive_entry_set_perm(e, 0755);
            break;
        case ArchiveEntrySpec::Symlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, spec.linkTarget.constData());
            break;
        case ArchiveEntrySpec::Hardlink:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, spec.linkTarget.constData());
            archive_entry_set_size(e, 0);
            break;
        }
        // The header's result is not checked; only the close result decides what is returned.
        archive_write_header(a, e);
        // Only files with bytes get a data block; empty files and the other types are written as
        // headers alone.
        if (spec.type == ArchiveEntrySpec::File && !spec.data.isEmpty())
            archive_write_data(a, spec.data.constData(), size_t(spec.data.size()));
        archive_entry_free(e);
    }
    // Closing finishes writing the archive, so its result is the one that reports success.
    const bool ok = archive_write_close(a) == ARCHIVE_OK;
    archive_write_free(a);
    return ok;
}
