#pragma once

#include "core/Version.h"

#include <QString>

// What the version checks found and the links their notices open. One per program run.
struct UpdateState {
    TVersion NEWVERSION;
    TVersion RCVERSION;
    TVersion VERSIONLIBNEWER;
    QString NEWVERSIONAVAILABLE;  // the download base, empty until a newer release was found
    QString DOWNLOADUPDATEURLBIG;
    QString DOWNLOADUPDATEURLRC;
    QString DOWNLOADUPDATEURLLIB;
    QString updateMenuLink;  // the "Update v..." menu item

    bool newerReleaseFound() const { return !NEWVERSIONAVAILABLE.isEmpty(); }
    bool releaseCandidateFound() const { return !DOWNLOADUPDATEURLRC.isEmpty(); }
    bool libraryUpdateFound() const { return !DOWNLOADUPDATEURLLIB.isEmpty(); }
};

// `CheckVersion`: true when `newer` is a newer release than `current` (by version value). Then the state
// holds the archive link, the download base, the new version and the menu item's link, and the caller asks
// the question and shows the notices.
bool CheckVersion(UpdateState& state, const TVersion& current, int bits, const TVersion& newer,
                  const QString& downloadStem, const QString& programBase);

// The release candidate of the program's version file: true when it is newer than this build.
bool CheckReleaseCandidate(UpdateState& state, const TVersion& current, const TVersion& candidate,
                           const QString& releaseCandidatePage);

// The library's version on the server against the installed one: true when the server's is newer.
bool CheckLibraryVersion(UpdateState& state, const TVersion& installed, const TVersion& onServer,
                         const QString& libraryBase);
