#pragma once

#include "core/Language.h"
#include "core/Version.h"

#include <QString>
#include <QStringList>

#include <optional>

class ProcessRunner;

// The letter-conversion tool: an outside program that converts a whole text file between Czech letters and
// the substitute letters, and answers its version in three lines (major, minor, bitness). The program ships
// its own tool (`mervalind-letters`, same protocol); a "Runeshift.exe" in the program's folder is preferred.
namespace LetterConversion {

constexpr const char* FileRuneshift = "Runeshift.exe";
constexpr const char* TEMPFILENAMED = "____temp.d";
constexpr const char* TEMPFILENAMETXT = "____temp.txt";
constexpr int ToolTimeoutMs = 15000;

// The tool to run: "Runeshift.exe" in the application folder, else ours beside the program; empty when
// there is none.
QString findTool(const QString& applicationFolder);

struct ToolVersion {
    int major = 0;
    int minor = 0;
    QString bits;
};
// Lines 1 and 2 must be numbers; otherwise there is no answer.
std::optional<ToolVersion> parseAnswer(const QStringList& lines);

// `CheckRuneshiftVersion`: runs the tool with "1" and reads its answer.
std::optional<ToolVersion> queryVersion(ProcessRunner& runner, const QString& tool, const QString& tempFolder);

struct Conversion {
    bool ok = false;  // the tool ran and left a converted file: `text` holds it
    QString text;
    QString error;
    std::optional<ToolVersion> answer;
};
// `Runeshift`: writes the text to the temporary file, runs the tool ("2", file, "0" to pseudo / "1" back,
// answer file) and reads the file back. A tool that fails, hangs past the time limit or leaves a missing or
// empty file gives no text, only the reason (from `language` where it has the line, else in English).
Conversion convert(ProcessRunner& runner, const QString& tool, const QString& tempFolder, const QString& text,
                   bool toPseudo, int ansiCodePage, const LanguageText* language = nullptr);

// The status panel (`NoteRuneshift`).
struct Status {
    QString title;
    QString toolLabel;
    bool toolIsLink = false;
    QString url;         // UrlRuneshift
    bool newer = false;  // NewerRuneshift: "Download newer" enabled
    bool conversionEnabled = false;
    int panelHeight = 45;
};
// value(v) = major * 10 + minor; `online` VERSION 0 means no answer (also when update searches are off).
Status NoteRuneshift(bool missing, const ToolVersion& installed, const TVersion& online, const LanguageText& language,
                     int bits, const QString& downloadFolder);
// downloadFolder + "Runeshift" + ("32") + "_a_b.zip"
QString downloadAddress(const QString& downloadFolder, int bits, const TVersion& v);

}  // namespace LetterConversion
