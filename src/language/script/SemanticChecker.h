#pragma once

#include "language/script/ScriptAst.h"
#include "language/script/ScriptDiagnostics.h"
#include "language/script/ScriptProject.h"

#include <string_view>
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
    const Symbol* owner = nullptr;      // Member: its class
};

// Symbols by name, letter case ignored, and for members by their class as well. Open addressing: each slot
// holds the name's hash beside its symbol, so a look-up with a hash already worked out compares names only
// where the hashes agree, and the slots lie side by side in memory.
class NameTable {
public:
    const Symbol* find(std::string_view name, size_t hash, const Symbol* owner = nullptr) const;
    // Puts `s` in under its name (and owner); a symbol already there under them stays and is returned.
    Symbol* insert(Symbol* s);
    size_t size() const { return count_; }
    void clear();
    // Room for `count` symbols without growing on the way.
    void reserve(size_t count);

private:
    struct Slot {
        size_t hash = 0;
        Symbol* symbol = nullptr;
    };
    static size_t keyHash(size_t nameHash, const Symbol* owner)
    {
        return nameHash ^ (reinterpret_cast<uintptr_t>(owner) * 0x9E3779B97F4A7C15ull);
    }
    void grow();

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// The latest answers of a model's name tables, by name and owner: the same few hundred names (self, other, the
// engine's functions, a class's members) make up most look-ups, and the tables themselves are too large to stay
// in the processor's cache while bodies are walked. Valid while the model is not built again.
class NameMemo {
public:
    NameMemo() : entries_(kEntries) {}
    template <typename Find>
    const Symbol* find(std::string_view name, size_t hash, const Symbol* owner, const Find& lookUp)
    {
        const size_t key = hash ^ (reinterpret_cast<uintptr_t>(owner) * 0x9E3779B97F4A7C15ull);
        Entry& e = entries_[(key ^ (key >> 29)) & (kEntries - 1)];
        if (e.key == key && e.owner == owner && e.name.data() != nullptr && sameName(e.name, name)) {
            e.name = name;  // the copy at hand is the one in the processor's cache
            return e.symbol;
        }
        const Symbol* found = lookUp();
        e = Entry{key, owner, name, found};
        return found;
    }

private:
    static constexpr size_t kEntries = 2048;
    struct Entry {
        size_t key = 0;
        const Symbol* owner = nullptr;
        std::string_view name;
        const Symbol* symbol = nullptr;
    };
    std::vector<Entry> entries_;
};

// Symbols and types of a whole project. build() collects the declarations of every file (globals, classes with
// their members, prototypes and instances with their parents) and reports duplicates, unknown types and
// parents; checkFile() then walks one file's bodies: names, members, calls against their functions (the
// engine's externals included), assignments, operators, conditions and returns.
class SemanticModel {
public:
    void build(const ScriptProject& project);
    std::vector<Diagnostic> checkFile(int fileIndex) const;
    // build() and checkFile() for every file, all diagnostics in file order. The files' bodies are checked on up
    // to `threads` threads (as ProjectOptions::threads); the result is the same whatever the number.
    std::vector<Diagnostic> checkAll(const ScriptProject& project, int threads = 0);

    const Symbol* global(std::string_view name) const;
    const Symbol* member(const Symbol* cls, std::string_view name) const;
    // The class an instance, prototype or class-typed symbol belongs to, through the parent chain.
    const Symbol* classOf(const Symbol* s) const;
    const std::vector<Diagnostic>& declarationDiagnostics() const { return declDiagnostics_; }
    size_t globalCount() const { return globals_.size(); }
    const Symbol* global(std::string_view name, size_t hash) const { return globals_.find(name, hash); }
    const Symbol* member(const Symbol* cls, std::string_view name, size_t hash) const
    {
        return members_.find(name, hash, cls);
    }

private:
    friend class BodyChecker;
    std::vector<Diagnostic> checkFile(int fileIndex, NameMemo& memo) const;
    void declare(Symbol* s, std::vector<Diagnostic>& out);
    void resolveType(Symbol* s, std::vector<Diagnostic>& out);
    Symbol* newSymbol();

    const ScriptProject* project_ = nullptr;
    bool haveExternals_ = false;
    std::vector<std::unique_ptr<Symbol[]>> blocks_;
    size_t used_ = 0;
    NameTable globals_;
    NameTable members_;  // every class's members, each under its class
    std::vector<Diagnostic> declDiagnostics_;
};

}  // namespace Script
