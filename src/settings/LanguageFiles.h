#pragma once

#include <QString>
#include <QStringList>

// The language files in the data folder: one text per line, line k is language line k.
namespace LanguageFiles {

constexpr int kEnglish = 0;
constexpr int kMinimumLines = 951;

// 0 English, 1 German, 2 Czech, 3 Slovak, 4 Russian, 5 Polish, 6 French; anything else is English.
int normalizedCode(int code);
QString fileName(int code);

struct Loaded {
    QStringList lines;
    int code = kEnglish;  // the language whose lines these are
    QString notice;       // set when another language's file was missing or short and English stands in
    QString fatal;        // set when not even the English file could be read
};

// Reads the file of `code` from `dataFolder` (with trailing separator). A missing or too short file of
// another language falls back to English; `fallbackNotice` is the text of the notice then ("%1" is the
// file name that was missing or short).
Loaded load(const QString& dataFolder, int code, const QString& fallbackNotice);

// The lines of a language file's text (CR LF or LF); a final line break does not start another line.
QStringList splitLines(const QString& text);

}  // namespace LanguageFiles
