/*
 * Turns one script file into a declaration tree with diagnostics. parseScript lexes into a
 * per-thread token buffer, reports and drops tokens that start no token, then runs a
 * recursive-descent Parser over the rest. The Parser builds nodes in the file's arena; names and
 * literals are views into the file's source bytes, not copies. Its first fault sets recovering_,
 * which silences further reports and unwinds the parse functions until a recovery point clears it:
 * syncTopLevel at file level, skipStatement in blocks and classes, or a ";" reached by
 * expectSemicolon. Block statements and call arguments share the list_ stack, and if-branches
 * share branches_.
 */
#include "language/script/ScriptParser.h"

#include <QFileInfo>

#include <algorithm>

namespace Script {

// Opens a block that is at least 64 KiB, or larger when one request needs more. The request is cut
// from the front, and the rest of the block is left for later allocations.
void* Arena::allocateInNewBlock(size_t size, size_t align)
{
    // The extra align bytes cover the worst padding of align - 1. For example, a 100 000-byte
    // request with align 8 gets a 100 008-byte block, and at most 7 pad bytes plus the 100 000
    // always fit.
    const size_t blockSize = std::max<size_t>(size + align, 64 * 1024);
    // Left uninitialised: every node is constructed in place, and clearing the block costs more than the parse
    // of a small file.
    blocks_.push_back(std::unique_ptr<char[]>(new char[blockSize]));
    next_ = blocks_.back().get();
    left_ = blockSize;
    // Rounds next_ up to a multiple of align, which this mask needs to be a power of two. With
    // align 8 and an address ending in 3, pad is (8 - 3) & 7 = 5; with an aligned address it is (8
    // - 0) & 7 = 0.
    const size_t pad = (align - (reinterpret_cast<uintptr_t>(next_) & (align - 1))) & (align - 1);
    char* out = next_ + pad;
    next_ = out + size;
    // left_ now counts only the bytes after the returned node.
    left_ -= pad + size;
    return out;
}

// Only Error severity counts, so a file with only warnings, such as MixedLogic, has no errors.
bool ParsedFile::hasErrors() const
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

bool isExternalsFile(const QString& path)
{
    // Only the file name is compared, ignoring case and directory, so "scripts/EXTERNALS.D"
    // matches too.
    return QFileInfo(path).fileName().compare(QLatin1String("Externals.d"), Qt::CaseInsensitive) == 0;
}

namespace {

// The six words that open a file-level declaration. const and var also open local declarations,
// which is why startsOnlyTopLevel leaves them out.
bool startsTopLevel(const Token& t)
{
    return t.kind == Tok::Name && (t.keyword == Kw::Func || t.keyword == Kw::Instance || t.keyword == Kw::Prototype ||
                                   t.keyword == Kw::Class || t.keyword == Kw::Const || t.keyword == Kw::Var);
}

// Words that never start a statement: seen where a statement should be, the body before them was not closed.
bool startsOnlyTopLevel(const Token& t)
{
    return t.kind == Tok::Name &&
           (t.keyword == Kw::Func || t.keyword == Kw::Instance || t.keyword == Kw::Prototype || t.keyword == Kw::Class);
}

bool isAssignOp(Tok t)
{
    return t == Tok::Assign || t == Tok::PlusAssign || t == Tok::MinusAssign || t == Tok::StarAssign ||
           t == Tok::SlashAssign;
}

// Binding strength of binary operators, as in C; 0 for anything else.
int precedence(Tok t)
{
    // In "a + b * c << d", "*" (9) binds before "+" (8), which binds before "<<" (7). Assignment
    // operators get 0, so an expression stops in front of them and parseStatement takes them.
    switch (t) {
    case Tok::OrOr: return 1;
    case Tok::AndAnd: return 2;
    case Tok::Or: return 3;
    case Tok::And: return 4;
    case Tok::Equal:
    case Tok::NotEqual: return 5;
    case Tok::Less:
    case Tok::LessEqual:
    case Tok::Greater:
    case Tok::GreaterEqual: return 6;
    case Tok::ShiftLeft:
    case Tok::ShiftRight: return 7;
    case Tok::Plus:
    case Tok::Minus: return 8;
    case Tok::Star:
    case Tok::Slash:
    case Tok::Percent: return 9;
    default: return 0;
    }
}

// Holds references to the file and the token list, so both must outlive it. It keeps one position
// pos_ into the tokens and moves only forward.
class Parser {
public:
    // data_ is the same buffer whose byte offsets the tokens' begin and end hold.
    Parser(ParsedFile& out, const std::vector<Token>& tokens)
        : out_(out), arena_(out.arena), data_(out.source.bytes().constData()), tokens_(tokens)
    {
    }

