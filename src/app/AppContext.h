#pragma once

#include "app/StartupArgs.h"
#include "core/AppInfo.h"
#include "core/Language.h"
#include "settings/Captions.h"
#include "settings/InterfaceLanguage.h"
#include "settings/SettingsStore.h"

#include <QString>

#include <memory>

// Program-wide values with one owner, handed to the windows that need them.
struct AppContext {
    QString APPLICATIONFOLDER;  // the executable's folder, with trailing separator
    AppIdentity identity;
    StartupArgs ASSOCFILE;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<InterfaceLanguage> interfaceLanguage;

    // Builds the settings store and the language switch for the application folder.
    void setUp(const QString& applicationFolder)
    {
        APPLICATIONFOLDER = applicationFolder;
        store = std::make_unique<SettingsStore>(APPLICATIONFOLDER, identity.VERSION);
        interfaceLanguage =
            std::make_unique<InterfaceLanguage>(*store, language, captions, folder(QStringLiteral("data")));
    }

    TSettings& settings() { return store->SETTINGS; }
    QString folder(const QString& sub) const { return APPLICATIONFOLDER + sub + QLatin1Char('/'); }
    QString changeLogPath() const { return folder(QStringLiteral("saves")) + QStringLiteral("changelog.ini"); }
};
