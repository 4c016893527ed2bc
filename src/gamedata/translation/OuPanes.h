#pragma once

#include "gamedata/ou/OuArchive.h"
#include "gamedata/ou/OuData.h"

#include <QString>
#include <QStringList>

// The OU Im/Exporter's two line-parallel panes: unit names and subtitles of an OU archive, one unit per line,
// and the way back into OUData for the writer.
namespace OuPanes {

struct Panes {
    QString names;  // every line followed by a line break, so an empty last subtitle stays a line
    QString texts;
    int lineBreaksReplaced = 0;  // units whose name or subtitle held a line break (each became a blank)
};
Panes fromArchive(const Ou::ArchiveContent& content);

// Why "OU Write" refuses the panes.
enum class Refusal { None, DifferentLineCounts, NothingToWrite };

struct Units {
    Refusal refusal = Refusal::None;
    int nameLines = 0;
    int textLines = 0;
    Ou::TOUData data;             // filled only when there is no refusal
    QStringList unrepresentable;  // "line n: name" of units with a letter the code page lacks
};
// The panes as units: entry i takes line i of each pane (a final line break ends the last line and starts no
// other). `ansiCodePage` is the one the writer stores the strings in; letters it lacks are listed.
Units toUnits(const QString& names, const QString& texts, int ansiCodePage);

}  // namespace OuPanes
