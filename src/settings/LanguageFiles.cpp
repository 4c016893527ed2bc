/*
 * Maps language codes to file names and loads a language's lines, falling back to the English file
 * when the wanted one cannot be read or is too short.
 */
#include "settings/LanguageFiles.h"

#include "core/TextFile.h"

namespace LanguageFiles {

int normalizedCode(int code)
{
    return (code >= 1 && code <= 6) ? code : kEnglish;
}

QString fileName(int code)
{
    static const char* const names[] = {"lng_eng.dat", "lng_deu.dat", "lng_cze.dat", "lng_svk.dat",
                                        "lng_rus.dat", "lng_pol.dat", "lng_fra.dat"};
    // normalizedCode keeps the index between 0 and 6, the bounds of names.
    return QString::fromLatin1(names[normalizedCode(code)]);
}

QStringList splitLines(const QString& text)
{
    return TextFile::splitLines(text);
}

Loaded load(const QString& dataFolder, int code, const QString& fallbackNotice)
{
    Loaded result;
    const int wanted = normalizedCode(code);
    if (wanted != kEnglish) {
        const auto read = TextFile::readText(dataFolder + fileName(wanted));
        if (read.ok()) {
            QStringList lines = splitLines(read.value.text);
            if (lines.size() >= kMinimumLines) {
                result.lines = std::move(lines);
                result.code = wanted;
                return result;
            }
        }
        // Reached for a missing, unreadable or short file: code 3 with no file gives a notice
        // naming lng_svk.dat and the English lines.
        result.notice = QString(fallbackNotice).replace(QStringLiteral("%1"), fileName(wanted));
    }
    const auto english = TextFile::readText(dataFolder + fileName(kEnglish));
    if (!english.ok()) {
        result.fatal = english.error;
        return result;
    }
    result.lines = splitLines(english.value.text);
    result.code = kEnglish;
    // A short English file is still used; its own notice only appears when no earlier notice was
    // set.
    if (result.lines.size() < kMinimumLines && result.notice.isEmpty())
        result.notice = QString(fallbackNotice).replace(QStringLiteral("%1"), fileName(kEnglish));
    return result;
}

}  // namespace LanguageFiles
