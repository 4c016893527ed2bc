#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Reading and writing whole text files the way the editor does.
//
// Reading: a byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order) decides the encoding; without
// one, valid UTF-8 (plain ASCII included) is taken as UTF-8 and anything else as the ANSI code page.
// Writing: always through a temporary file that replaces the target only when everything was written.
namespace TextFile {

enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// Either the data or the message that says why there is none.
template <typename T>
struct Result {
    T value{};
    QString error;
    bool ok() const { return error.isEmpty(); }
};

Decoded decode(const QByteArray& bytes, int ansiCodePage);
// The encoding `decode` reads the bytes in, and the length of its byte-order mark.
Encoding detectEncoding(const QByteArray& bytes);
int markLength(Encoding encoding);
bool isValidUtf8(const QByteArray& bytes);

Result<QByteArray> readBytes(const QString& path);
// The same into `bytes`, whose storage is used again when it is large enough (a walk over many files reads
// them all through one buffer); empty on success, else the reason, and `bytes` is then undefined.
QString readBytesInto(const QString& path, QByteArray& bytes);
// Default reading with the system ANSI code page.
Result<Decoded> readText(const QString& path);
Result<Decoded> readText(const QString& path, int ansiCodePage);

// The lines of a text (CR LF, LF or CR); a final line break ends the last line and starts no other.
QStringList splitLines(const QString& text);

// Writes bytes atomically; returns an empty string on success, else the reason, led by the file's name (a full
// disk says so).
QString writeBytes(const QString& path, const QByteArray& bytes);

struct FileBytes {
    QString path;
    QByteArray bytes;
};
// Writes several files all or nothing: each into a temporary file beside it, and the targets are replaced only
// when every temporary file was written completely (a full disk or a target that cannot be written changes
// none of them; only a rename that fails after the earlier ones succeeded could still part them). Empty on
// success, else the reason, led by the file's name.
QString writeTogether(const std::vector<FileBytes>& files);
// The same for files whose bytes are made by `make`; with `inParallel` each file is made and written on a
// thread of its own (the first on the calling thread) and the targets are replaced together once all are done.
struct FileMaker {
    QString path;
    std::function<QByteArray()> make;
};
QString makeAndWriteTogether(const std::vector<FileMaker>& files, bool inParallel);
// Default writing: the text in the ANSI code page, no byte-order mark.
QString writeAnsi(const QString& path, const QString& text, int ansiCodePage);
// The text's UTF-8 bytes without a byte-order mark.
QString writeUtf8(const QString& path, const QString& text);

}  // namespace TextFile
