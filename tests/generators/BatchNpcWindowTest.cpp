/*
 * Exercises the batch NPC window through its named widgets against a host whose callbacks only
 * record what they are asked to do. New documents land in made, save and camp requests bump
 * counters, errors are collected, and the confirmation answer comes from sure. BatchFixture writes
 * a three-line name file into a temporary program folder, then builds the settings store, the
 * campsite window and finally the batch window, which takes both. The tests type into lists and
 * fields, press buttons and check the recorded documents, the output and report lists, the labels,
 * and the fields the window writes back.
 */
#include "generators/pages/BatchNpcWindow.h"

#include "PageFixture.h"
#include "QtPrinters.h"
#include "ScriptedRandom.h"
#include "core/CodePage.h"
#include "generators/pages/CampsiteWindow.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One record per newDocument call, holding the target folder, file name, dialogue data and lines
// as the window passed them.
struct Made {
    QString folder, fileName;
    TDialog dialog;
    QStringList lines;
};

struct BatchFixture {
    QTemporaryDir dir;
    QString appFolder;
    std::unique_ptr<SettingsStore> store;
    CaptionRegistry captions;
    LanguageText language;
    std::unique_ptr<CampsiteWindow> campsite;
    std::unique_ptr<BatchNpcWindow> window;
    std::vector<Made> made;
    QStringList errors;
    int saves = 0;
    int campShown = 0;
    // The answer areYouSure gives; true lets Load Fields replace the lists, false keeps them.
    bool sure = true;

    BatchFixture()
    {
        // The application object must exist before any widget is made.
        testApplication();
        appFolder = dir.path() + QLatin1Char('/');
        QDir().mkpath(appFolder + QStringLiteral("data"));
        QFile names(appFolder + QStringLiteral("data/npc_names.dat"));
        names.open(QIODevice::WriteOnly);
        // CRLF-separated names; this file is the list that Generate Name uses with Auto on, and
        // its three lines give nameList() its size of 3.
        names.write("Aache\r\nBorvik\r\nZythyx\r\n");
        names.close();
        store = std::make_unique<SettingsStore>(appFolder, TVersion{4, 9, 0});
        // The campsite window is made before the batch window, which gets a pointer to it; being
        // declared later, window is also destroyed first.
        campsite = std::make_unique<CampsiteWindow>(*store, captions, language, appFolder);
        BatchNpcHost host;
        // Every callback captures this, so the fixture must outlive the window; it does, since
        // window is one of its members.
        host.newDocument = [this](const QString& folder, const QString& file, const TDialog& d, const QStringList& l) {
            made.push_back({folder, file, d, l});
        };
        host.saveAll = [this] { ++saves; };
        host.areYouSure = [this] { return sure; };
        host.showError = [this](const QString& e) { errors << e; };
        host.defineCamp = [this] { ++campShown; };
        AppIdentity identity;
        identity.WEBADDRESS = QStringLiteral("https://mervalind.net");
        window = std::make_unique<BatchNpcWindow>(*store, captions, language, appFolder, identity, campsite.get(),
                                                  std::move(host));
    }
    template <typename T>
    T* child(const char* name)
    {
        // Unlike the page fixture, this returns nullptr for an unknown name without reporting it.
        return window->findChild<T*>(QLatin1String(name));
    }
    QPlainTextEdit* list(const char* name) { return child<QPlainTextEdit>(name); }
    QString text(const char* name) { return child<QLabel>(name)->text(); }
    void click(const char* name) { child<QPushButton>(name)->click(); }
};

}  // namespace

TEST(BatchNpcWindow, GenerateMakesTheDocumentsAndInsertionLines)
{
    BatchFixture f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Create NPCs"));
    // The count label follows the text of the names list, one NPC per line, and updates as soon as
    // the text changes.
    EXPECT_EQ(f.text("npcCount"), QStringLiteral("NPC: 1"));
    f.list("npcNames")->setPlainText(QStringLiteral("Orlun\nBrask\nTevin"));
    EXPECT_EQ(f.text("npcCount"), QStringLiteral("NPC: 3"));
    f.child<QLineEdit>("startVoice")->setText(QStringLiteral("14"));
    f.child<QLineEdit>("routines")->setText(QStringLiteral("12"));
    f.child<QLineEdit>("waypoint")->setText(QStringLiteral("5"));
    f.click("generate");

    // Each name yields an NPC file followed by its dialogue file, so even indexes are NPCs and odd
    // ones dialogues.
    ASSERT_EQ(f.made.size(), 6u);
    EXPECT_EQ(f.made[0].folder, f.appFolder + QStringLiteral("saves/npcs/"));
    EXPECT_EQ(f.made[0].fileName, QStringLiteral("NPC_901_Orlun.d"));
    EXPECT_EQ(f.made[1].folder, f.appFolder + QStringLiteral("saves/dialogs/"));
    EXPECT_EQ(f.made[5].fileName, QStringLiteral("DIA_NPC_903_Tevin.d"));
    // Start voice 14 gives 14, 1, 3 for the three NPCs at indexes 0, 2 and 4.
    EXPECT_EQ(f.made[2].dialog.NPCVOICE, 1);
    EXPECT_EQ(f.made[4].dialog.NPCVOICE, 3);
    EXPECT_TRUE(QDir(f.appFolder + QStringLiteral("saves/npcs")).exists());
    // Waypoint 5 is counted up by one per NPC, giving 5, 6 and 7.
    EXPECT_EQ(f.list("output")->toPlainText(),
              QStringLiteral("  Wld_InsertNpc(NPC_901_Orlun,\"5\");\n  Wld_InsertNpc(NPC_902_Brask,\"6\");\n"
                             "  Wld_InsertNpc(NPC_903_Tevin,\"7\");"));
    EXPECT_EQ(f.list("report")->toPlainText(), QStringLiteral("Created 3 NPCs."));
    // Generation writes the routines field back (12 becomes 9), while the start voice keeps the
    // value typed.
    EXPECT_EQ(f.child<QLineEdit>("routines")->text(), QStringLiteral("9"));
    EXPECT_EQ(f.child<QLineEdit>("startVoice")->text(), QStringLiteral("14"));

    // The remaining buttons only forward: to the clipboard, to the host's saveAll, and to its
    // defineCamp.
    f.click("copyOutput");
    EXPECT_EQ(QApplication::clipboard()->text(), f.list("output")->toPlainText());
    f.click("saveAll");
    EXPECT_EQ(f.saves, 1);
    f.click("defineCamp");
    EXPECT_EQ(f.campShown, 1);
}

