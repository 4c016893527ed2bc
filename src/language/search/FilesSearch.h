#pragma once

#include "core/Stopwatch.h"
#include "language/checks/SyntaxResults.h"
#include "language/search/TextSearch.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class LanguageText;

// One hit of a multi-document or file search: its result line "(line n) text of the line" and the line.
struct TFoundItem {
    QString ITEM;
    int LINE = 0;
};

// A file collected for a folder operation.
struct TSFile {
    QString AFILE;    // name with extension
    QString AFOLDER;  // folder, with a trailing separator
};

// An open document as the searches see it: name, folder (with a trailing separator) and current text.
struct OpenDocument {
    QString FILENAME;
    QString FILEPATH;
    QString text;
};

// What to search for and how.
struct FilesSearchRequest {
    QString what;
    QString replacement;
    // MakeOptions of the window. "Backwards", "Entire Scope" and "Selected Only" mean nothing to a search that
    // walks a whole text from its start and are left out; "Match Case" and "Whole Word" apply.
    int options = 0;
    bool onlyD = true;       // "Only .D Files"
    bool subfolders = true;  // "Subfolders"
};

// The hits of one text, in the order found. With `replacement` set every hit is replaced, each result line then
// shows its line as it reads after that replacement, and `text` receives the changed text.
std::vector<TFoundItem> FindHits(QString& text, const QString& what, const QString* replacement, int options,
                                 const LanguageText& lang);

// The files of `folder` for a folder operation: with `onlyD` only names whose extension is ".d" in any letter
// case. With `subfolders` the folders below are walked depth first at their place among the entries, which
// come in the order of their upper-cased names; names starting with "." are passed over.
std::vector<TSFile> FindMyFiles(const QString& folder, bool subfolders, bool onlyD);

// The search and replace operations over several documents or the files of a folder. Hits go to the check
// result panel (`results`), one block per file that has any, and the run ends with its summary line.
class FilesSearch {
public:
    FilesSearch(SyntaxResults& results, const LanguageText& lang) : results_(results), lang_(lang) {}

    // Progress: the two label texts ("File (i/n): name", "Folder: folder") before each file, then the done
    // count after it, out of `total`.
    std::function<void(const QString& fileLabel, const QString& folderLabel)> labels;
    std::function<void(int done, int total)> progress;
    // Code page for files that are neither marked nor UTF-8; 0 takes the system's.
    int ansiCodePage = 0;
    // 1: everything on the calling thread. 2: the calling thread and a helper each read and search every other
    // file of a folder in its bytes, and the calling thread writes the results in file order; the lines are
    // the same. On two cores two take about a third off the wall time of a search with many hits.
    int readerThreads = 2;
    // With `printed` set, a search's hit lines go there instead of to the panel, as the command line prints
    // them: UTF-8, each "<file in the platform's form>:<line>: <result line>" and a line feed, a file's lines at
    // once with their number, in file order. The headers of the files are left out; the summary still goes to
    // the panel. Lines found in the bytes of a file are made in UTF-8 there, without a QString between.
    std::function<void(QByteArrayView lines, int hits)> printed;
    // How a changed file is written: the atomic TextFile::writeBytes unless set; returns the reason of a failure.
    std::function<QString(const QString& path, const QByteArray& bytes)> writer;

    // A replace in a folder goes through the tab of a file that is open instead of writing the file, so the
    // tab never holds an old text that its next save would write back, and the change can be undone there.
    // `openText` gives the text of the tab that shows a file (none when no tab does); `replaceInOpen` makes
    // the replacement in that tab and answers true when the tab is left with unsaved changes.
    std::function<std::optional<QString>(const QString& path)> openText;
    std::function<bool(const QString& path)> replaceInOpen;
    // Open files whose replacement is in their tab only, not yet on disk.
    QStringList unsavedReplacements;

    int FOUNDOBJECTS = 0;
    int SEARCHEDFILES = 0;
    int filesWithHits = 0;  // of SEARCHEDFILES, those with at least one occurrence
    bool ISREPLACE = false;
    std::vector<TSFile> SFILES;
    // Files that could not be read or written, with the reason.
    QStringList failures;
    // The closing line of the last run and the text the panel highlights in it (the replacement after a
    // replace, else the search text).
    QString summary;
    QString highlightText;
    QString folderLabelAtEnd;

    // "Search In Opened Files": searches the documents' texts; never changes them.
    void SearchInOpenedFiles(const std::vector<OpenDocument>& documents, const FilesSearchRequest& request);
    // "Replace In Opened Files": every occurrence in every document, with no filter and no result lines.
    // Returns how many were replaced.
    static int ReplaceInOpenedFiles(std::vector<OpenDocument>& documents, const FilesSearchRequest& request);
    // "Search In Files" / "Replace In Files" over `folder`. False (and nothing done) when it is not a folder.
    // A replace writes back every file that changed, atomically and in the encoding it was read in; a file that
    // cannot be written gets a result line and the others go on.
    bool SearchInFolder(const QString& folder, const FilesSearchRequest& request, bool replace);

    // The pieces of a run, as the window steps through them.
    void StartFilesSearch();
    void SearchThroughFileBody(const QString& fullName, QString& text, const FilesSearchRequest& request);
    void EndFilesSearch(bool opened, const QString& folder, const FilesSearchRequest& request);

private:
    void addHits(const QString& fullName, std::vector<TFoundItem> hits);
    // True when the file is open in a tab and the replacement went there.
    bool replaceThroughTab(const QString& path, const FilesSearchRequest& request);
    void searchDecoded(const QString& path, const QByteArray& bytes, int codePage, const FilesSearchRequest& request);

    SyntaxResults& results_;
    const LanguageText& lang_;
    Stopwatch watch_;
};

// The label texts of a run.
QString SearchingLabelText(const LanguageText& lang);
QString SearchFileLabelText(int index, int total, const QString& name, const LanguageText& lang);
QString SearchFolderLabelText(const QString& folder, const LanguageText& lang);
// "Search finished in 0min 2s. Occurrences found: 14. Files with a hit: 3. Files searched: 5."
QString SearchSummaryText(Stopwatch::Elapsed elapsed, int found, int filesWithHits, int searchedFiles,
                          const LanguageText& lang);
// The two header lines of a file with hits.
QString SearchFileHeaderText(const QString& fullName, int hits, const LanguageText& lang);
QString SearchFolderHeaderText(const QString& fullName, const LanguageText& lang);
QString WriteFailedText(const QString& fullName, const LanguageText& lang);
QString ReplacedInTabOnlyText(const QString& fullName, const LanguageText& lang);
