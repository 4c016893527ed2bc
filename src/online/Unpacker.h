#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Unpacks 7z (and the other formats libarchive reads) in-process.
//
// Every entry is checked before anything is written: an absolute path, a drive letter, a ".." part, a link
// or a device refuses the whole archive. Files go into temporary files beside their target and replace it
// only when complete, so a damaged archive leaves no half-written file; success means every entry was
// written.
struct UnpackResult {
    QString error;        // empty on success
    QStringList written;  // relative paths of the files written, in archive order
    bool ok() const { return error.isEmpty(); }
};

struct UnpackOptions {
    // Files that exist already are replaced only when this allows it (a package update replaces its own files).
    bool replaceExisting = false;
    std::function<void(int done, int total, QStringView what)> progress;
};

// The version of the archive library, for the About window.
QString archiveLibraryVersion();

// The relative paths of the archive's file entries, or the reason it cannot be unpacked safely.
UnpackResult listArchive(const QString& archive);
// `Un7zip`: unpacks `archive` into `destination` (created when missing).
UnpackResult Un7zip(const QString& archive, const QString& destination, const UnpackOptions& options = {});
