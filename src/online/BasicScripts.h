#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Setting up the script folder of a new modification: one of the game's script sets from the script library,
// and optionally the script packet on top (two files copied in, four files patched at fixed places).
namespace BasicScripts {

// The script sets offered, by `SCRIPTSTYPE`: 1-4 Gothic 1 extension (English, German, Czech, Polish),
// 12-13 Gothic 2 extension (German, Czech), 16, 17, 19 Gothic 2 stand-alone (English, German, Polish).
const QList<int>& offeredTypes();
constexpr int DefaultType = 17;
bool isGothic2(int type);

// `GetPathOfArchive`: library/scripts/alone/G2DEU.7z and the like.
QString GetPathOfArchive(const QString& applicationFolder, int type);
QString packetFolder(const QString& applicationFolder);
QString packetReadMe(const QString& applicationFolder);

// A text put into a file at a line and column (both from 1). `marker` is a piece of the text that shows the
// patch is there already.
struct Patch {
    QString file;  // relative to the script folder, '/' separators
    int line = 1;
    int column = 1;
    QString text;  // "\n" stands for the file's own line break
    QString marker;
};
// The packet's patches for a script set, in the order they are applied (in B_TeachAttributePoints.d the
// later line first, so that the other position still refers to the file as it was).
QList<Patch> patchesFor(int type);

struct PatchResult {
    bool applied = false;
    QString message;  // why not, or what was done
};
// Applies one patch in place, keeping the file's encoding and line breaks. Refused, with the file unchanged,
// when the file is missing, the line does not exist or is too short for the column, or the marker is in the
// file already.
PatchResult applyPatch(const QString& scriptFolder, const Patch& patch, int ansiCodePage);

// What "Install" did, step by step; `ok` is false when a step failed (the steps after it did not run).
struct InstallResult {
    bool ok = false;
    QStringList messages;  // problems and skipped patches, for the user
};
struct InstallSteps {
    // The report line of each stage: 632 unpacking, 633 packet, 634 installing the packet, 635 done.
    std::function<void(int line)> stage;
    // Files of the folder the archive would replace: true lets them be replaced.
    std::function<bool(int count)> confirmReplace;
};
InstallResult install(const QString& applicationFolder, int type, const QString& destination, bool packet,
                      int ansiCodePage, const InstallSteps& steps);

}  // namespace BasicScripts
