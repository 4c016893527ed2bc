#pragma once

#include "core/Language.h"

#include <QString>

// Language lines of the generator pages and their windows (see docs/LANGUAGE_LINES.md).
namespace GenLang {
enum Line : int {
    UnknownAuthor = 73,
    NoNote = 74,
    NoSection = 76,
    NoSectionNote = 77,
    DefaultSection = 93,
    DefaultSectionNote = 94,
    UpperNoteCreatedBy = 104,
    UpperNoteNote = 105,
    UpperNoteCreate = 106,
    UpperNoteCancel = 107,
    UpperNoteDefault = 108,
    UpperNoteClear = 109,
    SectionNoteTitle = 120,
    SectionNoteSection = 121,
    SectionNoteNote = 122,
    SectionNoteMake = 123,
    SectionNoteCreate = 124,
    SectionNoteCancel = 125,
    SectionNoteDefault = 126,
    SectionNoteClear = 127,
    DialogSettingsSet = 128,
    DialogSettingsCancel = 129,
    DialogSettingsDefault = 130,
    DialogSettingsClear = 131,
    DialogImportance = 164,
    Quest = 165,
    Normal = 166,
    DialogDenotion = 167,
    ChoiceLabel = 168,
    Placeholder = 169,
    UpperNote = 170,  // 170..181: the Dialog menu's commands, Upper Note .. Diary End Bad
    CreateNpc = 184,
    Increment = 187,
    DialogSettingsTitle = 188,
    Permanent = 215,
    Important = 216,
    Trade = 217,
    Conditions = 218,
    AddCondition = 219,
    AddAction = 220,
    AllPositive = 221,
    DiaryName = 222,
    DiarySays = 223,
    DiaryClear = 224,
    DialogHelpGo = 225,
    DiaryEndGoodButton = 239,
    NpcModeFull = 294,  // 294..296: Full, Appearance, Daily Routines
    NpcMale = 297,
    NpcId = 298,
    NpcStrength = 299,
    NpcBasicRoutines = 300,
    NpcDailyRoutines = 301,
    NpcWaypoint = 302,
    NpcMore = 303,
    NpcArmor = 304,
    NpcArmorRandom = 305,
    NpcFace = 306,
    NpcFaceRandom = 307,
    NpcHead = 308,
    NpcHeadRandom = 309,
    NpcHelpEntry = 310,
    NpcHelpGo = 311,
};

// The English text of a generator line, used until a language file is loaded.
QString builtInEnglish(int line);

// The line from the loaded language file, or the built-in English text while none is loaded.
QString text(const LanguageText& language, int line);
}  // namespace GenLang
