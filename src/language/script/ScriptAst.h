#pragma once

#include "language/script/ScriptLexer.h"
#include "language/script/ScriptSource.h"

#include <cstdint>
#include <string_view>

// The syntax tree of one script file. Nodes live in the file's arena and are never freed one by one; names and
// literals are views into the file's bytes. Every node has its byte range; SourceText::position gives lines,
// columns and UTF-16 offsets.
namespace Script {

enum class TypeKind : uint8_t { Unknown, Void, Int, Float, String, Func, Named };

struct TypeRef {
    TypeKind kind = TypeKind::Unknown;
    Range range;
    std::string_view name;  // the class name of TypeKind::Named
};

enum class ExprKind : uint8_t { IntLit, FloatLit, StringLit, Name, Member, Index, Call, Unary, Binary, Paren, Error };

// The small fields first and the right operand sharing its place with the arguments: a file has many
// expressions, and the checker walks them all again after every file is parsed.
struct Expr {
    ExprKind kind = ExprKind::Error;
    Tok op = Tok::End;  // Unary and Binary
    bool parenthesized = false;
    uint32_t argCount = 0;  // Call
    Range range;
    std::string_view text;  // Name: the name; Member: the member's name; Call: the function's name; literals
    Range nameRange;        // Name, Member, Call: the range of the name
    Expr* a = nullptr;      // Unary operand, Binary left, Member/Index base, Paren inner
    union {
        Expr* b = nullptr;  // Binary right, Index index
        Expr** args;        // Call
    };
};

struct Decl;
struct Stmt;

struct Block {
    Stmt** stmts = nullptr;
    uint32_t count = 0;
    Range range;
};

enum class StmtKind : uint8_t { Expr, Assign, If, Return, Decl, Empty, Error };

struct IfBranch {
    Expr* condition = nullptr;  // null for the final "else"
    Block body;
};

struct Stmt {
    StmtKind kind = StmtKind::Error;
    Tok op = Tok::End;  // Assign: = += -= *= /=
    Range range;
    uint32_t branchCount = 0;
    Expr* target = nullptr;        // Assign target, the expression of Expr statements
    Expr* value = nullptr;         // Assign value, Return value (null for a bare "return")
    IfBranch* branches = nullptr;  // If: the if, each "else if", and the "else"
    Decl* decl = nullptr;          // Decl: a local var or const (a list gives one statement per name)
};

enum class DeclKind : uint8_t { Const, Var, Func, Class, Prototype, Instance };

struct Decl {
    DeclKind kind = DeclKind::Var;
    bool isArray = false;
    bool braceInit = false;
    Range range;
    uint32_t initCount = 0;
    std::string_view name;
    Range nameRange;
    uint32_t paramCount = 0;
    uint32_t memberCount = 0;
    TypeRef type;               // Const, Var, Func (return type)
    Expr* arraySize = nullptr;  // Const, Var
    Expr* init = nullptr;       // Const with one value
    Expr** inits = nullptr;     // Const array: the values in braces
    Range initRange;            // Const array: from "{" to "}"
    Decl** params = nullptr;    // Func
    Decl** members = nullptr;   // Class
    std::string_view parent;    // Prototype, Instance
    Range parentRange;
    Block* body = nullptr;  // Func, Prototype, Instance; null where none was written
};

}  // namespace Script
