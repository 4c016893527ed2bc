#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The ZEN repairer: worlds saved as text, edited as lines of bytes, saved with CR LF.
namespace Zen {

// "Load ZEN": the file's lines byte for byte (each byte one character, no code-page conversion).
// CR LF, LF and CR all end a line; a final line break adds no empty line.
QStringList loadZenLines(const QByteArray& bytes);
// "Save ZEN": every line followed by CR LF, each character back to its byte.
QByteArray saveZenLines(const QStringList& lines);

// Why a world cannot go through load, repair and save as text lines; empty when it can. Worlds saved as
// BINARY or BIN_SAFE are refused, and so is a text world that holds a binary block ("[MeshAndBsp ...]",
// the compiled mesh): saving with CR LF line ends would change bytes inside it.
QString whyNotRepairable(const QByteArray& bytes);

struct RepairResult {
    int repaired = 0;
    // False when a "vobName", "itemInstance" or ":" was missing and the repair stopped there.
    bool completed = true;
};

// "Repair Invisible Items" on the text (lines joined by '\n'): every oCItem whose itemInstance value is shorter
// than 3 characters gets the value of its vobName line. Searches ignore letter case and match inside words.
RepairResult repairInvisibleItems(QString& text);

}  // namespace Zen
