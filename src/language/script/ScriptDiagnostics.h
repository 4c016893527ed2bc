#pragma once

#include "language/script/ScriptSource.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class LanguageText;

namespace Script {

// Every finding of the parser, the .src resolver and the checker has a code, a language line for its message
// (with %1… filled from `args`) and an exact range.
enum class Code : uint8_t {
    UnexpectedToken,   // D101
    UnclosedString,    // D102
    BadCharacter,      // D103
    MixedLogic,        // D104, a warning on request only
    SrcNoMatch,        // D201
    Unreadable,        // D202
    UnknownName,       // D301
    ArgumentCount,     // D302
    ArgumentType,      // D303
    TypeMismatch,      // D304
    Duplicate,         // D305
    UnknownMember,     // D306
    UnknownParent,     // D307
    NotCallable,       // D308
    NotAssignable,     // D309
    UnknownType,       // D310
    IndexOutOfRange,   // D311
    BadArraySize,      // D312
    InitialiserCount,  // D313
    Count
};

enum class Severity : uint8_t { Error, Warning };

struct Diagnostic {
    Code code = Code::UnexpectedToken;
    Severity severity = Severity::Error;
    QString path;
    Position start;
    Position end;
    QStringList args;
};

QString codeName(Code code);
int languageLineOf(Code code);
QString englishMessage(Code code);
// The message with its arguments, from the language file's line where it has one.
QString diagnosticMessage(const Diagnostic& d, const LanguageText* lang = nullptr);
// "path:line:column: code message", the form compilers print and editors jump to.
QString formatDiagnostic(const Diagnostic& d, const LanguageText* lang = nullptr);

Diagnostic makeDiagnostic(Code code, const SourceText& source, Range range, QStringList args = {},
                          Severity severity = Severity::Error);

}  // namespace Script
