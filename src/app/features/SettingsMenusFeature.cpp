// The Settings menu (stored switches, interface language, the settings windows) and the File menu's
// encodings: re-reading in a chosen code page, the ANSI variants of open and save.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace {

// The position in this array is the language code passed to LanguageChange and to languageChecked:
// english is 0, francais is 6.
constexpr const char* kLanguageItems[] = {"settings.language.english", "settings.language.deutsch",
                                          "settings.language.cestina", "settings.language.slovencina",
                                          "settings.language.russian", "settings.language.polski",
                                          "settings.language.francais"};

// Pairs a menu action id with a pointer to the bool in TSettings that the action shows and sets.
struct Toggle {
    const char* id;
    bool TSettings::*field;
};
// The same table wires the actions and refreshes their checks in applySettings, so a toggle added
// here gets both.
constexpr Toggle kToggles[] = {
    {"settings.open_last_tabs", &TSettings::OPENLASTTABSONSTART},
    {"settings.start_maximized", &TSettings::STARTMAXIMILIZED},
    {"settings.search_for_updates", &TSettings::SEARCHFORUPDATES},
    {"settings.user.only_user", &TSettings::YOUAREUSERONLY},
    {"settings.user.show_on_start", &TSettings::SHOWUSERPANEL},
    {"settings.user.texts_to_right", &TSettings::TEXTSGOINGTOTHERIGHT},
    {"settings.user.texts_stopped", &TSettings::MOVINGTEXTSSTOPPED},
    {"settings.reopen_active", &TSettings::REOPENACTIVE},
    {"file.encoding.save_if_changed", &TSettings::ENCODINGSAVEFILEIFCHANGED},
};

class SettingsMenusFeature : public Feature {
public:
    explicit SettingsMenusFeature(FeatureHost& host) : host_(host)
    {
        connectSettingsMenu();
        connectEncodingMenu();
    }

    CommandTable commands() override
    {
        DocumentTabs& docs = host_.documents;
        return {
            {QStringLiteral("settings.advanced_settings"), host_.showAdvancedSettings},
            {QStringLiteral("settings.editor_settings"), host_.showEditorSettings},
            {QStringLiteral("file.open_ansi"),
             [this, &docs] {
                 for (const QString& f : QFileDialog::getOpenFileNames(host_.parent))
                     docs.OpenFile(f, true);
             }},
            // Both write like "Save" and "Save As ...": the text in the ANSI code page.
            {QStringLiteral("file.save_ansi"), host_.saveCurrent},
            {QStringLiteral("file.save_as_ansi"), host_.saveCurrentAs},
        };
    }

    void applySettings(const TSettings& s) override
    {
        // "saved_on_change" is not in the table because its action calls setSettingsSaved instead
        // of writing a field.
        host_.setChecked(QStringLiteral("settings.saved_on_change"), s.SETTINGSSAVED);
        // s.*t.field reads the member that the table entry points to.
        for (const Toggle& t : kToggles)
            host_.setChecked(QString::fromLatin1(t.id), s.*t.field);
    }

private:
    void connectSettingsMenu()
    {
        SettingsStore& store = *host_.context.store;
        for (const Toggle& t : kToggles) {
            QAction* a = host_.action(QString::fromLatin1(t.id));
            if (!a)
                continue;
            // Each toggle's action is made enabled and checkable, and its first check state comes
            // from the store.
            a->setEnabled(true);
            a->setCheckable(true);
            a->setChecked(store.SETTINGS.*t.field);
            const QString id = QString::fromLatin1(t.id);
            // The field pointer and id are copied and the store is taken by reference. The handler
            // writes the field, runs any extra effect, then applies the saving rule.
            QObject::connect(a, &QAction::triggered, a, [this, field = t.field, id, &store](bool on) {
                store.SETTINGS.*field = on;
                // Only two ids have effects beyond the field: the encoding switch is copied to the
                // document tabs.
                if (id == u"file.encoding.save_if_changed")
                    host_.documents.encodingSaveIfChanged = on;
                // Turning "reopen active" off clears the recent files. Turning it on changes
                // nothing else.
                if (id == u"settings.reopen_active" && !on)
                    host_.documents.hooks.clearRecentFiles();
                store.applySavingRule();
            });
        }
        if (QAction* a = host_.action(QStringLiteral("settings.saved_on_change"))) {
            a->setEnabled(true);
            a->setCheckable(true);
            a->setChecked(store.SETTINGS.SETTINGSSAVED);
            QObject::connect(a, &QAction::triggered, a, [&store](bool on) { store.setSettingsSaved(on); });
        }
        InterfaceLanguage& language = *host_.context.interfaceLanguage;
        // The bound 7 is the size of kLanguageItems.
        for (int code = 0; code < 7; ++code) {
            QAction* a = host_.action(QString::fromLatin1(kLanguageItems[code]));
            if (!a)
                continue;
            a->setEnabled(true);
            a->setCheckable(true);
            QObject::connect(a, &QAction::triggered, a, [this, code, &language] {
                // A failed change shows the error. The notice, languageChanged and label refresh
                // still run in either case.
                if (!language.LanguageChange(code, true))
                    host_.showError(language.error());
                host_.showNotice(language.notice());
                host_.languageChanged();
                host_.refreshLabels();
            });
        }
        // Checks exactly the item for the given code. A code outside 0..6 unchecks all seven.
        language.languageChecked = [this](int code) {
            for (int c = 0; c < 7; ++c)
                host_.setChecked(QString::fromLatin1(kLanguageItems[c]), c == code);
        };
    }

    void connectEncodingMenu()
    {
        DocumentTabs& docs = host_.documents;
        const QString directions[] = {QStringLiteral("file.encoding.to_utf8"),
                                      QStringLiteral("file.encoding.from_utf8")};
        for (int direction = 0; direction < 2; ++direction) {
            QMenu* menu = host_.menu(directions[direction]);
            if (!menu)
                continue;
            // Codes count only plain actions, in menu order, skipping separators and submenus. For
            // actions [A, separator, B], A gets 0 and B gets 1.
            int code = 0;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || a->menu())
                    continue;
                a->setEnabled(true);
                const int c = code++;
                QObject::connect(a, &QAction::triggered, a,
                                 [&docs, c, direction] { docs.ApplyEncodingE(docs.current(), c, direction); });
            }
        }
        if (QAction* a = host_.action(QStringLiteral("file.encoding.actual_file_only"))) {
            a->setEnabled(true);
            a->setCheckable(true);
            a->setChecked(true);  // not stored: every start applies to the current file only
            // The check state is written only to the document tabs' flag and never to the
            // settings.
            QObject::connect(a, &QAction::triggered, a, [&docs](bool on) { docs.actualFileOnly = on; });
        }
    }

    FeatureHost& host_;
};

}  // namespace

std::unique_ptr<Feature> makeSettingsMenusFeature(FeatureHost& host)
{
    return std::make_unique<SettingsMenusFeature>(host);
}
