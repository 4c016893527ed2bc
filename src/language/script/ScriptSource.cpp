#include "language/script/ScriptSource.h"

#include "core/TextFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace Script {

namespace {

bool hasNonAscii(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
}

// UTF-16 units of the UTF-8 bytes [from, to): one per character, two for characters beyond the BMP.
uint32_t utf16Units(const char* from, const char* to)
{
    uint32_t units = 0;
    for (const char* p = from; p < to; ++p) {
        const uchar c = uchar(*p);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

SourceText::SourceText(QString path, QByteArray fileBytes) : path_(std::move(path))
{
    const auto startsWith = [&fileBytes](const char* mark, int size) {
        return fileBytes.size() >= size && memcmp(fileBytes.constData(), mark, size_t(size)) == 0;
    };
    if (startsWith("\xEF\xBB\xBF", 3)) {
        bytes_ = fileBytes.mid(3);
        utf8_ = true;
    } else if (startsWith("\xFF\xFE", 2) || startsWith("\xFE\xFF", 2)) {
        // UTF-16 (or UTF-32) with a mark: read as the editor reads it, parse as UTF-8.
        bytes_ = TextFile::decode(fileBytes, 1252).text.toUtf8();
        utf8_ = true;
    } else {
        bytes_ = std::move(fileBytes);
        utf8_ = hasNonAscii(bytes_) && TextFile::isValidUtf8(bytes_);
    }
    lineStarts_.push_back(0);
    const char* data = bytes_.constData();
    const uint32_t size = uint32_t(bytes_.size());
    for (uint32_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lineStarts_.push_back(i + 1);
        else if (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n'))
            lineStarts_.push_back(i + 1);
    }
    if (utf8_) {
        lineUtf16Starts_.reserve(lineStarts_.size());
        uint32_t units = 0;
        for (size_t l = 0; l < lineStarts_.size(); ++l) {
            if (l > 0)
                units += utf16Units(data + lineStarts_[l - 1], data + lineStarts_[l]);
            lineUtf16Starts_.push_back(units);
        }
    }
}

Position SourceText::position(uint32_t byteOffset) const
{
    byteOffset = std::min<uint32_t>(byteOffset, uint32_t(bytes_.size()));
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), byteOffset);
    const size_t line = size_t(it - lineStarts_.begin()) - 1;
    Position p;
    p.byte = byteOffset;
    p.line = int(line) + 1;
    const uint32_t start = lineStarts_[line];
    if (utf8_) {
        const uint32_t units = utf16Units(bytes_.constData() + start, bytes_.constData() + byteOffset);
        p.column = int(units) + 1;
        p.utf16 = lineUtf16Starts_[line] + units;
    } else {
        p.column = int(byteOffset - start) + 1;
        p.utf16 = byteOffset;
    }
    return p;
}

}  // namespace Script