    void parseFile()
    {
        // Each pass handles one declaration, a stray ";" or one reported fault.
        while (cur().kind != Tok::End) {
            const size_t start = pos_;
            if (cur().kind == Tok::Semicolon) {
                advance();  // a stray ";" between declarations does no harm
                continue;
            }
            if (startsTopLevel(cur())) {
                parseDeclaration(out_.decls, true);
            } else {
                report(cur(), "declaration");
            }
            // After a fault the rest of the broken declaration is skipped up to the next
            // declaration word. Clearing the flag re-arms reporting for that declaration.
            if (recovering_) {
                syncTopLevel();
                recovering_ = false;
            }
            // Guarantees progress: a pass that consumed nothing would otherwise loop forever on
            // the same token.
            if (pos_ == start)
                advance();
        }
    }

private:
    // --- tokens ---------------------------------------------------------------------------------------------
    const Token& cur() const { return tokens_[pos_]; }
    // Clamps to the last token, which is Tok::End, so look-ahead past the text reads End instead
    // of out of range.
    const Token& peek(size_t k) const { return tokens_[std::min(pos_ + k, tokens_.size() - 1)]; }
    // At position 0 this returns the first token itself.
    const Token& prev() const { return tokens_[pos_ > 0 ? pos_ - 1 : 0]; }
    void advance()
    {
        // Never moves past the final End token, so cur() stays valid and every loop that stops at
        // End ends.
        if (pos_ + 1 < tokens_.size())
            ++pos_;
    }
    bool at(Tok t) const { return cur().kind == t; }
    bool atKeyword(Kw k) const { return cur().kind == Tok::Name && cur().keyword == k; }
    // A view into the source bytes; no text is copied.
    std::string_view text(const Token& t) const { return std::string_view(data_ + t.begin, t.end - t.begin); }
    static Range rangeOf(const Token& t) { return Range{t.begin, t.end}; }

    // --- lists ------------------------------------------------------------------------------------------------
    // The statements of a block and the arguments of a call gather on one stack shared by every nesting level
    // (an inner list is taken off before the outer one goes on), then move to the arena in one piece.
    template <typename T>
    T** takeList(size_t mark, uint32_t* count)
    {
        *count = uint32_t(list_.size() - mark);
        // An empty list gives nullptr with count 0.
        T** out = nullptr;
        if (*count > 0) {
            out = static_cast<T**>(arena_.allocate(sizeof(T*) * *count, alignof(T*)));
            for (uint32_t i = 0; i < *count; ++i)
                out[i] = static_cast<T*>(list_[mark + i]);
        }
        // Drops this level's entries and leaves the entries of outer levels below mark untouched.
        // Each entry taken here must really be a T*.
        list_.resize(mark);
        return out;
    }

    // --- diagnostics ------------------------------------------------------------------------------------------
    QString found(const Token& t) const
    {
        // Names and numbers are shown with their text in quotes, for example a name foo as "foo".
        // Every other token, strings included, shows its kind's spelling.
        if (t.kind == Tok::Name || t.kind == Tok::Int || t.kind == Tok::Float)
            return QLatin1Char('"') + QString::fromLatin1(text(t).data(), qsizetype(text(t).size())) + QLatin1Char('"');
        return QString::fromLatin1(tokenSpelling(t.kind));
    }

    // One report per fault: until the parser has found its feet again, later faults are echoes of this one.
    void report(const Token& at, const char* expected)
    {
        // While recovering, later faults are dropped unreported.
        if (recovering_)
            return;
        out_.diagnostics.push_back(makeDiagnostic(Code::UnexpectedToken, out_.source, rangeOf(at),
                                                  {QString::fromLatin1(expected), found(at)}));
        // Callers check this flag after their sub-parses and return early, which unwinds to the
        // nearest recovery point.
        recovering_ = true;
    }

    // On a mismatch nothing is consumed, so the wrong token stays current for the recovery skip.
    bool expect(Tok t)
    {
        if (at(t)) {
            advance();
            return true;
        }
        report(cur(), tokenSpelling(t));
        return false;
    }

