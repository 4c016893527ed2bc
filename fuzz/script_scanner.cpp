// The script scanner: comments removed, declarations read and their texts cleaned, over any text.
#include "core/TextFile.h"
#include "language/ScriptScanner.h"
#include "language/TextStepping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Bytes are decoded as code page 1252 and stripped of comments first, so every offset the
    // reader reports refers to the stripped text.
    const QString text = RemoveScannerComments(TextFile::decode(bytes, 1252).text);
    ReadDeclarations(text, [&text](const ScannedDeclaration& d) {
        // Both offsets may equal text.size(), one past the end, but must not be negative or go
        // beyond it.
        if (d.keywordAt < 0 || d.keywordAt > text.size() || d.nameEnd < 0 || d.nameEnd > text.size())
            __builtin_trap();
        (void)CheckString(d.first);
        (void)CheckString(d.second);
        (void)CheckString(d.third);
        (void)CheckString(d.fourth);
        (void)DeclarationKindOf(d.first);
    });
    return 0;
}
