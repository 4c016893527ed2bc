#pragma once

#include <QChar>
#include <QString>

// Small text helpers shared by the whole program.

// Exact, case-sensitive comparison.
bool AreStringsSame(const QString& a, const QString& b);
// Removes every space and tab.
QString EraseVoidsFromString(const QString& s);
// Removes every control character (below U+0020 and U+007F).
QString EraseNonPrintableFromString(const QString& s);
// Field `index` (0-based) of `s` split at `separator`; empty when there is no such field.
QString GetStrOfIndex(const QString& s, int index, QChar separator);
// `s` without its last character.
QString GetStrDeleteLast(const QString& s);
// Upper/lower case of the ASCII letters only; every other character stays as it is.
QString AsciiUpper(const QString& s);
QString AsciiLower(const QString& s);
