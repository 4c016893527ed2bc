#pragma once

#include <QByteArray>
#include <QString>

// Conversion between Unicode text and the Windows code pages the game's files are written in.
// Built on iconv, which is right for every code page the program offers.
namespace CodePage {

// The iconv name of a Windows code page number (1252 -> "CP1252", 65001 -> "UTF-8", 20866 -> "KOI8-R").
QByteArray iconvName(int codePage);

// True when iconv on this machine can convert this code page.
bool isSupported(int codePage);

// Decodes bytes of a code page. A byte sequence the code page does not define becomes U+FFFD,
// except the single bytes 0x80..0x9F of single-byte pages, which map to the C1 control of the same
// value so that undefined bytes survive a load and save unchanged.
QString toUnicode(const QByteArray& bytes, int codePage);

// True when each byte of the page decodes to one character of its own, ASCII as it stands, the same wherever
// a text is cut: such text can be searched byte by byte and only the parts wanted decoded.
bool decodesByteByByte(int codePage);

// Encodes text into a code page. Characters the page lacks become its default character '?';
// `replaced` (when given) receives how many were replaced.
QByteArray fromUnicode(const QString& text, int codePage, int* replaced = nullptr);

// The code page used for text files without a byte-order mark that are not valid UTF-8.
// Taken from MERVALIND_ANSI_CODEPAGE when set to a supported number, else from the user's locale.
int systemAnsiCodePage();

// The Windows ANSI code page that goes with a language code ("cs", "ru_RU", ...).
int ansiCodePageForLanguage(const QString& language);

// Overrides the ANSI code page for the rest of the run (0 returns to the automatic choice).
void setAnsiCodePageOverride(int codePage);

}  // namespace CodePage
