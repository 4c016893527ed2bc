/*
 * Checks the names and types of a parsed project in two stages. SemanticModel::build turns the two
 * names the compiler knows, the engine's built-ins and every top-level declaration and class
 * member into Symbols kept in fixed blocks, enters them in open-addressing NameTables (globals,
 * and members keyed by their class), links prototypes and instances to their parents and resolves
 * declared class types, collecting the declaration diagnostics. After that the model is only read:
 * checkAll runs a BodyChecker over each file on several threads, each thread with its own
 * NameMemo. The checker types expressions, calls, assignments, returns, conditions and constant
 * array sizes and indexes, and the findings are joined as declaration diagnostics followed by each
 * file's own, in file order.
 */
#include "language/script/SemanticChecker.h"

#include <QFileInfo>

#include <array>
#include <iterator>
#include <optional>

namespace Script {

namespace {

// Unknown is accepted by accepts() and intLike() in every position, so one unresolved name gives
// one report rather than a chain of mismatches.
enum class VK : uint8_t { Unknown, Void, Int, Float, String, Func, Instance };

// The type of a value as the checker sees it. Instances are symbol numbers to the engine, so they mix with
// integers; an integer literal may stand for a float.
struct Value {
    VK kind = VK::Unknown;
    // The class of an instance value; null for the plain "instance" type or a class that could not
    // be resolved.
    const Symbol* cls = nullptr;
    // Set for literals and for integer expressions built only from literals, such as 2*3; such an
    // integer may stand where a float is declared.
    bool literal = false;
};

QString text(std::string_view s)
{
    // Each byte becomes one character, so a UTF-8 name with non-ASCII letters shows as several
    // characters.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString quoted(std::string_view s)
{
    return QLatin1Char('"') + text(s) + QLatin1Char('"');
}

QString typeName(const Value& v)
{
    switch (v.kind) {
    case VK::Unknown: return QStringLiteral("?");
    case VK::Void: return QStringLiteral("void");
    case VK::Int: return QStringLiteral("int");
    case VK::Float: return QStringLiteral("float");
    case VK::String: return QStringLiteral("string");
    case VK::Func: return QStringLiteral("func");
    // An instance shows the name of its class when that is known.
    case VK::Instance: return v.cls ? text(v.cls->name) : QStringLiteral("instance");
    }
    return {};
}

bool intLike(const Value& v)
{
    // The kinds usable where the engine takes an integer: conditions, arithmetic operands,
    // indexes. Void, Float and String fail.
    return v.kind == VK::Unknown || v.kind == VK::Int || v.kind == VK::Instance || v.kind == VK::Func;
}

// Integers, functions and instances are all symbol numbers or numbers to the engine, and the shipped scripts
// pass each where another is declared (a function's owner given as an instance, instances as integers);
// strings and floats are told apart from them.
bool accepts(const Value& target, const Value& v)
{
    // Examples: a Float target accepts the literal 3 but not an int variable; an Int target
    // accepts a function or an instance; a Void target takes nothing except Unknown.
    if (target.kind == VK::Unknown || v.kind == VK::Unknown)
        return true;
    switch (target.kind) {
    case VK::Int:
    case VK::Func:
    case VK::Instance: return v.kind == VK::Int || v.kind == VK::Instance || v.kind == VK::Func;
    case VK::Float: return v.kind == VK::Float || (v.kind == VK::Int && v.literal);
    case VK::String: return v.kind == VK::String;
    case VK::Void: return false;
    case VK::Unknown: return true;
    }
    return true;
}

QString place(const ScriptProject& project, const Symbol* s)
{
    // Built-ins and the names the compiler knows have no file or no declaration, so they are
    // placed in "the engine". Otherwise the file name and the 1-based line of the declared name
    // are given; position() builds that file's line index on first use.
    if (s->file < 0 || s->file >= int(project.files.size()) || !s->decl)
        return QStringLiteral("the engine");
    const ParsedFile& f = *project.files[size_t(s->file)];
    return QStringLiteral("%1:%2")
        .arg(QFileInfo(f.source.path()).fileName())
        .arg(f.source.position(s->decl->nameRange.begin).line);
}

SymbolKind symbolKindOf(DeclKind k)
{
    switch (k) {
    case DeclKind::Const: return SymbolKind::Const;
    case DeclKind::Var: return SymbolKind::Var;
    case DeclKind::Func: return SymbolKind::Func;
    case DeclKind::Class: return SymbolKind::Class;
    case DeclKind::Prototype: return SymbolKind::Prototype;
    case DeclKind::Instance: return SymbolKind::Instance;
    }
    return SymbolKind::Var;
}

bool isAnyInstanceWord(const TypeRef& t)
{
    return t.kind == TypeKind::Named && sameName(t.name, "instance");
}

}  // namespace

const Symbol* NameTable::find(std::string_view name, size_t hash, const Symbol* owner) const
{
    if (slots_.empty())
        return nullptr;
    // The key mixes the name's hash with the owner, so members of different classes share one
    // table without clashing.
    const size_t key = keyHash(hash, owner);
    const size_t mask = slots_.size() - 1;
    // Linear probing over a power-of-two number of slots; the search ends at the first empty slot,
    // and insert() keeps at least a quarter of the slots empty.
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.symbol)
            return nullptr;
        if (slot.hash == key && slot.symbol->owner == owner && sameName(slot.symbol->name, name))
            return slot.symbol;
    }
}

