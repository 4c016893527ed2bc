/*
 * Turns a script file's bytes into tokens that carry byte ranges and, for names, a keyword matched
 * without regard to case. Blanks and both kinds of comments leave no token. Line ends and name
 * ends are found sixteen bytes at a time with SSE2 where the build targets it, then eight at a
 * time in a 64-bit word, then byte by byte for the rest, and all paths accept the same bytes.
 * lexScript reports whether any character fitting no token occurred, and it always closes the list
 * with an End token.
 */
#include "language/script/ScriptLexer.h"

#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Script {

namespace {

// ASCII only: bytes above 0x7F and non-letters pass unchanged, so keywords ignore case for a–z
// alone.
inline char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// Bit flags, so one table byte holds several classes; a digit is kDigit | kNameChar.
enum CharClass : uint8_t { kBlank = 1, kDigit = 2, kNameChar = 4, kNameStart = 8 };

// Names run over letters, digits, "_", and the "@" and "^" of the Ikarus package; bytes above ASCII (letters
// of the file's code page) belong to names as well.
constexpr std::array<uint8_t, 256> makeClasses()
{
    // Built at compile time. Byte 0 counts as blank, so NUL bytes are skipped like spaces.
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        uint8_t k = 0;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0)
            k |= kBlank;
        if (c >= '0' && c <= '9')
            k |= kDigit | kNameChar;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == '^' || c >= 0x80)
            k |= kNameChar | kNameStart;
        classes[size_t(c)] = k;
    }
    return classes;
}
constexpr std::array<uint8_t, 256> kClasses = makeClasses();

inline bool is(char c, CharClass k)
{
    return (kClasses[uchar(c)] & k) != 0;
}

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// The high bit of each of the eight bytes that equals `b`, exactly (no carries between bytes).
inline uint64_t bytesEqual(uint64_t word, uint8_t b)
{
    // The XOR turns each byte equal to b into 0. For each byte, (x & 0x7F) + 0x7F sets the high
    // bit when any low bit is set and never carries into the next byte. OR-ing x adds the byte's
    // own high bit, so only a zero byte ends with its high bit clear, and the final NOT keeps
    // exactly those high bits. For bytes 'a', '\n' and b '\n', x is 0x6B, 0x00, and only the
    // second byte's bit survives.
    const uint64_t x = word ^ (0x0101010101010101ull * b);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The first byte from i on that is "\r" or "\n" (or `also`, unless 0), or size: sixteen or eight bytes at a time, since
// a quarter of the scripts' bytes are "//" comments and many more strings.
inline uint32_t findLineEnd(const char* data, uint32_t i, uint32_t size, uint8_t also)
{
#if defined(__SSE2__)
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i others = _mm_set1_epi8(char(also != 0 ? also : '\n'));
    for (; i + 16 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, crs), _mm_cmpeq_epi8(x, lfs)), _mm_cmpeq_epi8(x, others));
        // movemask gives one bit per byte in load order, so the lowest set bit is the first hit.
        if (const uint32_t bits = uint32_t(_mm_movemask_epi8(hits)); bits != 0)
            return i + uint32_t(std::countr_zero(bits));
    }
#endif
    for (; i + 8 <= size; i += 8) {
        // A little-endian load puts text byte k at bits 8k to 8k+7 on every platform, so
        // countr_zero / 8 gives the byte's index. A hit only in byte 3 sets bit 31, which gives
        // index 3.
        const uint64_t word = qFromLittleEndian<quint64>(data + i);
        uint64_t hits = bytesEqual(word, '\r') | bytesEqual(word, '\n');
        if (also != 0)
            hits |= bytesEqual(word, also);
        if (hits != 0)
            return i + uint32_t(std::countr_zero(hits)) / 8;
    }
    // The last fewer than eight bytes, one at a time.
    while (i < size && data[i] != '\r' && data[i] != '\n' && (also == 0 || uchar(data[i]) != also))
        ++i;
    return i;
}

inline bool isDigit(char c)
{
    return is(c, kDigit);
}

inline bool isNameChar(char c)
{
    return is(c, kNameChar);
}

// The high bit of each byte below 0x80 whose value lies in [lo, hi]; `heptets` holds bytes below 0x80 only.
inline uint64_t bytesInRange(uint64_t heptets, uint8_t lo, uint8_t hi)
{
    // For a byte h below 0x80, h + (0x80 - lo) reaches 0x80 exactly when h >= lo, and h + (0x7F -
    // hi) stays below 0x80 exactly when h <= hi. Neither sum passes 0xFF, so no carry reaches the
    // next byte. For '5' (0x35) in '0'..'9', 0x35 + 0x50 = 0x85 has the high bit and 0x35 + 0x46 =
    // 0x7B does not, so '5' is in range.
    constexpr uint64_t ones = 0x0101010101010101ull;
    return (heptets + ones * uint8_t(0x80 - lo)) & ~(heptets + ones * uint8_t(0x7F - hi)) & (ones * 0x80);
}

