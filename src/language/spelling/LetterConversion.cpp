/*
 * Drives the outside letter-conversion tool through temporary files in tempFolder. findTool picks
 * the executable; queryVersion and convert run it through ProcessRunner with a time limit and read
 * the version answer it writes. convert writes the text to a file, passes the path with a
 * direction flag, and reads the same file back after the tool has changed it in place.
 * NoteRuneshift turns the installed and online versions into the status panel's contents. Failures
 * come back as interface-language text, with English fallbacks.
 */
#include "language/spelling/LetterConversion.h"

#include "core/CodePage.h"
#include "core/TextFile.h"
#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LetterConversion {

// The tool named by FileRuneshift wins over the bundled one. The bundled name is tried bare and
// then with .exe.
QString findTool(const QString& applicationFolder)
{
    const QString theirs = QDir(applicationFolder).filePath(QString::fromLatin1(FileRuneshift));
    if (QFileInfo(theirs).isFile())
        return theirs;
    for (const QString& name : {QStringLiteral("mervalind-letters"), QStringLiteral("mervalind-letters.exe")}) {
        const QString ours = QDir(applicationFolder).filePath(name);
        if (QFileInfo(ours).isFile())
            return ours;
    }
    return {};
}

// Fewer than two lines, or a first or second line that is not an integer after trimming, gives no
// answer. Example: "1", "0", "64" gives 1.0 with bits "64"; a missing third line leaves bits
// empty.
std::optional<ToolVersion> parseAnswer(const QStringList& lines)
{
    if (lines.size() < 2)
        return std::nullopt;
    bool okMajor = false, okMinor = false;
    ToolVersion v;
    v.major = lines[0].trimmed().toInt(&okMajor);
    v.minor = lines[1].trimmed().toInt(&okMinor);
    if (!okMajor || !okMinor)
        return std::nullopt;
    v.bits = lines.size() > 2 ? lines[2].trimmed() : QString();
    return v;
}

namespace {

std::optional<ToolVersion> readAnswer(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto read = TextFile::readBytes(path);
    // The answer file is deleted once read, whether or not the read worked, so a later run cannot
    // pick up this run's answer.
    QFile::remove(path);
    if (!read.ok())
        return std::nullopt;
    return parseAnswer(TextFile::splitLines(QString::fromLatin1(read.value)));
}

// The reasons a conversion gives, in the interface language when it has them.
enum ReasonLine {
    // Each value is the key passed to LanguageText::GetLangString. The English texts below are
    // used when there is no language or it returns an empty string.
    CouldNotStart = 1102,  // %1 the tool, %2 the system's reason
    TimedOut = 1103,
    Failed = 1104,  // %1 the exit code
    NoTool = 1105,
    EmptyFile = 1106,
    NoFile = 1107,
};

QString reason(const LanguageText* language, ReasonLine line)
{
    const QString text = language ? language->GetLangString(line) : QString();
    if (!text.isEmpty())
        return text;
    switch (line) {
    case CouldNotStart: return QStringLiteral("The letter converter %1 could not start: %2");
    case TimedOut:
        return QStringLiteral("The letter converter did not finish in time and was stopped; the text is unchanged.");
    case Failed: return QStringLiteral("The letter converter failed (exit code %1); the text is unchanged.");
    case NoTool: return QStringLiteral("No letter converter was found.");
    case EmptyFile: return QStringLiteral("The letter converter left an empty file; the text is unchanged.");
    case NoFile: return QStringLiteral("The letter converter left no file; the text is unchanged.");
    }
    return {};
}

QString processError(const ProcessResult& r, const QString& tool, const LanguageText* language)
{
    // Checked in this order: not started, timed out, non-zero exit. Otherwise the runner's own
    // error text is returned.
    if (!r.started)
        return reason(language, CouldNotStart).arg(QDir::toNativeSeparators(tool), r.error);
    if (r.timedOut)
        return reason(language, TimedOut);
    if (r.exitCode != 0)
        return reason(language, Failed).arg(r.exitCode);
    return r.error;
}

}  // namespace

std::optional<ToolVersion> queryVersion(ProcessRunner& runner, const QString& tool, const QString& tempFolder)
{
    if (tool.isEmpty())
        return std::nullopt;
    const QString answer = QDir(tempFolder).filePath(QString::fromLatin1(TEMPFILENAMETXT));
    // A stale answer file is removed first, so only an answer written during this run is read.
    QFile::remove(answer);
    ProcessRequest request;
    request.program = tool;
    request.arguments = {QStringLiteral("1"), answer};
    request.workingFolder = tempFolder;
    request.wait = true;
    request.timeoutMs = ToolTimeoutMs;
    const ProcessResult r = runner.run(request);
    // The exit code is not looked at: a tool that started and finished in time is judged only by
    // the answer file it left.
    if (!r.started || r.timedOut) {
        QFile::remove(answer);
        return std::nullopt;
    }
    return readAnswer(answer);
}