    // A missing ";" is reported where it belongs (right after the previous token, zero wide) and taken as
    // written, so the next line parses as it stands.
    void expectSemicolon()
    {
        if (at(Tok::Semicolon)) {
            advance();
            recovering_ = false;  // the statement ended where it should: nothing left to skip
            return;
        }
        // A statement already broken by a fault gets no second report for its ";".
        if (recovering_)
            return;
        if (pos_ > 0 && prev().kind == Tok::UnclosedString)
            return;  // the ";" is inside the unclosed string, which has its own report
        // For "x = 1" followed on the next line by "y = 2;", this reports a zero-wide range at the
        // end of "1", with "y" as what was found. recovering_ stays false, so "y = 2;" still
        // parses.
        out_.diagnostics.push_back(makeDiagnostic(Code::UnexpectedToken, out_.source, Range{prev().end, prev().end},
                                                  {QStringLiteral("\";\""), found(cur())}));
    }

    // Fills both outputs and consumes the name only on success.
    bool expectName(Range* range, std::string_view* name)
    {
        if (!at(Tok::Name)) {
            report(cur(), "name");
            return false;
        }
        *range = rangeOf(cur());
        *name = text(cur());
        advance();
        return true;
    }

    // Skips to the end of the statement (its ";" eaten) or to the "}" that closes the block.
    void skipStatement()
    {
        // Counts braces opened inside the skipped text, so a ";" or "}" inside a nested block does
        // not end the skip.
        int depth = 0;
        while (!at(Tok::End)) {
            if (depth == 0 && at(Tok::Semicolon)) {
                advance();
                return;
            }
            // A "}" at depth 0 is left for the enclosing block to close. A func, instance,
            // prototype or class word means the body was left open, so it is left for the file
            // level.
            if (depth == 0 && (at(Tok::RBrace) || startsOnlyTopLevel(cur())))
                return;
            if (at(Tok::LBrace))
                ++depth;
            else if (at(Tok::RBrace))
                --depth;
            advance();
        }
    }

    // Skips to the next declaration word outside any braces.
    void syncTopLevel()
    {
        int depth = 0;
        while (!at(Tok::End)) {
            // const and var only count at depth 0, because inside braces they open local
            // declarations.
            if (depth == 0 && startsTopLevel(cur()))
                return;
            if (at(Tok::LBrace)) {
                ++depth;
            } else if (at(Tok::RBrace)) {
                // A "}" with no matching "{" keeps the depth at zero instead of going negative.
                depth = std::max(0, depth - 1);
            } else if (depth > 0 && startsOnlyTopLevel(cur())) {
                depth = 0;  // a body left open
                return;
            }
            advance();
        }
    }

    // --- declarations -----------------------------------------------------------------------------------------
    bool parseType(TypeRef* type)
    {
        if (!at(Tok::Name)) {
            report(cur(), "type");
            return false;
        }
        type->range = rangeOf(cur());
        // Built-in type words map to their kinds, and "func" is a type here too. Any other name
        // becomes a Named type with its text; for example, "C_NPC" gives Named "C_NPC".
        switch (cur().keyword) {
        case Kw::Int: type->kind = TypeKind::Int; break;
        case Kw::Float: type->kind = TypeKind::Float; break;
        case Kw::String: type->kind = TypeKind::String; break;
        case Kw::Void: type->kind = TypeKind::Void; break;
        case Kw::Func: type->kind = TypeKind::Func; break;
        default:
            type->kind = TypeKind::Named;
            type->name = text(cur());
            break;
        }
        advance();
        return true;
    }

    void parseDeclaration(std::vector<Decl*>& into, bool topLevel)
    {
        const size_t first = into.size();
        parseDeclarationBody(into, topLevel);
        // A declaration cut short by a fault ends where the parser stopped reading it.
        for (size_t i = first; i < into.size(); ++i) {
            // An end below begin marks a declaration cut short before its end was set. It is
            // stretched to the last token read, but never before its begin.
            if (into[i]->range.end < into[i]->range.begin)
                into[i]->range.end = std::max(into[i]->range.begin, prev().end);
        }
    }

