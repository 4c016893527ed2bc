#include "language/script/ScriptSource.h"

#include "core/TextFile.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Script {

namespace {

constexpr uint64_t kHighs = 0x8080808080808080ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// The high bit of each of the eight bytes that equals `b`, exactly (no carries between bytes).
inline uint64_t bytesEqual(uint64_t word, uint8_t b)
{
    const uint64_t x = word ^ (0x0101010101010101ull * b);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The starts of the text's lines (after "\n", "\r\n" and a lone "\r"); true when a byte above ASCII occurs.
// Many bytes at a time (sixty-four where the processor has SSE2, else eight): the line ends of a block are found
// as bits and taken lowest first. A block of sixty-four bytes holds about two lines of the scripts, so the loop
// over its bits ends about as often as the processor can foresee.
bool indexLines(const char* data, uint32_t size, std::vector<uint32_t>& starts)
{
    starts.reserve(size / 32 + 2);
    starts.push_back(0);
    uint64_t high = 0;
    uint32_t i = 0;
#if defined(__SSE2__)
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    __m128i highs = _mm_setzero_si128();
    for (const uint32_t width : {64u, 16u}) {
        for (; i + width <= size; i += width) {
            uint64_t lf = 0, cr = 0;
            for (uint32_t k = 0; k < width; k += 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + k));
                highs = _mm_or_si128(highs, x);
                lf |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lfs)))) << k;
                cr |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(x, crs)))) << k;
            }
            if ((lf | cr) == 0)
                continue;
            cr &= ~(lf >> 1);  // a "\r" before a "\n" starts no line; the "\n" does
            const uint64_t last = uint64_t(1) << (width - 1);
            if ((cr & last) != 0 && i + width < size && data[i + width] == '\n')
                cr &= ~last;
            for (uint64_t ends = lf | cr; ends != 0; ends &= ends - 1)
                starts.push_back(i + uint32_t(std::countr_zero(ends)) + 1);
        }
    }
    high = _mm_movemask_epi8(highs) != 0 ? kHighs : 0;
#endif
    for (; i + 8 <= size; i += 8) {
        const uint64_t word = qFromLittleEndian<quint64>(data + i);
        high |= word;
        const uint64_t lf = bytesEqual(word, '\n');
        uint64_t cr = bytesEqual(word, '\r');
        if ((lf | cr) == 0)
            continue;
        cr &= ~(lf >> 8);  // a "\r" before a "\n" starts no line; the "\n" does
        if ((cr >> 63) != 0 && i + 8 < size && data[i + 8] == '\n')
            cr &= ~(1ull << 63);
        for (uint64_t ends = lf | cr; ends != 0; ends &= ends - 1)
            starts.push_back(i + uint32_t(std::countr_zero(ends)) / 8 + 1);
    }
    for (; i < size; ++i) {
        high |= uint64_t(uchar(data[i])) << 56;
        if (data[i] == '\n')
            starts.push_back(i + 1);
        else if (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n'))
            starts.push_back(i + 1);
    }
    return (high & kHighs) != 0;
}

// The number of lines indexLines() finds, without their places: one more than the line ends, a "\r\n" counting
// once.
uint32_t countLines(const char* data, uint32_t size)
{
    uint32_t lines = 1;
    uint32_t i = 0;
#if defined(__SSE2__)
    // A byte ends a line when it is "\n", or "\r" with no "\n" after it (the second load is one byte ahead).
    // The ends are summed per byte lane, and the lanes added up before any can overflow.
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    const auto addLanes = [](__m128i sums) {
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        return uint32_t(_mm_cvtsi128_si32(total)) + uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(total, total)));
    };
    __m128i sums = zero;
    int steps = 0;
    for (; i + 17 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
        const __m128i cr = _mm_cmpeq_epi8(x, crs);
        const __m128i crlf = _mm_and_si128(cr, _mm_cmpeq_epi8(next, lfs));
        const __m128i ends = _mm_andnot_si128(crlf, _mm_or_si128(_mm_cmpeq_epi8(x, lfs), cr));
        sums = _mm_sub_epi8(sums, ends);  // each end is -1
        if (++steps == 255) {
            lines += addLanes(sums);
            sums = zero;
            steps = 0;
        }
    }
    lines += addLanes(sums);
#endif
    for (; i < size; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n')))
            ++lines;
    }
    return lines;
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
        markedUtf8_ = true;
    } else if (startsWith("\xFF\xFE", 2) || startsWith("\xFE\xFF", 2)) {
        // UTF-16 (or UTF-32) with a mark: read as the editor reads it, parse as UTF-8.
        bytes_ = TextFile::decode(fileBytes, 1252).text.toUtf8();
        markedUtf8_ = true;
    } else {
        bytes_ = std::move(fileBytes);
    }
}

const SourceText::Index& SourceText::index() const
{
    Index& index = *index_;
    std::call_once(index.made, [this, &index] {
        const char* data = bytes_.constData();
        const bool nonAscii = indexLines(data, uint32_t(bytes_.size()), index.lineStarts);
        index.utf8 = markedUtf8_ || (nonAscii && TextFile::isValidUtf8(bytes_));
        if (index.utf8) {
            index.lineUtf16Starts.reserve(index.lineStarts.size());
            uint32_t units = 0;
            for (size_t l = 0; l < index.lineStarts.size(); ++l) {
                if (l > 0)
                    units += utf16Units(data + index.lineStarts[l - 1], data + index.lineStarts[l]);
                index.lineUtf16Starts.push_back(units);
            }
        }
        index.ready.store(true, std::memory_order_release);
    });
    return index;
}

int SourceText::lineCount() const
{
    if (index_->ready.load(std::memory_order_acquire))
        return int(index_->lineStarts.size());
    return int(countLines(bytes_.constData(), uint32_t(bytes_.size())));
}

Position SourceText::position(uint32_t byteOffset) const
{
    const Index& index = this->index();
    byteOffset = std::min<uint32_t>(byteOffset, uint32_t(bytes_.size()));
    const auto it = std::upper_bound(index.lineStarts.begin(), index.lineStarts.end(), byteOffset);
    const size_t line = size_t(it - index.lineStarts.begin()) - 1;
    Position p;
    p.byte = byteOffset;
    p.line = int(line) + 1;
    const uint32_t start = index.lineStarts[line];
    if (index.utf8) {
        const uint32_t units = utf16Units(bytes_.constData() + start, bytes_.constData() + byteOffset);
        p.column = int(units) + 1;
        p.utf16 = index.lineUtf16Starts[line] + units;
    } else {
        p.column = int(byteOffset - start) + 1;
        p.utf16 = byteOffset;
    }
    return p;
}

}  // namespace Script