Conversion convert(ProcessRunner& runner, const QString& tool, const QString& tempFolder, const QString& text,
                   bool toPseudo, int ansiCodePage, const LanguageText* language)
{
    Conversion c;
    if (tool.isEmpty()) {
        c.error = reason(language, NoTool);
        return c;
    }
    const QString file = QDir(tempFolder).filePath(QString::fromLatin1(TEMPFILENAMED));
    const QString answer = QDir(tempFolder).filePath(QString::fromLatin1(TEMPFILENAMETXT));
    QFile::remove(answer);
    // For "Runeshift.exe" as the editor saves: the ANSI code page, unless that cannot hold the text. Our own
    // tool gets UTF-8 with its mark, which no code page setting can misread.
    const bool theirs =
        QFileInfo(tool).fileName().compare(QString::fromLatin1(FileRuneshift), Qt::CaseInsensitive) == 0;
    int replaced = 0;
    // For the FileRuneshift tool the text goes out in the ANSI code page. If fromUnicode had to
    // replace any character, the whole text is written as UTF-8 with its mark instead, so no
    // letter is lost.
    QByteArray bytes = theirs ? CodePage::fromUnicode(text, ansiCodePage, &replaced) : QByteArray();
    if (!theirs || replaced > 0)
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
    const QString written = TextFile::writeBytes(file, bytes);
    if (!written.isEmpty()) {
        c.error = written;
        return c;
    }
    ProcessRequest request;
    request.program = tool;
    // The arguments are "2", the text file, "0" for Czech to substitute letters or "1" back, and
    // the answer file.
    request.arguments = {QStringLiteral("2"), file, toPseudo ? QStringLiteral("0") : QStringLiteral("1"), answer};
    request.workingFolder = tempFolder;
    request.wait = true;
    request.timeoutMs = ToolTimeoutMs;
    const ProcessResult r = runner.run(request);
    // The answer is read even when the run failed, so the caller gets the tool's version whenever
    // the tool wrote one.
    c.answer = readAnswer(answer);
    if (!r.started || r.timedOut || (r.finished && r.exitCode != 0)) {
        c.error = processError(r, tool, language);
        // On failure the text file is removed and c.text stays empty.
        QFile::remove(file);
        return c;
    }
    const auto back = TextFile::readBytes(file);
    QFile::remove(file);
    // A read that fails reports NoFile; a file that reads but is empty reports EmptyFile.
    if (!back.ok() || back.value.isEmpty()) {
        c.error = reason(language, back.ok() ? EmptyFile : NoFile);
        return c;
    }
    // Decoded with the same code page used for writing, so either form written above reads back.
    c.text = TextFile::decode(back.value, ansiCodePage).text;
    c.ok = true;
    return c;
}

QString downloadAddress(const QString& downloadFolder, int bits, const TVersion& v)
{
    // downloadFolder is joined without a separator, so it has to end with one. A bits value of 32
    // adds "32" after the base name, and any other value adds nothing. Version 2.1 gives the
    // suffix "_2_1.zip".
    return downloadFolder + QStringLiteral("Runeshift") + (bits == 32 ? QStringLiteral("32") : QString()) +
           QStringLiteral("_%1_%2.zip").arg(v.VERSION).arg(v.SUBVERSION);
}

Status NoteRuneshift(bool missing, const ToolVersion& installed, const TVersion& online, const LanguageText& language,
                     int bits, const QString& downloadFolder)
{
    Status s;
    // Versions compare as major * 10 + minor. Example: installed 1.2 is 12 and online 1.3 is 13,
    // so the newer note and download link are shown.
    const auto value = [](qint64 major, qint64 minor) { return major * 10 + minor; };
    if (missing) {
        s.title = language.GetLangString(5);
        if (online.VERSION < 1) {
            s.title.clear();
            s.toolLabel = language.GetLangString(5);
        } else {
            s.toolLabel =
                language.GetLangString(6) + QStringLiteral(" v%1.%2").arg(online.VERSION).arg(online.SUBVERSION);
            s.toolIsLink = true;
            s.url = downloadAddress(downloadFolder, bits, online);
        }
        s.conversionEnabled = false;
        s.newer = false;
        s.panelHeight = 45;
        return s;
    }
    QString note;
    // When the installed tool is not older, url stays empty and panelHeight keeps its default of
    // 45.
    if (value(installed.major, installed.minor) < value(online.VERSION, online.SUBVERSION)) {
        note = QStringLiteral(" (") + language.GetLangString(7) + QStringLiteral("!!!)");
        s.newer = true;
        s.panelHeight = 66;
        s.url = downloadAddress(downloadFolder, bits, online);
    }
    s.title = language.GetLangString(8) + note + QStringLiteral(":");
    s.toolLabel =
        QStringLiteral("Runeshift %1bit v%2.%3").arg(installed.bits).arg(installed.major).arg(installed.minor);
    s.conversionEnabled = true;
    return s;
}

}  // namespace LetterConversion
