/*
 * Looks up a line of the updater's report or status text by its number in the loaded language
 * file. When the file gives an empty string for that number, it falls back to a built-in English
 * table keyed by the numbers of the Line enum.
 */
#include "gamedata/ou/OuText.h"

#include <QHash>

namespace Ou {

QString text(const LanguageText& lang, int n)
{
    // Any empty result counts as missing, so a line the language file leaves empty also falls back
    // to English.
    const QString loaded = lang.GetLangString(n);
    if (!loaded.isEmpty())
        return loaded;
    // The table is a function-local static, so it is built once, on the first call that needs a
    // fallback, and shared by all later calls.
    static const QHash<int, QString> english = {
        {ReportFile, QStringLiteral("File")},
        {ReadingScripts, QStringLiteral("Reading the scripts")},
        {DuplicateUnit, QStringLiteral("Duplicate output unit")},
        {In, QStringLiteral("in")},
        {And, QStringLiteral("and")},
        {MissingVoiceFile, QStringLiteral("Missing voice file")},
        {ReadingArchives, QStringLiteral("Reading VDFS archives")},
        {Archive, QStringLiteral("archive")},
        {GameFolderMissing, QStringLiteral("The path to Gothic does not exist!")},
        {SearchingDuplicates, QStringLiteral("Searching for duplicate names")},
        {NoProblems, QStringLiteral("No problems found.")},
        {Found, QStringLiteral("Found")},
        {ProblemsWord, QStringLiteral("problems")},
        {UpdatedIn, QStringLiteral("Output units updated in")},
        {Minutes, QStringLiteral("min")},
        {Seconds, QStringLiteral("s")},
        {OutputUnits, QStringLiteral("Output units")},
        {Scanned, QStringLiteral("Scanned")},
        {FilesFound, QStringLiteral("files and found")},
        {OutputUnitsFound, QStringLiteral("output units")},
        {ListingScripts, QStringLiteral("Creating the list of script files")},
        {ListingVoiceFiles, QStringLiteral("Creating the list of voice files")},
        {SearchingScripts, QStringLiteral("Searching the scripts for output units")},
        {CheckingDubbing, QStringLiteral("Checking the audio dubbing")},
        {DubbingCheckedIn, QStringLiteral("Audio dubbing checked in")},
        {MissingVoiceFiles, QStringLiteral("Missing voice files")},
        {FilesFoundOpen, QStringLiteral("files (found")},
        {MissingVoiceFilesClose, QStringLiteral("missing voice files")},
        {LineWord, QStringLiteral("line")},
        {OutputId, QStringLiteral("Output ID")},
        {UsedWithOtherText, QStringLiteral("is used with a different text")},
        {OtherUseInFile, QStringLiteral("Other use in file")},
        {ReportFolder, QStringLiteral("Folder")},
        {ProblemsFound, QStringLiteral("Problems found")},
        {FilesScanned, QStringLiteral("Files scanned")},
        {OutputUnitsFoundCount, QStringLiteral("Output units found")},
    };
    // QHash::value returns an empty QString for a number not in the table, so an unknown line
    // number gives empty text rather than an error.
    return english.value(n);
}

}  // namespace Ou
