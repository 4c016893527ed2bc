/*
 * Opens pictures, saves them and batch-converts them, choosing the codec by the upper-cased file
 * extension. openPictureBytes decodes TEX level 0, Targa, or anything the platform image reader
 * recognises into a Picture. OpenPicture supplies those bytes from a file, and
 * OpenPictureFromOffset from a slice of an archive. SavePicture mirrors this, encoding TEX with
 * the optional "-C" name suffix. convertFiles runs convertOne on worker threads and reports
 * progress from the calling thread. It assembles the report in input order.
 */
#include "gamedata/tex/TexConverter.h"

#include "gamedata/tex/Targa.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Tex {

QString upperExtension(const QString& path)
{
    // Only the file name is used, so dots in folder names are ignored. "dir.v2/a.b.png" gives
    // ".PNG", and a name without a dot gives an empty string.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

bool isPlatformPictureExtension(const QString& upperExt)
{
    static const QStringList list = {".JPEG", ".JPG", ".BMP",  ".ICO", ".PNG", ".GIF",   ".XMP", ".PBM",
                                     ".PGM",  ".PPM", ".ICNS", ".CUR", ".JPE", ".JTIFF", ".TIF", ".TFF"};
    // Matching is exact and includes the dot, so callers must pass upperExtension's result.
    return list.contains(upperExt);
}

bool isTargaExtension(const QString& upperExt)
{
    return upperExt == QLatin1String(".TGA") || upperExt == QLatin1String(".TPIC");
}

// name only chooses the decoder and is stored as the picture's path; for TEX, level 0 is shown and
// the parsed file is kept as well.
TextFile::Result<Picture> openPictureBytes(const QByteArray& bytes, const QString& name, const DecodeOptions& decode)
{
    TextFile::Result<Picture> result;
    Picture& pic = result.value;
    pic.FILENAMEPATH = name;
    const QString ext = upperExtension(name);
    if (ext == QLatin1String(".TEX")) {
        auto tex = readTex(bytes);
        if (!tex.ok())
            return {{}, tex.error};
        auto image = DrawTexPictureFromMemory(tex.value, 0, decode);
        if (!image.ok())
            return {{}, image.error};
        pic.FILETYPE = FileType::Tex;
        pic.image = image.value;
        pic.tex = std::move(tex.value);
        return result;
    }
    if (isTargaExtension(ext)) {
        auto image = Targa::read(bytes);
        if (!image.ok())
            return {{}, image.error};
        pic.FILETYPE = FileType::Picture;
        pic.image = image.value;
        return result;
    }
    // Any extension other than TEX and Targa falls through to here; QImageReader given only a
    // device detects the format from the content.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("cannot read the picture: %1").arg(reader.errorString())};
    pic.FILETYPE = FileType::Picture;
    // Pictures are normalised to 32-bit formats, keeping alpha only when the source has it.
    pic.image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return result;
}

TextFile::Result<Picture> OpenPicture(const QString& path, const DecodeOptions& decode)
{
    auto bytes = TextFile::readBytes(path);
    if (!bytes.ok())
        return {{}, bytes.error};
    auto pic = openPictureBytes(bytes.value, path, decode);
    if (!pic.ok())
        pic.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), pic.error);
    return pic;
}

TextFile::Result<Picture> OpenPictureFromOffset(const QString& archivePath, const QString& name, quint32 size,
                                                quint32 offset, const DecodeOptions& decode)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(archivePath), file.errorString())};
    // The sum is taken in 64 bits so that a large offset plus size cannot wrap around as quint32.
    if (qint64(offset) + size > file.size())
        return {{}, QStringLiteral("%1: %2 lies outside the archive").arg(QDir::toNativeSeparators(archivePath), name)};
    QByteArray bytes(size, Qt::Uninitialized);
    if (!file.seek(offset) || file.read(bytes.data(), size) != qint64(size))
        return {{}, QStringLiteral("%1: cannot read %2").arg(QDir::toNativeSeparators(archivePath), name)};
    return openPictureBytes(bytes, name, decode);
}

// Example: "dir/b.tex" becomes "dir/b-C.tex", and "dir/b" becomes "dir/b-C".
QString texOutputPath(const QString& path, bool addC)
{
    if (!addC)
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    // Everything before the file name, including the trailing separator.
    const QString dir = path.left(path.size() - name.size());
    return dir + base + QStringLiteral("-C") + ext;
}

// The value is the path actually written; for TEX it can differ from path because of the "-C".
TextFile::Result<QString> SavePicture(const QImage& picture, const QString& path, const SaveOptions& options)
{
    const QString ext = upperExtension(path);
    if (ext == QLatin1String(".TEX")) {
        auto tex = encodeTex(picture, options.tex);
        if (!tex.ok())
            return {{}, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), tex.error)};
        const QString target = texOutputPath(path, options.addC);
        const QString error = TextFile::writeBytes(target, writeTex(tex.value));
        return {error.isEmpty() ? target : QString(), error};
    }
    if (isTargaExtension(ext)) {
        // Targa is written with default options: uncompressed, with the depth chosen from the
        // picture's alpha.
        const QString error = Targa::writeFile(path, picture);
        return {error.isEmpty() ? path : QString(), error};
    }
    if (isPlatformPictureExtension(ext)) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The writer's format name is lower case without the dot, and "jpe", "jpeg" and "tff" map
        // to the names the writer knows.
        QByteArray format = ext.mid(1).toLatin1().toLower();
        if (format == "jpe" || format == "jpeg")
            format = "jpg";
        if (format == "tff")
            format = "tif";
        QImageWriter writer(&buffer, format);
        // Formats without alpha get the picture as it is shown, on black.
        QImage out = picture;
        if (format == "jpg" || format == "bmp")
            out = picture.convertToFormat(QImage::Format_RGB32);
        if (!writer.write(out))
            return {{}, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), writer.errorString())};
        const QString error = TextFile::writeBytes(path, bytes);
        return {error.isEmpty() ? path : QString(), error};
    }
    return {{}, QStringLiteral("%1: unknown picture extension").arg(QDir::toNativeSeparators(path))};
}

