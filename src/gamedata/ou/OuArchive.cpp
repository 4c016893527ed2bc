#include "gamedata/ou/OuArchive.h"

#include "core/CodePage.h"

#include <QLocale>
#include <QtEndian>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ou {

namespace {

// The length of the ASCII run at the start of `s` (all of it for an ASCII text); with `out`, that run is copied
// there as bytes. Eight characters a step where the processor has SSE2.
qsizetype asciiPrefix(QStringView s, char* out = nullptr)
{
    const char16_t* c = s.utf16();
    const qsizetype n = s.size();
    qsizetype k = 0;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(qint16(0xFF80)), zero = _mm_setzero_si128();
    for (; k + 8 <= n; k += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(x, high), zero)) != 0xFFFF)
            break;
        if (out)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(x, x));
    }
#endif
    for (; k < n && c[k] < 0x80; ++k) {
        if (out)
            out[k] = char(c[k]);
    }
    return k;
}

bool isAscii(QStringView s)
{
    return asciiPrefix(s) == s.size();
}

bool isAscii(const QByteArray& s)
{
    for (char c : s) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// ASCII is the same in every ANSI code page, and most names and many subtitles are ASCII: those skip the
// converter.
QByteArray toAnsi(const QString& s, int codePage)
{
    return isAscii(s) ? s.toLatin1() : CodePage::fromUnicode(s, codePage);
}

QString fromAnsi(const QByteArray& s, int codePage)
{
    return isAscii(s) ? QString::fromLatin1(s) : CodePage::toUnicode(s, codePage);
}

const char* const kMessageClass = "oCMsgConversation:oCNpcMessage:zCEventMessage";

// The key table of OU.BIN: key, index, hash value, in the order the game writes it.
struct Key {
    const char* name;
    quint16 index;
    quint32 hash;
};
constexpr Key kKeys[] = {{"text", 5, 13},      {"numOfBlocks", 2, 39}, {"name", 6, 41},      {"subBlock0", 3, 50},
                         {"blockName", 1, 68}, {"subType", 4, 74},     {"NumOfItems", 0, 93}};
enum KeyIndex : quint32 {
    KNumOfItems = 0,
    KBlockName = 1,
    KNumOfBlocks = 2,
    KSubBlock0 = 3,
    KSubType = 4,
    KText = 5,
    KName = 6
};

enum Type : char { TString = 0x01, TInt = 0x02, TFloat = 0x03, TEnum = 0x11, TKey = 0x12 };

// The header in the ANSI code page, like everything else in both archives (the game and the reader take the
// creator line from that code page).
QByteArray headerText(const char* archiver, const char* mode, const ArchiveStamp& stamp, const char* eol, int codePage)
{
    QByteArray h;
    for (const QByteArray& line :
         {QByteArray("ZenGin Archive"), QByteArray("ver 1"), QByteArray(archiver), QByteArray(mode),
          QByteArray("saveGame 0"), "date " + CodePage::fromUnicode(stamp.date, codePage),
          "user " + CodePage::fromUnicode(stamp.user, codePage), QByteArray("END")}) {
        h += line;
        h += eol;
    }
    return h;
}

// "<prefix><number>]" on the stack: these headers are written three times per unit.
class Numbered {
public:
    Numbered(QByteArrayView prefix, int number)
    {
        std::memcpy(text_, prefix.data(), size_t(prefix.size()));
        length_ = prefix.size();
        char digits[12];
        int n = 0;
        unsigned v = unsigned(number);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            text_[length_++] = digits[--n];
        text_[length_++] = ']';
    }
    operator QByteArrayView() const { return QByteArrayView(text_, length_); }

private:
    char text_[80];
    qsizetype length_ = 0;
};
Numbered blockHeader(int k)
{
    return Numbered("[% zCCSBlock 0 ", k + 1);
}
Numbered atomicHeader(int k)
{
    return Numbered("[% zCCSAtomicBlock 0 ", k + 2);
}
Numbered messageHeader(int k)
{
    return Numbered("[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 ", k + 3);
}

// Appends into a buffer of its own: the archives are made of many pieces of a few bytes, for which the general
// QByteArray append is the slow part of writing.
class Appender {
public:
    explicit Appender(qsizetype capacity) : buffer_(qMax<qsizetype>(capacity, 64), Qt::Uninitialized) {}
    void put(const char* data, qsizetype n)
    {
        // An empty string may come without any storage (a null pointer), which memcpy must not be given.
        if (n <= 0)
            return;
        reserve(n);
        std::memcpy(buffer_.data() + length_, data, size_t(n));
        length_ += n;
    }
    void put(QByteArrayView v) { put(v.data(), v.size()); }
    void putNumber(qint64 number)
    {
        char digits[24];
        int n = 0;
        const bool negative = number < 0;
        quint64 v = negative ? quint64(0) - quint64(number) : quint64(number);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (negative)
            digits[n++] = '-';
        reserve(n);
        while (n)
            buffer_.data()[length_++] = digits[--n];
    }
    // A text in the ANSI code page: ASCII (the same in every page, and most names and many subtitles) straight
    // from the string, anything else through the converter.
    void putAnsi(const QString& s, int codePage)
    {
        reserve(s.size());
        if (asciiPrefix(s, buffer_.data() + length_) == s.size())
            length_ += s.size();
        else
            put(CodePage::fromUnicode(s, codePage));
    }
    // Bytes written before, once more (the name of a unit goes into two fields).
    void putCopy(qsizetype offset, qsizetype n)
    {
        reserve(n);
        std::memmove(buffer_.data() + length_, buffer_.data() + offset, size_t(n));
        length_ += n;
    }
    qsizetype size() const { return length_; }
    char* at(qsizetype offset) { return buffer_.data() + offset; }
    QByteArray take()
    {
        buffer_.truncate(length_);
        return std::move(buffer_);
    }

private:
    void reserve(qsizetype n)
    {
        if (length_ + n > buffer_.size())
            buffer_.resize(qMax(buffer_.size() * 2, length_ + n));
    }

    QByteArray buffer_;
    qsizetype length_ = 0;
};

class BinWriter : public Appender {
public:
    using Appender::Appender;
    void u8(char v) { put(&v, 1); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        put(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        put(b, 4);
    }
    void stringHead(qsizetype size)
    {
        char head[3] = {TString, char(size & 0xff), char((size >> 8) & 0xff)};
        put(head, 3);
    }
    void string(QByteArrayView s)
    {
        stringHead(s.size());
        put(s);
    }
    void key(quint32 index)
    {
        char b[5] = {TKey};
        qToLittleEndian(index, b + 1);
        put(b, 5);
    }
};

}  // namespace

ArchiveStamp makeStamp(const AppIdentity& app, const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    ArchiveStamp stamp;
    stamp.date =
        locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat.trimmed());
    stamp.user = QStringLiteral("Mervalind %1bit, v%2.%3 %4")
                     .arg(app.BITAPPLICATION)
                     .arg(app.VERSION.VERSION)
                     .arg(app.VERSION.SUBVERSION)
                     .arg(app.VERSIONNAME);
    return stamp;
}