    void parseDeclarationBody(std::vector<Decl*>& into, bool topLevel)
    {
        switch (cur().keyword) {
        case Kw::Const: parseConstOrVar(into, DeclKind::Const); break;
        case Kw::Var:
            // The externals file declares one engine function with "var" in place of "func".
            if (topLevel && out_.options.bodylessFunctions && peek(2).kind == Tok::Name && peek(3).kind == Tok::LParen)
                into.push_back(parseFunc());
            else
                parseConstOrVar(into, DeclKind::Var);
            break;
        case Kw::Func: into.push_back(parseFunc()); break;
        case Kw::Class: into.push_back(parseClass()); break;
        case Kw::Prototype: into.push_back(parsePrototype()); break;
        case Kw::Instance: parseInstance(into); break;
        default: report(cur(), "declaration"); break;
        }
    }

    // const/var with one or more names: "var int a, b[3];", "var int a, var int b;", "const int x = 1;",
    // "const int list[2] = {1, 2};".
    void parseConstOrVar(std::vector<Decl*>& into, DeclKind kind)
    {
        // Every name in the list starts its range here, so in "var int a, b;" the range of b
        // starts at "var".
        const uint32_t begin = cur().begin;
        advance();
        TypeRef type;
        if (!parseType(&type))
            return;
        for (;;) {
            Decl* d = arena_.make<Decl>();
            d->kind = kind;
            // The type is copied into each name. A "var T" later in the list changes it for the
            // names that follow.
            d->type = type;
            d->range.begin = begin;
            // When the name is missing, this Decl is never added to into.
            if (!expectName(&d->nameRange, &d->name))
                return;
            if (at(Tok::LBracket)) {
                advance();
                d->isArray = true;
                d->arraySize = parseExpression();
                if (!expect(Tok::RBracket))
                    return;
            }
            if (kind == DeclKind::Const) {
                if (!expect(Tok::Assign))
                    return;
                if (at(Tok::LBrace)) {
                    d->initRange.begin = cur().begin;
                    advance();
                    d->braceInit = true;
                    std::vector<Expr*> values;
                    if (!at(Tok::RBrace)) {
                        values.push_back(parseExpression());
                        // Collecting stops after a fault, so one bad element does not cascade.
                        while (at(Tok::Comma) && !recovering_) {
                            advance();
                            values.push_back(parseExpression());
                        }
                    }
                    d->inits = arena_.copy(values);
                    d->initCount = uint32_t(values.size());
                    if (!expect(Tok::RBrace))
                        return;
                    d->initRange.end = prev().end;
                } else {
                    d->init = parseExpression();
                }
            }
            d->range.end = prev().end;
            into.push_back(d);
            // After a fault the loop ends and expectSemicolon stays silent unless a ";" is
            // current. The early returns above skip it entirely.
            if (recovering_ || !at(Tok::Comma))
                break;
            advance();
            // "var int a, var int b" reads the type again; "var int a, b" keeps the first one.
            if (atKeyword(kind == DeclKind::Var ? Kw::Var : Kw::Const)) {
                advance();
                if (!parseType(&type))
                    return;
            }
        }
        expectSemicolon();
    }

    void parseParams(Decl* f)
    {
        std::vector<Decl*> params;
        if (!expect(Tok::LParen))
            return;
        while (!at(Tok::RParen) && !recovering_) {
            // Each parameter must start with "var" unless bodyless functions are allowed. In that
            // mode "func int F(int a)" is also accepted.
            const bool written = atKeyword(Kw::Var);
            if (!written && !out_.options.bodylessFunctions) {
                report(cur(), "\"var\"");
                break;
            }
            Decl* p = arena_.make<Decl>();
            p->kind = DeclKind::Var;
            p->range.begin = cur().begin;
            if (written)
                advance();
            if (!parseType(&p->type) || !expectName(&p->nameRange, &p->name))
                break;
            if (at(Tok::LBracket)) {
                advance();
                p->isArray = true;
                p->arraySize = parseExpression();
                if (!expect(Tok::RBracket))
                    break;
            }
            p->range.end = prev().end;
            params.push_back(p);
            // Anything other than "," ends the list and leaves ")" for the check below.
            if (!at(Tok::Comma))
                break;
            advance();
        }
        f->params = arena_.copy(params);
        f->paramCount = uint32_t(params.size());
        // After a fault no ")" is consumed, so the recovery skip starts where the fault was found.
        if (!recovering_)
            expect(Tok::RParen);
    }

