#pragma once

#include "core/TextFile.h"
#include "gamedata/translation/TextTransport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class DocumentEditor;
class DocumentTabs;

// The text export and import over the open editor tabs (the Text Ex-Importer) and over script files on disk
// (mervalind-cli texts).
namespace Texts {

// The tabs that take part: those whose file extension is ".d" in any letter case, in tab order.
QList<int> scriptTabs(const DocumentTabs& tabs);
QStringList exportFromTabs(const DocumentTabs& tabs, Transport transport);

struct TabImport {
    ImportResult result;
    int documentsChanged = 0;
    QStringList mismatches;  // documents whose editor did not end with the expected text
};
// Selects a range of an editor (columns in UTF-16 units of the line's text), so that replaceSelection replaces
// it. The window's editors and the headless TextBuffer each bring their own.
using SelectRange = std::function<void(DocumentEditor& editor, LineColumn from, LineColumn to)>;
// For TextBuffer editors.
void selectInTextBuffer(DocumentEditor& editor, LineColumn from, LineColumn to);

// Puts the list back through the editors, one undoable edit per changed place; nothing is saved. Afterwards each
// editor's text is compared with the expected text; a difference is listed in `mismatches`.
TabImport importIntoTabs(DocumentTabs& tabs, const QStringList& list, Transport transport,
                         const SelectRange& select = selectInTextBuffer);

// A script file as read from disk.
struct ScriptFile {
    QString path;
    TextFile::Encoding encoding = TextFile::Encoding::Ansi;
    bool ascii = false;  // only bytes below 0x80 and no byte-order mark: written in the ANSI code page
    QString text;
};

// The script files of folders (every ".d" file below them in any letter case, in name order without regard to
// letter case) and single files, in the order given.
TextFile::Result<QStringList> collectScripts(const QStringList& sources);
TextFile::Result<std::vector<ScriptFile>> readScripts(const QStringList& paths, int ansiCodePage);

struct FileImport {
    ImportResult result;
    QStringList changedFiles;
    QString error;  // refused: nothing was written
    bool ok() const { return error.isEmpty() && result.ok(); }
};
// Imports the list into the files and writes each changed file atomically in its own encoding (ANSI files and
// plain ASCII files in `writeCodePage`). A text that the file's encoding cannot hold refuses the whole import.
FileImport importIntoFiles(const std::vector<ScriptFile>& files, const QStringList& list, Transport transport,
                           int writeCodePage);
// The bytes a file's text is written as.
QByteArray encodeScript(const ScriptFile& file, const QString& text, int writeCodePage, int* replaced);

}  // namespace Texts
