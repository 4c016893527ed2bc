#pragma once

#include "language/script/ScriptSource.h"

#include <cstdint>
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

// Letter case is ignored in names and keywords; only ASCII letters have case.
bool sameName(std::string_view a, std::string_view b);
size_t nameHash(std::string_view name);

const char* tokenSpelling(Tok kind);

}  // namespace Script