QByteArray buildOUCSL(const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage)
{
    const int n = int(data.size());
    qsizetype estimate = 512;
    for (const TOUDataItem& item : data)
        estimate += 2 * item.NAME.size() + 2 * item.TEXT.size() + 320;
    Appender out(estimate);
    out.put(headerText("zCArchiverGeneric", "ASCII", stamp, "\r\n", ansiCodePage));
    auto line = [&out](std::initializer_list<QByteArrayView> parts) {
        for (QByteArrayView p : parts)
            out.put(p);
        out.put("\r\n", 2);
    };
    const auto eol = [&out] { out.put("\r\n", 2); };
    out.put("objects ");
    out.putNumber(3 * qint64(n) + 1);
    eol();
    line({"END"});
    line({});
    line({"[% zCCSLib 0 0]"});
    out.put("\tNumOfItems=int:");
    out.putNumber(n);
    eol();
    for (int i = 0; i < n; ++i) {
        const TOUDataItem& item = data[size_t(i)];
        const int k = 3 * i;
        // The game reads the text archive's bytes in its ANSI code page, as it reads OU.BIN.
        out.put("[% zCCSBlock 0 ");
        out.putNumber(k + 1);
        out.put("]\r\nblockName=string:");
        const qsizetype nameStart = out.size();
        out.putAnsi(item.NAME, ansiCodePage);
        const qsizetype nameLength = out.size() - nameStart;
        out.put("\r\nnumOfBlocks=int:1\r\nsubBlock0=float:0\r\n[% zCCSAtomicBlock 0 ");
        out.putNumber(k + 2);
        out.put("]\r\n[% oCMsgConversation:oCNpcMessage:zCEventMessage 0 ");
        out.putNumber(k + 3);
        out.put("]\r\nsubType=enum:0\r\ntext=string:");
        out.putAnsi(item.TEXT, ansiCodePage);
        out.put("\r\nname=string:");
        out.putCopy(nameStart, nameLength);
        out.put(".WAV\r\n[]\r\n[]\r\n[]\r\n");
    }
    line({"[]"});
    return out.take();
}

