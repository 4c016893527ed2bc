#pragma once

#include "language/ScriptScanner.h"

#include <QString>
#include <QStringList>

// The vocabulary of the script highlighter and completion: the fixed keywords and the two word lists
// that ship as data files, "highlight_constants.txt" and "highlight_objects.txt" in the data folder. A word
// list file is UTF-8 text with one name per line, spelled as in the scripts, sorted with letter case ignored;
// the highlighter compares names upper-cased. No name is in both lists and none is a keyword.

inline const QString FILENAMEWORDSCONSTANTS = QStringLiteral("highlight_constants.txt");
inline const QString FILENAMEWORDSOBJECTS = QStringLiteral("highlight_objects.txt");

// The 31 keywords, upper case, in alphabetical order.
const QStringList& ScriptKeywords();
bool IsScriptKeyword(QStringView word);

struct WordListSet {
    QStringList constants;  // const names and item instances
    QStringList objects;    // functions, externals, classes, class members, prototypes
    // How many names each source gave before duplicates were dropped, for the tool's report.
    int constNames = 0;
    int itemInstances = 0;
    int functions = 0;
    int externals = 0;
    int classes = 0;
    int classMembers = 0;
    int prototypes = 0;
    QStringList problems;  // files that could not be read
};

// Builds both lists from script files with the scanner's comment removal and declaration reader:
// - constants: names of top-level const declarations, and instances whose class, directly or through
//   prototypes, is C_Item;
// - objects: top-level functions (dialog functions "DIA_*" and per-character routines "Rtn_*" left out:
//   they belong to one story, not to the vocabulary), classes and the members declared in their bodies,
//   prototypes, and externals: names called as "Name(" that no script declares.
// A name found both ways goes to the objects. Keywords go to neither list.
WordListSet BuildWordLists(const QStringList& files, int ansiCodePage = 0, const ProgressFn& progress = {});

// Sorts names with letter case ignored (ties by exact spelling).
void SortWords(QStringList& words);

// One name per line (UTF-8, LF); empty lines are skipped on reading. `error` receives why a file could not
// be read; writing returns the reason or an empty string.
QStringList ReadWordList(const QString& path, QString* error = nullptr);
QString WriteWordList(const QString& path, const QStringList& words);
