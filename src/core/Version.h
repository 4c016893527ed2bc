#pragma once

#include <QString>
#include <QtGlobal>

// A program or package version: major.minor.patch.
struct TVersion {
    int VERSION = 0;
    int SUBVERSION = 0;
    int SUBSUBVERSION = 0;

    // Comparison key used by every version check: major * 100 + minor * 10 + patch, in 64 bits so that no
    // number a file may hold overflows it.
    qint64 value() const { return qint64(VERSION) * 100 + qint64(SUBVERSION) * 10 + qint64(SUBSUBVERSION); }
};

bool IsEqual(const TVersion& a, const TVersion& b);
// True when a is newer than b.
bool IsGreaterVersion(const TVersion& a, const TVersion& b);
// "4.9.0." - every number followed by a dot.
QString VersionToStr(const TVersion& v);
// "4.9.0" - the numbers joined by dots, as shown in captions.
QString VersionToDottedStr(const TVersion& v);