// Returns null when the symbol is new. If a symbol with the same name and owner is already there,
// that first one is returned and the table is left unchanged; the caller decides whether to report
// it.
Symbol* NameTable::insert(Symbol* s)
{
    // Keeps entries at or below three quarters of the slots: with 64 slots, 48 entries fit and the
    // 49th first doubles the table to 128. An empty table grows to 64 before its first insert.
    if ((count_ + 1) * 4 > slots_.size() * 3)
        grow();
    const size_t key = keyHash(nameHash(s->name), s->owner);
    const size_t mask = slots_.size() - 1;
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.symbol) {
            slot = Slot{key, s};
            ++count_;
            return nullptr;
        }
        if (slot.hash == key && slot.symbol->owner == s->owner && sameName(slot.symbol->name, s->name))
            return slot.symbol;
    }
}

void NameTable::grow()
{
    std::vector<Slot> old = std::move(slots_);
    // Entries are placed again by their stored key, so no name is hashed twice; the old table held
    // no duplicates, so no names are compared.
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.symbol)
            continue;
        size_t i = slot.hash & mask;
        while (slots_[i].symbol)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void NameTable::reserve(size_t count)
{
    // Example: count 100 needs 101*4 = 404 <= slots*3, so the table grows 64 → 128 → 256.
    while ((count + 1) * 4 > slots_.size() * 3)
        grow();
}

void NameTable::clear()
{
    // Frees the slots; the next insert grows the table back to 64.
    slots_.clear();
    count_ = 0;
}

Symbol* SemanticModel::newSymbol()
{
    // Blocks of a fixed size never move, so Symbol pointers held by the tables stay valid as more
    // symbols are made; only build() drops the blocks.
    constexpr size_t kBlock = 4096;
    if (blocks_.empty() || used_ == kBlock) {
        blocks_.push_back(std::make_unique<Symbol[]>(kBlock));
        used_ = 0;
    }
    return &blocks_.back()[used_++];
}

const Symbol* SemanticModel::global(std::string_view name) const
{
    return globals_.find(name, nameHash(name));
}

const Symbol* SemanticModel::member(const Symbol* cls, std::string_view name) const
{
    return members_.find(name, nameHash(name), cls);
}

const Symbol* SemanticModel::classOf(const Symbol* s) const
{
    // Prototypes and instances lead through their parents to a class, e.g. instance → prototype →
    // class in three steps; any other symbol gives its typeClass, which may be null. The step cap
    // ends a loop of parents with null.
    for (int steps = 0; s && steps < 64; ++steps) {
        switch (s->kind) {
        case SymbolKind::Class: return s;
        case SymbolKind::Prototype:
        case SymbolKind::Instance: s = s->parent; break;
        default: return s->typeClass;
        }
    }
    return nullptr;
}

void SemanticModel::declare(Symbol* s, std::vector<Diagnostic>& out)
{
    // The first declaration keeps the name; a later one is reported, naming where the first is. s
    // must come from a file, since its file index is used.
    const Symbol* first = globals_.insert(s);
    if (!first)
        return;
    // The externals file declares some engine functions once per class they take; the first one stands.
    if (first->external && s->external)
        return;
    const ParsedFile& f = *project_->files[size_t(s->file)];
    out.push_back(
        makeDiagnostic(Code::Duplicate, f.source, s->decl->nameRange, {quoted(s->name), place(*project_, first)}));
}

void SemanticModel::resolveType(Symbol* s, std::vector<Diagnostic>& out)
{
    // Only named types need resolving; int, float and the like are complete.
    const TypeRef& t = s->decl->type;
    if (t.kind != TypeKind::Named)
        return;
    if (isAnyInstanceWord(t)) {
        s->anyInstance = true;
        return;
    }
    // A class, prototype or instance name used as a type resolves to its class.
    const Symbol* target = global(t.name);
    if (target && (target->kind == SymbolKind::Class || target->kind == SymbolKind::Prototype ||
                   target->kind == SymbolKind::Instance)) {
        s->typeClass = classOf(target);
        return;
    }
    // The externals file names the game's classes; a project without them (the fight AI's) uses none of it.
    if (s->file < 0 || s->external)
        return;
    const ParsedFile& f = *project_->files[size_t(s->file)];
    out.push_back(makeDiagnostic(Code::UnknownType, f.source, t.range, {quoted(t.name)}));
}

