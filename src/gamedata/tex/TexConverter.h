#pragma once

#include "core/TextFile.h"
#include "gamedata/tex/TexCodec.h"
#include "gamedata/tex/TexFile.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// Opening and saving pictures by extension: TEX through our codec, Targa through our reader and writer, the
// ordinary formats through the platform's image library.
namespace Tex {

using Progress = std::function<void(int done, int total, QStringView what)>;

enum class FileType { None = 0, Picture = 1, Tex = 2 };

// TActualFile: the picture shown and, for a TEX, all its levels.
struct Picture {
    QString FILENAMEPATH;
    FileType FILETYPE = FileType::None;
    QImage image;  // for a TEX, level 0 decoded
    std::optional<TexFile> tex;
    int WIDTH() const { return image.width(); }
    int HEIGHT() const { return image.height(); }
};

// Upper-cased extension with its dot (".TEX"); empty when there is none.
QString upperExtension(const QString& path);
// The extensions the platform's image library handles for this converter (".PNG", ".JPG", ...).
bool isPlatformPictureExtension(const QString& upperExt);
bool isTargaExtension(const QString& upperExt);

// OpenPicture: by extension; TEX files are decoded with `decode`. An extension of no known kind is tried
// with the platform loader (the window asks the user first).
TextFile::Result<Picture> OpenPicture(const QString& path, const DecodeOptions& decode = {});
// OpenPictureFromOffset: a picture stored inside an archive, read straight from its bytes.
TextFile::Result<Picture> OpenPictureFromOffset(const QString& archivePath, const QString& name, quint32 size,
                                                quint32 offset, const DecodeOptions& decode = {});
TextFile::Result<Picture> openPictureBytes(const QByteArray& bytes, const QString& name,
                                           const DecodeOptions& decode = {});

struct SaveOptions {
    EncodeOptions tex;
    bool addC = true;  // "Add -C": X.TEX is written as X-C.TEX
};

// The name a TEX is written under: with "Add -C" the name without extension + "-C" + the extension.
QString texOutputPath(const QString& path, bool addC);

// SavePicture: writes the picture by the extension of `path` and returns the path actually written.
// Refused: unknown extensions, TEX pictures whose sides are not multiples of 4.
TextFile::Result<QString> SavePicture(const QImage& picture, const QString& path, const SaveOptions& options = {});

struct BatchReport {
    int converted = 0;
    QStringList written;
    QStringList failures;  // "file: reason", in the order of the files
    QString failureNote;   // the names of the pictures refused as TEX, comma separated
    QStringList exists;    // targets that existed and were left alone (BatchOptions::replaceExisting off)
};

struct BatchOptions {
    int threads = 0;              // 0: as many as the machine has cores
    bool replaceExisting = true;  // off: a target that exists is left alone and listed in `exists`
};

// The file a batch conversion writes for `source` (path without extension + `toExt`, with "-C" for a TEX when
// asked), or empty when there is none: a source that already has the target's format is not converted onto
// itself (X.png to ".PNG", X-C.TEX to ".TEX" would write X-C-C.TEX).
QString batchTarget(const QString& source, const QString& toExt, const SaveOptions& options);

// Automatic conversion of dropped files: each opened picture is saved as path without extension + `toExt`.
// A file that cannot be read, or whose format is the target's already, is noted in `failures` and the batch goes
// on. The files are converted on several threads; `progress` runs on the calling thread, once before the first
// file (done 0) and once after each file (done 1..n, with the name of the file that just finished).
BatchReport convertFiles(const QStringList& files, const QString& toExt, const SaveOptions& options,
                         const Progress& progress = {}, const BatchOptions& batch = {});
// The pictures of a folder (not its subfolders) a batch can read: TEX, Targa and the platform's formats, by name.
QStringList picturesOfFolder(const QString& folder);

// Writes the TexEx.txt dump of a texture next to the program (or anywhere); empty on success, else the reason.
QString exportTexEx(const TexFile& tex, const QString& texPath, const QString& outPath);

}  // namespace Tex
