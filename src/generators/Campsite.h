#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// A camp of the game world as the batch NPC creator uses it: seven lists of waypoint names, one per camp
// activity, the camp's name and how its smalltalk waypoints are grouped. Stored as a ".cmp" file.

namespace Campsite {

// The seven lists, in the order of the window, of the file and of the routine planner.
enum List : int { Sleep = 0, Guard, Stand, SitCampfire, SitBench, Smalltalk, Pee };
constexpr int ListCount = 7;

// "Sleep", "Guard", "Stand", "Sit Campfire", "Sit Bench", "Smalltalk", "Pee": the file's section names.
const QStringList& sectionNames();
// "Sleep:", "Guard:", ...: the window's captions of the lists.
const QStringList& captions();

// Folder of the camp files below the program folder.
inline QString folderName()
{
    return QStringLiteral("saves/camps/");
}

}  // namespace Campsite

struct TCampsite {
    QString name;
    std::array<QStringList, Campsite::ListCount> lists;  // one waypoint name per line, as typed
    bool inPairs = true;                                 // smalltalk grouping: "In Pairs", else "In Tripples"

    // A camp counts as set when at least one of the seven lists has a line.
    bool isSet() const;
    bool operator==(const TCampsite&) const = default;
};

// "Needed NPCs": two per guard post.
int neededNpcs(int guardPosts);
// "Can sleep": no bed, nobody sleeps; otherwise every bed once plus as many guards as beds allow to sleep in
// the beds by day.
int canSleep(int beds, int guardPosts);

// The lines of the list texts of the window: a final line break ends the last line and starts no other; an
// empty text has no lines.
QStringList campListLines(const QString& text);

// The lines of the camp file, in order: "[Campsite Name]", the name, per list its header, its count and its
// lines, "[Smalltalk in Pairs]" and "1" or "0".
QStringList campFileLines(const TCampsite& camp);

struct CampParse {
    TCampsite camp;
    QString error;  // empty when the whole file was read; otherwise names the line (1-based) that is wrong
    bool ok() const { return error.isEmpty(); }
};

// Reads the lines of a camp file by position: the name on line 2, then per list its count and that many lines,
// the line after them (the next header) skipped without being looked at, and last the grouping value (1: in
// pairs, any other number: in triples). The whole file is read before anything is returned: a count that is not
// a whole number, a count past the end of the file or a missing grouping line is an error and gives no camp.
CampParse parseCampFile(const QStringList& lines);

// The file's bytes: CR LF line ends, in the ANSI code page `codePage` when it holds every character of the camp,
// otherwise UTF-8 behind a byte-order mark (so no waypoint name is ever lost to a '?').
QByteArray encodeCampFile(const TCampsite& camp, int codePage);
// Reads those bytes back: a byte-order mark decides the encoding, otherwise `codePage`.
CampParse decodeCampFile(const QByteArray& bytes, int codePage);

// Writes the camp atomically; empty on success, else the reason. A name or waypoint that holds a line break
// would shift every position of the file and is refused before anything is written.
QString writeCampFile(const QString& path, const TCampsite& camp, int codePage);
CampParse readCampFile(const QString& path, int codePage);
