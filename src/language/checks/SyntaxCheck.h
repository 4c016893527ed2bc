#pragma once

#include "language/ScriptBuffer.h"
#include "language/checks/SyntaxResults.h"

#include <QString>
#include <QStringView>

class LanguageText;

// What one check found.
struct SyntaxCounts {
    int errors = 0;
    int warnings = 0;
};

// The basic syntax check of one script text: unbalanced round brackets and braces, an odd number of double
// quotes, a "}" followed by neither ";" nor "else", and output ids used more than once. The caller prepares
// the text (the check window removes comments first with SynOverwriteFileWithoutCommentary, which keeps the
// lines). In append mode a file without problems leaves no trace; otherwise the panel is emptied first and the
// header and summary always appear.
SyntaxCounts SyntaxCheck(const ScriptBuffer& editor, const QString& path, bool append, SyntaxResults& results,
                         const LanguageText& lang);
SyntaxCounts SyntaxCheck(const QString& text, const QString& path, bool append, SyntaxResults& results,
                         const LanguageText& lang);

// The pieces of the check; lines are 1-based, 0 means nothing to report.
// Balance of `open` and `close`: the line of the first unmatched `close`, else, when some `open` stays open,
// the line of the last bracket taken.
int CheckMe(QStringView text, QStringView open, QStringView close);
// The line of the last `what` when it occurs an odd number of times.
int CheckMeOne(QStringView text, QStringView what);
// Writes a line for every "}" that is followed by neither ";" nor the word "else"; returns how many.
int SearchForLineDot(const QString& text, const QString& path, SyntaxResults& results, const LanguageText& lang);
// Writes a warning for every output id (the string of an AI_Output call ending with a digit) found more than
// once; returns how many.
int SearchForDialog(const QString& text, const QString& path, SyntaxResults& results, const LanguageText& lang);

// The result lines of the basic check.
QString RoundBracketsText(int line, const LanguageText& lang);
QString BracesText(int line, const LanguageText& lang);
QString QuotesText(int line, const LanguageText& lang);
QString MissingSemicolonText(int line, const LanguageText& lang);
QString DuplicateIdText(const QString& id, int count, int line, const LanguageText& lang);
