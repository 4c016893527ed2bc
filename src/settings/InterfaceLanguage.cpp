#include "settings/InterfaceLanguage.h"

#include "settings/LanguageFiles.h"

InterfaceLanguage::InterfaceLanguage(SettingsStore& store, LanguageText& text, CaptionRegistry& captions,
                                     QString dataFolder)
    : store_(store), text_(text), captions_(captions), dataFolder_(std::move(dataFolder))
{
}

bool InterfaceLanguage::SetLanguage()
{
    // The notice is shown in English when English stands in, so it is taken from the English file's
    // line once that is loaded; until then the built-in wording serves.
    const auto loaded = LanguageFiles::load(dataFolder_, store_.SETTINGS.LANGUAGE, QStringLiteral("%1"));
    if (!loaded.fatal.isEmpty()) {
        error_ = loaded.fatal;
        return false;
    }
    error_.clear();
    text_.setLines(loaded.lines);
    loadedCode_ = loaded.code;
    notice_.clear();
    if (!loaded.notice.isEmpty())
        notice_ = text_.GetLangString(Lang::LanguageFallbackNotice).replace(QStringLiteral("%1"), loaded.notice);
    captions_.applyAll(text_);
    return true;
}

bool InterfaceLanguage::LanguageChange(int code, bool save)
{
    store_.SETTINGS.LANGUAGE = LanguageFiles::normalizedCode(code);
    if (languageChecked)
        languageChecked(store_.SETTINGS.LANGUAGE);
    const bool ok = SetLanguage();
    if (!store_.NOSAVEPERIOD && store_.SETTINGS.SPELLCHECK.LANGUAGE == -1 && spellFollow)
        spellFollow(store_.SETTINGS.LANGUAGE, save);
    // Not subject to the quiet period: applying the settings at start writes the file here too.
    if (save && store_.SETTINGS.SETTINGSSAVED)
        store_.SettingsSave();
    return ok;
}
