#pragma once

#include "language/HelpList.h"
#include "language/ScriptBuffer.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

class LanguageText;

// The script scanner behind "Rescan": every "*.d" file below a folder is read, stripped of comments and
// stepped through word by word; each const, var, func, instance, prototype and class declaration becomes
// one help-list entry.
//
// The reader follows no scopes and knows no strings: local declarations are recorded like global ones,
// keywords inside strings start declarations too, and of a var list only the first name is taken. Users
// see these entries, so they stay.

namespace Lang {
enum ScannerLine : int {
    RescanRunning = 360,  // shown with " ..." while the scan starts
    RescanScanned = 361,  // no longer shown (see 1097, 1098)
    RescanFilesFound = 362,
    RescanDeclarations = 363,
    RescanElapsed = 364,
    // The summary names its counts, so it reads right for one: "<1097>: <files>. <1098>: <entries>."
    RescanFilesScanned = 1097,
    RescanDeclarationsFound = 1098,
};
}  // namespace Lang

using ProgressFn = std::function<void(int done, int total, QStringView what)>;

// Declaration keywords, in the order of the statistics.
enum DeclarationKind : int { DeclConst, DeclVar, DeclFunc, DeclInstance, DeclPrototype, DeclClass, DeclKindCount };

// The keyword's kind (letter case of ASCII letters ignored), or -1.
int DeclarationKindOf(QStringView word);

// One declaration as the reader sees it, before cleaning. The views point into the scanned text (FOURTH
// of a var into a constant). `keywordAt` is where the keyword starts, `nameEnd` where the name ends.
struct ScannedDeclaration {
    DeclarationKind kind = DeclConst;
    QStringView first;
    QStringView second;
    QStringView third;
    QStringView fourth;
    qsizetype keywordAt = 0;
    qsizetype nameEnd = 0;
};

// The declaration reader over comment-free text. Where the "=" / ";" or "(" / ")" that bound the fourth
// field do not both follow the name, the fourth field is empty and reading goes on after the name.
void ReadDeclarations(QStringView text, const std::function<void(const ScannedDeclaration&)>& found);

// CheckStringBadChars, then every run of spaces collapsed into one.
QString CheckString(QStringView text);

// Appends the "*.d" files below `folder` (extension ".d" exactly, letter case significant; names starting
// with "." skipped; folders walked depth first where they are met; a folder named "*.d" is listed and
// walked). Entries of one folder come in the order of their upper-cased names. Unlistable folders are skipped,
// a folder reached again through a link is not walked twice, and pipes, sockets and devices are left out.
void ScanFolder(const QString& folder, QStringList* files);

// Counts the entries by upper-cased FIRST: const, var, func, instance, prototype, class.
std::array<int, DeclKindCount> CreateStatsData(const THelpList& list);

// The scanner with its hidden buffer, which keeps the text of the last scanned file.
class ScriptScanner {
public:
    // The ANSI code page for files that are neither marked nor valid UTF-8; 0 takes the system's.
    explicit ScriptScanner(int ansiCodePage = 0);

    // Reads the file, removes comments and, when more than 5 characters remain, records its declarations.
    // Returns the reason when the file cannot be read (nothing is recorded then).
    QString ScanFile(const QString& path, THelpList& list);
    // The same for text already read: comment removal, the length check and the declaration reader.
    void ScanText(const QString& text, const QString& fileName, const QString& filePath, THelpList& list);
    // Records the declarations of the buffer's text for the given file name and folder.
    void ScanForB(const QString& fileName, const QString& filePath, THelpList& list);

    const ScriptBuffer& buffer() const { return buffer_; }

private:
    ScriptBuffer buffer_;
    int ansiCodePage_;
};

struct RescanReport {
    QString folder;
    int files = 0;
    int entries = 0;
    std::array<int, DeclKindCount> stats{};
    qint64 elapsedMs = 0;
    QStringList unreadable;  // "<path>: <reason>" of files that could not be read
    QString saveError;       // why the help list file could not be written; empty on success
    bool kept = false;       // the scan found nothing, and the help list and its file were left as they were
};

// The whole rescan: lists the files, empties the help list, scans every file, counts, saves the list to
// `helpListPath` (skipped when empty) and rebuilds its ids. Progress is reported before each file
// (done = files finished, what = the file's path) and once at the end. A scan that finds no declaration
// replaces a list that holds some only when `replaceWithEmpty` is given and answers true (a wrong folder must
// not wipe the symbol database).
RescanReport Rescan(const QString& folder, THelpList& list, const QString& helpListPath, int ansiCodePage = 0,
                    const ProgressFn& progress = {}, const std::function<bool()>& replaceWithEmpty = {});

// The progress text while the scan starts, the line shown before file `index` (0-based) of `total`
// ("(3/1835) <path>"), and the summary line shown after the scan.
QString RescanStartText(const LanguageText& language);
QString RescanProgressText(int index, int total, const QString& path);
QString RescanSummary(const RescanReport& report, const LanguageText& language);

// `sub` below `folder`, matching each path part case-insensitively when no exact match exists (game folders
// copied from Windows differ in letter case). Parts that do not exist are joined as written.
QString FindFolderIgnoringCase(const QString& folder, const QString& sub);
// The scripts folder of a game folder: "_work/Data/Scripts".
QString ScriptsFolderOf(const QString& gameFolder);
