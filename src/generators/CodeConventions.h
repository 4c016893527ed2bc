#pragma once

#include "core/AppInfo.h"

#include <QString>
#include <QStringList>

// What every code generator shares: the layout of generated script text, the section banner and the
// signature that names the program. Generators return their lines; the caller hands each one to
// DocumentTabs::InsertText, which puts it above the caret line.

inline const QString SLASHESLONG = QString(55, QLatin1Char('/'));
inline const QString SLASHESSHORT = QString(14, QLatin1Char('/'));
inline const QString SLASHESVERYSHORT = QStringLiteral("///");
inline const QString SPACESSHORT = QStringLiteral("  ");
inline const QString SPACESCODE = QStringLiteral("  ");
inline const QString SPACESCODESMALL = QStringLiteral("  ");

// The five lines of a section banner: empty, long slashes, short slashes and the name, long slashes, empty.
QStringList MakeDialogNote(const QString& name);

// The seven-line signature block written before a generated NPC, item or animal.
QStringList AddCodeGeneratedByMervalind(const AppIdentity& identity);

// The same signature as one line, for files written by the export tools.
QString GetCodeGeneratedByMervalind(const AppIdentity& identity);

// "32bit v4.9.0": the program's bit width and full version as the signatures write them.
QString signatureVersion(const AppIdentity& identity);