    Decl* parseFunc()
    {
        // The node is returned even when parsing stops early, and the caller adds it either way.
        Decl* f = arena_.make<Decl>();
        f->kind = DeclKind::Func;
        f->range.begin = cur().begin;
        advance();
        if (!parseType(&f->type) || !expectName(&f->nameRange, &f->name))
            return f;
        parseParams(f);
        if (recovering_)
            return f;
        // With bodyless functions, a header without "{" ends after its parameters, with an
        // optional ";", as in "func void F(var string s);". Without that option, a missing "{" is
        // reported by parseBlock.
        if (!at(Tok::LBrace) && out_.options.bodylessFunctions) {
            f->range.end = prev().end;
            if (at(Tok::Semicolon))
                advance();
            return f;
        }
        f->body = parseBlock();
        f->range.end = prev().end;
        if (!recovering_)
            expectSemicolon();
        return f;
    }

    Decl* parseClass()
    {
        Decl* c = arena_.make<Decl>();
        c->kind = DeclKind::Class;
        c->range.begin = cur().begin;
        advance();
        if (!expectName(&c->nameRange, &c->name) || !expect(Tok::LBrace))
            return c;
        std::vector<Decl*> members;
        // Only var declarations and stray ";" are accepted as members.
        while (!at(Tok::RBrace) && !at(Tok::End)) {
            const size_t start = pos_;
            if (atKeyword(Kw::Var)) {
                parseConstOrVar(members, DeclKind::Var);
            } else if (at(Tok::Semicolon)) {
                advance();
            } else if (startsOnlyTopLevel(cur())) {
                break;
            } else {
                report(cur(), "\"var\"");
            }
            if (recovering_) {
                skipStatement();
                recovering_ = false;
            }
            // Guarantees progress, as in parseFile.
            if (pos_ == start)
                advance();
        }
        c->members = arena_.copy(members);
        c->memberCount = uint32_t(members.size());
        expect(Tok::RBrace);
        c->range.end = prev().end;
        if (!recovering_)
            expectSemicolon();
        return c;
    }

    Decl* parsePrototype()
    {
        Decl* p = arena_.make<Decl>();
        p->kind = DeclKind::Prototype;
        p->range.begin = cur().begin;
        advance();
        // Reads "prototype Name(Parent)". The chain stops at the first piece that fails, leaving
        // the rest of the node unset.
        if (!expectName(&p->nameRange, &p->name) || !expect(Tok::LParen) || !expectName(&p->parentRange, &p->parent) ||
            !expect(Tok::RParen))
            return p;
        p->body = parseBlock();
        p->range.end = prev().end;
        if (!recovering_)
            expectSemicolon();
        return p;
    }

    // "instance Name(Parent) { … };" or, without a body, "instance a, b (Class);".
    void parseInstance(std::vector<Decl*>& into)
    {
        const uint32_t begin = cur().begin;
        advance();
        std::vector<Decl*> names;
        for (;;) {
            Decl* d = arena_.make<Decl>();
            d->kind = DeclKind::Instance;
            d->range.begin = begin;
            if (!expectName(&d->nameRange, &d->name))
                return;
            names.push_back(d);
            // Each name is added at once, so a later fault leaves these Decls in the list with no
            // parent or body.
            into.push_back(d);
            if (!at(Tok::Comma))
                break;
            advance();
        }
        Range parentRange;
        std::string_view parent;
        if (!expect(Tok::LParen) || !expectName(&parentRange, &parent) || !expect(Tok::RParen))
            return;
        Block* body = nullptr;
        // Without "{" the instances have no body: "instance a, b (C);" gives two Decls whose body
        // is nullptr.
        if (at(Tok::LBrace))
            body = parseBlock();
        // Every name shares the same parent and the same Block pointer.
        for (Decl* d : names) {
            d->parent = parent;
            d->parentRange = parentRange;
            d->body = body;
            d->range.end = prev().end;
        }
        if (!recovering_)
            expectSemicolon();
    }

