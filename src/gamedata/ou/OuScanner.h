#pragma once

#include "core/Language.h"
#include "gamedata/ou/OuData.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

// The scanners that find output units in script text. They are handed the text of one file at a time and never
// open a file themselves; the caller (OuUpdater, a test, a benchmark) does the reading.
namespace Ou {

// How a script file is scanned, by its name alone.
enum class FileKind {
    Calls,  // AI_Output calls with a comment behind them
    Svm,    // SVM.D: string fields of instance blocks
    Skip,   // EXTERNALS.D and TRIALOGE.D
};
FileKind fileKind(const QString& path);

// The units of one file as found in it alone, before they meet the units of earlier files. Finding them needs
// nothing but the file's text, so several files can be searched at once; OuScanner::addUnits then takes them in
// file order, which gives exactly what FindOutputsA gives for the same files.
struct FoundUnit {
    QString name;         // the last string before the comment
    QString nameUp;       // name in upper case
    QString text;         // the comment, when there is one
    qint32 line = 0;      // where the unit starts
    bool closed = false;  // a comment closed the unit (only such units can clash with earlier ones)
};
using FoundUnits = std::vector<FoundUnit>;

FoundUnits findUnits(FileKind kind, QStringView text);
// The same from undecoded bytes, in UTF-8 (`codePage` 65001) or a page for which CodePage::decodesByteByByte
// holds; only the names and comments of units are decoded. Gives what decoding first would give.
FoundUnits findUnits(FileKind kind, QByteArrayView bytes, int codePage);

// How a closed line finds the earlier unit of the same name. Both give the same units and problem lines;
// Backwards walks the list from the most recent unit, Indexed looks the name up.
enum class DuplicateSearch { Indexed, Backwards };

class OuScanner {
public:
    OuScanner(const LanguageText& lang, Report& report);

    // Empties OUData and the run's problem counters (ReadData does this before a run).
    void clear();

    // FindOutputsA for one file: appends its units to OUData. With `report` on, clashing names are written to
    // the report and counted in ProblemsNum.
    void FindOutputsA(const QString& path, QStringView text, bool report);
    // The second half of FindOutputsA: appends the units found in the file at `path`, checking each closed one
    // against the earlier units.
    void addUnits(const QString& path, FoundUnits units, bool report);
    // FindOutputs, the older scanner behind "Old": no problem lines while scanning, SearchForDoubles reports.
    void FindOutputs(const QString& path, QStringView text);
    // Reports every pair of units with the same name (older scanner); returns the number of pairs.
    int SearchForDoubles();

    const TOUData& OUData() const { return data_; }
    TOUData& OUData() { return data_; }
    int ProblemsNum() const { return problemsNum_; }
    const std::vector<TProblemItem>& Problems() const { return problems_; }

    void setDuplicateSearch(DuplicateSearch search) { search_ = search; }

private:
    void removeLast();
    void closeLine(const QString& comment, const QString& path, bool report);
    int earlierWithSameName();
    void writeProblem(const QString& message, qint32 line, const QString& file);
    void SaveDataItem(const QString& name, const QString& text, const QString& path, qint32 line);

    const LanguageText& lang_;
    Report& report_;
    TOUData data_;
    int problemsNum_ = 0;
    std::vector<TProblemItem> problems_;
    DuplicateSearch search_ = DuplicateSearch::Indexed;
    // Upper-case name -> the most recent of the units [0, indexed_) with that name: open addressing over a
    // power-of-two table of unit indices (-1 free), by a hash of the name kept per indexed unit.
    std::vector<int> byName_;
    std::vector<quint32> nameHashes_;
    int indexed_ = 0;
    void indexUnit(int unit);
    // Older scanner: name and text of every saved unit.
    QSet<QString> saved_;
    // The file whose header lines are already in the report.
    QString reportedFile_;
    bool fileHeaderWritten_ = false;
};

}  // namespace Ou
