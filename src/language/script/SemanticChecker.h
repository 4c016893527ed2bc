#pragma once

#include "language/script/ScriptAst.h"
#include "language/script/ScriptDiagnostics.h"
#include "language/script/ScriptProject.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace Script {

enum class SymbolKind : uint8_t { Const, Var, Func, Class, Prototype, Instance, Member, Param, Local };

struct Symbol {
    SymbolKind kind = SymbolKind::Var;
    std::string_view name;
    const Decl* decl = nullptr;
    int file = -1;                      // index in the project's files
    TypeKind type = TypeKind::Unknown;  // declared type (Const, Var, Func's return, Member, Param, Local)
    const Symbol* typeClass = nullptr;  // the class of a TypeKind::Named type, once found
    bool anyInstance = false;           // declared with the word "instance" as its type
    const Symbol* parent = nullptr;     // Prototype, Instance: the declared parent, once found
    bool external = false;              // declared in the engine's externals file
};

struct NameHash {
    size_t operator()(std::string_view s) const { return nameHash(s); }
};
struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const { return sameName(a, b); }
};
using SymbolTable = std::unordered_map<std::string_view, Symbol*, NameHash, NameEqual>;

// Symbols and types of a whole project. build() collects the declarations of every file (globals, classes with
// their members, prototypes and instances with their parents) and reports duplicates, unknown types and
// parents; checkFile() then walks one file's bodies: names, members, calls against their functions (the
// engine's externals included), assignments, operators, conditions and returns.
class SemanticModel {
public:
    void build(const ScriptProject& project);
    std::vector<Diagnostic> checkFile(int fileIndex) const;
    // build() and checkFile() for every file, all diagnostics in file order.
    std::vector<Diagnostic> checkAll(const ScriptProject& project);

    const Symbol* global(std::string_view name) const;
    const Symbol* member(const Symbol* cls, std::string_view name) const;
    // The class an instance, prototype or class-typed symbol belongs to, through the parent chain.
    const Symbol* classOf(const Symbol* s) const;
    const std::vector<Diagnostic>& declarationDiagnostics() const { return declDiagnostics_; }
    size_t globalCount() const { return globals_.size(); }

private:
    friend class BodyChecker;
    void declare(Symbol* s, std::vector<Diagnostic>& out);
    void resolveType(Symbol* s, std::vector<Diagnostic>& out);
    Symbol* newSymbol();

    const ScriptProject* project_ = nullptr;
    bool haveExternals_ = false;
    std::vector<std::unique_ptr<Symbol[]>> blocks_;
    size_t used_ = 0;
    SymbolTable globals_;
    std::unordered_map<const Symbol*, SymbolTable> members_;  // class → its members
    std::vector<Diagnostic> declDiagnostics_;
};

}  // namespace Script
