#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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
// `bytes`; position() turns them into lines, columns and UTF-16 offsets. The index of the lines is made when it
// is first needed (most files of a project never report anything), once, whichever thread asks first.
class SourceText {
public:
    SourceText() = default;
    SourceText(QString path, QByteArray fileBytes);

    const QString& path() const { return path_; }
    const QByteArray& bytes() const { return bytes_; }
    bool isUtf8() const { return index().utf8; }
    // Bytes skipped at the start (a UTF-8 byte-order mark): offsets count from after it.
    int lineCount() const;
    Position position(uint32_t byteOffset) const;
    uint32_t utf16Offset(uint32_t byteOffset) const { return position(byteOffset).utf16; }

private:
    struct Index {
        std::once_flag made;
        std::atomic<bool> ready{false};
        bool utf8 = false;
        std::vector<uint32_t> lineStarts;
        std::vector<uint32_t> lineUtf16Starts;  // only for UTF-8 texts
    };
    const Index& index() const;

    QString path_;
    QByteArray bytes_;
    bool markedUtf8_ = false;  // a byte-order mark said so
    std::shared_ptr<Index> index_ = std::make_shared<Index>();
};

}  // namespace Script
