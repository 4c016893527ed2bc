#pragma once

#include "core/Stopwatch.h"
#include "language/checks/AdvancedCheck.h"
#include "language/checks/SyntaxResults.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class LanguageText;

// One run of the Advanced Syntax Check window over open documents and folders, in append mode: every file is
// checked once, the output ids of all files checked so far are compared, and the run ends with its timing line.
// The window feeds it open documents (CheckText) and folders (CheckFiles) in its order and shows `results`.
class AdvancedCheckRun {
public:
    AdvancedCheckRun(SyntaxResults& results, const LanguageText& lang) : results_(results), lang_(lang) {}

    // "Old Algorithm": comments removed, then the basic check.
    bool oldAlgorithm = false;
    // Code page for files that are neither marked nor UTF-8; 0 takes the system's.
    int ansiCodePage = 0;
    // The report label before each file ([682] ": " [713] " " name, a line break, folder).
    std::function<void(const QString& label)> report;

    int ERRORS = 0;
    int WARNINGS = 0;
    QStringList CHECKEDFILES;
    OUTPUTITEMS outputs;
    ProblemTally tally{};
    // Files that could not be read, with the reason.
    QStringList unreadable;

    // Empties the panel and everything the previous run collected; starts the clock.
    void start();
    // An open document's text (unsaved changes included), unless its path was checked in this run.
    void CheckText(const QString& path, const QString& text);
    // Every ".d" file of `folder` (any letter case), in the order of the upper-cased names; with `subfolders`
    // the folders below too. Names starting with "." are passed over.
    void CheckFiles(const QString& folder, bool subfolders);
    // True when `path` was checked in this run; otherwise records it.
    bool IsAlreadyChecked(const QString& path);
    // Reads the file as documents are opened and checks it.
    void CheckFile(const QString& path);
    // Checks one text with the chosen algorithm and adds its counts.
    void CheckMe(const QString& path, const QString& text);
    // Writes the timing line with a void item; returns the report label ([682] ": " [714]).
    QString finish();

    int filesChecked() const { return int(CHECKEDFILES.size()); }

private:
    void walk(const QString& folder, bool subfolders, QSet<QString>& seen);

    SyntaxResults& results_;
    const LanguageText& lang_;
    QSet<QString> checked_;
    Stopwatch watch_;
};

// "Check finished in 0 min 3 s. Errors: 2. Warnings: 1."
QString CheckTimingText(Stopwatch::Elapsed elapsed, int errors, int warnings, const LanguageText& lang);
// The report label while `path` is checked, and after the run.
QString CheckingReportText(const QString& path, const LanguageText& lang);
QString CheckFinishedReportText(const LanguageText& lang);