// The order matters: every global is entered before any parent or type is resolved, so a
// declaration may name a class or parent that appears later in the files.
void SemanticModel::build(const ScriptProject& project)
{
    project_ = &project;
    haveExternals_ = project.externalsFile >= 0;
    blocks_.clear();
    used_ = 0;
    globals_.clear();
    members_.clear();
    declDiagnostics_.clear();
    std::vector<Symbol*> typed;
    std::vector<Symbol*> derived;
    // Sized for all top-level declarations plus the two names below; members go to their own
    // table, which is not reserved.
    size_t declarations = 2 + (project.engine ? project.engine->decls.size() : 0);
    for (const auto& file : project.files)
        declarations += file->decls.size();
    globals_.reserve(declarations);
    // Names the game's compiler knows by itself: "no function" for function arguments, and a null instance.
    for (const auto& [name, type] : {std::pair{std::string_view("NOFUNC"), TypeKind::Func},
                                     std::pair{std::string_view("NULL"), TypeKind::Unknown}}) {
        Symbol* s = newSymbol();
        s->kind = SymbolKind::Const;
        s->name = name;
        s->type = type;
        s->external = true;
        globals_.insert(s);
    }
    // Engine symbols are entered before the files, so a file that declares the same name again is
    // reported with "the engine" as the first place, unless it is the externals file.
    if (project.engine) {
        for (const Decl* d : project.engine->decls) {
            Symbol* s = newSymbol();
            s->kind = symbolKindOf(d->kind);
            s->name = d->name;
            s->decl = d;
            s->type = d->type.kind;
            s->external = true;
            globals_.insert(s);
            typed.push_back(s);
        }
    }
    for (size_t fi = 0; fi < project.files.size(); ++fi) {
        const ParsedFile& file = *project.files[fi];
        for (const Decl* d : file.decls) {
            Symbol* s = newSymbol();
            s->kind = symbolKindOf(d->kind);
            s->name = d->name;
            s->decl = d;
            s->file = int(fi);
            s->type = d->type.kind;
            s->external = int(fi) == project.externalsFile;
            // A declaration without a name still takes a symbol but is entered nowhere and typed
            // nowhere.
            if (d->name.empty())
                continue;
            declare(s, declDiagnostics_);
            // Prototypes and instances wait until every global is entered, since their parent may
            // be declared later.
            if (d->kind == DeclKind::Prototype || d->kind == DeclKind::Instance)
                derived.push_back(s);
            else
                typed.push_back(s);
            if (d->kind == DeclKind::Class) {
                for (uint32_t m = 0; m < d->memberCount; ++m) {
                    const Decl* md = d->members[m];
                    Symbol* ms = newSymbol();
                    ms->kind = SymbolKind::Member;
                    ms->name = md->name;
                    ms->decl = md;
                    ms->file = int(fi);
                    ms->type = md->type.kind;
                    ms->owner = s;
                    // Two members with the same name in one class are reported; members of
                    // different classes never clash, because the owner is part of the key.
                    if (const Symbol* first = members_.insert(ms)) {
                        declDiagnostics_.push_back(makeDiagnostic(Code::Duplicate, file.source, md->nameRange,
                                                                  {quoted(md->name), place(project, first)}));
                    }
                    typed.push_back(ms);
                }
            }
        }
    }
    // An instance may derive from a class, a prototype or another instance; a prototype only from
    // a class or a prototype. An unknown parent is reported only when a parent name was written.
    for (Symbol* s : derived) {
        const Symbol* p = global(s->decl->parent);
        if (p && (p->kind == SymbolKind::Class || p->kind == SymbolKind::Prototype ||
                  (p->kind == SymbolKind::Instance && s->kind == SymbolKind::Instance))) {
            s->parent = p;
        } else if (!s->decl->parent.empty()) {
            const ParsedFile& f = *project.files[size_t(s->file)];
            declDiagnostics_.push_back(
                makeDiagnostic(Code::UnknownParent, f.source, s->decl->parentRange, {quoted(s->decl->parent)}));
        }
    }
    // Runs after the parents are linked, because classOf() on a prototype or instance follows
    // them.
    for (Symbol* s : typed)
        resolveType(s, declDiagnostics_);
}

// Walks the bodies of one file.
class BodyChecker {
public:
    // One checker walks one file on one thread; findings go to the caller's vector, and the memo
    // belongs to the calling thread.
    BodyChecker(const SemanticModel& model, int fileIndex, NameMemo& memo, std::vector<Diagnostic>& out)
        : model_(model), file_(*model.project_->files[size_t(fileIndex)]), fileIndex_(fileIndex), memo_(memo), out_(out)
    {
    }

    void run()
    {
        // checkDecl() resets the per-declaration state, so nothing from one declaration is seen by
        // the next.
        for (const Decl* d : file_.decls)
            checkDecl(d);
    }

private:
    void report(Code code, Range range, QStringList args)
    {
        out_.push_back(makeDiagnostic(code, file_.source, range, std::move(args)));
    }

    // --- types ------------------------------------------------------------------------------------------------
    const Symbol* classNamed(std::string_view name) const
    {
        // An unknown name gives null; otherwise the class is found as classOf() finds it.
        const Symbol* s = global(name);
        if (!s)
            return nullptr;
        return model_.classOf(s);
    }

