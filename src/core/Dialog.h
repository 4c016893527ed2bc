#pragma once

#include <QString>

// The dialog header of a document: whose dialogs the file holds and the voices of its output lines.
struct TDialog {
    QString NPC = QStringLiteral("NPC_901_Orlun");
    QString NPCNAME = QStringLiteral("Orlun");
    int NPCVOICE = 12;
    int HEROVOICE = 15;
};

inline void SetInitialDialog(TDialog& dialog)
{
    dialog = TDialog{};
}
