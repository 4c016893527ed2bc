// The script front end over any bytes: lexer, parser and semantic checker. Every diagnostic must lie inside
// the text, and every node range too.
#include "language/script/ScriptParser.h"
#include "language/script/ScriptProject.h"
#include "language/script/SemanticChecker.h"

namespace {

// Traps on a reversed range or one that ends past the source's byte count; an end equal to the
// size still passes, so in a 10-byte source 4..10 is accepted and 4..11 traps.
void checkRange(const Script::ParsedFile& f, Script::Range r)
{
    if (r.begin > r.end || r.end > uint32_t(f.source.bytes().size()))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Script::ScriptProject project;
    // The same bytes are parsed twice, first without and then with bodyless functions allowed, so
    // project.files holds two files.
    for (bool externals : {false, true}) {
        Script::ParseOptions options;
        options.bodylessFunctions = externals;
        options.warnMixedLogic = true;
        project.files.push_back(Script::parseScript(Script::SourceText(QStringLiteral("f.d"), bytes), options));
    }
    // Index 1 is the second parse, the one that allows bodyless functions, which the checker takes
    // as the externals file.
    project.externalsFile = 1;
    for (const auto& f : project.files) {
        for (const Script::Diagnostic& d : f->diagnostics) {
            // Diagnostic lines count from 1, and byte offsets must lie between the start and the
            // end of the source.
            if (d.start.byte > d.end.byte || d.end.byte > uint32_t(f->source.bytes().size()) || d.start.line < 1)
                __builtin_trap();
        }
        for (const Script::Decl* d : f->decls) {
            checkRange(*f, d->range);
            checkRange(*f, d->nameRange);
        }
    }
    Script::SemanticModel model;
    // Diagnostics from the whole-project check are held to order and line only, and each one must
    // also format without fault.
    for (const Script::Diagnostic& d : model.checkAll(project, 1)) {
        if (d.start.byte > d.end.byte || d.start.line < 1)
            __builtin_trap();
        (void)Script::formatDiagnostic(d);
    }
    return 0;
}
