#pragma once

#include <QByteArray>
#include <QString>

// The conversions of the Encoding menu: 27 codes, each in two directions.
namespace Encodings {

constexpr int kCodeCount = 27;
enum Direction { ToUtf8 = 0, FromUtf8 = 1 };
enum Code {
    Utf8Bom = 0,
    Ucs2LE = 18,
    Ucs2BE = 19,
    Ansi = 24,
    Sys = 25,
    Console = 26,
};

// The menu caption of a code ("CP1250 (Central Europe)").
QString caption(int code);
// The Windows code page behind a code; `ansiCodePage` decides the three system-dependent ones.
int codePageOf(int code, int ansiCodePage);
// The console (OEM) code page that belongs to an ANSI code page.
int consoleCodePage(int ansiCodePage);

// The text the editor shows after converting a file's bytes.
// ToUtf8: the bytes are read in the code's encoding.
// FromUtf8: the bytes are read as UTF-8 and written in the code's encoding (UTF8BOM adds the mark); the
// resulting bytes are shown as the ANSI code page shows them, so that saving writes exactly those bytes.
QString convert(const QByteArray& fileBytes, int code, Direction direction, int ansiCodePage);

// The file's bytes as raw lines joined with CR LF, whatever line breaks it had.
QByteArray joinRawLines(const QByteArray& bytes);

}  // namespace Encodings