    // --- statements -------------------------------------------------------------------------------------------
    Block* parseBlock()
    {
        // A block node is returned even when "{" is missing, so callers always get one.
        Block* block = arena_.make<Block>();
        block->range.begin = cur().begin;
        if (!expect(Tok::LBrace))
            return block;
        // Statements from nested blocks are pushed above this mark and taken off before this
        // block's list.
        const size_t mark = list_.size();
        while (!at(Tok::RBrace) && !at(Tok::End)) {
            if (startsOnlyTopLevel(cur())) {
                report(cur(), "\"}\"");  // the block was not closed
                break;
            }
            const size_t start = pos_;
            parseStatement();
            if (recovering_) {
                skipStatement();
                recovering_ = false;
            }
            // Guarantees progress, as in parseFile.
            if (pos_ == start)
                advance();
        }
        block->stmts = takeList<Stmt>(mark, &block->count);
        // After the unclosed-block report recovering_ is still set, so no "}" is expected here.
        // The flag reaches the caller, which skips its ";" check, and the file level resumes at
        // the declaration word.
        if (!recovering_)
            expect(Tok::RBrace);
        block->range.end = prev().end;
        return block;
    }

    void parseStatement()
    {
        const uint32_t begin = cur().begin;
        // A lone ";" becomes an Empty statement, which keeps its position in the block.
        if (at(Tok::Semicolon)) {
            Stmt* s = arena_.make<Stmt>();
            s->kind = StmtKind::Empty;
            s->range = rangeOf(cur());
            advance();
            list_.push_back(s);
            return;
        }
        if (at(Tok::Name)) {
            switch (cur().keyword) {
            case Kw::Var:
            case Kw::Const: {
                // localDecls_ is reused because parseConstOrVar never comes back here. "var int a,
                // b;" yields two Decl statements.
                localDecls_.clear();
                parseConstOrVar(localDecls_, cur().keyword == Kw::Var ? DeclKind::Var : DeclKind::Const);
                for (Decl* d : localDecls_) {
                    Stmt* s = arena_.make<Stmt>();
                    s->kind = StmtKind::Decl;
                    s->decl = d;
                    s->range = d->range;
                    list_.push_back(s);
                }
                return;
            }
            case Kw::If: {
                Stmt* s = parseIf();
                list_.push_back(s);
                return;
            }
            case Kw::Return: {
                Stmt* s = arena_.make<Stmt>();
                s->kind = StmtKind::Return;
                advance();
                // "return;" and a "return" right before "}" carry no value; the latter still
                // reports its missing ";".
                if (!at(Tok::Semicolon) && !at(Tok::RBrace))
                    s->value = parseExpression();
                s->range = Range{begin, prev().end};
                expectSemicolon();
                list_.push_back(s);
                return;
            }
            default: break;
            }
        }
        Stmt* s = arena_.make<Stmt>();
        s->kind = StmtKind::Expr;
        s->target = parseExpression();
        // An assignment is only recognised after a whole expression, because assignment operators
        // have precedence 0. In "x.y[2] += 1;" the target is an Index node and op is PlusAssign.
        if (isAssignOp(cur().kind) && !recovering_) {
            s->kind = StmtKind::Assign;
            s->op = cur().kind;
            advance();
            s->value = parseExpression();
        }
        s->range = Range{begin, prev().end};
        // The statement is pushed before the ";" check, so a missing ";" does not lose it.
        list_.push_back(s);
        expectSemicolon();
    }

    // if c { } else if c { } else { };  the parentheses around a condition are optional.
    Stmt* parseIf()
    {
        Stmt* s = arena_.make<Stmt>();
        s->kind = StmtKind::If;
        s->range.begin = cur().begin;
        // Branches of ifs nested inside the blocks are pushed above this mark and taken off before
        // this if collects its own.
        const size_t mark = branches_.size();
        advance();
        for (;;) {
            IfBranch branch;
            // A condition written in parentheses is parsed as a Paren expression.
            branch.condition = parseExpression();
            if (recovering_)
                break;
            // The branch holds its own copy of the block node's fields.
            branch.body = *parseBlock();
            branches_.push_back(branch);
            if (recovering_ || !atKeyword(Kw::Else))
                break;
            advance();
            if (atKeyword(Kw::If)) {
                advance();
                continue;
            }
            // The final else branch has no condition.
            IfBranch last;
            last.body = *parseBlock();
            branches_.push_back(last);
            break;
        }
        // "if a {} else if b {} else {}" gives 3 branches, the last with no condition.
        s->branchCount = uint32_t(branches_.size() - mark);
        if (s->branchCount > 0) {
            s->branches = static_cast<IfBranch*>(arena_.allocate(sizeof(IfBranch) * s->branchCount, alignof(IfBranch)));
            std::copy(branches_.begin() + ptrdiff_t(mark), branches_.end(), s->branches);
        }
        branches_.resize(mark);
        s->range.end = prev().end;
        // The game's compiler takes an "if" without the ";" after its last block; the shipped scripts rely on it.
        if (!recovering_ && at(Tok::Semicolon))
            advance();
        return s;
    }

