#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The ZEN files updater: numbered working copies of a world (WORLD_001.ZEN, WORLD_002.ZEN ...) and the copy of
// the highest number over the world's plain name (WORLD.ZEN). Relative paths use '/' between folders.
namespace Zen {

using Progress = std::function<void(int done, int total, QStringView what)>;

struct TZenWorld {
    QString NAME;      // relative path without the final "_" + number and without extension: WORLD, Sub/WORLD
    QString FULLNAME;  // relative path of the copy with the highest number, with extension
    int MAXNUMBER = 0;
};

// ScanFolderForFiles: the .ZEN files of a folder (and its subfolders when asked) as paths relative to it.
// Names beginning with "." are skipped; entries come in name order. Each folder is walked once however many
// links lead to it, and a linked folder that resolves outside `folder` is not walked.
QStringList ScanFolderForFiles(const QString& folder, bool subfolders);

// ScanZenName: counts one found file into the worlds. Files without a number after the last "_" and files
// with an empty stem are ignored; on equal numbers the copy found first stays.
void ScanZenName(QList<TZenWorld>& worlds, const QString& relativePath);

struct ZenPlan {
    QStringList files;        // the "All ZENs" pane
    QList<TZenWorld> worlds;  // in the order their first copy was found
};

// CreateListOfZens: scan and plan. A missing folder gives empty lists.
ZenPlan CreateListOfZens(const QString& folder, bool subfolders);

// The "Updating ZENs" pane: per world "i.:", FULLNAME, "---->", NAME + ".ZEN" and an empty line.
QStringList planLines(const QList<TZenWorld>& worlds);

struct UpdateReport {
    QStringList updated;  // the targets written
    QStringList failed;   // "target: reason"
};

// "Update ZENs": copies each world's newest copy over NAME + ".ZEN". Each copy replaces its target in one
// step, so a failed copy leaves the old world file as it was; the next world is processed anyway. A target
// that is a link, or whose folder resolves outside the worlds folder, is refused (nothing is written there).
UpdateReport updateZens(const QString& folder, const QList<TZenWorld>& worlds, const Progress& progress = {});

}  // namespace Zen
