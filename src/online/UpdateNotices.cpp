/*
 * Compares versions read from the server with the running ones and, when a check finds something
 * newer, fills the shared UpdateState with the links its notices open; each check returns whether
 * it did. UpdateState's found flags test those link strings.
 */
#include "online/UpdateNotices.h"

#include "online/VersionCheck.h"

bool CheckVersion(UpdateState& state, const TVersion& current, int bits, const TVersion& newer,
                  const QString& downloadStem, const QString& programBase)
{
    // A major version of 0 counts as nothing found, and then no field of the state changes.
    if (newer.VERSION == 0 || current.value() >= newer.value())
        return false;
    state.DOWNLOADUPDATEURLBIG = UpdateLinks::bigArchive(downloadStem, newer);
    state.NEWVERSIONAVAILABLE = downloadStem;
    state.NEWVERSION = newer;
    state.updateMenuLink = UpdateLinks::menuArchive(programBase, bits, newer);
    return true;
}

bool CheckReleaseCandidate(UpdateState& state, const TVersion& current, const TVersion& candidate,
                           const QString& releaseCandidatePage)
{
    // The candidate is kept even when it is not newer; only the page link marks a find.
    state.RCVERSION = candidate;
    if (!IsGreaterVersion(candidate, current))
        return false;
    state.DOWNLOADUPDATEURLRC = releaseCandidatePage;
    return true;
}

bool CheckLibraryVersion(UpdateState& state, const TVersion& installed, const TVersion& onServer,
                         const QString& libraryBase)
{
    state.VERSIONLIBNEWER = onServer;
    if (installed.value() >= onServer.value())
        return false;
    state.DOWNLOADUPDATEURLLIB = UpdateLinks::libraryArchive(libraryBase, onServer);
    return true;
}
