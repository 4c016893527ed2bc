/*
 * Reads files as bytes and decodes them by a byte order mark, by valid UTF-8 or else by an ANSI
 * code page. It writes byte buffers so that a group of targets is replaced only after every one
 * was fully written. Reading runs readText, then readBytes, then readBytesInto, and finally
 * decode, which picks a decoder through detectEncoding. Writing runs through writeBytes and
 * writeTogether into makeAndWriteTogether, where each file is built by its maker, written to a
 * QSaveFile and committed at the end. Errors come back as messages led by the path; an empty
 * message means success.
 */
#include "core/TextFile.h"

#include "core/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <thread>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace TextFile {
namespace {

// False for a buffer shorter than the prefix, so an empty or one-byte file never matches a mark.
bool startsWith(const QByteArray& b, std::initializer_list<unsigned char> prefix)
{
    if (b.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(b[i++]) != c)
            return false;
    return true;
}

QString decodeUtf32(const QByteArray& bytes, qsizetype offset, bool bigEndian)
{
    QString out;
    out.reserve((bytes.size() - offset) / 4);
    // Bytes that do not fill a last group of four are dropped. Ten bytes with a four-byte mark
    // give one code point.
    for (qsizetype i = offset; i + 3 < bytes.size(); i += 4) {
        const auto b = [&](int k) { return quint32(static_cast<unsigned char>(bytes[i + k])); };
        const quint32 cp =
            bigEndian ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
        // Values past U+10FFFF or in the surrogate block become U+FFFD.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            out.append(QChar(0xFFFD));
        else
            out.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1));
    }
    return out;
}

QString decodeUtf16(const QByteArray& bytes, qsizetype offset, bool bigEndian)
{
    QString out;
    out.reserve((bytes.size() - offset) / 2);
    // Units are copied as they are, surrogate pairs included; an odd last byte is dropped.
    for (qsizetype i = offset; i + 1 < bytes.size(); i += 2) {
        // For big-endian the second byte is the low one, so 0x00 0x41 gives 'A'.
        const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
        out.append(QChar(char16_t(hi << 8 | lo)));
    }
    return out;
}

}  // namespace

bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Script text is mostly ASCII: eight bytes at a time while it is.
        if (i + 8 <= n) {
            quint64 chunk;
            // memcpy avoids an unaligned load. Byte order does not matter, because the mask is the
            // same in every byte.
            std::memcpy(&chunk, p + i, 8);
            // A set top bit in any byte sends this position to the byte-wise check below. That
            // check handles one sequence, and the next pass tries a chunk again.
            if ((chunk & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        quint32 cp = 0;
        // 0xC0 and 0xC1 are refused because they could only start an overlong two-byte form. Bytes
        // above 0xF4 would encode past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the buffer makes the whole buffer invalid.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, UTF-16 surrogates and values above
        // U+10FFFF; E0 80 80 decodes to 0, which is under 0x800.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

Encoding detectEncoding(const QByteArray& bytes)
{
    // UTF-32 LE must be tested before UTF-16 LE: its mark begins with the same two bytes.
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return Encoding::Utf32LE;
    if (startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return Encoding::Utf32BE;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return Encoding::Utf8Bom;
    if (startsWith(bytes, {0xFF, 0xFE}))
        return Encoding::Utf16LE;
    if (startsWith(bytes, {0xFE, 0xFF}))
        return Encoding::Utf16BE;
    // Without a mark, one invalid sequence makes the whole file ANSI. An empty or pure ASCII file
    // counts as UTF-8.
    return isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Ansi;
}

int markLength(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf32LE:
    case Encoding::Utf32BE: return 4;
    case Encoding::Utf8Bom: return 3;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: return 2;
    case Encoding::Ansi:
    case Encoding::Utf8: break;
    }
    // UTF-8 without a mark and ANSI have no bytes to skip.
    return 0;
}

Decoded decode(const QByteArray& bytes, int ansiCodePage)
{
    const Encoding encoding = detectEncoding(bytes);
    switch (encoding) {
    case Encoding::Utf32LE: return {decodeUtf32(bytes, 4, false), encoding};
    case Encoding::Utf32BE: return {decodeUtf32(bytes, 4, true), encoding};
    // Starting three bytes in skips the mark.
    case Encoding::Utf8Bom: return {QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3), encoding};
    case Encoding::Utf16LE: return {decodeUtf16(bytes, 2, false), encoding};
    case Encoding::Utf16BE: return {decodeUtf16(bytes, 2, true), encoding};
    case Encoding::Utf8: return {QString::fromUtf8(bytes), encoding};
    case Encoding::Ansi: break;
    }
    // Bytes that are not UTF-8 are decoded with the given code page.
    return {CodePage::toUnicode(bytes, ansiCodePage), Encoding::Ansi};
}

QStringList splitLines(const QString& text)
{
    QString t = text;
    // CRLF must become LF before lone CRs are replaced, or each CRLF would leave an empty line
    // behind.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // One final line end adds no empty line: "a\nb\n" gives two lines, and an empty text gives an
    // empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString readBytesInto(const QString& path, QByteArray& bytes)
{
#if defined(Q_OS_UNIX)
    // Straight system calls: the walks over script folders read a couple of thousand small files, and QFile
    // spends two status calls more on each.
    const auto failed = [&path](int error) {
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                            QString::fromLocal8Bit(std::strerror(error)));
    };
    // Not blocking: a pipe or device that happens to carry a script's name must not hold the program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return failed(errno);
    struct stat st {};
    // The type is read from the open descriptor, so it describes the same file the read will use.
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // A directory is reported as EISDIR. A pipe, socket or device has no errno and gets its
        // own message.
        const int error = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        if (error != 0)
            return failed(error);
        return QStringLiteral("%1: not a regular file").arg(QDir::toNativeSeparators(path));
    }
    // The size is a hint: a file that grows or shrinks meanwhile is read to its end all the same.
    qsizetype capacity = qsizetype(st.st_size) + 1;
    bytes.resize(capacity);
    qsizetype size = 0;
    for (;;) {
        if (size == capacity) {
            // Doubling keeps the number of resizes small for a file that keeps growing.
            capacity *= 2;
            bytes.resize(capacity);
        }
        const ssize_t got = ::read(fd, bytes.data() + size, size_t(capacity - size));
        if (got < 0) {
            // A read cut short by a signal is repeated; any other error closes the file and is
            // reported.
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        if (got == 0)
            break;
        size += got;
    }
    ::close(fd);
    // Cuts off the unused capacity, leaving exactly the bytes read.
    bytes.truncate(size);
    return {};
#else
    // A pipe or device is refused before it is opened, and anything that reads as a stream after opening.
    const QFileInfo info(path);
    // A missing path falls through to open, which reports the reason.
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), info.isDir()
                                                                                ? QStringLiteral("is a directory")
                                                                                : QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    // Catches a file that passed the type check but reads as a stream.
    if (file.isSequential())
        return QStringLiteral("%1: not a regular file").arg(QDir::toNativeSeparators(path));
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
#endif
}

Result<QByteArray> readBytes(const QString& path)
{
    QByteArray bytes;
    QString error = readBytesInto(path, bytes);
    // On failure no partial bytes are handed back.
    if (!error.isEmpty())
        return {{}, std::move(error)};
    return {std::move(bytes), {}};
}

Result<Decoded> readText(const QString& path)
{
    // Uses the system's ANSI code page for files with no mark that are not UTF-8.
    return readText(path, CodePage::systemAnsiCodePage());
}

Result<Decoded> readText(const QString& path, int ansiCodePage)
{
    auto bytes = readBytes(path);
    if (!bytes.ok())
        return {{}, bytes.error};
    return {decode(bytes.value, ansiCodePage), {}};
}

namespace {

QString located(const QString& path, const QString& message)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), message);
}