    // --- expressions ------------------------------------------------------------------------------------------
    Expr* errorExpr()
    {
        // Zero wide at the current token, so a missing operand is marked where it was expected.
        Expr* e = arena_.make<Expr>();
        e->kind = ExprKind::Error;
        e->range = Range{cur().begin, cur().begin};
        return e;
    }

    Expr* parseExpression() { return parseBinary(1); }

    // Precedence climbing: the right side is parsed at p + 1, so operators of equal strength group
    // to the left. "a - b - c" becomes (a - b) - c.
    Expr* parseBinary(int minPrecedence)
    {
        Expr* left = parseUnary();
        for (;;) {
            const Tok op = cur().kind;
            const int p = precedence(op);
            // Stops at a token that is not a binary operator, at one that binds less than
            // minPrecedence, or after a fault.
            if (p < minPrecedence || p == 0 || recovering_)
                return left;
            advance();
            Expr* right = parseBinary(p + 1);
            if (out_.options.warnMixedLogic && (op == Tok::OrOr || op == Tok::AndAnd))
                warnMixed(op, left, right);
            Expr* e = arena_.make<Expr>();
            e->kind = ExprKind::Binary;
            e->op = op;
            e->a = left;
            e->b = right;
            e->range = Range{left->range.begin, right->range.end};
            left = e;
        }
    }

    // "a || b && c" warns once over both sides. "a || (b && c)" does not, because parsePrimary
    // marks the inner expression parenthesized.
    void warnMixed(Tok op, const Expr* left, const Expr* right)
    {
        const Tok other = op == Tok::OrOr ? Tok::AndAnd : Tok::OrOr;
        for (const Expr* side : {left, right}) {
            if (side->kind == ExprKind::Binary && side->op == other && !side->parenthesized) {
                out_.diagnostics.push_back(makeDiagnostic(
                    Code::MixedLogic, out_.source, Range{left->range.begin, right->range.end}, {}, Severity::Warning));
                return;
            }
        }
    }

    Expr* parseUnary()
    {
        const Tok op = cur().kind;
        // Prefix operators nest, as in "!~x", and bind tighter than any binary operator: "-a * b"
        // is (-a) * b.
        if (op == Tok::Minus || op == Tok::Plus || op == Tok::Not || op == Tok::Tilde) {
            const uint32_t begin = cur().begin;
            advance();
            Expr* operand = parseUnary();
            Expr* e = arena_.make<Expr>();
            e->kind = ExprKind::Unary;
            e->op = op;
            e->a = operand;
            e->range = Range{begin, operand->range.end};
            return e;
        }
        return parsePostfix(parsePrimary());
    }

    // Chains left to right: "a.b[1].c" becomes Member(Index(Member(a, b), 1), c).
    Expr* parsePostfix(Expr* e)
    {
        while (!recovering_) {
            if (at(Tok::Dot)) {
                advance();
                Expr* m = arena_.make<Expr>();
                m->kind = ExprKind::Member;
                m->a = e;
                // On a missing name, the expression before the "." is returned and the member node
                // is dropped.
                if (!expectName(&m->nameRange, &m->text))
                    return e;
                m->range = Range{e->range.begin, m->nameRange.end};
                e = m;
            } else if (at(Tok::LBracket)) {
                advance();
                Expr* x = arena_.make<Expr>();
                x->kind = ExprKind::Index;
                x->a = e;
                x->b = parseExpression();
                if (!expect(Tok::RBracket))
                    return e;
                x->range = Range{e->range.begin, prev().end};
                e = x;
            } else {
                return e;
            }
        }
        return e;
    }

