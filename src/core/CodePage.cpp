#include "core/CodePage.h"

#include <QLocale>

#include <iconv.h>
#include <cerrno>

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

QString toUnicode(const QByteArray& bytes, int codePage)
{
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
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

QByteArray fromUnicode(const QString& text, int codePage, int* replaced)
{
    if (replaced)
        *replaced = 0;
    const QByteArray utf8 = text.toUtf8();
    if (codePage == 65001)
        return utf8;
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
