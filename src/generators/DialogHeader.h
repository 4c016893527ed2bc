#pragma once

#include "core/Dialog.h"

#include <QString>

class LanguageText;

// The dialog header of a document (TDialog): filled from a script's text when a ".d" file is opened, shown
// in the second status line, and edited in the Dialog Settings window.

// Fills the header from a script: the instance after the first whole word "npc" (and the short name after its
// last "_"), and the voices of the first NPC and hero output lines. Parts that are not found stay as they are.
void ScanForDialog(TDialog& dialog, const QString& text);

// True for the files whose header is scanned when opened: extension ".d" in any letter case.
bool isDialogScript(const QString& fileName);

// The status-line text of a header, with the captions of the Dialog Settings fields (lines 189 to 192):
// "NPC: NPC_901_Orlun  |  NPC name: Orlun  |  NPC voice: 12  |  Hero voice: 15".
QString WriteDialogCaption(const TDialog& dialog, const LanguageText& language);

// The four fields of the Dialog Settings window as the user typed them.
struct DialogSettingsFields {
    QString npc;
    QString npcName;
    QString npcVoice;
    QString heroVoice;

    static DialogSettingsFields from(const TDialog& dialog);
    // "Clear": empties NPC, NPC name and NPC voice; the hero voice becomes "15".
    void clear();
    // "Set": repairs empty or out-of-range fields in place and returns the header they describe.
    TDialog repaired();
};
