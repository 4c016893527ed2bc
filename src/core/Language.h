#pragma once

#include <QString>
#include <QStringList>

// Interface texts are numbered lines of a language file. Code names the lines it uses here instead of
// writing bare numbers.
namespace Lang {
enum Line : int {
    ChangedMarker = 4,
    AskGeneric = 9,  // also the question before closing all tabs to one side
    AskExit = 10,
    AskReloadChanged = 11,
    AskCloseChanged = 12,
    AskCloseOthers = 13,
    MenuFile = 14,
    Cancel = 68,
    Default = 69,
    Clear = 70,
    ExitProgram = 78,
    NewFileTitle = 80,
    NewFileNameLabel = 81,
    NewFileBaseName = 90,
    CreateFile = 100,
    OpenFile = 101,
    OpenProject = 102,
    FileDoesNotExist = 103,
    TabsButton = 343,
    QuitUnsavedBefore = 817,
    QuitUnsavedAfter = 818,
    LanguageFallbackNotice = 941,
};
}  // namespace Lang

// The loaded language file. Until one is loaded (or where it lacks a line) the built-in English text
// of the line is returned, so every caption already comes through here.
class LanguageText {
public:
    QString GetLangString(int line) const;
    // Lines of a loaded file, line 0 first.
    void setLines(const QStringList& lines) { lines_ = lines; }
    bool isLoaded() const { return !lines_.isEmpty(); }

    static QString builtInEnglish(int line);

private:
    QStringList lines_;
};
