#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace Script {

// A place in a source text: byte offset, and what an editor shows (1-based line, 1-based column in UTF-16
// units, UTF-16 offset from the start of the text).
struct Position {
    uint32_t byte = 0;
    uint32_t utf16 = 0;
    int line = 1;
    int column = 1;
};

// A half-open byte range [begin, end) inside one source text.
struct Range {
    uint32_t begin = 0;
    uint32_t end = 0;
};

// One script file as the parser sees it: the bytes as stored (Windows-1252 and other single-byte code pages
// stay as they are, since every token of the language is ASCII), or UTF-8 when the file is UTF-8 (with or
// without a byte-order mark) or UTF-16/32 (converted). Offsets in the syntax tree are byte offsets into
// `bytes`; position() turns them into lines, columns and UTF-16 offsets.
class SourceText {
public:
    SourceText() = default;
    SourceText(QString path, QByteArray fileBytes);

    const QString& path() const { return path_; }
    const QByteArray& bytes() const { return bytes_; }
    bool isUtf8() const { return utf8_; }
    // Bytes skipped at the start (a UTF-8 byte-order mark): offsets count from after it.
    int lineCount() const { return int(lineStarts_.size()); }
    Position position(uint32_t byteOffset) const;
    uint32_t utf16Offset(uint32_t byteOffset) const { return position(byteOffset).utf16; }

private:
    QString path_;
    QByteArray bytes_;
    bool utf8_ = false;
    std::vector<uint32_t> lineStarts_;
    std::vector<uint32_t> lineUtf16Starts_;  // only for UTF-8 texts
};

}  // namespace Script
