#pragma once

#include "language/script/ScriptDiagnostics.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace Script {

// The files a project compiles, in order, from its ".src" lists: one path a line, relative to the list's own
// folder, with "\" or "/" and any letter case; "*" and "?" in names; a line naming another ".src" list takes
// that list's files in its place; "//" starts a comment. A file reached twice is compiled once, where it was
// first reached. Several lists (the game's, then packages such as Ikarus and LeGo) compose in the given order.
struct SrcResolution {
    QStringList files;                    // absolute paths of the script files, in compile order
    QStringList lists;                    // the ".src" lists that were read
    std::vector<Diagnostic> diagnostics;  // entries that match nothing (D201), lists that cannot be read (D202)
};

class SrcResolver {
public:
    SrcResolution resolve(const QStringList& srcFiles);
    // The files (or folders' files) an entry names below `folder`, found whatever their letter case.
    QStringList match(const QString& folder, const QString& entry);

private:
    struct Entry {
        QString name;
        bool file = false;
        bool dir = false;
    };
    void readList(const QString& path, SrcResolution& out, int depth);
    const QList<Entry>& listing(const QString& folder);

    QHash<QString, QList<Entry>> listings_;
    QHash<QString, bool> seen_;
    QHash<QString, bool> listsOpen_;
};

}  // namespace Script
