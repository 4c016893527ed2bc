#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// The records the output-unit updater shares with the OU Im/Exporter and the speaker export: the output units
// found in the scripts, the problems of a run and the report pane those problems are shown in.
namespace Ou {

using Progress = std::function<void(int done, int total, QStringView what)>;

// One spoken line found in the scripts.
struct TOUDataItem {
    QString NAME;      // as written between the double quotes
    QString NAMEUP;    // NAME in upper case; every name comparison uses it
    QString TEXT;      // everything after "//" up to the end of the line, not trimmed
    QString FILENAME;  // full path of the script file
    qint32 LINE = 0;   // 1-based line in that file
};

// OUData: the units in the order they were found (file list order, then text order).
using TOUData = std::vector<TOUDataItem>;

struct TProblemItem {
    QString NAME;
    QString FILENAME1;
    QString FILENAME2;
    qint32 LINE = 0;  // the report-pane line (1-based) of its problem line
};

// Where a report line leads: a file and a line, or nowhere (LINE -1).
struct TSyntaxItem {
    QString FILENAMEPATH;
    qint32 LINE = -1;
};

// AudioFiles: the voice files found, each by its name without extension, letter case as found.
using TAudioFiles = QStringList;

// The report pane: its lines and, exactly one per line, where each leads (ProblemItems).
class Report {
public:
    // A line without a location.
    void Problem_AddVoid(const QString& text)
    {
        lines_.append(text);
        items_.push_back({});
    }
    // A line that leads to `line` of `file`.
    void Problem_AddLine(const QString& text, qint32 line, const QString& file)
    {
        lines_.append(text);
        items_.push_back({file, line});
    }
    void clear()
    {
        lines_.clear();
        items_.clear();
    }

    const QStringList& lines() const { return lines_; }
    const std::vector<TSyntaxItem>& ProblemItems() const { return items_; }
    int size() const { return int(lines_.size()); }
    // What a double click on report line `line` (1-based) opens; nullptr when the line leads nowhere.
    const TSyntaxItem* target(int line) const
    {
        if (line < 1 || line > int(items_.size()) || items_[size_t(line - 1)].LINE < 0)
            return nullptr;
        return &items_[size_t(line - 1)];
    }

private:
    QStringList lines_;
    std::vector<TSyntaxItem> items_;
};

}  // namespace Ou
