/*
 * Maps the Encoding menu's 27 codes to captions and Windows code pages, and converts a file's
 * bytes into the text the editor shows. convert first makes every line break a CR LF through
 * joinRawLines, then turns the code into a code page through codePageOf, which leaves the Ansi,
 * Sys and Console codes to the caller's ANSI code page. Reading decodes the bytes in that page.
 * Writing encodes the UTF-8 text into that page and decodes the result through the ANSI page.
 */
#include "documents/Encodings.h"

#include "core/CodePage.h"

namespace Encodings {
namespace {

// One menu row; its position in kTable is the code number.
struct Entry {
    const char* caption;
    int codePage;  // 0 for the codes that depend on the system
};

// Row positions must match the Code enum (18 is UCS2LE, 24 Ansi, 26 Console), so moving a row
// changes what a menu code means.
constexpr Entry kTable[kCodeCount] = {
    {"UTF8BOM (UTF8 with BOM)", 65001},
    {"ISO_8859_1 (Central Europe)", 28591},
    {"ISO_8859_2 (Eastern Europe)", 28592},
    {"CP1250 (Central Europe)", 1250},
    {"CP1251 (Cyrillic)", 1251},
    {"CP1252 (Latin 1)", 1252},
    {"CP1253 (Greek)", 1253},
    {"CP1254 (Turkish)", 1254},
    {"CP1255 (Hebrew)", 1255},
    {"CP1256 (Arabic)", 1256},
    {"CP1257 (Baltic)", 1257},
    {"CP1258 (Vietnam)", 1258},
    {"CP437 (DOS Central Europe)", 437},
    {"CP850 (DOS Western Europe)", 850},
    {"CP852 (DOS Central Europe)", 852},
    {"CP866 (DOS and WINDOWS Console Cyrillic)", 866},
    {"CP874 (Thai)", 874},
    {"KOI8 (Russian Cyrillic)", 20866},
    {"UCS2LE (UCS2-LE 2byte Little Endian Without BOM)", 1200},
    {"UCS2BE (UCS2-BE 2byte Big Endian Without BOM)", 1201},
    {"CP936 (Chinese)", 936},
    {"CP950 (Chinese Complex)", 950},
    {"CP949 (Korea)", 949},
    {"CP932 (Japanese)", 932},
    {"Ansi", 0},
    {"Sys", 0},
    {"Console", 0},
};

}  // namespace

QString caption(int code)
{
    // A code outside 0 to 26 gets an empty caption.
    return (code >= 0 && code < kCodeCount) ? QString::fromLatin1(kTable[code].caption) : QString();
}

int consoleCodePage(int ansiCodePage)
{
    // ANSI pages not listed here, 1252 among them, fall to 850; 874 and the four CJK pages serve
    // as their own console page. Example: 1251 gives 866.
    switch (ansiCodePage) {
    case 1250: return 852;
    case 1251: return 866;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    case 874: return 874;
    case 932:
    case 936:
    case 949:
    case 950: return ansiCodePage;
    default: return 850;
    }
}

int codePageOf(int code, int ansiCodePage)
{
    // Ansi and Sys hold 0 in the table, so they must be caught before the lookup; a code out of
    // range also falls back to the ANSI page.
    if (code == Ansi || code == Sys)
        return ansiCodePage;
    if (code == Console)
        return consoleCodePage(ansiCodePage);
    return (code >= 0 && code < kCodeCount) ? kTable[code].codePage : ansiCodePage;
}

QByteArray joinRawLines(const QByteArray& bytes)
{
    QByteArray out;
    // The extra sixteenth leaves room for LF-only files, which grow by one byte per line.
    out.reserve(bytes.size() + bytes.size() / 16);
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        // A lone CR, a CR LF pair and a lone LF each become one CR LF. Example: "a\rb\n\nc\r\n"
        // becomes "a\r\nb\r\n\r\nc" once the final break is cut below.
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < n && bytes[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    // The last line's break ends it; joining lines puts breaks only between them.
    if (out.endsWith("\r\n"))
        out.chop(2);
    return out;
}

QString convert(const QByteArray& fileBytes, int code, Direction direction, int ansiCodePage)
{
    const QByteArray text = joinRawLines(fileBytes);
    const int cp = codePageOf(code, ansiCodePage);
    if (direction == ToUtf8) {
        if (code == Utf8Bom) {
            // The mark, when present, is not part of the text.
            const QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
            return QString::fromUtf8(body);
        }
        return CodePage::toUnicode(text, cp);
    }
    // FromUtf8 takes the normalized bytes as UTF-8, whatever the file really holds.
    const QString unicode = QString::fromUtf8(text);
    QByteArray converted;
    // For UTF8BOM the mark goes before the bytes as they stand; no re-encoding is needed because
    // they are already UTF-8.
    if (code == Utf8Bom)
        converted = QByteArray("\xEF\xBB\xBF") + text;
    else
        converted = CodePage::fromUnicode(unicode, cp);
    return CodePage::toUnicode(converted, ansiCodePage);
}

}  // namespace Encodings
