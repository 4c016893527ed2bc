#pragma once

#include "core/Language.h"
#include "gamedata/ou/OuData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>
#include <vector>

namespace Ou {

// A zCArchiverGeneric BINARY archive of two units byte for byte as the game writes its OU.BIN; every object size
// is counted by hand. One field a piece, so the table stays as it is laid out.
// clang-format off
inline const char kGameBinaryBytes[] =
    // Header: LF lines, "objects 0" padded with blanks, END, and the empty line.
    "ZenGin Archive\nver 1\nzCArchiverGeneric\nBINARY\nsaveGame 0\ndate 2.1.2001 12:00:00\nuser kestrel\nEND\n"
    "objects 0        \nEND\n\n"
    // zCCSLib: 388 bytes, version 0, index 0, "%", "zCCSLib"; NumOfItems 2.
    "\x84\x01\x00\x00" "\x00\x00" "\x00\x00\x00\x00" "%\0zCCSLib\0" "\x02\x00\x00\x00"
    // zCCSBlock: 189 bytes, index 1; blockName, numOfBlocks 1, subBlock0 0.0.
    "\xbd\x00\x00\x00" "\x00\x00" "\x01\x00\x00\x00" "%\0zCCSBlock\0" "DIA_Kestrel_Hello_15_00\0"
    "\x01\x00\x00\x00" "\x00\x00\x00\x00"
    // zCCSAtomicBlock: 135 bytes, index 2.
    "\x87\x00\x00\x00" "\x00\x00" "\x02\x00\x00\x00" "%\0zCCSAtomicBlock\0"
    // The message: 107 bytes = 58 of object header + 1 subType byte + 20 of text + 28 of voice name.
    "\x6b\x00\x00\x00" "\x00\x00" "\x03\x00\x00\x00" "%\0oCMsgConversation:oCNpcMessage:zCEventMessage\0"
    "\x00" "Gr\xfc\xdf dich, Fremder.\0" "DIA_KESTREL_HELLO_15_00.WAV\0"
    // The second unit: block 175 bytes (index 4), atomic block 123 (5), message 95 (6).
    "\xaf\x00\x00\x00" "\x00\x00" "\x04\x00\x00\x00" "%\0zCCSBlock\0" "DIA_Kestrel_Bye_08_01\0"
    "\x01\x00\x00\x00" "\x00\x00\x00\x00"
    "\x7b\x00\x00\x00" "\x00\x00" "\x05\x00\x00\x00" "%\0zCCSAtomicBlock\0"
    "\x5f\x00\x00\x00" "\x00\x00" "\x06\x00\x00\x00" "%\0oCMsgConversation:oCNpcMessage:zCEventMessage\0"
    "\x00" "Bis bald.\0" "DIA_KESTREL_BYE_08_01.WAV\0";
// clang-format on
// The string literal's own terminating zero is not part of the file.
inline const QByteArray kGameBinary(kGameBinaryBytes, sizeof(kGameBinaryBytes) - 1);

inline const std::vector<std::pair<QByteArray, QByteArray>> kGameUnits = {
    {"DIA_Kestrel_Hello_15_00", "Gr\xfc\xdf dich, Fremder."}, {"DIA_Kestrel_Bye_08_01", "Bis bald."}};

// Printing helpers so that a failing comparison shows the units.
inline void PrintTo(const TOUDataItem& i, std::ostream* os)
{
    *os << '{' << i.NAME.toStdString() << " | " << i.TEXT.toStdString() << " | " << i.FILENAME.toStdString() << ':'
        << i.LINE << '}';
}
inline bool operator==(const TOUDataItem& a, const TOUDataItem& b)
{
    return a.NAME == b.NAME && a.NAMEUP == b.NAMEUP && a.TEXT == b.TEXT && a.FILENAME == b.FILENAME && a.LINE == b.LINE;
}
inline bool operator==(const TSyntaxItem& a, const TSyntaxItem& b)
{
    return a.FILENAMEPATH == b.FILENAMEPATH && a.LINE == b.LINE;
}
inline void PrintTo(const TSyntaxItem& i, std::ostream* os)
{
    *os << i.FILENAMEPATH.toStdString() << ':' << i.LINE;
}
}  // namespace Ou

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << ']';
}
QT_END_NAMESPACE

// Language lines with markers instead of the English words, so a test sees which line went where.
inline LanguageText markedLanguage()
{
    QStringList lines;
    for (int i = 0; i < 1150; ++i)  // the named counts live past line 1090
        lines << QStringLiteral("L%1").arg(i);
    LanguageText lang;
    lang.setLines(lines);
    return lang;
}
