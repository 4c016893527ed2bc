#pragma once

#include <QString>
#include <QStringList>

// The fixed lists of the NPC creator: heads, faces by skin, armours, body textures, walking styles, daily
// activities and guilds, and the paths of their preview pictures. The index of an entry is its position.

namespace NpcCatalogues {

const QStringList& skinLetters();               // B, L, N, P
const QStringList& heads(bool male);            // 6 male, 10 female
const QStringList& faces(bool male, int skin);  // skin 0..3; a female skin 4 or 5 gives the N list
const QStringList& armours(bool male);          // 49 male, 6 female
const QStringList& bodyTextureNames();          // the four entries of the page's body texture list
const QStringList& walkingStyles();             // 5
const QStringList& basicActivities();           // 12
const QStringList& allActivities();             // 43
const QStringList& guilds();                    // 15; index 6 is GIL_NONE

// The body texture for face type t: male 0..3 B, L, N, P and otherwise T; female 0..4 B, L, N, P, F and
// otherwise S.
QString bodyTexture(bool male, int t);

// The random head picker's spelling: male entry 3 is written "hum_Head_Pony".
QString headAsWritten(bool male, int index);

// Preview pictures, relative to the program folder with "/" separators. Each falls back to the "-1.jpg" of
// its folder when the file is missing (see existingPicture).
QString armourPicture(bool male, int index);
QString facePicture(bool male, int skin, int index);
QString headPicture(bool male, int index);
// `folder` + relative path when that file exists, otherwise the "-1.jpg" beside it.
QString existingPicture(const QString& applicationFolder, const QString& relative);

}  // namespace NpcCatalogues
