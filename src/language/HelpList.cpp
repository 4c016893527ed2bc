#include "language/HelpList.h"

#include "core/StringHelpers.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace {

QString dataFile(const QString& applicationFolder, const QString& name)
{
    return QDir(applicationFolder).filePath(QStringLiteral("data/") + name);
}

// Writes the fields as UTF-8 lines straight into one buffer; the per-field work of general string
// appends and conversions would cost more than the scan that made the list.
//
// A field never holds a line break: one would shift every later field on reading. The scanner and the
// one-line description field never produce one, but a caller might, so the writer turns each line break
// (CR LF, LF or CR) into a blank.
class LineWriter {
public:
    explicit LineWriter(qsizetype maxChars)
    {
        bytes_.resize(maxChars * 3 + 32);
        p_ = bytes_.data();
    }

    void field(QStringView f)
    {
        const char16_t* s = f.utf16();
        const qsizetype n = f.size();
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = s[i];
            if (c < 0x80) {
                if (c == u'\r' || c == u'\n') {
                    if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                        ++i;
                    c = u' ';
                }
                *p_++ = char(c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                c = QChar::surrogateToUcs4(char16_t(c), s[++i]);
            } else if (QChar::isSurrogate(c)) {
                c = 0xFFFD;  // half a pair says nothing
            }
            if (c < 0x800) {
                *p_++ = char(0xC0 | (c >> 6));
            } else if (c < 0x10000) {
                *p_++ = char(0xE0 | (c >> 12));
                *p_++ = char(0x80 | ((c >> 6) & 0x3F));
            } else {
                *p_++ = char(0xF0 | (c >> 18));
                *p_++ = char(0x80 | ((c >> 12) & 0x3F));
                *p_++ = char(0x80 | ((c >> 6) & 0x3F));
            }
            *p_++ = char(0x80 | (c & 0x3F));
        }
        *p_++ = '\r';
        *p_++ = '\n';
    }

    QByteArray take()
    {
        bytes_.truncate(p_ - bytes_.data());
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    char* p_ = nullptr;
};

qsizetype fieldsSize(const THelpItem& i)
{
    return i.FIRST.size() + i.SECOND.size() + i.THIRD.size() + i.FOURTH.size() + i.FILENAME.size() + i.FILEPATH.size() +
           12;
}

// The lines of a file as byte ranges, without copying them: UTF-8 (a byte-order mark is tolerated), CR LF or
// LF ends. A line end after the last line does not start another line.
class Lines {
public:
    explicit Lines(const QByteArray& bytes)
    {
        QByteArrayView view(bytes);
        if (view.startsWith("\xEF\xBB\xBF"))
            view = view.sliced(3);
        data_ = view.data();
        const qsizetype n = view.size();
        starts_.reserve(n / 8 + 2);
        // Each line's start, and where the line after the last would start (one past its line end).
        qsizetype at = 0;
        while (at < n) {
            starts_.push_back(at);
            const void* found = std::memchr(data_ + at, '\n', size_t(n - at));
            at = found ? static_cast<const char*>(found) - data_ + 1 : n + 1;
        }
        starts_.push_back(at);
    }

    qsizetype size() const { return qsizetype(starts_.size()) - 1; }

    QByteArrayView line(qsizetype i) const
    {
        qsizetype length = starts_[size_t(i) + 1] - starts_[size_t(i)] - 1;
        if (length > 0 && data_[starts_[size_t(i)] + length - 1] == '\r')
            --length;
        return QByteArrayView(data_ + starts_[size_t(i)], length);
    }

    // The line as text; ASCII, by far the most lines, is widened without the UTF-8 decoder.
    QString text(qsizetype i) const
    {
        const QByteArrayView l = line(i);
        for (char c : l) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return QString::fromUtf8(l);
        }
        return QString::fromLatin1(l);
    }

private:
    const char* data_ = nullptr;
    std::vector<qsizetype> starts_;
};

