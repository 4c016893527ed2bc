#pragma once

#include "language/script/ScriptAst.h"
#include "language/script/ScriptDiagnostics.h"
#include "language/script/ScriptSource.h"

#include <memory>
#include <new>
#include <vector>

namespace Script {

// Where the nodes of one file live: blocks of memory handed out in order and freed together.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    void* allocate(size_t size, size_t align)
    {
        const size_t pad = (align - (reinterpret_cast<uintptr_t>(next_) & (align - 1))) & (align - 1);
        if (next_ == nullptr || pad + size > left_)
            return allocateInNewBlock(size, align);
        char* out = next_ + pad;
        next_ = out + size;
        left_ -= pad + size;
        return out;
    }
    template <typename T>
    T* make()
    {
        return new (allocate(sizeof(T), alignof(T))) T();
    }
    template <typename T>
    T* copy(const std::vector<T>& items)
    {
        if (items.empty())
            return nullptr;
        T* out = static_cast<T*>(allocate(sizeof(T) * items.size(), alignof(T)));
        for (size_t i = 0; i < items.size(); ++i)
            new (out + i) T(items[i]);
        return out;
    }

private:
    void* allocateInNewBlock(size_t size, size_t align);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};

struct ParseOptions {
    // The engine's externals file declares functions without bodies (and some twice, for several classes).
    bool bodylessFunctions = false;
    // "a && b || c": the order the game evaluates such a line in is not documented, so this warns on request.
    bool warnMixedLogic = false;
};

struct ParsedFile {
    SourceText source;
    std::vector<Decl*> decls;  // top level, in the file's order; a list ("var int a, b;") gives one per name
    std::vector<Diagnostic> diagnostics;
    ParseOptions options;
    Arena arena;

    std::string_view text(Range r) const
    {
        return std::string_view(source.bytes().constData() + r.begin, r.end - r.begin);
    }
    bool hasErrors() const;
};

std::unique_ptr<ParsedFile> parseScript(SourceText source, const ParseOptions& options = {});

// True when the file is the engine's externals file ("Externals.d", any letter case).
bool isExternalsFile(const QString& path);

}  // namespace Script