// Writes all of `bytes`. A write that stops part way (the disk filled up) is tried again for the rest: only that
// second call reports why, the first one returns a short count without a reason.
QString writeAll(QSaveFile& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A short count leads to another write for the rest; a result of 0 or -1 stops the loop.
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    // Success needs every byte written and a flush that passes.
    if (done == bytes.size() && file.flush())
        return {};
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("the disk is full (%1)").arg(file.errorString());
    // "Unknown error" carries no reason, so the byte counts are given instead, for example "only
    // 4096 of 10000 bytes could be written".
    if (file.error() != QFileDevice::NoError && file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    return QStringLiteral("only %1 of %2 bytes could be written").arg(done).arg(bytes.size());
}

}  // namespace

QString writeBytes(const QString& path, const QByteArray& bytes)
{
    return writeTogether({{path, bytes}});
}

QString writeTogether(const std::vector<FileBytes>& files)
{
    std::vector<FileMaker> makers;
    for (const FileBytes& f : files)
        makers.push_back({f.path, [&f] { return f.bytes; }});
    return makeAndWriteTogether(makers, false);
}

QString makeAndWriteTogether(const std::vector<FileMaker>& files, bool inParallel)
{
    // Every file goes to a temporary file beside its target first; the targets are replaced only when every
    // temporary file is complete, so a failure leaves all of them as they were.
    const size_t n = files.size();
    // All QSaveFiles exist before any thread starts, so each thread touches only its own index in
    // `open` and `errors`.
    std::vector<std::unique_ptr<QSaveFile>> open(n);
    std::vector<QString> errors(n);
    for (size_t i = 0; i < n; ++i)
        open[i] = std::make_unique<QSaveFile>(files[i].path);
    // Builds and writes file i. Any failure is stored in errors[i] and the writing is cancelled,
    // so that target is never replaced.
    const auto makeAndWrite = [&](size_t i) {
        const QByteArray bytes = files[i].make();
        QSaveFile& file = *open[i];
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            errors[i] = located(files[i].path, file.errorString());
            return;
        }
        const QString error = writeAll(file, bytes);
        if (!error.isEmpty()) {
            file.cancelWriting();
            errors[i] = located(files[i].path, error);
            return;
        }
#if defined(Q_OS_UNIX)
        // The data goes to the disk here, beside the other files' work; the commit below then finds nothing
        // left to wait for.
        if (::fdatasync(file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
            errors[i] = located(files[i].path, QString::fromLocal8Bit(std::strerror(errno)));
            file.cancelWriting();
        }
#endif
    };
    std::vector<std::thread> helpers;
    // In parallel mode each file from index 1 on gets a thread, and file 0 runs on the calling
    // thread; the loop below then stops after file 0.
    for (size_t i = 1; i < n && inParallel; ++i)
        helpers.emplace_back(makeAndWrite, i);
    // In sequential mode the first failure stops the loop, so later files are never built or
    // opened.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && inParallel)
            break;
        makeAndWrite(i);
        if (!errors[i].isEmpty())
            break;
    }
    for (std::thread& helper : helpers)
        helper.join();
    // The failure with the lowest index is reported, whichever happened first in time; no target
    // has been replaced yet.
    for (size_t i = 0; i < n; ++i) {
        if (!errors[i].isEmpty())
            return errors[i];
    }
    // Commits run in index order and stop at the first one that fails; the files after it are not
    // committed.
    for (size_t i = 0; i < n; ++i) {
        if (!open[i]->commit())
            return located(files[i].path, open[i]->errorString());
    }
    return {};
}

QString writeAnsi(const QString& path, const QString& text, int ansiCodePage)
{
    // The text is encoded in the given code page and written without a mark.
    return writeBytes(path, CodePage::fromUnicode(text, ansiCodePage));
}

QString writeUtf8(const QString& path, const QString& text)
{
    // Written as UTF-8 without a byte order mark.
    return writeBytes(path, text.toUtf8());
}

}  // namespace TextFile