    // classNamed() of a declared type, remembered by the declaration: the same few class-typed variables and
    // parameters ("self", "other", the engine functions' C_NPC) come up in nearly every line.
    const Symbol* classOfType(const TypeRef& t) const
    {
        // A direct-mapped cache of 256 slots keyed by the TypeRef's address; dividing by the
        // alignment spreads neighbouring TypeRefs over different slots. A collision just
        // overwrites the slot and the class is looked up again; null results are cached too.
        TypeClass& slot = typeClasses_[(reinterpret_cast<uintptr_t>(&t) / alignof(TypeRef)) % kTypeClasses];
        if (slot.type != &t) {
            slot.type = &t;
            slot.cls = classNamed(t.name);
        }
        return slot.cls;
    }

    Value valueOfType(const TypeRef& t) const
    {
        switch (t.kind) {
        case TypeKind::Unknown: return {};
        case TypeKind::Void: return {VK::Void};
        case TypeKind::Int: return {VK::Int};
        case TypeKind::Float: return {VK::Float};
        case TypeKind::String: return {VK::String};
        case TypeKind::Func: return {VK::Func};
        case TypeKind::Named:
            // The plain "instance" type is an instance of no particular class.
            if (isAnyInstanceWord(t))
                return {VK::Instance};
            return {VK::Instance, classOfType(t)};
        }
        return {};
    }

    Value valueOfSymbol(const Symbol* s) const
    {
        // Class, prototype and instance names are themselves instance values of their class.
        switch (s->kind) {
        case SymbolKind::Func: return {VK::Func};
        case SymbolKind::Class:
        case SymbolKind::Prototype:
        case SymbolKind::Instance: return {VK::Instance, model_.classOf(s)};
        default:
            // Symbols without a declaration carry only a stored type: NOFUNC gives a function,
            // NULL Unknown, and a named type (as "slf" has) gives an instance of the symbol's
            // typeClass.
            if (!s->decl) {
                if (s->type == TypeKind::Named)
                    return {VK::Instance, s->typeClass};
                TypeRef t;
                t.kind = s->type;
                return valueOfType(t);
            }
            return valueOfType(s->decl->type);
        }
    }

    // --- names ------------------------------------------------------------------------------------------------
    const Symbol* lookup(std::string_view name) const { return lookup(name, nameHash(name)); }

    const Symbol* lookup(std::string_view name, size_t hash) const
    {
        // Scope order: the function's parameters and locals, then members of the class being set
        // up, then "slf", then globals, so a local or member hides a global of the same name.
        for (size_t i = locals_.size(); i-- > 0;) {
            if (localHashes_[i] == hash && sameName(locals_[i].name, name))
                return &locals_[i];
        }
        if (scopeClass_) {
            if (const Symbol* m = member(scopeClass_, name, hash))
                return m;
            // Inside an instance or prototype, "slf" is the object being set up.
            if (sameName(name, "slf"))
                return &slf_;
        }
        return global(name, hash);
    }

    const Symbol* global(std::string_view name) const { return global(name, nameHash(name)); }
    const Symbol* global(std::string_view name, size_t hash) const
    {
        // Global lookups go through the thread's memo, which is given the model's lookup to use.
        return memo_.find(name, hash, nullptr, [&] { return model_.global(name, hash); });
    }
    const Symbol* member(const Symbol* cls, std::string_view name, size_t hash) const
    {
        return memo_.find(name, hash, cls, [&] { return model_.member(cls, name, hash); });
    }

    void addLocal(const Decl* d, SymbolKind kind)
    {
        const size_t hash = nameHash(d->name);
        // A second parameter or local with the same name in one function is reported against the
        // line of the first and is not added.
        for (size_t i = 0; i < locals_.size(); ++i) {
            const Symbol& l = locals_[i];
            if (localHashes_[i] == hash && sameName(l.name, d->name)) {
                report(Code::Duplicate, d->nameRange,
                       {quoted(d->name), QStringLiteral("%1:%2")
                                             .arg(QFileInfo(file_.source.path()).fileName())
                                             .arg(file_.source.position(l.decl->nameRange.begin).line)});
                return;
            }
        }
        Symbol s;
        s.kind = kind;
        s.name = d->name;
        s.decl = d;
        s.file = fileIndex_;
        s.type = d->type.kind;
        // Unlike globals, whose types resolveType() handles, a local's unknown class type is
        // reported here, once per local.
        if (d->type.kind == TypeKind::Named && !isAnyInstanceWord(d->type)) {
            s.typeClass = classOfType(d->type);
            if (!s.typeClass)
                report(Code::UnknownType, d->type.range, {quoted(d->type.name)});
        }
        locals_.push_back(s);
        localHashes_.push_back(hash);
    }