// The same field text keeps coming back (the kind words, the type words, a file's name and folder for all its
// declarations): such a line is taken from the last line of its column with the same bytes, and the strings
// share one copy instead of one allocation each.
class ColumnCache {
public:
    QString take(const Lines& lines, qsizetype i)
    {
        const QByteArrayView bytes = lines.line(i);
        for (Entry& e : entries_) {
            if (e.bytes == bytes)
                return e.text;
        }
        QString text = lines.text(i);
        if (entries_.size() < kSize) {
            entries_.push_back({bytes, text});
        } else {
            entries_[next_] = {bytes, text};
            next_ = (next_ + 1) % kSize;
        }
        return text;
    }

private:
    static constexpr size_t kSize = 8;
    struct Entry {
        QByteArrayView bytes;
        QString text;
    };
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

// Checks the count line and that the file holds every promised entry before anything is allocated.
QString readCount(const Lines& lines, int linesPerEntry, qsizetype* count)
{
    if (lines.size() == 0)
        return QStringLiteral("the file is empty");
    bool ok = false;
    const qlonglong n = lines.text(0).trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return QStringLiteral("the first line is not an entry count");
    if (n > (lines.size() - 1) / linesPerEntry)
        return QStringLiteral("the file promises %1 entries but holds only %2")
            .arg(n)
            .arg((lines.size() - 1) / linesPerEntry);
    *count = qsizetype(n);
    return {};
}

template <typename Item>
LoadResult loadFile(const QString& path, QString (*fromBytes)(const QByteArray&, std::vector<Item>*),
                    std::vector<Item>* items)
{
    LoadResult result;
    if (!QFileInfo::exists(path))
        return result;
    result.found = true;
    auto bytes = TextFile::readBytes(path);
    if (!bytes.ok()) {
        result.error = bytes.error;
        return result;
    }
    const QString error = fromBytes(bytes.value, items);
    if (!error.isEmpty())
        result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error);
    return result;
}

}  // namespace

QString HelpListPath(const QString& applicationFolder)
{
    return dataFile(applicationFolder, FILENAMEHELPLIST);
}
QString DescriptionsPath(const QString& applicationFolder)
{
    return dataFile(applicationFolder, FILENAMEDESCRIPTIONS);
}

// ---- help list -----------------------------------------------------------------------------------------------

void THelpList::HelpListInit()
{
    ITEMS.clear();
    ITEMSIDS.clear();
    firstIndex_.clear();
    indexBuilt_ = false;
    LASTFOUND = -1;
}

void THelpList::HelpListItemNew(const QString& first, const QString& second, const QString& third,
                                const QString& fourth, const QString& fileName, const QString& filePath)
{
    ITEMS.push_back({first, second, third, fourth, fileName, filePath});
}

void THelpList::HelpListIdsRebuild()
{
    ITEMSIDS.clear();
    ITEMSIDS.reserve(qsizetype(ITEMS.size()));
    for (const THelpItem& item : ITEMS)
        ITEMSIDS.append(AsciiUpper(item.THIRD));
    firstIndex_.clear();
    indexBuilt_ = false;
}

int THelpList::GetHelpListItemIndex(QStringView name) const
{
    if (!indexBuilt_) {
        firstIndex_.reserve(ITEMSIDS.size());
        // Walking backwards leaves the first index of each id in the hash.
        for (qsizetype i = ITEMSIDS.size() - 1; i >= 0; --i)
            firstIndex_[ITEMSIDS[i]] = int(i);
        indexBuilt_ = true;
    }
    return firstIndex_.value(AsciiUpper(name.toString()), -1);
}

QByteArray HelpListToBytes(const THelpList& list)
{
    qsizetype chars = 32;
    for (const THelpItem& item : list.ITEMS)
        chars += fieldsSize(item);
    LineWriter out(chars);
    out.field(QString::number(qlonglong(list.ITEMS.size())));
    for (const THelpItem& item : list.ITEMS) {
        out.field(item.FIRST);
        out.field(item.SECOND);
        out.field(item.THIRD);
        out.field(item.FOURTH);
        out.field(item.FILENAME);
        out.field(item.FILEPATH);
    }
    return out.take();
}

