/*
 * Maps each diagnostic code to its printed name, its line in the language file and an English
 * fallback message, and turns a Diagnostic into text. makeDiagnostic converts a byte range into
 * start and end positions through the source. diagnosticMessage picks the localized or the English
 * text and fills in the placeholders, and formatDiagnostic adds the location and the code in
 * front.
 */
#include "language/script/ScriptDiagnostics.h"

#include "core/Language.h"

#include <QDir>

namespace Script {

namespace {

// kCodes rows are indexed by the Code value, so their order must follow the enum; the
// static_assert checks only the count.
struct CodeInfo {
    const char* name;
    int line;
    const char* english;
};

// clang-format off
constexpr CodeInfo kCodes[] = {
    {"D101", 542, "Expected %1, found %2"},
    {"D102", 543, "The string is not closed on its line"},
    {"D103", 544, "Unexpected character %1"},
    {"D104", 545, "\"&&\" and \"||\" mixed without parentheses"},
    {"D201", 546, "No file matches the entry %1"},
    {"D202", 547, "The file cannot be read: %1"},
    {"D301", 548, "Unknown name %1"},
    {"D302", 549, "%1 takes %2 arguments, not %3"},
    {"D303", 550, "Argument %1 of %2 must be %3, not %4"},
    {"D304", 551, "Expected a value of type %1, found %2"},
    {"D305", 552, "%1 is already declared in %2"},
    {"D306", 553, "%1 has no member %2"},
    {"D307", 554, "Unknown class or prototype %1"},
    {"D308", 555, "%1 is not a function"},
    {"D309", 556, "%1 cannot be assigned"},
    {"D310", 557, "Unknown type %1"},
    {"D311", 1121, "Index %1 is outside the array %2 of %3 elements"},
    {"D312", 1122, "The size of the array %1 must be a positive integer constant"},
    {"D313", 1123, "The array %1 has %2 elements, but %3 values are given"},
};
// clang-format on
static_assert(sizeof(kCodes) / sizeof(kCodes[0]) == size_t(Code::Count));

}  // namespace

QString codeName(Code code)
{
    return QString::fromLatin1(kCodes[size_t(code)].name);
}

int languageLineOf(Code code)
{
    return kCodes[size_t(code)].line;
}

QString englishMessage(Code code)
{
    return QString::fromLatin1(kCodes[size_t(code)].english);
}

// Falls back to English when lang is null, lacks the line, or gives an empty string. Each arg()
// call replaces the lowest-numbered placeholder still left: ArgumentCount with "Foo", "2", "3"
// gives "Foo takes 2 arguments, not 3".
QString diagnosticMessage(const Diagnostic& d, const LanguageText* lang)
{
    QString text;
    if (lang && lang->has(languageLineOf(d.code)))
        text = lang->GetLangString(languageLineOf(d.code));
    if (text.isEmpty())
        text = englishMessage(d.code);
    for (const QString& a : d.args)
        text = text.arg(a);
    return text;
}

// The two-argument arg() fills %4 and %5 in one call, giving e.g. "C:\scripts\a.d:12:5: D301
// Unknown name foo".
QString formatDiagnostic(const Diagnostic& d, const LanguageText* lang)
{
    return QStringLiteral("%1:%2:%3: %4 %5")
        .arg(QDir::toNativeSeparators(d.path))
        .arg(d.start.line)
        .arg(d.start.column)
        .arg(codeName(d.code), diagnosticMessage(d, lang));
}

Diagnostic makeDiagnostic(Code code, const SourceText& source, Range range, QStringList args, Severity severity)
{
    Diagnostic d;
    d.code = code;
    d.severity = severity;
    d.path = source.path();
    d.start = source.position(range.begin);
    d.end = source.position(range.end);
    d.args = std::move(args);
    return d;
}

}  // namespace Script