    // --- declarations -----------------------------------------------------------------------------------------
    void checkDecl(const Decl* d)
    {
        locals_.clear();
        localHashes_.clear();
        scopeClass_ = nullptr;
        function_ = nullptr;
        switch (d->kind) {
        case DeclKind::Const: checkConst(d, false); break;
        case DeclKind::Var: checkArraySize(d, false); break;
        case DeclKind::Func:
            // Parameters are added first, so a local with a parameter's name is reported as a
            // duplicate.
            function_ = d;
            for (uint32_t i = 0; i < d->paramCount; ++i) {
                checkArraySize(d->params[i], false);
                addLocal(d->params[i], SymbolKind::Param);
            }
            // A local belongs to the whole function: the scripts use some before the line that declares them.
            if (d->body)
                collectLocals(*d->body);
            if (d->body)
                checkBlock(*d->body);
            break;
        case DeclKind::Prototype:
        case DeclKind::Instance:
            if (d->body) {
                // The body's class comes from this declaration's own symbol only if it won the
                // name; a duplicate that lost falls back to its parent's class.
                const Symbol* self = global(d->name);
                if (self && self->decl != d)
                    self = nullptr;
                scopeClass_ = self ? model_.classOf(self) : nullptr;
                if (!scopeClass_) {
                    const Symbol* p = global(d->parent);
                    scopeClass_ = p ? model_.classOf(p) : nullptr;
                }
                // "slf" is typed as the object being set up.
                slf_.typeClass = scopeClass_;
                checkBlock(*d->body);
            }
            break;
        case DeclKind::Class:
            // Class members have no bodies; only their array sizes are checked.
            for (uint32_t i = 0; i < d->memberCount; ++i)
                checkArraySize(d->members[i], false);
            break;
        }
    }

    // An array's size is a positive integer constant; a constant array gets exactly that many values.
    void checkArraySize(const Decl* d, bool local)
    {
        if (!d->arraySize)
            return;
        // typeOf() reports unknown names in the size; if it reported anything, no second report
        // about the size follows.
        const size_t reported = out_.size();
        typeOf(d->arraySize);
        if (out_.size() != reported)
            return;  // an unknown name in the size has its own report
        // Example: "var int a[N];" with "const int N = 3;" gives 3; 0, a negative value or a
        // non-constant gives BadArraySize.
        const std::optional<int32_t> size = constantValue(d->arraySize, local, 0);
        if (!size || *size <= 0) {
            report(Code::BadArraySize, d->arraySize->range, {quoted(d->name)});
            return;
        }
        // Only braced constant arrays are counted: "const int x[3] = {1, 2};" is reported as 3
        // expected and 2 given.
        if (d->kind == DeclKind::Const && d->braceInit && d->initCount != uint32_t(*size)) {
            report(Code::InitialiserCount, d->initRange,
                   {quoted(d->name), QString::number(*size), QString::number(d->initCount)});
        }
    }

    void checkConst(const Decl* d, bool local)
    {
        checkArraySize(d, local);
        const Value target = valueOfType(d->type);
        // A single initialiser and each braced item are checked against the declared type.
        if (d->init)
            expectValue(target, d->init);
        for (uint32_t i = 0; i < d->initCount; ++i)
            expectValue(target, d->inits[i]);
    }

    void expectValue(const Value& target, const Expr* e)
    {
        const Value v = typeOf(e);
        if (!accepts(target, v))
            report(Code::TypeMismatch, e->range, {typeName(target), typeName(v)});
    }

    void collectLocals(const Block& b)
    {
        // Only the branches of if statements are entered, since those are the only nested blocks
        // among the statement kinds.
        for (uint32_t i = 0; i < b.count; ++i) {
            const Stmt* s = b.stmts[i];
            if (s->kind == StmtKind::Decl)
                addLocal(s->decl, SymbolKind::Local);
            else if (s->kind == StmtKind::If)
                for (uint32_t k = 0; k < s->branchCount; ++k)
                    collectLocals(s->branches[k].body);
        }
    }

    // --- statements -------------------------------------------------------------------------------------------
    void checkBlock(const Block& b)
    {
        for (uint32_t i = 0; i < b.count; ++i)
            checkStmt(b.stmts[i]);
    }

    void checkStmt(const Stmt* s)
    {
        switch (s->kind) {
        case StmtKind::Expr:
            // An expression statement may have no expression.
            if (s->target)
                typeOf(s->target);
            break;
        case StmtKind::Assign: checkAssign(s); break;
        case StmtKind::If:
            for (uint32_t i = 0; i < s->branchCount; ++i) {
                // An else branch has no condition.
                if (s->branches[i].condition)
                    expectCondition(s->branches[i].condition);
                checkBlock(s->branches[i].body);
            }
            break;
        case StmtKind::Return:
            if (s->value) {
                const Value v = typeOf(s->value);
                // Outside a function (in an instance or prototype body) a returned value is typed
                // but not compared; a return without a value is not checked.
                if (function_) {
                    const Value r = valueOfType(function_->type);
                    if (!accepts(r, v))
                        report(Code::TypeMismatch, s->value->range, {typeName(r), typeName(v)});
                }
            }
            break;
        case StmtKind::Decl:
            if (s->decl->kind == DeclKind::Const)
                checkConst(s->decl, true);
            else
                checkArraySize(s->decl, true);
            // Within a function the locals were collected beforehand; in other bodies a
            // declaration becomes visible only from where it appears.
            if (!function_)
                addLocal(s->decl, SymbolKind::Local);
            break;
        case StmtKind::Empty:
        case StmtKind::Error: break;
        }
    }

    void expectCondition(const Expr* e)
    {
        const Value v = typeOf(e);
        // A condition must be usable as an integer, e.g. a string condition is reported as int
        // expected.
        if (!intLike(v))
            report(Code::TypeMismatch, e->range, {QStringLiteral("int"), typeName(v)});
    }