QString HelpListFromBytes(const QByteArray& bytes, std::vector<THelpItem>* items)
{
    const Lines lines(bytes);
    qsizetype n = 0;
    if (QString error = readCount(lines, 6, &n); !error.isEmpty())
        return error;
    items->clear();
    items->reserve(size_t(n));
    ColumnCache first, second, fileName, filePath;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype at = 1 + 6 * i;
        items->push_back({first.take(lines, at), second.take(lines, at + 1), lines.text(at + 2), lines.text(at + 3),
                          fileName.take(lines, at + 4), filePath.take(lines, at + 5)});
    }
    return {};
}

LoadResult HelpListLoad(THelpList& list, const QString& path)
{
    std::vector<THelpItem> items;
    LoadResult result = loadFile<THelpItem>(path, &HelpListFromBytes, &items);
    if (result.found && result.ok()) {
        list.HelpListInit();
        list.ITEMS = std::move(items);
        list.HelpListIdsRebuild();
    }
    return result;
}

QString HelpListSave(const THelpList& list, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::writeBytes(path, HelpListToBytes(list));
}

// ---- descriptions --------------------------------------------------------------------------------------------

void TDescriptions::DescriptionsInit()
{
    ITEMS.clear();
    ITEMSIDS.clear();
    firstIndex_.clear();
}

void TDescriptions::DescriptionIdsRebuild()
{
    ITEMSIDS.clear();
    ITEMSIDS.reserve(qsizetype(ITEMS.size()));
    firstIndex_.clear();
    for (const TDescription& d : ITEMS)
        ITEMSIDS.append(AsciiUpper(d.NAME));
    for (qsizetype i = ITEMSIDS.size() - 1; i >= 0; --i)
        firstIndex_[ITEMSIDS[i]] = int(i);
}

QString TDescriptions::GetDescription(QStringView name) const
{
    const int i = firstIndex_.value(AsciiUpper(name.toString()), -1);
    return i >= 0 && size_t(i) < ITEMS.size() ? ITEMS[size_t(i)].DESCR : QString();
}

QByteArray DescriptionsToBytes(const TDescriptions& table)
{
    qsizetype chars = 32;
    for (const TDescription& d : table.ITEMS)
        chars += d.NAME.size() + d.DESCR.size() + 4;
    LineWriter out(chars);
    out.field(QString::number(qlonglong(table.ITEMS.size())));
    for (const TDescription& d : table.ITEMS) {
        out.field(d.NAME);
        out.field(d.DESCR);
    }
    return out.take();
}

QString DescriptionsFromBytes(const QByteArray& bytes, std::vector<TDescription>* items)
{
    const Lines lines(bytes);
    qsizetype n = 0;
    if (QString error = readCount(lines, 2, &n); !error.isEmpty())
        return error;
    items->clear();
    items->reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        items->push_back({lines.text(1 + 2 * i), lines.text(2 + 2 * i)});
    return {};
}

LoadResult DescriptionsLoad(TDescriptions& table, const QString& path)
{
    std::vector<TDescription> items;
    LoadResult result = loadFile<TDescription>(path, &DescriptionsFromBytes, &items);
    if (result.found && result.ok()) {
        table.DescriptionsInit();
        table.ITEMS = std::move(items);
        table.DescriptionIdsRebuild();
    }
    return result;
}

QString DescriptionsSave(const TDescriptions& table, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return TextFile::writeBytes(path, DescriptionsToBytes(table));
}

QString SetDescription(TDescriptions& table, const QString& name, const QString& text, const QString& path)
{
    for (TDescription& d : table.ITEMS) {
        if (d.NAME == name) {
            d.DESCR = text;
            return DescriptionsSave(table, path);
        }
    }
    table.ITEMS.push_back({name, text});
    const QString error = DescriptionsSave(table, path);
    table.DescriptionIdsRebuild();
    return error;
}

QString EraseDescription(TDescriptions& table, const QString& name, const QString& path)
{
    for (size_t i = 0; i < table.ITEMS.size(); ++i) {
        if (table.ITEMS[i].NAME == name) {
            table.ITEMS[i] = table.ITEMS.back();
            table.ITEMS.pop_back();
            break;
        }
    }
    const QString error = DescriptionsSave(table, path);
    table.DescriptionIdsRebuild();
    return error;
}