    Expr* parsePrimary()
    {
        const Token t = cur();
        Expr* e = arena_.make<Expr>();
        // Range and text are set for every kind, and the cases below only choose the kind.
        e->range = rangeOf(t);
        e->text = text(t);
        switch (t.kind) {
        case Tok::Int:
            e->kind = ExprKind::IntLit;
            advance();
            return e;
        case Tok::Float:
            e->kind = ExprKind::FloatLit;
            advance();
            return e;
        case Tok::String:
            e->kind = ExprKind::StringLit;
            advance();
            return e;
        case Tok::UnclosedString:
            // What follows on the line is inside the string: the rest of the statement is skipped unreported.
            if (!recovering_)
                out_.diagnostics.push_back(makeDiagnostic(Code::UnclosedString, out_.source, rangeOf(t)));
            recovering_ = true;
            e->kind = ExprKind::StringLit;
            advance();
            return e;
        case Tok::LParen: {
            advance();
            Expr* inner = parseExpression();
            // On a missing ")" the inner expression is returned without a Paren node around it.
            if (!expect(Tok::RParen))
                return inner;
            e->kind = ExprKind::Paren;
            e->a = inner;
            e->range = Range{t.begin, prev().end};
            inner->parenthesized = true;
            return e;
        }
        case Tok::Name: {
            e->nameRange = rangeOf(t);
            advance();
            // Only a name directly followed by "(" is a call; any other expression is never
            // called.
            if (!at(Tok::LParen)) {
                e->kind = ExprKind::Name;
                return e;
            }
            e->kind = ExprKind::Call;
            advance();
            // Arguments of nested calls are pushed above this mark and taken off first.
            const size_t mark = list_.size();
            if (!at(Tok::RParen)) {
                Expr* arg = parseExpression();
                list_.push_back(arg);
                while (at(Tok::Comma) && !recovering_) {
                    advance();
                    arg = parseExpression();
                    list_.push_back(arg);
                }
            }
            e->args = takeList<Expr>(mark, &e->argCount);
            // A missing ")" is reported here; the range still ends at the last token read.
            expect(Tok::RParen);
            e->range = Range{t.begin, prev().end};
            return e;
        }
        // Any other token is reported, and an Error node stands in its place so callers always get
        // an expression.
        default: report(t, "expression"); return errorExpr();
        }
    }

    ParsedFile& out_;
    Arena& arena_;
    const char* data_;
    const std::vector<Token>& tokens_;
    // One stack for statements and call arguments of every nesting level, held as untyped pointers
    // until takeList.
    std::vector<void*> list_;
    // The stack of pending if-branches, shared the same way by nested ifs.
    std::vector<IfBranch> branches_;
    std::vector<Decl*> localDecls_;
    size_t pos_ = 0;
    // Set by the first fault and cleared by the recovery points.
    bool recovering_ = false;
};

}  // namespace

std::unique_ptr<ParsedFile> parseScript(SourceText source, const ParseOptions& options)
{
    auto file = std::make_unique<ParsedFile>();
    file->source = std::move(source);
    file->options = options;
    const QByteArray& bytes = file->source.bytes();
    // The tokens of one file at a time, in room each thread keeps: it stays in the processor's cache from one
    // file to the next.
    thread_local std::vector<Token> scratch;
    // bad is true when some character starts no token.
    const bool bad = lexScript(bytes.constData(), uint32_t(bytes.size()), scratch);
    const std::vector<Token>* tokens = &scratch;
    // A filtered copy is made only when there is something to drop.
    std::vector<Token> kept;
    // A character that starts no token is reported once and left out, so the parse goes on around it.
    if (bad) {
        kept.reserve(scratch.size());
        for (const Token& t : scratch) {
            if (t.kind != Tok::BadChar) {
                kept.push_back(t);
                continue;
            }
            // The bad character is shown as one byte read as Latin-1.
            const QString ch = QString::fromLatin1(bytes.constData() + t.begin, 1);
            file->diagnostics.push_back(makeDiagnostic(Code::BadCharacter, file->source, Range{t.begin, t.end},
                                                       {QLatin1Char('"') + ch + QLatin1Char('"')}));
        }
        tokens = &kept;
    }
    // The tree keeps byte ranges and views into the source, not tokens, so scratch can be reused
    // by this thread's next parse.
    Parser parser(*file, *tokens);
    parser.parseFile();
    // The limit counts tokens: above 1 048 576 the buffer is freed, not kept.
    if (scratch.capacity() > (size_t(1) << 20))
        scratch = {};  // an unusually large file's room is not kept
    // A stable sort by start byte interleaves the bad-character reports with the parser's reports.
    // Reports at the same byte keep their order.
    std::stable_sort(file->diagnostics.begin(), file->diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.start.byte < b.start.byte; });
    return file;
}

}  // namespace Script