QByteArray buildOUBin(const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage, WriteResult* result)
{
    WriteResult local;
    WriteResult& r = result ? *result : local;
    r.skipped.clear();

    // The units that fit. A field that is ASCII is written straight from its string; the others are converted
    // once, here, as their stored size decides whether the unit fits.
    struct Field {
        const QString* text = nullptr;
        QByteArray converted;
        bool ascii = true;
        qsizetype size() const { return ascii ? text->size() : converted.size(); }
    };
    const auto field = [ansiCodePage](const QString& text) {
        Field f;
        f.text = &text;
        f.ascii = isAscii(text);
        if (!f.ascii)
            f.converted = CodePage::fromUnicode(text, ansiCodePage);
        return f;
    };
    struct Unit {
        Field name, text;
    };
    std::vector<Unit> units;
    units.reserve(data.size());
    for (int i = 0; i < int(data.size()); ++i) {
        // The game compiles the scripts' strings in the ANSI code page and finds a unit by those bytes, so the
        // name is stored in that code page as well; a UTF-8 name would never match a name with a non-ASCII letter.
        Unit u{field(data[size_t(i)].NAME), field(data[size_t(i)].TEXT)};
        if (u.text.size() > MaxBinString || u.name.size() + 4 > MaxBinString) {
            r.skipped.push_back(i);
            continue;
        }
        units.push_back(std::move(u));
    }
    const int n = int(units.size());

    qsizetype estimate = 512;
    for (const Unit& u : units)
        estimate += 2 * u.name.size() + u.text.size() + 220;
    BinWriter w(estimate);
    const auto string = [&w, ansiCodePage](const Field& f, QByteArrayView suffix = {}) {
        w.stringHead(f.size() + suffix.size());
        if (f.ascii)
            w.putAnsi(*f.text, ansiCodePage);
        else
            w.put(f.converted);
        w.put(suffix);
    };
    w.put(headerText("zCArchiverBinSafe", "BIN_SAFE", stamp, "\n", ansiCodePage));
    const qsizetype placeholder = w.size() + 8;
    w.u32(2);
    w.u32(quint32(3 * n + 1));
    w.u32(0);
    w.string("[% zCCSLib 0 0]");
    w.key(KNumOfItems);
    w.u8(TInt);
    w.u32(quint32(n));
    for (int i = 0; i < n; ++i) {
        const Unit& u = units[size_t(i)];
        const int k = 3 * i;
        w.string(blockHeader(k));
        w.key(KBlockName);
        string(u.name);
        w.key(KNumOfBlocks);
        w.u8(TInt);
        w.u32(1);
        w.key(KSubBlock0);
        w.u8(TFloat);
        w.u32(0);  // 0.0f
        w.string(atomicHeader(k));
        w.string(messageHeader(k));
        w.key(KSubType);
        w.u8(TEnum);
        w.u32(0);
        w.key(KText);
        string(u.text);
        w.key(KName);
        string(u.name, ".WAV");
        for (int c = 0; c < 3; ++c)
            w.string("[]");
    }
    w.string("[]");
    const quint32 keyTable = quint32(w.size());
    w.u32(quint32(std::size(kKeys)));
    for (const Key& key : kKeys) {
        w.u16(quint16(std::strlen(key.name)));
        w.u16(key.index);
        w.u32(key.hash);
        w.put(key.name, qsizetype(std::strlen(key.name)));
    }
    qToLittleEndian(keyTable, w.at(placeholder));
    r.keyTableOffset = keyTable;
    r.written = n;
    return w.take();
}

