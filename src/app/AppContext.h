#pragma once

#include "app/StartupArgs.h"
#include "core/AppInfo.h"
#include "core/Language.h"
#include "platform/AudioPlayer.h"
#include "platform/Opener.h"
#include "platform/ProcessRunner.h"
#include "platform/QtAudio.h"
#include "settings/Captions.h"
#include "settings/ExtensionSettings.h"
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
    // Settings without a line in the settings file, and the platform services; tests may replace the services
    // with recording fakes before the main window is built.
    std::unique_ptr<ExtensionSettings> extensions;
    std::unique_ptr<ProcessRunner> processes;
    std::unique_ptr<Opener> opener;
    std::unique_ptr<AudioOutput> audio;

    // Builds the settings store and the language switch for the application folder.
    void setUp(const QString& applicationFolder)
    {
        APPLICATIONFOLDER = applicationFolder;
        store = std::make_unique<SettingsStore>(APPLICATIONFOLDER, identity.VERSION);
        interfaceLanguage =
            std::make_unique<InterfaceLanguage>(*store, language, captions, folder(QStringLiteral("data")));
        extensions =
            std::make_unique<ExtensionSettings>(folder(QStringLiteral("data")) + QStringLiteral("extensions.ini"));
        auto runner = std::make_unique<SystemProcessRunner>();
        runner->launcher.program =
            extensions->value(QLatin1String(ExtensionSettings::WindowsLauncher), QStringLiteral("wine")).toString();
        runner->launcher.prefix = extensions->value(QLatin1String(ExtensionSettings::WindowsPrefix)).toString();
        processes = std::move(runner);
        opener = std::make_unique<DesktopOpener>();
        audio = std::make_unique<QtAudioOutput>();
    }

    TSettings& settings() { return store->SETTINGS; }
    QString folder(const QString& sub) const { return APPLICATIONFOLDER + sub + QLatin1Char('/'); }
    QString changeLogPath() const { return folder(QStringLiteral("saves")) + QStringLiteral("changelog.ini"); }
};
