#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class LanguageText;

// One line of the check result panel: the file it refers to and its 1-based line there, or -1 for a line that
// refers to nothing (headers, summaries).
struct TSyntaxItem {
    QString FILENAMEPATH;
    int LINE = -1;
};

using SYNTAXITEMS = std::vector<TSyntaxItem>;

// The check result panel without its window: the text lines and, parallel to them, the items that say where
// each line leads. The syntax checks and the searches write here; the panel shows `lines` and answers a
// double-click through target().
class SyntaxResults {
public:
    QStringList lines;
    SYNTAXITEMS items;
    // True once the header of the file being checked is in the panel during the current check.
    bool FILENAMEADDED = false;

    void clear();
    int lineCount() const { return int(lines.size()); }

    // A line with an item that leads nowhere; returns the item's index.
    int Syntax_AddVoid(const QString& text);
    // A line that leads to `line` of `path`.
    void Syntax_AddLine(const QString& text, int line, const QString& path);
    void Syntax_AddLine(QString&& text, int line, const QString& path);
    // Writes the two header lines of `path` once per check.
    void Syntax_AddFileName(const QString& path, const LanguageText& lang);

    // Where a double-click on panel line `panelLine` (0-based) leads, if anywhere.
    std::optional<TSyntaxItem> target(int panelLine) const;

    // The panel as text, one line per result line.
    QString text() const;
};

// The file name and the folder (with a trailing separator in the platform's form) of a full path.
QString FileNameOf(const QString& path);
QString FolderOf(const QString& path);

// The two header lines of a checked file: File: "name". / Folder: "folder/".
QString FileHeaderLine(const QString& path, const LanguageText& lang);
QString FolderHeaderLine(const QString& path, const LanguageText& lang);

// The line shown briefly while a single file is being checked.
QString CheckStartedText(const QString& path, const LanguageText& lang);

// The closing line of a file's check, e.g. "Check finished. Found 2 error(s). No warnings."
QString CheckSummaryText(int errors, int warnings, const LanguageText& lang);
