#include "core/CodePage.h"

#include <QLocale>
#include <QMutex>

#include <iconv.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

namespace CodePage {
namespace {

int g_override = 0;

class Iconv {
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(handle_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

bool isSingleBytePage(int cp)
{
    return (cp >= 1250 && cp <= 1258) || cp == 874 || cp == 437 || cp == 850 || cp == 852 || cp == 866 ||
           (cp >= 28591 && cp <= 28605) || cp == 20866 || cp == 21866;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

}  // namespace

QByteArray iconvName(int codePage)
{
    switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 12000: return "UTF-32LE";
    case 12001: return "UTF-32BE";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 936: return "GBK";
    case 950: return "CP950";
    case 949: return "CP949";
    case 932: return "CP932";
    default: break;
    }
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    return "CP" + QByteArray::number(codePage);
}

bool isSupported(int codePage)
{
    if (codePage <= 0)
        return false;
    Iconv cd("UTF-8", iconvName(codePage).constData());
    return cd.valid();
}

namespace {

// The converter's way, for every code page.
QString iconvToUnicode(const QByteArray& bytes, int codePage)
{
    Iconv cd("UTF-8", iconvName(codePage).constData());
    if (!cd.valid())
        return QString::fromLatin1(bytes);

    const bool singleByte = isSingleBytePage(codePage);
    QByteArray out;
    out.reserve(bytes.size() * 2 + 8);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char buffer[4096];
    const QByteArray replacement = QString(QChar(0xFFFD)).toUtf8();
    auto drain = [&](char* end) { out.append(buffer, end - buffer); };

    while (true) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &outPtr, &outLeft);
        drain(outPtr);
        if (rc != size_t(-1)) {
            if (inLeft == 0) {
                // Flush shift state; some converters (CP1258) hold back the last character until asked.
                outPtr = buffer;
                outLeft = sizeof buffer;
                iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
                drain(outPtr);
                break;
            }
            continue;
        }
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: an undefined or truncated sequence; replace one byte and go on.
        const unsigned char bad = static_cast<unsigned char>(*in);
        if (singleByte && bad >= 0x80 && bad <= 0x9F)
            out.append(QString(QChar(bad)).toUtf8());
        else
            out.append(replacement);
        ++in;
        --inLeft;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        if (inLeft == 0)
            break;
    }
    return QString::fromUtf8(out);
}

QByteArray iconvFromUnicode(const QString& text, int codePage, int* replaced)
{
    if (replaced)
        *replaced = 0;
    const QByteArray utf8 = text.toUtf8();
    Iconv cd(iconvName(codePage).constData(), "UTF-8");
    if (!cd.valid())
        return text.toLatin1();

    const bool singleByte = isSingleBytePage(codePage);
    QByteArray out;
    out.reserve(utf8.size() + 8);
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char buffer[4096];
    auto drain = [&](char* end) { out.append(buffer, end - buffer); };

    while (true) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &outPtr, &outLeft);
        drain(outPtr);
        if (rc != size_t(-1)) {
            if (inLeft == 0) {
                outPtr = buffer;
                outLeft = sizeof buffer;
                iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
                drain(outPtr);
                break;
            }
            continue;
        }
        if (errno == E2BIG)
            continue;
        const unsigned char lead = static_cast<unsigned char>(*in);
        int len = utf8SequenceLength(lead);
        if (size_t(len) > inLeft)
            len = int(inLeft);
        // A C1 control that came from an undefined byte goes back to that byte.
        if (singleByte && len == 2 && lead == 0xC2) {
            const unsigned char second = static_cast<unsigned char>(in[1]);
            if (second >= 0x80 && second <= 0x9F) {
                out.append(char(second));
                in += 2;
                inLeft -= 2;
                iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
                if (inLeft == 0)
                    break;
                continue;
            }
        }
        out.append('?');
        if (replaced)
            ++*replaced;
        in += len;
        inLeft -= size_t(len);
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        if (inLeft == 0)
            break;
    }
    return out;
}

// Single-byte pages whose converter keeps no state between bytes, so that each byte means one character
// whatever stands around it. CP1255 and CP1258 are left out: their converters join a letter with the accent
// that follows it.
bool isStatelessSingleBytePage(int cp)
{
    return isSingleBytePage(cp) && cp != 1255 && cp != 1258;
}

// What the converter makes of each byte and of each character of the basic plane, looked up instead of asked:
// the script files are megabytes of text in such a page, and the converter goes through UTF-8 and UCS-4 for
// every character. The table is filled from the converter itself (each byte and each character on its own,
// which is the same for a page without state), so both ways give exactly what the converter gives.
class ByteTable {
public:
    explicit ByteTable(int codePage) : codePage_(codePage)
    {
        usable_ = true;
        for (int b = 0; b < 256; ++b) {
            const QString one = iconvToUnicode(QByteArray(1, char(b)), codePage);
            // ASCII is copied as it stands below, so the page has to agree with it.
            if (one.size() != 1 || (b < 0x80 && one[0].unicode() != b)) {
                usable_ = false;
                return;
            }
            toUnicode_[b] = one[0].unicode();
        }
        for (auto& entry : fromUnicode_)
            entry.store(kUnknown, std::memory_order_relaxed);
    }

