/*
 * Gives the interface text for a numbered line. A line the loaded language file holds wins, even
 * an empty one. Any other number falls back to a fixed table of English texts. A number found in
 * neither gives an empty string. The table is built once and shared by every LanguageText.
 */
#include "core/Language.h"

#include <QHash>

QString LanguageText::GetLangString(int line) const
{
    // Only the bounds are tested: a loaded empty line comes back empty and is not replaced by
    // English. With no file loaded, `lines_` is empty and every number goes to the table.
    if (line >= 0 && line < lines_.size())
        return lines_.at(line);
    // Also reached for negative numbers and for numbers past the end of the loaded file.
    return builtInEnglish(line);
}

// Static, so it can be called without a loaded file, for example to fill in lines a file lacks.
QString LanguageText::builtInEnglish(int line)
{
    // A function-local static, built on first use; the language makes that first initialization
    // thread-safe. Only the numbers listed here have an English text. The keys need no numeric
    // order in a hash. The text for the fallback notice carries a %1 that the caller has to fill
    // with arg.
    static const QHash<int, QString> english = {
        {4, QStringLiteral("Modified")},
        {9, QStringLiteral("Are you sure?")},
        {10, QStringLiteral("Do you really want to exit Mervalind?")},
        {11, QStringLiteral("The file has unsaved changes. Reload it anyway?")},
        {12, QStringLiteral("The file has unsaved changes. Close it anyway?")},
        {13, QStringLiteral("Close all other tabs?")},
        {68, QStringLiteral("Cancel")},
        {69, QStringLiteral("Default")},
        {70, QStringLiteral("Clear")},
        {78, QStringLiteral("Exit Program")},
        {80, QStringLiteral("New File")},
        {81, QStringLiteral("File Name + Extension")},
        {82, QStringLiteral("Change log")},
        {42, QStringLiteral("Go To")},
        {87, QStringLiteral("Rename File")},
        {89, QStringLiteral("Rename")},
        {90, QStringLiteral("NewFile")},
        {95, QStringLiteral("Maximal")},
        {96, QStringLiteral("Destination (line)")},
        {97, QStringLiteral("Go")},
        {98, QStringLiteral("I'm going nowhere")},
        {99, QStringLiteral("Minimal")},
        {100, QStringLiteral("Create File")},
        {101, QStringLiteral("Open File")},
        {102, QStringLiteral("Open Project")},
        {103, QStringLiteral("The file does not exist!")},
        {189, QStringLiteral("NPC")},
        {190, QStringLiteral("NPC name")},
        {191, QStringLiteral("NPC voice")},
        {192, QStringLiteral("Hero voice")},
        {316, QStringLiteral("Loading last tabs")},
        {317, QStringLiteral("File")},
        {343, QStringLiteral("Tabs")},
        {817, QStringLiteral("There are")},
        {818, QStringLiteral("unsaved files. Quit anyway?")},
        {806, QStringLiteral("These files have unsaved changes:")},
        {807, QStringLiteral("Save All")},
        {808, QStringLiteral("Discard")},
        {809, QStringLiteral("This file already exists:")},
        {810, QStringLiteral("Open it instead of creating a new file?")},
        {811, QStringLiteral("This file is already open in a tab:")},
        {812, QStringLiteral("Replace it?")},
        {813, QStringLiteral("This file was changed on disk by another program:")},
        {814, QStringLiteral("Reload it and discard the changes made in the tab?")},
        {815, QStringLiteral("Overwrite it with the text of the tab?")},
        {816, QStringLiteral("The replacement is in the open tab only and not saved yet:")},
        {769, QStringLiteral("Saving")},
        {770, QStringLiteral("in code page")},
        {771, QStringLiteral("would lose")},
        {772, QStringLiteral("character(s), the first on line")},
        {773, QStringLiteral("Save it as UTF-8, choose another code page, or cancel?")},
        {774, QStringLiteral("Save As UTF-8")},
        {775, QStringLiteral("Other Code Page")},
        {776, QStringLiteral("Code page to save in")},
        {431, QStringLiteral("Please enter a whole number.")},
        {936, QStringLiteral("Feature Not Available!")},
        {937, QStringLiteral("Download All Plugins")},
        {938, QStringLiteral("Do Nothing")},
        {939, QStringLiteral("You're missing")},
        {940, QStringLiteral("Download")},
        {941, QStringLiteral("Language file %1 is missing or incomplete; English is shown instead.")},
    };
    // QHash::value gives a default, empty QString for any number not in the table.
    return english.value(line);
}
