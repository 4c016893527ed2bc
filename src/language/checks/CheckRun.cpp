/*
 * Drives one advanced check run. start clears the panel, the output-id index, totals and tally and
 * starts the stopwatch; then CheckText and CheckFiles feed in texts, each path passing
 * IsAlreadyChecked once, and CheckMe runs the chosen algorithm in append mode and adds its counts.
 * finish writes the timing line. Because outputs lives from start to finish, each file's output
 * ids are compared with those of every file checked before it in the run.
 */
#include "language/checks/CheckRun.h"

#include "core/FolderListing.h"
#include "core/Language.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "language/TextStepping.h"
#include "language/checks/CheckLines.h"
#include "language/checks/SyntaxCheck.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void AdvancedCheckRun::start()
{
    watch_.MeasureStart();
    CHECKEDFILES.clear();
    checked_.clear();
    outputs.clear();
    // Reserves room in the id index up front.
    outputs.reserve(16384);  // the output ids of a whole game's dialogues
    results_.clear();
    ERRORS = WARNINGS = 0;
    tally = {};
    unreadable.clear();
}

void AdvancedCheckRun::CheckText(const QString& path, const QString& text)
{
    if (!IsAlreadyChecked(path))
        CheckMe(path, text);
}

// The path is recorded before it is read, so a file listed again later is skipped, and a file that
// turns out to be unreadable still counts in CHECKEDFILES.
bool AdvancedCheckRun::IsAlreadyChecked(const QString& path)
{
    if (checked_.contains(path))
        return true;
    checked_.insert(path);
    CHECKEDFILES.append(path);
    return false;
}

void AdvancedCheckRun::CheckFiles(const QString& folder, bool subfolders)
{
    // One set for the whole walk, handed to every listForWalk call in the recursion.
    QSet<QString> seen;
    walk(folder, subfolders, seen);
}

void AdvancedCheckRun::walk(const QString& folder, bool subfolders, QSet<QString>& seen)
{
    const auto entries = FolderListing::listForWalk(folder, seen);
    if (!entries)
        return;
    const QDir dir(folder);
    for (const auto& [upper, entry] : *entries) {
        const QString path = dir.filePath(entry.name);
        if (entry.isDir) {
            if (subfolders)
                walk(path, subfolders, seen);
        } else if (upper.endsWith(QStringLiteral(".D")) && !IsAlreadyChecked(path)) {
            CheckFile(path);
        }
    }
}

void AdvancedCheckRun::CheckFile(const QString& path)
{
    // A positive code page is passed on; 0 leaves the choice to readText.
    const auto read = ansiCodePage > 0 ? TextFile::readText(path, ansiCodePage) : TextFile::readText(path);
    if (!read.ok()) {
        // An unreadable file adds only its reason here: no panel line and no counts.
        unreadable.append(read.error);
        return;
    }
    CheckMe(path, read.value.text);
}

void AdvancedCheckRun::CheckMe(const QString& path, const QString& text)
{
    if (report)
        report(CheckingReportText(path, lang_));
    SyntaxCounts counts;
    // The old algorithm overwrites comments first and then runs the basic check; it uses neither
    // outputs nor tally, so no ids are compared across files in that mode.
    if (oldAlgorithm)
        counts = SyntaxCheck(OverwriteWithoutCommentary(text, TOEBOTH), path, true, results_, lang_);
    else
        counts = SyntaxCheckA(text, path, true, results_, outputs, lang_, &tally);
    ERRORS += counts.errors;
    WARNINGS += counts.warnings;
}

QString AdvancedCheckRun::finish()
{
    // The timing line carries the totals summed over every file of the run.
    results_.Syntax_AddVoid(CheckTimingText(watch_.MeasureEnd(), ERRORS, WARNINGS, lang_));
    return CheckFinishedReportText(lang_);
}

QString CheckTimingText(Stopwatch::Elapsed elapsed, int errors, int warnings, const LanguageText& l)
{
    return l.GetLangString(CheckLine::CheckFinished) + u' ' + l.GetLangString(CheckLine::In) + u' ' +
           QString::number(elapsed.minutes) + u' ' + l.GetLangString(CheckLine::Minutes) + u' ' +
           QString::number(elapsed.seconds) + u' ' + l.GetLangString(CheckLine::Seconds) + QStringLiteral(". ") +
           l.GetLangString(CheckLine::Errors) + QStringLiteral(": ") + QString::number(errors) + QStringLiteral(". ") +
           l.GetLangString(CheckLine::Warnings) + QStringLiteral(": ") + QString::number(warnings) + u'.';
}

QString CheckingReportText(const QString& path, const LanguageText& l)
{
    // The label puts the file name first and the folder on a second line.
    return l.GetLangString(CheckLine::Report) + QStringLiteral(": ") + l.GetLangString(CheckLine::Checking) + u' ' +
           FileNameOf(path) + u'\n' + FolderOf(path);
}

QString CheckFinishedReportText(const LanguageText& l)
{
    return l.GetLangString(CheckLine::Report) + QStringLiteral(": ") + l.GetLangString(CheckLine::CheckFinished);
}
