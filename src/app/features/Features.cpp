#include "app/features/Feature.h"

#include <QAction>

// Every feature of the program, one line each, in the order they are installed. Features installed earlier
// offer services (the Gothic highlighter) to those after them; start-up steps run in this order too.
#define MERVALIND_FEATURES(F) \
    F(LanguageServices)       \
    F(Checks)                 \
    F(Generators)             \
    F(NpcBatch)               \
    F(FolderView)             \
    F(SettingsMenus)          \
    F(GameFolderMenus)        \
    F(OuUpdater)              \
    F(Project)                \
    F(TextExImporter)         \
    F(OuImExporter)           \
    F(SpeakerExport)          \
    F(UpdateNotices)          \
    F(Packages)               \
    F(Spelling)               \
    F(LetterConversion)       \
    F(About)                  \
    F(Music)                  \
    F(TexConverter)           \
    F(VdfsReader)             \
    F(GameStart)              \
    F(ZenTools)               \
    F(IniCreator)             \
    F(UserPanel)

#define MERVALIND_DECLARE_FEATURE(name) std::unique_ptr<Feature> make##name##Feature(FeatureHost& host);
MERVALIND_FEATURES(MERVALIND_DECLARE_FEATURE)
#undef MERVALIND_DECLARE_FEATURE

FeatureList installFeatures(FeatureHost& host)
{
    FeatureList features;
#define MERVALIND_INSTALL_FEATURE(name) features.push_back(make##name##Feature(host));
    MERVALIND_FEATURES(MERVALIND_INSTALL_FEATURE)
#undef MERVALIND_INSTALL_FEATURE
    return features;
}

void FeatureHost::setChecked(const QString& id, bool on) const
{
    if (QAction* a = action(id)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}
