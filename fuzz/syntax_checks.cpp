// The basic and the advanced syntax check over any script text, each alone and in append mode.
#include "core/Language.h"
#include "core/TextFile.h"
#include "language/checks/AdvancedCheck.h"
#include "language/checks/SyntaxCheck.h"
#include "language/checks/SyntaxResults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = TextFile::decode(bytes, 1252).text;
    const LanguageText lang;  // the built-in English lines
    const QString path = QStringLiteral("/scripts/Story/Fuzz.d");
    SyntaxResults results;
    (void)SyntaxCheck(text, path, false, results, lang);
    (void)SyntaxCheck(text, path, true, results, lang);
    OUTPUTITEMS outputs;
    ProblemTally tally{};
    (void)SyntaxCheckA(text, path, false, results, outputs, lang, &tally);
    // A second file with the same outputs: ids used with two texts across files.
    (void)SyntaxCheckA(text, QStringLiteral("/scripts/Story/Other.d"), true, results, outputs, lang, &tally);
    for (int i = 0; i < results.lineCount(); ++i)
        (void)results.target(i);
    return 0;
}