    bool usable() const { return usable_; }
    char16_t character(unsigned char byte) const { return toUnicode_[byte]; }

    static constexpr qint16 kUnknown = -2;
    static constexpr qint16 kMissing = -1;  // the page lacks the character: '?'
    static constexpr qint16 kOther = -3;    // anything else: the whole text goes through the converter

    // The byte of a character of the basic plane (not a surrogate), or kMissing / kOther. Safe from several
    // threads: an entry is asked at most a few times and every answer is the same.
    qint16 byte(char16_t c) const
    {
        std::atomic<qint16>& entry = fromUnicode_[c];
        qint16 value = entry.load(std::memory_order_relaxed);
        if (value != kUnknown)
            return value;
        int replaced = 0;
        const QByteArray one = iconvFromUnicode(QString(QChar(c)), codePage_, &replaced);
        if (replaced == 1 && one == "?")
            value = kMissing;
        else if (replaced == 0 && one.size() == 1)
            value = qint16(static_cast<unsigned char>(one[0]));
        else
            value = kOther;
        entry.store(value, std::memory_order_relaxed);
        return value;
    }

private:
    int codePage_;
    bool usable_ = false;
    char16_t toUnicode_[256] = {};
    mutable std::atomic<qint16> fromUnicode_[0x10000];
};

// The table of a page, made once on first use; null for pages that have to go through the converter.
const ByteTable* byteTable(int codePage)
{
    if (!isStatelessSingleBytePage(codePage))
        return nullptr;
    // The tables live as long as the program: each thread keeps the last one it was given and asks only for
    // another page, not at every small text.
    thread_local int lastPage = 0;
    thread_local const ByteTable* lastTable = nullptr;
    if (codePage == lastPage)
        return lastTable;
    static QMutex mutex;
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    QMutexLocker lock(&mutex);
    auto& table = tables[codePage];
    if (!table)
        table = std::make_unique<ByteTable>(codePage);
    lastPage = codePage;
    lastTable = table->usable() ? table.get() : nullptr;
    return lastTable;
}

bool isAsciiChunk(const char* p)
{
    quint64 chunk;
    std::memcpy(&chunk, p, 8);
    return (chunk & 0x8080808080808080ULL) == 0;
}

}  // namespace

bool decodesByteByByte(int codePage)
{
    return byteTable(codePage) != nullptr;
}

QString toUnicode(const QByteArray& bytes, int codePage)
{
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    const ByteTable* table = byteTable(codePage);
    if (!table)
        return iconvToUnicode(bytes, codePage);
    const qsizetype n = bytes.size();
    const char* p = bytes.constData();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype k = 0;
    while (k < n) {
        if (k + 8 <= n && isAsciiChunk(p + k)) {
            for (int j = 0; j < 8; ++j)
                d[k + j] = char16_t(p[k + j]);
            k += 8;
            continue;
        }
        d[k] = table->character(static_cast<unsigned char>(p[k]));
        ++k;
    }
    return out;
}

QByteArray fromUnicode(const QString& text, int codePage, int* replaced)
{
    if (replaced)
        *replaced = 0;
    if (codePage == 65001)
        return text.toUtf8();
    const ByteTable* table = byteTable(codePage);
    if (!table)
        return iconvFromUnicode(text, codePage, replaced);
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    QByteArray out(n, Qt::Uninitialized);
    char* d = out.data();
    int missing = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = s[k];
        if (c < 0x80) {
            d[k] = char(c);
            continue;
        }
        // A surrogate (a pair or half of one) is left to the converter with the rest of the text.
        const qint16 b = QChar::isSurrogate(c) ? ByteTable::kOther : table->byte(c);
        if (b == ByteTable::kOther)
            return iconvFromUnicode(text, codePage, replaced);
        if (b == ByteTable::kMissing) {
            d[k] = '?';
            ++missing;
        } else {
            d[k] = char(b);
        }
    }
    if (replaced)
        *replaced = missing;
    return out;
}

int ansiCodePageForLanguage(const QString& language)
{
    const QString lang = language.left(2).toLower();
    static const char* const central[] = {"cs", "sk", "pl", "hu", "sl", "hr"};
    static const char* const cyrillic[] = {"ru", "uk", "bg", "be"};
    for (const char* l : central)
        if (lang == QLatin1String(l))
            return 1250;
    for (const char* l : cyrillic)
        if (lang == QLatin1String(l))
            return 1251;
    if (lang == u"el")
        return 1253;
    if (lang == u"tr")
        return 1254;
    return 1252;
}

void setAnsiCodePageOverride(int codePage)
{
    g_override = codePage;
}

int systemAnsiCodePage()
{
    if (g_override > 0)
        return g_override;
    bool ok = false;
    const int fromEnv = qEnvironmentVariableIntValue("MERVALIND_ANSI_CODEPAGE", &ok);
    if (ok && fromEnv > 0 && isSupported(fromEnv))
        return fromEnv;
    // LC_ALL / LC_CTYPE / LANG, as the C library would see them.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty() && value != u"C" && value != u"POSIX")
            return ansiCodePageForLanguage(value);
    }
    return ansiCodePageForLanguage(QLocale::system().name());
}

}  // namespace CodePage