// Returns an empty string when the source already has the target extension, compared
// case-insensitively. Example: "p/a.png" with ".tex" and addC gives "p/a-C.tex".
QString batchTarget(const QString& source, const QString& toExt, const SaveOptions& options)
{
    if (upperExtension(source) == toExt.toUpper())
        return {};
    const QFileInfo info(source);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString target = source.left(source.size() - name.size()) + (dot < 0 ? name : name.left(dot)) + toExt;
    return toExt.toUpper() == QLatin1String(".TEX") ? texOutputPath(target, options.addC) : target;
}

namespace {

// The result of one file: written is set only on success; refusedAsTex and existed classify
// failures for the report.
struct FileOutcome {
    QString written;
    QString failure;
    bool refusedAsTex = false;
    bool existed = false;
};

FileOutcome convertOne(const QString& path, const QString& toExt, const SaveOptions& options, bool replaceExisting)
{
    FileOutcome out;
    // The target is worked out before anything is read, so skipped files cost no decoding.
    const QString target = batchTarget(path, toExt, options);
    if (target.isEmpty()) {
        out.failure = QStringLiteral("%1: already %2, not converted onto itself")
                          .arg(QDir::toNativeSeparators(path), toExt.toUpper());
        return out;
    }
    if (!replaceExisting && QFileInfo::exists(target)) {
        out.existed = true;
        out.failure = QStringLiteral("%1: exists, not replaced").arg(QDir::toNativeSeparators(target));
        return out;
    }
    auto pic = OpenPicture(path);
    if (!pic.ok()) {
        out.failure = pic.error;
        return out;
    }
    // The "-C" is in the target already.
    SaveOptions save = options;
    save.addC = false;
    auto saved = SavePicture(pic.value.image, target, save);
    if (!saved.ok()) {
        out.failure = saved.error;
        out.refusedAsTex =
            toExt.toUpper() == QLatin1String(".TEX") && (pic.value.image.width() % 4 || pic.value.image.height() % 4);
        return out;
    }
    out.written = saved.value;
    return out;
}

}  // namespace

BatchReport convertFiles(const QStringList& files, const QString& toExt, const SaveOptions& options,
                         const Progress& progress, const BatchOptions& batch)
{
    const int total = int(files.size());
    std::vector<FileOutcome> outcomes(static_cast<size_t>(total));
    // An opening report with 0 done names the first file, or nothing when the list is empty.
    if (progress)
        progress(0, total, total > 0 ? QStringView(files[0]) : QStringView());

    // Workers take the next file from a shared counter; the calling thread reports each finished file.
    std::mutex mutex;
    std::condition_variable finished;
    std::deque<int> done;
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic post-increment gives each index to exactly one worker, and a worker stops
        // once it draws an index of at least total.
        for (int i = next++; i < total; i = next++) {
            FileOutcome outcome = convertOne(files[i], toExt, options, batch.replaceExisting);
            std::lock_guard lock(mutex);
            // Each result is written under the lock, and each index is queued once for the
            // reporter.
            outcomes[size_t(i)] = std::move(outcome);
            done.push_back(i);
            finished.notify_one();
        }
    };
    // batch.threads is used when positive, otherwise the ideal count, clamped to 1..total. An
    // empty list starts one thread, which exits at once.
    const int threads = qBound(1, batch.threads > 0 ? batch.threads : QThread::idealThreadCount(), qMax(1, total));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    // Exactly total indices are queued, so this loop ends. Progress runs on the calling thread in
    // completion order, not input order.
    for (int reported = 0; reported < total;) {
        int i;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return !done.empty(); });
            i = done.front();
            done.pop_front();
        }
        ++reported;
        if (progress)
            progress(reported, total, files[i]);
    }
    // Joining after every report means no worker still touches outcomes while it is read.
    for (std::thread& t : pool)
        t.join();

    BatchReport report;
    // The report walks outcomes by index, so its lists follow the input order, not completion
    // order.
    for (int i = 0; i < total; ++i) {
        const FileOutcome& o = outcomes[size_t(i)];
        if (!o.failure.isEmpty()) {
            report.failures << o.failure;
            if (o.refusedAsTex)
                report.failureNote +=
                    (report.failureNote.isEmpty() ? QString() : QStringLiteral(",")) + QFileInfo(files[i]).fileName();
            if (o.existed)
                report.exists << batchTarget(files[i], toExt, options);
            continue;
        }
        ++report.converted;
        report.written << o.written;
    }
    return report;
}

QStringList picturesOfFolder(const QString& folder)
{
    QStringList out;
    // Only files are listed, sorted by name ignoring case, then kept if their extension is one the
    // opener handles.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : entries) {
        const QString ext = upperExtension(f.fileName());
        if (ext == QLatin1String(".TEX") || isTargaExtension(ext) || isPlatformPictureExtension(ext))
            out << f.filePath();
    }
    return out;
}

QString exportTexEx(const TexFile& tex, const QString& texPath, const QString& outPath)
{
    // The error string is empty on success; the TEX path is passed with native separators.
    return TextFile::writeBytes(outPath, texExport(tex, QDir::toNativeSeparators(texPath)));
}

}  // namespace Tex
