#pragma once

#include "language/script/ScriptSource.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Script {

enum class Tok : uint8_t {
    End,
    Name,
    Int,
    Float,
    String,
    UnclosedString,  // a string that reaches the line's end without its closing quote
    BadChar,         // a character that starts no token
    LParen,
    RParen,
    LBrace,
    RBrace,
    LBracket,
    RBracket,
    Semicolon,
    Comma,
    Dot,
    Assign,
    PlusAssign,
    MinusAssign,
    StarAssign,
    SlashAssign,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Not,
    Tilde,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual,
    AndAnd,
    OrOr,
    And,
    Or,
    ShiftLeft,
    ShiftRight,
};

// Keywords are names too: the language reserves none of them, so the parser decides by position.
enum class Kw : uint8_t {
    None,
    Const,
    Var,
    Func,
    Instance,
    Prototype,
    Class,
    If,
    Else,
    Return,
    Int,
    Float,
    String,
    Void
};

struct Token {
    uint32_t begin = 0;
    uint32_t end = 0;
    Tok kind = Tok::End;
    Kw keyword = Kw::None;
};

// The words of a text, comments left out. The last token is always Tok::End at the text's end. A block
// comment open at the end of the text ends there without complaint, as the game's compiler takes it.
std::vector<Token> lexScript(const char* data, uint32_t size);
// The same into `tokens`, whose room is kept for the next text; true when a character that starts no token
// (Tok::BadChar) occurs.
bool lexScript(const char* data, uint32_t size, std::vector<Token>& tokens);

// Letter case is ignored in names and keywords; only ASCII letters have case. Names are compared and hashed
// eight bytes at a time: the checker looks up every name of every body.
namespace detail {

// The eight bytes with ASCII "a"–"z" made capitals, other bytes as they are.
inline uint64_t upperWord(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    const uint64_t heptets = w & (0x7F * ones);
    const uint64_t atLeastA = heptets + (0x80 - 'a') * ones;    // high bit where the byte is "a" or above
    const uint64_t aboveZ = heptets + (0x80 - 'z' - 1) * ones;  // high bit where the byte is above "z"
    const uint64_t lower = atLeastA & ~aboveZ & ~w & highs;
    return w ^ (lower >> 2);
}

// The n bytes at p (n from 0 to 8), the first in the lowest bits, the rest zero; without reading past them.
inline uint64_t load(const char* p, size_t n)
{
    if (n >= 4) {
        // Two four-byte reads that overlap where n < 8; the overlapping bytes agree.
        const uint64_t lo = qFromLittleEndian<quint32>(p);
        const uint64_t hi = qFromLittleEndian<quint32>(p + n - 4);
        return lo | (hi << (8 * (n - 4)));
    }
    if (n == 0)
        return 0;
    const auto byte = [p](size_t i) { return uint64_t(uchar(p[i])) << (8 * i); };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

}  // namespace detail

inline bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const char* p = a.data();
    const char* q = b.data();
    size_t n = a.size();
    for (; n >= 8; n -= 8, p += 8, q += 8) {
        const uint64_t x = detail::load(p, 8), y = detail::load(q, 8);
        if (x != y && detail::upperWord(x) != detail::upperWord(y))
            return false;
    }
    if (n == 0)
        return true;
    const uint64_t x = detail::load(p, n), y = detail::load(q, n);
    return x == y || detail::upperWord(x) == detail::upperWord(y);
}

// Names that sameName() takes as one hash alike: setting the 0x20 bit of every byte makes ASCII capitals small
// letters (and merges a few other pairs, which only share a hash).
inline size_t nameHash(std::string_view name)
{
    constexpr uint64_t fold = 0x2020202020202020ull;
    constexpr uint64_t k = 0x9FB21C651E98DF25ull;
    uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    const char* p = name.data();
    size_t n = name.size();
    for (; n >= 8; n -= 8, p += 8) {
        h = (h ^ (detail::load(p, 8) | fold)) * k;
        h ^= h >> 29;
    }
    if (n > 0) {
        h = (h ^ (detail::load(p, n) | fold)) * k;
        h ^= h >> 29;
    }
    h *= k;
    h ^= h >> 32;
    return size_t(h);
}

const char* tokenSpelling(Tok kind);

}  // namespace Script