TEST(BatchNpcWindow, HostileNamesAreRefusedWithNothingMade)
{
    BatchFixture f;
    f.list("npcNames")->setPlainText(QStringLiteral("Orlun\n../../boot"));
    f.click("generate");
    EXPECT_TRUE(f.made.empty());
    ASSERT_EQ(f.errors.size(), 1);
    EXPECT_TRUE(f.errors[0].startsWith(QStringLiteral("Line 2:"))) << f.errors[0].toStdString();
    EXPECT_TRUE(f.list("output")->toPlainText().isEmpty());
}

TEST(BatchNpcWindow, IntelligentRoutinesFromTheCamp)
{
    BatchFixture f;
    TCampsite camp;
    camp.lists[Campsite::Sleep] = {QStringLiteral("BED0"), QStringLiteral("BED1")};
    camp.lists[Campsite::Guard] = {QStringLiteral("POST")};
    f.campsite->setCamp(camp);
    f.list("npcNames")->setPlainText(QStringLiteral("Orlun\nBrask\nTevin"));
    f.child<QCheckBox>("intelligent")->setChecked(true);
    EXPECT_FALSE(f.child<QCheckBox>("generic")->isChecked());
    // A seeded source makes the intelligent plan repeatable; with it, NPC 0 sleeps from 22 o'clock
    // in the first bed.
    f.window->setRandomSource(std::make_unique<SeededRandom>(3));
    f.click("generate");
    ASSERT_EQ(f.made.size(), 6u);
    EXPECT_TRUE(f.made[0].lines.join('\n').contains(QStringLiteral("TA_Sleep(22,"))) << "NPC 0 sleeps in a bed";
    EXPECT_TRUE(f.made[0].lines.join('\n').contains(QStringLiteral("\"BED0\");")));
    EXPECT_TRUE(f.list("report")->toPlainText().contains(QStringLiteral("Created 3 NPCs.")));
}

TEST(BatchNpcWindow, ListsValidationAndFields)
{
    BatchFixture f;
    f.list("npcNames")->setPlainText(QStringLiteral("Orlun\nBrask"));
    f.child<QCheckBox>("idsEnabled")->setChecked(true);
    // With IDs enabled and an empty ID list against two names, the message ends in a space, ready
    // for a voice message to follow.
    EXPECT_EQ(f.text("validation"), QStringLiteral("IDs do not match the names! "));
    f.click("generateIds");
    EXPECT_EQ(f.list("ids")->toPlainText(), QStringLiteral("901\n902"));
    EXPECT_EQ(f.text("idsCount"), QStringLiteral("2"));
    EXPECT_EQ(f.text("validation"), QString());
    // Switching to female moves the start voice to 16 and enables the female armour choice.
    f.child<QCheckBox>("male")->setChecked(false);
    EXPECT_EQ(f.child<QLineEdit>("startVoice")->text(), QStringLiteral("16"));
    EXPECT_TRUE(f.child<QWidget>("femaleArmours")->isEnabled());
    f.click("generateVoices");
    EXPECT_EQ(f.list("voices")->toPlainText(), QStringLiteral("16\n17"));

    // Save Fields, change everything, Load Fields.
    f.click("saveFields");
    // Save Fields writes its file into the program folder's data subfolder.
    EXPECT_TRUE(QFile::exists(f.appFolder + QStringLiteral("data/gen_npc.dat")));
    f.click("clearLists");
    EXPECT_EQ(f.text("npcCount"), QStringLiteral("NPC: 0"));
    f.sure = false;
    // With the answer No, Load Fields leaves the cleared lists as they are.
    f.click("loadFields");
    EXPECT_TRUE(f.list("npcNames")->toPlainText().isEmpty()) << "No keeps the lists";
    f.sure = true;
    f.click("loadFields");
    EXPECT_EQ(f.list("npcNames")->toPlainText(), QStringLiteral("Orlun\nBrask"));
    EXPECT_EQ(f.list("voices")->toPlainText(), QStringLiteral("16\n17"));

    // Generate Name: from the built-in list with "Auto", from syllables without.
    f.window->setRandomSource(std::make_unique<ScriptedRandom>(std::deque<int>{1, 1, 0, 7, 0, 20, 5}));
    f.click("generateName");
    f.child<QCheckBox>("autoName")->setChecked(false);
    f.click("generateName");
    EXPECT_EQ(f.list("npcNames")->toPlainText(), QStringLiteral("Orlun\nBrask\nBorvik\nChaxy"));
    EXPECT_EQ(f.window->nameList().size(), 3);

    // Default Lists replaces the lists with a single name and a single voice.
    f.click("defaultLists");
    EXPECT_EQ(f.list("npcNames")->toPlainText(), QStringLiteral("Orlun"));
    EXPECT_EQ(f.list("voices")->toPlainText(), QStringLiteral("16"));
}
