#pragma once

#include "app/StartupArgs.h"
#include "core/AppInfo.h"
#include "core/Language.h"

#include <QString>

// Program-wide values with one owner, handed to the windows that need them.
struct AppContext {
    QString APPLICATIONFOLDER;  // the executable's folder, with trailing separator
    AppIdentity identity;
    StartupArgs ASSOCFILE;
    LanguageText language;

    QString folder(const QString& sub) const { return APPLICATIONFOLDER + sub + QLatin1Char('/'); }
    QString changeLogPath() const { return folder(QStringLiteral("saves")) + QStringLiteral("changelog.ini"); }
};