WriteResult WriteOUCSL(const QString& path, const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage)
{
    WriteResult r;
    r.error = TextFile::writeBytes(path, buildOUCSL(data, stamp, ansiCodePage));
    r.written = r.ok() ? int(data.size()) : 0;
    return r;
}

WriteResult WriteOUBin(const QString& path, const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage)
{
    WriteResult r;
    const QByteArray bytes = buildOUBin(data, stamp, ansiCodePage, &r);
    r.error = TextFile::writeBytes(path, bytes);
    if (!r.ok())
        r.written = 0;
    return r;
}

// ---- reading -------------------------------------------------------------------------------------------------

namespace {

// A damaged archive ends the reading with this message.
struct Damaged {
    QString message;
};

class ByteReader {
public:
    ByteReader(const QByteArray& bytes, qsizetype pos) : b_(bytes), pos_(pos) {}

    qsizetype pos() const { return pos_; }
    qsizetype size() const { return b_.size(); }
    bool atEnd() const { return pos_ >= b_.size(); }

    void need(qsizetype count, const char* what) const
    {
        if (count < 0 || pos_ + count > b_.size())
            throw Damaged{QStringLiteral("the archive ends inside %1 at byte %2").arg(QLatin1String(what)).arg(pos_)};
    }
    quint8 u8(const char* what)
    {
        need(1, what);
        return quint8(b_[pos_++]);
    }
    quint8 peek() const { return atEnd() ? 0 : quint8(b_[pos_]); }
    quint16 u16(const char* what)
    {
        need(2, what);
        const quint16 v = qFromLittleEndian<quint16>(b_.constData() + pos_);
        pos_ += 2;
        return v;
    }
    quint32 u32(const char* what)
    {
        need(4, what);
        const quint32 v = qFromLittleEndian<quint32>(b_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    void skip(qsizetype count, const char* what)
    {
        need(count, what);
        pos_ += count;
    }
    QByteArray bytes(qsizetype count, const char* what)
    {
        need(count, what);
        const QByteArray v = b_.mid(pos_, count);
        pos_ += count;
        return v;
    }
    // The byte at `offset` from here must be `expected`.
    void expect(qsizetype offset, quint8 expected, const char* what) const
    {
        if (pos_ + offset >= b_.size())
            throw Damaged{QStringLiteral("the archive ends inside %1 at byte %2").arg(QLatin1String(what)).arg(pos_)};
        if (quint8(b_[pos_ + offset]) != expected)
            throw Damaged{QStringLiteral("unexpected byte 0x%1 in %2 at byte %3")
                              .arg(quint8(b_[pos_ + offset]), 2, 16, QLatin1Char('0'))
                              .arg(QLatin1String(what))
                              .arg(pos_ + offset)};
    }
    // A zero-terminated string.
    QByteArray cString(qsizetype end, const char* what)
    {
        const qsizetype zero = b_.indexOf('\0', pos_);
        if (zero < 0 || zero >= end)
            throw Damaged{QStringLiteral("the archive ends inside %1 at byte %2").arg(QLatin1String(what)).arg(pos_)};
        const QByteArray v = b_.mid(pos_, zero - pos_);
        pos_ = zero + 1;
        return v;
    }
    // Bytes up to, not including, the next `stop`.
    QByteArray until(char stop, const char* what)
    {
        const qsizetype at = b_.indexOf(stop, pos_);
        if (at < 0)
            throw Damaged{QStringLiteral("the archive ends inside %1 at byte %2").arg(QLatin1String(what)).arg(pos_)};
        const QByteArray v = b_.mid(pos_, at - pos_);
        pos_ = at;
        return v;
    }
    void seek(qsizetype pos) { pos_ = pos; }

private:
    const QByteArray& b_;
    qsizetype pos_;
};

struct Header {
    QStringList lines;
    qsizetype dataStart = 0;  // first byte after the line break of "END"
    bool crlf = false;
};

// The text header: lines up to and including the first line that is "END" (blanks around it allowed).
Header readHeader(const QByteArray& bytes, int ansiCodePage)
{
    Header h;
    qsizetype pos = 0;
    // A real header is a few hundred bytes; a file without "END" near its start is no archive.
    const qsizetype limit = qMin<qsizetype>(bytes.size(), 64 * 1024);
    while (pos < limit) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0 || lf >= limit)
            break;
        QByteArray line = bytes.mid(pos, lf - pos);
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        h.lines.append(CodePage::toUnicode(line, ansiCodePage));
        pos = lf + 1;
        if (line.trimmed() == "END") {
            h.dataStart = pos;
            h.crlf = cr;
            return h;
        }
    }
    throw Damaged{QStringLiteral("no ZenGin archive header (the line \"END\" is missing)")};
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The game writes one more empty line after the last header line, and readers skip blanks and line breaks there.
qsizetype skipBlanks(const QByteArray& bytes, qsizetype pos)
{
    while (pos < bytes.size() && isBlank(bytes[pos]))
        ++pos;
    return pos;
}

QString decode(const QByteArray& s, int ansiCodePage)
{
    return fromAnsi(s, ansiCodePage);
}

// Reads a BIN_SAFE string (type byte already consumed) and then up to two CR or LF bytes.
QByteArray binSafeString(ByteReader& r, const char* what)
{
    const quint16 length = r.u16(what);
    const QByteArray v = r.bytes(length, what);
    for (int i = 0; i < 2 && (r.peek() == '\r' || r.peek() == '\n') && !r.atEnd(); ++i)
        r.skip(1, what);
    return v;
}

void typedString(ByteReader& r, const char* what)
{
    r.expect(0, TString, what);
    r.skip(1, what);
    binSafeString(r, what);
}

void readBinSafeLayout(ByteReader& r, ArchiveContent& c, int cp)
{
    for (quint32 i = 0; i < c.blocks; ++i) {
        typedString(r, "a block header");
        r.expect(0, TKey, "the blockName key");
        r.expect(5, TString, "the blockName value");
        r.skip(6, "the blockName key");
        const QByteArray name = binSafeString(r, "a unit name");
        for (int at : {0, 10})
            r.expect(at, TKey, "numOfBlocks and subBlock0");
        r.expect(5, TInt, "numOfBlocks");
        r.expect(15, TFloat, "subBlock0");
        r.skip(20, "numOfBlocks and subBlock0");
        typedString(r, "an atomic block header");
        typedString(r, "a message header");
        r.expect(0, TKey, "the subType key");
        r.expect(5, TEnum, "subType");
        r.expect(10, TKey, "the text key");
        r.expect(15, TString, "a subtitle");
        r.skip(16, "subType and the text key");
        const QByteArray text = binSafeString(r, "a subtitle");
        r.expect(0, TKey, "the name key");
        r.expect(5, TString, "a voice file name");
        r.skip(6, "the name key");
        binSafeString(r, "a voice file name");
        for (int closer = 0; closer < 3; ++closer) {
            r.need(5, "an object end");
            for (int b = 0; b < 5; ++b)
                r.expect(b, quint8("\x01\x02\x00[]"[b]), "an object end");
            r.skip(5, "an object end");
        }
        c.names.append(decode(name, cp));
        c.texts.append(decode(text, cp));
    }
}

void readBinSafeMarkers(ByteReader& r, ArchiveContent& c, int cp)
{
    const quint64 headers = 3ull * c.blocks;
    quint64 counter = 0;
    QByteArray pendingName;
    bool haveName = false;
    while (counter < headers) {
        if (r.u8("the units") != '[')
            continue;
        if (r.u8("an object header") == ']')
            continue;
        ++counter;
        r.skip(5, "an object header");
        const quint8 letter = r.u8("an object header");
        if (letter == 'B') {
            r.until(']', "a block header");
            r.skip(1 + 8, "a block header");
            pendingName = r.until(char(TKey), "a unit name");
            haveName = true;
        } else if (letter == 'g') {
            r.until(']', "a message header");
            r.skip(1 + 18, "a message header");
            const QByteArray text = r.until(char(TKey), "a subtitle");
            if (!haveName)
                throw Damaged{QStringLiteral("a message without its block at byte %1").arg(r.pos())};
            c.names.append(decode(pendingName, cp));
            c.texts.append(decode(text, cp));
            haveName = false;
        }
    }
    if (quint64(c.names.size()) != c.blocks)
        throw Damaged{
            QStringLiteral("the archive declares %1 units but %2 were found").arg(c.blocks).arg(c.names.size())};
}

struct BinaryObject {
    QByteArray className;
    qsizetype end = 0;
};

BinaryObject binaryObjectBegin(ByteReader& r, qsizetype parentEnd, const char* what)
{
    const qsizetype start = r.pos();
    const quint32 size = r.u32(what);
    r.skip(2 + 4, what);  // version, index
    BinaryObject o;
    o.end = start + qsizetype(size);
    if (size < 12 || o.end > parentEnd)
        throw Damaged{QStringLiteral("%1 at byte %2 claims %3 bytes, more than it has")
                          .arg(QLatin1String(what))
                          .arg(start)
                          .arg(size)};
    r.cString(o.end, what);  // object name
    o.className = r.cString(o.end, what);
    return o;
}

void expectClass(const BinaryObject& o, const char* expected, qsizetype at)
{
    if (o.className != expected)
        throw Damaged{QStringLiteral("expected a %1 object at byte %2, found \"%3\"")
                          .arg(QLatin1String(expected), QString::number(at), QString::fromLatin1(o.className))};
}

// Whether a zCCSLib object header that fits the file starts at `at`.
bool libraryStartsAt(const QByteArray& bytes, qsizetype at)
{
    try {
        ByteReader r(bytes, at);
        return binaryObjectBegin(r, bytes.size(), "the library object").className == "zCCSLib";
    } catch (const Damaged&) {
        return false;
    }
}

// Where the library object starts: after the blanks and line breaks that follow the header (the game writes an
// empty line there), unless the object's size begins with such a byte in an archive written without the empty
// line; the object header that fits decides.
qsizetype binaryDataStart(const QByteArray& bytes, qsizetype afterHeader)
{
    const qsizetype skipped = skipBlanks(bytes, afterHeader);
    for (qsizetype at = skipped; at >= afterHeader; --at) {
        if (libraryStartsAt(bytes, at))
            return at;
    }
    return skipped;
}

void readBinary(ByteReader& r, ArchiveContent& c, int cp)
{
    const qsizetype fileEnd = r.size();
    qsizetype at = r.pos();
    const BinaryObject lib = binaryObjectBegin(r, fileEnd, "the library object");
    expectClass(lib, "zCCSLib", at);
    c.blocks = r.u32("NumOfItems");
    for (quint32 i = 0; i < c.blocks; ++i) {
        at = r.pos();
        const BinaryObject block = binaryObjectBegin(r, lib.end, "a block object");
        expectClass(block, "zCCSBlock", at);
        const QByteArray name = r.cString(block.end, "a unit name");
        r.skip(4 + 4, "numOfBlocks and subBlock0");
        at = r.pos();
        const BinaryObject atomic = binaryObjectBegin(r, block.end, "an atomic block object");
        expectClass(atomic, "zCCSAtomicBlock", at);
        at = r.pos();
        const BinaryObject message = binaryObjectBegin(r, atomic.end, "a message object");
        expectClass(message, kMessageClass, at);
        // subType (an enum: one byte in these archives), the subtitle and the voice file name fill the message
        // object exactly.
        r.skip(1, "subType");
        const QByteArray text = r.cString(message.end, "a subtitle");
        r.cString(message.end, "a voice file name");
        if (r.pos() != message.end)
            throw Damaged{QStringLiteral("the message object at byte %1 is damaged").arg(at)};
        c.names.append(decode(name, cp));
        c.texts.append(decode(text, cp));
        r.seek(block.end);
    }
}

// The key table of a BIN_SAFE archive must be whole: a file cut anywhere before its end is damaged.
void checkKeyTable(const QByteArray& bytes, quint32 offset)
{
    ByteReader r(bytes, offset);
    const quint32 count = r.u32("the key table");
    for (quint32 i = 0; i < count; ++i) {
        const quint16 length = r.u16("the key table");
        r.skip(2 + 4 + length, "the key table");
    }
}

void readAscii(const QByteArray& bytes, qsizetype dataStart, ArchiveContent& c, int cp)
{
    const QString body = TextFile::decode(bytes.mid(dataStart), cp).text;
    const QStringView view(body);
    bool declared = false;
    int depth = 0;  // open objects
    bool inUnit = false;
    bool haveName = false, haveText = false;
    auto finishUnit = [&] {
        if (inUnit && !(haveName && haveText))
            throw Damaged{QStringLiteral("unit %1 lacks its name or its text").arg(c.names.size())};
        inUnit = false;
    };
    qsizetype pos = 0;
    while (pos < view.size()) {
        qsizetype end = view.indexOf(u'\n', pos);
        if (end < 0)
            end = view.size();
        QStringView line = view.mid(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        qsizetype indent = 0;
        while (indent < line.size() && (line[indent] == u'\t' || line[indent] == u' '))
            ++indent;
        line = line.mid(indent);
        if (line == u"[]")
            --depth;
        else if (line.startsWith(u'[') && line.endsWith(u']'))
            ++depth;
        if (line.startsWith(u"NumOfItems=int:")) {
            bool ok = false;
            c.blocks = line.mid(15).toUInt(&ok);
            if (!ok)
                throw Damaged{QStringLiteral("NumOfItems is not a number")};
            declared = true;
        } else if (line.startsWith(u"[% zCCSBlock ")) {
            finishUnit();
            inUnit = true;
            haveName = haveText = false;
            c.names.append(QString());
            c.texts.append(QString());
        } else if (inUnit && !haveName && line.startsWith(u"blockName=string:")) {
            c.names.last() = line.mid(17).toString();
            haveName = true;
        } else if (inUnit && !haveText && line.startsWith(u"text=string:")) {
            c.texts.last() = line.mid(12).toString();
            haveText = true;
        }
    }
    finishUnit();
    if (!declared)
        throw Damaged{QStringLiteral("the library object has no NumOfItems")};
    if (quint32(c.names.size()) != c.blocks)
        throw Damaged{QStringLiteral("the archive declares %1 units but holds %2").arg(c.blocks).arg(c.names.size())};
    if (depth != 0)
        throw Damaged{QStringLiteral("the archive ends before all its objects are closed")};
}

}  // namespace

TextFile::Result<ArchiveContent> readArchive(const QByteArray& bytes, ReadMethod method, int ansiCodePage)
{
    TextFile::Result<ArchiveContent> result;
    ArchiveContent& c = result.value;
    try {
        Header h = readHeader(bytes, ansiCodePage);
        // A text archive in UTF-8 (as this program wrote OU.CSL before it wrote the ANSI code page) has its
        // header in UTF-8 too.
        if (h.lines.size() >= 4 && h.lines[3].trimmed() == u"ASCII" && TextFile::isValidUtf8(bytes))
            h = readHeader(bytes, 65001);
        // The date and user lines are optional (a brief header has neither).
        if (h.lines.size() < 6 || h.lines[0] != u"ZenGin Archive")
            throw Damaged{QStringLiteral("no ZenGin archive header")};
        c.header = h.lines.join(h.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        c.headerCrLf = h.crlf;
        for (const QString& line : h.lines) {
            if (line.startsWith(u"date "))
                c.date = line.mid(5);
            else if (line.startsWith(u"user "))
                c.creator = line.mid(5);
        }
        const QString mode = h.lines[3].trimmed();
        // The archive version (a 32-bit 2) follows the header; its first byte is never a blank.
        ByteReader r(bytes, skipBlanks(bytes, h.dataStart));
        if (mode == u"BIN_SAFE") {
            c.mode = ArchiveMode::BinSafe;
            r.u32("the archive version");
            c.objectCount = r.u32("the object count");
            c.keyTableOffset = r.u32("the key table offset");
            if (c.keyTableOffset > quint64(bytes.size()))
                throw Damaged{
                    QStringLiteral("the key table offset %1 lies beyond the end of the file").arg(c.keyTableOffset)};
            typedString(r, "the library header");
            r.expect(0, TKey, "NumOfItems");
            r.expect(5, TInt, "NumOfItems");
            r.skip(6, "NumOfItems");
            c.blocks = r.u32("NumOfItems");
            checkKeyTable(bytes, c.keyTableOffset);
            if (method == ReadMethod::Layout)
                readBinSafeLayout(r, c, ansiCodePage);
            else
                readBinSafeMarkers(r, c, ansiCodePage);
            if (r.pos() > qsizetype(c.keyTableOffset))
                throw Damaged{QStringLiteral("the units run into the key table")};
        } else if (mode == u"BINARY" || mode == u"ASCII") {
            // "objects <n>" and a second "END" follow the common header.
            const Header second = readHeader(bytes.mid(h.dataStart), ansiCodePage);
            for (const QString& line : second.lines) {
                if (line.startsWith(u"objects "))
                    c.objectCount = line.mid(8).trimmed().toUInt();
            }
            const qsizetype dataStart = h.dataStart + second.dataStart;
            if (mode == u"ASCII") {
                c.mode = ArchiveMode::Ascii;
                readAscii(bytes, dataStart, c, ansiCodePage);
            } else {
                c.mode = ArchiveMode::Binary;
                ByteReader body(bytes, binaryDataStart(bytes, dataStart));
                readBinary(body, c, ansiCodePage);
            }
        } else {
            throw Damaged{QStringLiteral("unknown archive mode \"%1\"").arg(mode)};
        }
    } catch (const Damaged& d) {
        result.error = d.message;
    }
    return result;
}

TextFile::Result<ArchiveContent> ReadOUBin(const QString& path, ReadMethod method, int ansiCodePage)
{
    const auto bytes = TextFile::readBytes(path);
    if (!bytes.ok())
        return {{}, bytes.error};
    auto result = readArchive(bytes.value, method, ansiCodePage);
    if (!result.ok())
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

}  // namespace Ou
