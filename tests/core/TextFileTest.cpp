/*
 * decode picks an encoding in this order: a byte-order mark, then valid UTF-8, then the ANSI code
 * page it is given. The write functions return an error string that is empty on success. The read
 * functions return a result with ok(), error and value. A failed write must leave the earlier file
 * content as it was, and the error text starts with the native path.
 */
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

using TextFile::Encoding;

namespace {

// Builds a QByteArray from byte values, so high bytes and zeros can be written as plain numbers.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(char(c));
    return b;
}

}  // namespace

TEST(TextFile, DefaultReadingDetectsMarksAndUtf8)
{
    const QString umlaut = QString::fromUtf8("ä");
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE. The UTF-32LE row shows
    // that the longer mark is chosen.
    struct Row {
        QByteArray in;
        Encoding encoding;
        QString text;
    } rows[] = {
        {bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA4}), Encoding::Utf8Bom, "a" + umlaut},
        {bytes({0xFF, 0xFE, 'a', 0, 0xE4, 0}), Encoding::Utf16LE, "a" + umlaut},
        {bytes({0xFE, 0xFF, 0, 'a', 0, 0xE4}), Encoding::Utf16BE, "a" + umlaut},
        {bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, 0xE4, 0, 0, 0}), Encoding::Utf32LE, "a" + umlaut},
        {bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 'a', 0, 0, 0, 0xE4}), Encoding::Utf32BE, "a" + umlaut},
        {bytes({'a', 0xC3, 0xA4}), Encoding::Utf8, "a" + umlaut},
        {QByteArray("plain ascii\r\n"), Encoding::Utf8, "plain ascii\r\n"},
        {bytes({'a', 0xE4}), Encoding::Ansi, "a" + umlaut},              // lone 0xE4 is not UTF-8
        {bytes({0xC0, 0x80}), Encoding::Ansi, QString::fromUtf8("À€")},  // overlong form is not UTF-8
        {QByteArray(), Encoding::Utf8, QString()},
    };
    for (const Row& r : rows) {
        // 1252 matters only for the Ansi rows. Empty input counts as UTF-8 with empty text.
        const auto d = TextFile::decode(r.in, 1252);
        EXPECT_EQ(int(d.encoding), int(r.encoding)) << r.in.toHex().toStdString();
        EXPECT_EQ(d.text, r.text) << r.in.toHex().toStdString();
    }
}

TEST(TextFile, AnsiPageDecidesTheFallback)
{
    // Bytes that are not UTF-8 decode with whatever page is passed, here 1251.
    EXPECT_EQ(TextFile::decode(bytes({0xCF, 0xF0}), 1251).text, QString::fromUtf8("Пр"));
}

TEST(TextFile, WritingAnsiDropsTheMarkAndReplacesMissingCharacters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.d");
    // writeBytes stores the mark as given, and readText strips it while decoding.
    ASSERT_TRUE(TextFile::writeBytes(path, bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA4})).isEmpty());
    auto read = TextFile::readText(path, 1252);
    ASSERT_TRUE(read.ok());
    // Writing ANSI drops the mark, stores ä as its single 1252 byte, and turns the arrow, which
    // 1252 lacks, into '?'.
    ASSERT_TRUE(TextFile::writeAnsi(path, read.value.text + QString::fromUtf8("→"), 1252).isEmpty());
    auto raw = TextFile::readBytes(path);
    EXPECT_EQ(raw.value, bytes({'a', 0xE4, '?'}));
}

TEST(TextFile, FailedWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.d");
    ASSERT_TRUE(TextFile::writeUtf8(path, "old").isEmpty());
    // A folder that does not exist cannot take the temporary file: nothing is written, the error says why.
    EXPECT_FALSE(TextFile::writeUtf8(dir.filePath("missing/keep.d"), "new").isEmpty());
    // A read-only folder refuses the temporary file; the old content must survive.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString error = TextFile::writeUtf8(path, "new");
    // Write permission is restored before any check, so the temporary directory can still be
    // removed if an assertion fails.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!error.isEmpty()) {  // root ignores folder permissions
        EXPECT_EQ(TextFile::readBytes(path).value, "old");
    }
}

TEST(TextFile, MissingFileIsAnError)
{
    // The error text contains the missing file's name.
    auto r = TextFile::readText(QDir::temp().filePath("no-such-file-mervalind.d"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("no-such-file-mervalind.d"));
    // A folder is no file either.
    QTemporaryDir dir;
    const auto folder = TextFile::readBytes(dir.path());
    EXPECT_FALSE(folder.ok());
    // The error starts with the native path and ": ", and the reason follows.
    EXPECT_TRUE(folder.error.startsWith(QDir::toNativeSeparators(dir.path()) + ": ")) << folder.error.toStdString();
#if defined(Q_OS_UNIX)
    // A pipe with a script's name is refused at once instead of waiting for a writer.
    const QString pipe = dir.filePath("pipe.d");
    // A FIFO with a script's name. Opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto fromPipe = TextFile::readBytes(pipe);
    EXPECT_FALSE(fromPipe.ok());
    EXPECT_TRUE(fromPipe.error.endsWith("not a regular file")) << fromPipe.error.toStdString();
#endif
}

TEST(TextFile, ReadsEveryByteOfEmptyAndLargeFiles)
{
    QTemporaryDir dir;
    // The sizes cover an empty file, one byte, one 4 KiB block and a size that is not a multiple
    // of it. A read that stops at a buffer boundary or loses the tail would show here.
    for (const qsizetype size : {0, 1, 4096, 300001}) {
        QByteArray content(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char((i * 7 + 3) % 256);
        const QString path = dir.filePath(QString::number(size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const auto read = TextFile::readBytes(path);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.value, content) << size;
    }
}
