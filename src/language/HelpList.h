#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The symbol database: the help list (one entry per declaration the script scanner found) and the
// descriptions the user wrote for symbol names. Both are kept in memory for the whole run and stored as
// "hlp_lst.dat" and "dsc_lst.dat" in the program's data folder: plain UTF-8 text, one field per line,
// CR LF line ends, the entry count on the first line.
//
// Look-ups ignore the letter case of ASCII letters only. They go through the upper-cased id lists, which
// are rebuilt once per change; a hash over them gives the index of the first entry with that id, so the
// earliest entry still wins as in a scan from the front.

inline const QString FILENAMEHELPLIST = QStringLiteral("hlp_lst.dat");
inline const QString FILENAMEDESCRIPTIONS = QStringLiteral("dsc_lst.dat");

// The two files' paths below the program's folder (which may end with a separator or not).
QString HelpListPath(const QString& applicationFolder);
QString DescriptionsPath(const QString& applicationFolder);

// One declaration; every field is one line of text.
struct THelpItem {
    QString FIRST;     // const, var, func, instance, prototype or class, as written
    QString SECOND;    // the type word for const, var and func; empty otherwise
    QString THIRD;     // the declared name, as written
    QString FOURTH;    // "= value;", ";", "(parameters)" or empty
    QString FILENAME;  // the declaring file's name with extension
    QString FILEPATH;  // the declaring file's folder, ending with a separator

    bool operator==(const THelpItem&) const = default;
};

// What loading a file did. A missing file is not an error: the table stays as it was.
struct LoadResult {
    bool found = false;
    QString error;  // set when the file exists but could not be read or is damaged; the table is unchanged
    bool ok() const { return error.isEmpty(); }
};

class THelpList {
public:
    QStringList ITEMSIDS;          // upper-cased THIRD of each item, parallel to ITEMS after HelpListIdsRebuild
    std::vector<THelpItem> ITEMS;  // in scanning order
    int LASTFOUND = -1;            // the item the object information panel shows last; -1 for none

    // Empties the list.
    void HelpListInit();
    // Appends an entry; the ids stay as they are until HelpListIdsRebuild.
    void HelpListItemNew(const QString& first, const QString& second, const QString& third, const QString& fourth,
                         const QString& fileName, const QString& filePath);
    void HelpListItemNew(THelpItem&& item) { ITEMS.push_back(std::move(item)); }
    void HelpListIdsRebuild();
    // Index of the first item whose upper-cased THIRD equals the upper-cased name, or -1.
    int GetHelpListItemIndex(QStringView name) const;

private:
    // Id -> first index, built on the first look-up after a rebuild.
    mutable QHash<QString, int> firstIndex_;
    mutable bool indexBuilt_ = false;
};

// Reads the file into the list (replacing it) when the file exists and is sound; see LoadResult.
LoadResult HelpListLoad(THelpList& list, const QString& path);
// Writes the whole list atomically; returns an empty string on success, else the reason.
QString HelpListSave(const THelpList& list, const QString& path);
// The file's bytes, and the list read back from bytes (used by the two above and by the tests).
QByteArray HelpListToBytes(const THelpList& list);
QString HelpListFromBytes(const QByteArray& bytes, std::vector<THelpItem>* items);

struct TDescription {
    QString NAME;   // the symbol name as the user had it when saving
    QString DESCR;  // one line of free text

    bool operator==(const TDescription&) const = default;
};

class TDescriptions {
public:
    std::vector<TDescription> ITEMS;
    QStringList ITEMSIDS;  // upper-cased NAME of each item, parallel to ITEMS

    void DescriptionsInit();
    void DescriptionIdsRebuild();
    // DESCR of the first description whose upper-cased NAME equals the upper-cased name, or empty.
    QString GetDescription(QStringView name) const;

private:
    QHash<QString, int> firstIndex_;
};

LoadResult DescriptionsLoad(TDescriptions& table, const QString& path);
QString DescriptionsSave(const TDescriptions& table, const QString& path);
QByteArray DescriptionsToBytes(const TDescriptions& table);
QString DescriptionsFromBytes(const QByteArray& bytes, std::vector<TDescription>* items);

// The description panel's "Save": replaces the text of the description whose NAME equals `name` exactly
// (letter case included) or appends a new one, then writes the file. Returns the write error, if any.
QString SetDescription(TDescriptions& table, const QString& name, const QString& text, const QString& path);
// The description panel's "Erase": the first description named exactly `name` is replaced by the last one
// and the table shortened (order is not kept). The file is written in every case.
QString EraseDescription(TDescriptions& table, const QString& name, const QString& path);