    void checkAssign(const Stmt* s)
    {
        const Expr* t = s->target;
        // A target that failed to parse is not checked, and neither is its value.
        if (t->kind == ExprKind::Error)
            return;
        // With an unknown name as root the target counts as assignable, leaving the report to
        // typeOf().
        bool assignable = t->kind == ExprKind::Member || t->kind == ExprKind::Index || t->kind == ExprKind::Name;
        const Expr* root = t;
        while (root->kind == ExprKind::Index)
            root = root->a;
        // Indexes are peeled off, so for "a[2] = 1" the kind of "a" decides; functions, classes
        // and prototypes cannot be assigned.
        if (root->kind == ExprKind::Name) {
            if (const Symbol* sym = lookup(root->text)) {
                // Instances declared without a body ("instance self, other (C_NPC);") are the scripts' object
                // variables; the game's compiler lets a constant be assigned too (Ikarus keeps addresses in
                // constants so that they survive loading a saved game).
                assignable = sym->kind == SymbolKind::Const || sym->kind == SymbolKind::Var ||
                             sym->kind == SymbolKind::Member || sym->kind == SymbolKind::Param ||
                             sym->kind == SymbolKind::Local || sym->kind == SymbolKind::Instance;
            }
        }
        // The target is typed before the assignability check, so its unknown names are reported
        // either way.
        const Value tv = typeOf(t);
        if (!assignable) {
            report(Code::NotAssignable, t->range, {quoted(file_.text(t->range))});
            // The value is still walked so that its own names get checked.
            typeOf(s->value);
            return;
        }
        if (s->op != Tok::Assign) {
            // += -= *= /= are integer arithmetic.
            if (!intLike(tv) || tv.kind == VK::Func) {
                report(Code::TypeMismatch, t->range, {QStringLiteral("int"), typeName(tv)});
                typeOf(s->value);
                return;
            }
            expectValue(Value{VK::Int}, s->value);
            return;
        }
        expectValue(tv, s->value);
    }

    // --- expressions ------------------------------------------------------------------------------------------
    Value typeOf(const Expr* e)
    {
        switch (e->kind) {
        // Literals are marked so that, for example, 3 can stand where a float is declared.
        case ExprKind::IntLit: return {VK::Int, nullptr, true};
        case ExprKind::FloatLit: return {VK::Float, nullptr, true};
        case ExprKind::StringLit: return {VK::String, nullptr, true};
        case ExprKind::Paren: return typeOf(e->a);
        case ExprKind::Error: return {};
        case ExprKind::Name: {
            const Symbol* s = lookup(e->text);
            // Index reads this right after typing its base to learn which array is indexed.
            named_ = s;
            if (!s) {
                report(Code::UnknownName, e->nameRange, {quoted(e->text)});
                return {};
            }
            return valueOfSymbol(s);
        }
        case ExprKind::Member: {
            const Value base = typeOf(e->a);
            named_ = nullptr;
            // A member of a non-instance, or of an instance whose class is not known, is Unknown
            // without a report.
            if (base.kind != VK::Instance || !base.cls)
                return {};
            const Symbol* m = member(base.cls, e->text, nameHash(e->text));
            named_ = m;
            if (!m) {
                report(Code::UnknownMember, e->nameRange, {quoted(base.cls->name), quoted(e->text)});
                return {};
            }
            return valueOfSymbol(m);
        }
        case ExprKind::Index: {
            named_ = nullptr;
            const Value base = typeOf(e->a);
            // Only a plain name or member base names an array; for a[i][j] the outer index has an
            // index as its base, so only the inner one is range-checked.
            const Symbol* array = e->a->kind == ExprKind::Name || e->a->kind == ExprKind::Member ? named_ : nullptr;
            const Value index = typeOf(e->b);
            if (!intLike(index))
                report(Code::TypeMismatch, e->b->range, {QStringLiteral("int"), typeName(index)});
            else if (array)
                checkIndex(array, e->b);
            // Cleared so that an enclosing index does not take this array as its own.
            named_ = nullptr;
            return base;
        }
        case ExprKind::Call: return typeOfCall(e);
        case ExprKind::Unary: {
            Value v = typeOf(e->a);
            // -1.5 stays a float literal; any other unary use needs an integer.
            if ((e->op == Tok::Minus || e->op == Tok::Plus) && v.kind == VK::Float && v.literal)
                return v;
            if (!intLike(v)) {
                report(Code::TypeMismatch, e->a->range, {QStringLiteral("int"), typeName(v)});
                return {VK::Int};
            }
            // Example: -3 stays an integer literal, so it is still accepted where a float is
            // declared.
            return {VK::Int, nullptr, v.literal && v.kind == VK::Int};
        }
        case ExprKind::Binary: {
            const Value a = typeOf(e->a);
            const Value b = typeOf(e->b);
            // Only the first failing operand is reported. Every binary result is an integer,
            // comparisons and logic included, and it is a literal only when both operands are.
            if (!intLike(a))
                report(Code::TypeMismatch, e->a->range, {QStringLiteral("int"), typeName(a)});
            else if (!intLike(b))
                report(Code::TypeMismatch, e->b->range, {QStringLiteral("int"), typeName(b)});
            return {VK::Int, nullptr, a.literal && b.literal};
        }
        }
        return {};
    }

