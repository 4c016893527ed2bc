#pragma once

#include "core/Language.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <functional>

// Switching the interface language: load the file, re-caption every registered control, store the choice.
class InterfaceLanguage {
public:
    InterfaceLanguage(SettingsStore& store, LanguageText& text, CaptionRegistry& captions, QString dataFolder);

    // Loads the file of SETTINGS.LANGUAGE and applies every caption. False when not even English could be
    // read (error() says why); a fallback to English leaves a notice().
    bool SetLanguage();
    // The language buttons and menu items: store the code, load, re-caption, follow with the spelling
    // language when it is automatic, and save at once when saving on change is on.
    bool LanguageChange(int code, bool save);

    QString notice() const { return notice_; }
    QString error() const { return error_; }
    int loadedCode() const { return loadedCode_; }

    std::function<void(int code)> languageChecked;         // the menu check follows the language
    std::function<void(int code, bool save)> spellFollow;  // spelling language follows when automatic

private:
    SettingsStore& store_;
    LanguageText& text_;
    CaptionRegistry& captions_;
    QString dataFolder_;
    QString notice_;
    QString error_;
    int loadedCode_ = 0;
};