// The end of the name running from i: sixteen or eight bytes at a time, the same bytes as isNameChar().
inline uint32_t findNameEnd(const char* data, uint32_t i, uint32_t size)
{
#if defined(__SSE2__)
    // Bytes above ASCII are negative as signed bytes, below every bound the comparisons use.
    const auto inRange = [](__m128i x, char lo, char hi) {
        // The signed compares get inclusive bounds from lo - 1 and hi + 1.
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char(lo - 1))),
                             _mm_cmplt_epi8(x, _mm_set1_epi8(char(hi + 1))));
    };
    for (; i + 16 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i small = _mm_or_si128(x, _mm_set1_epi8(0x20));  // capitals as small letters
        // Negative bytes count as name bytes, matching the table's c >= 0x80 rows; '^' and '_' are
        // adjacent, so one range covers both.
        const __m128i name = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, _mm_setzero_si128()), inRange(x, '0', '9')),
                                          _mm_or_si128(_mm_or_si128(inRange(small, 'a', 'z'), inRange(x, '^', '_')),
                                                       _mm_cmpeq_epi8(x, _mm_set1_epi8('@'))));
        // The NOT marks the bytes that end the name; the mask drops the upper sixteen bits that
        // the NOT also set.
        const uint32_t outside = ~uint32_t(_mm_movemask_epi8(name)) & 0xFFFFu;
        if (outside != 0)
            return i + uint32_t(std::countr_zero(outside));
    }
#endif
    constexpr uint64_t highs = 0x8080808080808080ull;
    for (; i + 8 <= size; i += 8) {
        const uint64_t word = qFromLittleEndian<quint64>(data + i);
        // h clears each byte's high bit so that bytesInRange's precondition holds; bytes above
        // ASCII come from word & highs instead.
        const uint64_t h = word & kLow7;
        const uint64_t name = (word & highs) | bytesInRange(h, '0', '9') |
                              bytesInRange(h | 0x2020202020202020ull, 'a', 'z') | bytesInRange(h, '^', '_') |
                              bytesInRange(h, '@', '@');
        // name equals highs only when all eight bytes are name bytes; otherwise the first byte
        // without its high bit ends the name.
        if (name != highs)
            return i + uint32_t(std::countr_zero(~name & highs)) / 8;
    }
    while (i < size && isNameChar(data[i]))
        ++i;
    return i;
}

// word must be in capitals. The check that word ends at n rejects a match on a mere prefix.
bool keywordIs(const char* p, uint32_t n, const char* word)
{
    for (uint32_t i = 0; i < n; ++i) {
        if (upper(p[i]) != word[i])
            return false;
    }
    return word[n] == 0;
}

// Dispatching on length first means only keywords of that length are compared: "Instance" and
// "INSTANCE" give Kw::Instance, "Inst" gives Kw::None.
Kw keywordOf(const char* p, uint32_t n)
{
    switch (n) {
    case 2: return keywordIs(p, n, "IF") ? Kw::If : Kw::None;
    case 3:
        if (keywordIs(p, n, "VAR"))
            return Kw::Var;
        return keywordIs(p, n, "INT") ? Kw::Int : Kw::None;
    case 4:
        if (keywordIs(p, n, "FUNC"))
            return Kw::Func;
        if (keywordIs(p, n, "ELSE"))
            return Kw::Else;
        return keywordIs(p, n, "VOID") ? Kw::Void : Kw::None;
    case 5:
        if (keywordIs(p, n, "CONST"))
            return Kw::Const;
        if (keywordIs(p, n, "CLASS"))
            return Kw::Class;
        return keywordIs(p, n, "FLOAT") ? Kw::Float : Kw::None;
    case 6:
        if (keywordIs(p, n, "RETURN"))
            return Kw::Return;
        return keywordIs(p, n, "STRING") ? Kw::String : Kw::None;
    case 8: return keywordIs(p, n, "INSTANCE") ? Kw::Instance : Kw::None;
    case 9: return keywordIs(p, n, "PROTOTYPE") ? Kw::Prototype : Kw::None;
    default: return Kw::None;
    }
}

}  // namespace