    // A constant index into an array of constant size lies inside it.
    void checkIndex(const Symbol* array, const Expr* index)
    {
        const Decl* d = array->decl;
        // Only arrays declared with a size can be checked.
        if (!d || !d->isArray || !d->arraySize)
            return;
        // A local array's size may name the function's local constants.
        const bool local = array->kind == SymbolKind::Local || array->kind == SymbolKind::Param;
        const std::optional<int32_t> size = constantValue(d->arraySize, local, 0);
        if (!size || *size <= 0)
            return;
        // Example: index 5 into an array of size 5 is reported, since 5 >= 5; a non-constant index
        // is not checked.
        const std::optional<int32_t> at = constantValue(index, true, 0);
        if (at && (*at < 0 || *at >= *size))
            report(Code::IndexOutOfRange, index->range,
                   {QString::number(*at), quoted(array->name), QString::number(*size)});
    }

    // The value of an integer constant expression as the game's compiler works it out: literals, integer
    // constants with one value, operators and parentheses; none for anything else (variables, calls, floats,
    // strings, a division by zero, a constant defined through itself). `local` looks names up among the
    // function's locals first, else among the globals only.
    std::optional<int32_t> constantValue(const Expr* e, bool local, int depth) const
    {
        // The depth cap ends a constant defined through itself, such as "const int A = A;", with
        // no value.
        if (depth > 32)
            return std::nullopt;
        switch (e->kind) {
        case ExprKind::IntLit: {
            uint32_t v = 0;
            // Only plain decimal digits are read; the value wraps modulo 2^32, so 4294967295 gives
            // -1.
            for (char c : e->text) {
                if (c < '0' || c > '9')
                    return std::nullopt;
                v = v * 10u + uint32_t(c - '0');
            }
            return int32_t(v);
        }
        case ExprKind::Paren: return constantValue(e->a, local, depth + 1);
        case ExprKind::Name: {
            const Symbol* s = local ? lookup(e->text) : global(e->text);
            if (!s || !s->decl)
                return std::nullopt;
            const Decl* d = s->decl;
            if (d->kind != DeclKind::Const || d->isArray || d->type.kind != TypeKind::Int || !d->init)
                return std::nullopt;
            // A constant's initialiser is evaluated in local mode only when the constant is itself
            // a local.
            return constantValue(d->init, s->kind == SymbolKind::Local, depth + 1);
        }
        case ExprKind::Unary: {
            const std::optional<int32_t> a = constantValue(e->a, local, depth + 1);
            if (!a)
                return std::nullopt;
            // Unsigned arithmetic makes negation and overflow wrap, e.g. -(-2147483648) stays
            // -2147483648.
            const uint32_t u = uint32_t(*a);
            switch (e->op) {
            case Tok::Minus: return int32_t(0u - u);
            case Tok::Plus: return *a;
            case Tok::Not: return *a == 0 ? 1 : 0;
            case Tok::Tilde: return int32_t(~u);
            default: return std::nullopt;
            }
        }
        case ExprKind::Binary: {
            const std::optional<int32_t> a = constantValue(e->a, local, depth + 1);
            // The right side is evaluated only when the left has a value.
            const std::optional<int32_t> b = a ? constantValue(e->b, local, depth + 1) : std::nullopt;
            if (!a || !b)
                return std::nullopt;
            const int32_t x = *a, y = *b;
            const uint32_t ux = uint32_t(x), uy = uint32_t(y);
            switch (e->op) {
            case Tok::Plus: return int32_t(ux + uy);
            case Tok::Minus: return int32_t(ux - uy);
            case Tok::Star: return int32_t(ux * uy);
            case Tok::Slash:
            case Tok::Percent:
                // Division or remainder by zero, and INT32_MIN divided by -1 (which does not fit),
                // give no value.
                if (y == 0 || (x == INT32_MIN && y == -1))
                    return std::nullopt;
                return e->op == Tok::Slash ? x / y : x % y;
            case Tok::ShiftLeft:
            case Tok::ShiftRight:
                // Shift counts outside 0..31 give no value; a right shift of a negative number
                // keeps its sign.
                if (y < 0 || y > 31)
                    return std::nullopt;
                return e->op == Tok::ShiftLeft ? int32_t(ux << y) : x >> y;
            case Tok::And: return int32_t(ux & uy);
            case Tok::Or: return int32_t(ux | uy);
            case Tok::Less: return x < y ? 1 : 0;
            case Tok::LessEqual: return x <= y ? 1 : 0;
            case Tok::Greater: return x > y ? 1 : 0;
            case Tok::GreaterEqual: return x >= y ? 1 : 0;
            case Tok::Equal: return x == y ? 1 : 0;
            case Tok::NotEqual: return x != y ? 1 : 0;
            // && and || give 0 or 1, with both sides already evaluated.
            case Tok::AndAnd: return x && y ? 1 : 0;
            case Tok::OrOr: return x || y ? 1 : 0;
            default: return std::nullopt;
            }
        }
        default: return std::nullopt;
        }
    }

