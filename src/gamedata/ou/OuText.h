#pragma once

#include "core/Language.h"

#include <QString>

// The language lines of the output-unit updater's report and status lines.
namespace Ou {

enum Line : int {
    ReportFile = 207,
    ReadingScripts = 391,
    DuplicateUnit = 392,
    In = 393,
    And = 394,
    MissingVoiceFile = 395,
    ReadingArchives = 396,
    Archive = 397,
    GameFolderMissing = 398,
    SearchingDuplicates = 399,
    NoProblems = 400,
    Found = 401,
    ProblemsWord = 402,
    UpdatedIn = 403,
    Minutes = 404,
    Seconds = 405,
    OutputUnits = 406,
    Scanned = 407,
    FilesFound = 408,
    OutputUnitsFound = 409,
    ListingScripts = 410,
    ListingVoiceFiles = 412,
    SearchingScripts = 413,
    CheckingDubbing = 414,
    DubbingCheckedIn = 415,
    MissingVoiceFiles = 416,
    FilesFoundOpen = 417,
    MissingVoiceFilesClose = 418,
    LineWord = 720,
    OutputId = 725,
    UsedWithOtherText = 726,
    OtherUseInFile = 727,
    ReportFolder = 741,
    // Counts after their names ("Problems found: 1."), which read right for one and for many.
    ProblemsFound = 1094,
    FilesScanned = 1095,
    OutputUnitsFoundCount = 1096,
};

// Line `n` of the loaded language file. A line the file lacks (or no file at all) falls back to the English
// text, so the report reads sensibly in tests and on a command line without the data folder.
QString text(const LanguageText& lang, int n);

}  // namespace Ou