std::vector<Token> lexScript(const char* data, uint32_t size)
{
    std::vector<Token> tokens;
    lexScript(data, size, tokens);
    return tokens;
}

// Clears and refills tokens, so one vector's capacity can serve file after file. The reserve
// guesses one token per five bytes, with room for tiny files, and the vector grows past it when
// needed.
bool lexScript(const char* data, uint32_t size, std::vector<Token>& tokens)
{
    tokens.clear();
    tokens.reserve(size / 5 + 16);
    bool bad = false;
    uint32_t i = 0;
    const auto add = [&tokens](uint32_t begin, uint32_t end, Tok kind) {
        tokens.push_back(Token{begin, end, kind, Kw::None});
    };
    for (;;) {
        while (i < size && is(data[i], kBlank))
            ++i;
        if (i >= size)
            break;
        const char c = data[i];
        const uint32_t start = i;
        // Names first: most tokens are names.
        if (is(c, kNameStart)) {
            // Only names get a keyword; the first byte is already known to be a name start, so the
            // scan begins at i + 1.
            i = findNameEnd(data, i + 1, size);
            tokens.push_back(Token{start, i, Tok::Name, keywordOf(data + start, i - start)});
            continue;
        }
        if (c == '/' && i + 1 < size && data[i + 1] == '/') {
            // The comment stops before its line break, which the blank loop then skips.
            i = findLineEnd(data, i + 2, size, 0);
            continue;
        }
        // Jumps from star to star with memchr and steps over any star not followed by "/". An
        // unclosed block comment runs to the end of the data with no token.
        if (c == '/' && i + 1 < size && data[i + 1] == '*') {
            i += 2;
            for (;;) {
                const void* star = i < size ? memchr(data + i, '*', size - i) : nullptr;
                if (!star) {
                    i = size;
                    break;
                }
                i = uint32_t(static_cast<const char*>(star) - data);
                if (i + 1 < size && data[i + 1] == '/') {
                    i += 2;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == '"') {
            // No escapes: a string ends at the next quote, or unclosed at the line's end.
            i = findLineEnd(data, i + 1, size, '"');
            // Only the quote closes the string, and it lies inside the token's range; an unclosed
            // string ends before the line break or at size.
            if (i < size && data[i] == '"') {
                add(start, i + 1, Tok::String);
                ++i;
            } else {
                add(start, i, Tok::UnclosedString);
            }
            continue;
        }
        if (isDigit(c)) {
            while (i < size && isDigit(data[i]))
                ++i;
            // A dot after digits starts a fraction unless a non-digit name byte follows it: "1.5"
            // and "3." are floats, while "1.x" gives the int 1, a dot and the name x.
            if (i < size && data[i] == '.' && !(i + 1 < size && isNameChar(data[i + 1]) && !isDigit(data[i + 1]))) {
                ++i;
                while (i < size && isDigit(data[i]))
                    ++i;
                // The exponent is taken only when a digit follows "e" and its optional sign, so
                // "1.5e" gives the float 1.5 and then the name "e".
                if (i < size && (data[i] == 'e' || data[i] == 'E')) {
                    uint32_t j = i + 1;
                    if (j < size && (data[j] == '+' || data[j] == '-'))
                        ++j;
                    if (j < size && isDigit(data[j])) {
                        i = j;
                        while (i < size && isDigit(data[i]))
                            ++i;
                    }
                }
                add(start, i, Tok::Float);
                continue;
            }
            // This also covers "1e5", since an exponent is read only after a fraction; such names
            // carry no keyword.
            if (i < size && isNameChar(data[i])) {
                // A name may start with digits ("1hAttack").
                i = findNameEnd(data, i, size);
                add(start, i, Tok::Name);
                continue;
            }
            add(start, i, Tok::Int);
            continue;
        }
        // A float without an integer part, ".25"; this branch reads no exponent.
        if (c == '.' && i + 1 < size && isDigit(data[i + 1])) {
            ++i;
            while (i < size && isDigit(data[i]))
                ++i;
            add(start, i, Tok::Float);
            continue;
        }
        const char next = i + 1 < size ? data[i + 1] : 0;
        // Whatever the switch does not match stays a one-byte BadChar. Bytes above ASCII never get
        // here, because they are name starts.
        Tok kind = Tok::BadChar;
        uint32_t length = 1;
        switch (c) {
        case '(': kind = Tok::LParen; break;
        case ')': kind = Tok::RParen; break;
        case '{': kind = Tok::LBrace; break;
        case '}': kind = Tok::RBrace; break;
        case '[': kind = Tok::LBracket; break;
        case ']': kind = Tok::RBracket; break;
        case ';': kind = Tok::Semicolon; break;
        case ',': kind = Tok::Comma; break;
        case '.': kind = Tok::Dot; break;
        case '%': kind = Tok::Percent; break;
        case '~': kind = Tok::Tilde; break;
        case '=':
            kind = next == '=' ? Tok::Equal : Tok::Assign;
            length = next == '=' ? 2 : 1;
            break;
        case '+':
            kind = next == '=' ? Tok::PlusAssign : Tok::Plus;
            length = next == '=' ? 2 : 1;
            break;
        case '-':
            kind = next == '=' ? Tok::MinusAssign : Tok::Minus;
            length = next == '=' ? 2 : 1;
            break;
        case '*':
            kind = next == '=' ? Tok::StarAssign : Tok::Star;
            length = next == '=' ? 2 : 1;
            break;
        case '/':
            kind = next == '=' ? Tok::SlashAssign : Tok::Slash;
            length = next == '=' ? 2 : 1;
            break;
        case '!':
            kind = next == '=' ? Tok::NotEqual : Tok::Not;
            length = next == '=' ? 2 : 1;
            break;
        // "<<=" becomes ShiftLeft followed by Assign, because only the next byte is looked at.
        case '<':
            if (next == '=') {
                kind = Tok::LessEqual;
                length = 2;
            } else if (next == '<') {
                kind = Tok::ShiftLeft;
                length = 2;
            } else {
                kind = Tok::Less;
            }
            break;
        case '>':
            if (next == '=') {
                kind = Tok::GreaterEqual;
                length = 2;
            } else if (next == '>') {
                kind = Tok::ShiftRight;
                length = 2;
            } else {
                kind = Tok::Greater;
            }
            break;
        case '&':
            kind = next == '&' ? Tok::AndAnd : Tok::And;
            length = next == '&' ? 2 : 1;
            break;
        case '|':
            kind = next == '|' ? Tok::OrOr : Tok::Or;
            length = next == '|' ? 2 : 1;
            break;
        default: break;
        }
        i += length;
        // Once a BadChar sets bad, it stays set; UnclosedString tokens do not set it.
        bad |= kind == Tok::BadChar;
        add(start, i, kind);
    }
    // The empty End range at size means the list is never empty, even for empty or comment-only
    // input.
    tokens.push_back(Token{size, size, Tok::End, Kw::None});
    return bad;
}

// Token kinds as words for messages: punctuation comes back in double quotes, and String and
// UnclosedString share one spelling.
const char* tokenSpelling(Tok kind)
{
    switch (kind) {
    case Tok::End: return "end of file";
    case Tok::Name: return "name";
    case Tok::Int: return "integer";
    case Tok::Float: return "float";
    case Tok::String:
    case Tok::UnclosedString: return "string";
    case Tok::BadChar: return "character";
    case Tok::LParen: return "\"(\"";
    case Tok::RParen: return "\")\"";
    case Tok::LBrace: return "\"{\"";
    case Tok::RBrace: return "\"}\"";
    case Tok::LBracket: return "\"[\"";
    case Tok::RBracket: return "\"]\"";
    case Tok::Semicolon: return "\";\"";
    case Tok::Comma: return "\",\"";
    case Tok::Dot: return "\".\"";
    case Tok::Assign: return "\"=\"";
    case Tok::PlusAssign: return "\"+=\"";
    case Tok::MinusAssign: return "\"-=\"";
    case Tok::StarAssign: return "\"*=\"";
    case Tok::SlashAssign: return "\"/=\"";
    case Tok::Plus: return "\"+\"";
    case Tok::Minus: return "\"-\"";
    case Tok::Star: return "\"*\"";
    case Tok::Slash: return "\"/\"";
    case Tok::Percent: return "\"%\"";
    case Tok::Not: return "\"!\"";
    case Tok::Tilde: return "\"~\"";
    case Tok::Less: return "\"<\"";
    case Tok::LessEqual: return "\"<=\"";
    case Tok::Greater: return "\">\"";
    case Tok::GreaterEqual: return "\">=\"";
    case Tok::Equal: return "\"==\"";
    case Tok::NotEqual: return "\"!=\"";
    case Tok::AndAnd: return "\"&&\"";
    case Tok::OrOr: return "\"||\"";
    case Tok::And: return "\"&\"";
    case Tok::Or: return "\"|\"";
    case Tok::ShiftLeft: return "\"<<\"";
    case Tok::ShiftRight: return "\">>\"";
    }
    return "?";
}

}  // namespace Script
