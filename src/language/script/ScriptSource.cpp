#include "language/script/ScriptSource.h"

#include "core/TextFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace Script {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Whether one of the eight bytes is `b` (exact as a yes or no, not per byte).
inline bool hasByte(uint64_t word, uint8_t b)
{
    const uint64_t x = word ^ (kOnes * b);
    return ((x - kOnes) & ~x & kHighs) != 0;
}

// The starts of the text's lines (after "\n", "\r\n" and a lone "\r"); true when a byte above ASCII occurs.
// Script lines run some 35 bytes: eight bytes at a time are passed over while they hold no line end.
bool indexLines(const char* data, uint32_t size, std::vector<uint32_t>& starts)
{
    starts.reserve(size / 32 + 2);
    starts.push_back(0);
    uint64_t high = 0;
    uint32_t i = 0;
    while (i < size) {
        uint32_t end = size;
        if (i + 8 <= size) {
            uint64_t word;
            memcpy(&word, data + i, 8);
            high |= word;
            if (!hasByte(word, '\n') && !hasByte(word, '\r')) {
                i += 8;
                continue;
            }
            end = i + 8;
        } else {
            for (uint32_t k = i; k < size; ++k)
                high |= uint64_t(uchar(data[k])) << 56;
        }
        for (; i < end; ++i) {
            if (data[i] == '\n')
                starts.push_back(i + 1);
            else if (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n'))
                starts.push_back(i + 1);
        }
    }
    return (high & kHighs) != 0;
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
    }
    const char* data = bytes_.constData();
    const bool nonAscii = indexLines(data, uint32_t(bytes_.size()), lineStarts_);
    if (!utf8_)
        utf8_ = nonAscii && TextFile::isValidUtf8(bytes_);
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