    Value typeOfCall(const Expr* e)
    {
        // A call names a function, whatever local of the same name the function has ("timer = Timer();").
        const size_t hash = nameHash(e->text);
        const Symbol* s = global(e->text, hash);
        // If the global is not a function, the usual scope lookup follows; a local, parameter or
        // member found there is reported as not callable.
        if (!s || s->kind != SymbolKind::Func)
            s = lookup(e->text, hash);
        if (!s) {
            // Without the externals file the engine's functions are not known: a call to an undeclared name is
            // taken as one, with its arguments unchecked.
            if (model_.haveExternals_)
                report(Code::UnknownName, e->nameRange, {quoted(e->text)});
            for (uint32_t i = 0; i < e->argCount; ++i)
                typeOf(e->args[i]);
            return {};
        }
        if (s->kind != SymbolKind::Func) {
            report(Code::NotCallable, e->nameRange, {quoted(e->text)});
            for (uint32_t i = 0; i < e->argCount; ++i)
                typeOf(e->args[i]);
            return {};
        }
        const Decl* f = s->decl;
        // A wrong argument count is reported, but arguments are still checked as far as there are
        // parameters; extra arguments are only typed.
        if (f->paramCount != e->argCount) {
            report(Code::ArgumentCount, e->range,
                   {quoted(s->name), QString::number(f->paramCount), QString::number(e->argCount)});
        }
        for (uint32_t i = 0; i < e->argCount; ++i) {
            const Value v = typeOf(e->args[i]);
            if (i >= f->paramCount)
                continue;
            const Value p = valueOfType(f->params[i]->type);
            if (!accepts(p, v)) {
                report(Code::ArgumentType, e->args[i]->range,
                       {QString::number(i + 1), quoted(s->name), typeName(p), typeName(v)});
            }
        }
        // The call's value is the function's declared return type.
        return valueOfType(f->type);
    }

    const SemanticModel& model_;
    const ParsedFile& file_;
    int fileIndex_;
    NameMemo& memo_;
    std::vector<Diagnostic>& out_;
    // The current function's parameters and locals, in the order they were added; localHashes_
    // runs parallel to it.
    std::vector<Symbol> locals_;
    struct TypeClass {
        const TypeRef* type = nullptr;
        const Symbol* cls = nullptr;
    };
    static constexpr size_t kTypeClasses = 256;
    // mutable so that the const classOfType() can fill it; it stays valid for the checker's whole
    // life because the TypeRefs live in the project's arenas.
    mutable std::array<TypeClass, kTypeClasses> typeClasses_{};
    std::vector<size_t> localHashes_;  // nameHash() of each local's name
    // The class of the instance or prototype body being checked; null elsewhere, which turns off
    // member lookup and "slf".
    const Symbol* scopeClass_ = nullptr;
    // The function being checked; null in instance and prototype bodies and in declarations
    // outside functions.
    const Decl* function_ = nullptr;
    const Symbol* named_ = nullptr;  // the symbol the last name or member typeOf() looked at
    // One "slf" per checker, given its class at the start of each instance or prototype body.
    Symbol slf_{SymbolKind::Var, "slf", nullptr, -1, TypeKind::Named};
};

std::vector<Diagnostic> SemanticModel::checkFile(int fileIndex) const
{
    // A fresh memo per call; checkAll passes one memo per thread instead.
    NameMemo memo;
    return checkFile(fileIndex, memo);
}

std::vector<Diagnostic> SemanticModel::checkFile(int fileIndex, NameMemo& memo) const
{
    std::vector<Diagnostic> out;
    // Empty before build() has run or for an index outside `files`.
    if (!project_ || fileIndex < 0 || fileIndex >= int(project_->files.size()))
        return out;
    BodyChecker(*this, fileIndex, memo, out).run();
    return out;
}

std::vector<Diagnostic> SemanticModel::checkAll(const ScriptProject& project, int threads)
{
    // build() starts the model again from nothing, so every call reflects only this project.
    build(project);
    // The model only answers questions from here on, so the files' bodies are walked several at once; each
    // thread keeps its own memo, and the findings are put together in file order.
    const int count = int(project.files.size());
    const int used = threadsFor(threads, count);
    std::vector<NameMemo> memos(static_cast<size_t>(used));
    std::vector<std::vector<Diagnostic>> found(static_cast<size_t>(count));
    forEachIndex(count, used, [&](int i, int worker) {
        // Not walked: its bodies are empty and its declarations were already checked by build().
        if (i == project.externalsFile)
            return;  // declarations only, with empty bodies
        // found[i] is written by one worker only, and each worker uses only the memo of its own
        // index.
        found[size_t(i)] = checkFile(i, memos[size_t(worker)]);
    });
    // Declaration findings first, then each file's findings in file order, whatever the number of
    // threads.
    std::vector<Diagnostic> out = declDiagnostics_;
    for (std::vector<Diagnostic>& more : found)
        out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return out;
}

}  // namespace Script
