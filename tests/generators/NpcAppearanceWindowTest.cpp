/*
 * Tests the NPC appearance window against a fake host that holds one document string, counts edits
 * and keeps the last clipboard text. Each test builds an AppearanceFixture, finds widgets by
 * object name, clicks buttons, and then checks the widgets, values() and the document. Reading
 * takes the five values of a B_SetNpcVisual call from the host text. Writing either sends
 * replacements through host.replace or, with clipboardOnly checked, only sets the clipboard.
 * Random drawing takes its answers from a ScriptedRandom, so every drawn index is fixed in
 * advance.
 */
#include "generators/pages/NpcAppearanceWindow.h"

#include "PageFixture.h"
#include "QtPrinters.h"
#include "ScriptedRandom.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The CR LF line breaks and spacing are kept on purpose: this text is the starting document and
// also the expected result of an unchanged write, so any reformatting by the writer makes the test
// fail.
const QString femaleCall = QStringLiteral(
    "instance X (Npc_Default)\r\n{\r\n  B_SetNpcVisual (self, FEMALE, \"Hum_Head_Babe\", FaceBabe_N_Blondie, "
    "BodyTex_N, ItAr_VlkBabe_M);\r\n};\r\n");

// The members are built in declaration order: dir must exist before store is made from its path.
// window is declared last, so it is destroyed first, before the store, captions and language it
// was given references to.
struct AppearanceFixture {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    CaptionRegistry captions;
    LanguageText language;
    // Tests may overwrite document before clicking read, because host.currentText reads it at call
    // time.
    QString document = femaleCall;
    QString clipboard;
    // Counts calls to host.replace, not single replacements, so a write that changes several spans
    // adds only one.
    int edits = 0;
    std::unique_ptr<NpcAppearanceWindow> window;

    AppearanceFixture()
    {
        testApplication();
        // The settings live under the temporary folder, so each fixture reads and writes its own
        // files.
        store = std::make_unique<SettingsStore>(dir.path() + QLatin1Char('/'), TVersion{4, 9, 0});
        NpcAppearanceHost host;
        host.currentText = [this] { return document; };
        host.replace = [this](const std::vector<TextReplacement>& list) {
            ++edits;
            // Replacements are applied in list order on the string as it changes, with no shifting
            // of later start offsets.
            for (const TextReplacement& r : list)
                document.replace(r.start, r.length, r.text);
        };
        host.setClipboard = [this](const QString& t) { clipboard = t; };
        window = std::make_unique<NpcAppearanceWindow>(*store, captions, language, QStringLiteral("/nonexistent/"),
                                                       std::move(host));
    }
    template <typename T>
    T* child(const char* name)
    {
        // findChild returns null when no child of that type has the given object name.
        return window->findChild<T*>(QLatin1String(name));
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
};

}  // namespace

TEST(NpcAppearanceWindow, ReadAFemaleCallAndWriteItBackUnchanged)
{
    AppearanceFixture f;
    // Before any read, the window shows a male NPC.
    EXPECT_TRUE(f.child<QCheckBox>("male")->isChecked());
    f.click("readActualFile");
    EXPECT_FALSE(f.child<QCheckBox>("male")->isChecked());
    EXPECT_TRUE(f.child<QComboBox>("femaleArmours")->isEnabled());
    EXPECT_FALSE(f.child<QComboBox>("maleArmours")->isEnabled());
    // values() holds the five arguments after self, in call order: sex, head, face, body texture,
    // armour.
    EXPECT_EQ(f.window->values(),
              NpcVisualValues({"FEMALE", "Hum_Head_Babe", "FaceBabe_N_Blondie", "BodyTex_N", "ItAr_VlkBabe_M"}));
    EXPECT_EQ(f.child<QComboBox>("faces")->currentIndex(), 3) << "the face list is the one of skin N";
    f.click("writeActualFile");
    EXPECT_EQ(f.document, femaleCall);
    // An unchanged write compares the values with the document and skips host.replace entirely.
    EXPECT_EQ(f.edits, 0) << "nothing to change, no edit";

    // Index 0 of the female armour list is ItAr_BauBabe_L, so only the armour token of the call
    // changes, in one edit.
    f.child<QComboBox>("femaleArmours")->setCurrentIndex(0);
    f.click("writeActualFile");
    EXPECT_EQ(f.edits, 1);
    EXPECT_EQ(f.document,
              QString(femaleCall).replace(QStringLiteral("ItAr_VlkBabe_M"), QStringLiteral("ItAr_BauBabe_L")));
}

// With clipboardOnly checked, a write fills the clipboard and leaves the document as it was.
// oneLine drops the spaces and line breaks of the call.
TEST(NpcAppearanceWindow, ClipboardOnly)
{
    AppearanceFixture f;
    f.click("readActualFile");
    f.child<QCheckBox>("clipboardOnly")->setChecked(true);
    f.child<QCheckBox>("oneLine")->setChecked(true);
    f.click("writeActualFile");
    EXPECT_EQ(
        f.clipboard,
        QStringLiteral("B_SetNpcVisual(self,FEMALE,\"Hum_Head_Babe\",FaceBabe_N_Blondie,BodyTex_N,ItAr_VlkBabe_M);"));
    f.child<QCheckBox>("oneLine")->setChecked(false);
    f.click("writeActualFile");
    // Without oneLine, the clipboard text has four line breaks; its exact layout is not checked
    // here.
    EXPECT_EQ(f.clipboard.count(QLatin1Char('\n')), 4);
    EXPECT_EQ(f.document, femaleCall);
}

// With all four fix boxes checked, a random run keeps every value that was read, whatever the
// scripted answers are.
TEST(NpcAppearanceWindow, RandomLeavesFixedValuesAlone)
{
    AppearanceFixture f;
    f.click("readActualFile");
    const NpcVisualValues read = f.window->values();
    for (const char* fix : {"fixArmour", "fixBody", "fixFace", "fixHead"})
        f.child<QCheckBox>(fix)->setChecked(true);
    // ScriptedRandom throws when an answer lies outside the asked range, and answers n - 1 once
    // its list is empty.
    f.window->setRandomSource(std::make_unique<ScriptedRandom>(std::deque<int>{0, 0, 0, 0}));
    f.click("random");
    EXPECT_EQ(f.window->values(), read);

    // Only the face and the head fixed: a new skin keeps the face.
    f.child<QCheckBox>("fixBody")->setChecked(false);
    f.child<QCheckBox>("fixArmour")->setChecked(false);
    // The expected results fit index 0 of the female armour list (ItAr_BauBabe_L) and skin index 1
    // (L). The face and head stay as read because they are still fixed.
    f.window->setRandomSource(std::make_unique<ScriptedRandom>(std::deque<int>{0, 1}));
    f.click("random");
    const NpcVisualValues after = f.window->values();
    EXPECT_EQ(after[4], QStringLiteral("ItAr_BauBabe_L"));
    EXPECT_EQ(after[3], QStringLiteral("BodyTex_L"));
    EXPECT_EQ(after[2], QStringLiteral("FaceBabe_N_Blondie"));
    EXPECT_EQ(after[1], QStringLiteral("Hum_Head_Babe"));
}

// Three texts hold no usable call: none at all, a call behind a line comment, and a call with only
// four values. Reading must leave values() unchanged and put a message in status, and writing must
// make no edit.
TEST(NpcAppearanceWindow, NoCallChangesNothing)
{
    struct Row {
        const char* what;
        QString text;
    };
    const Row rows[] = {
        {"no call", QStringLiteral("instance X (Npc_Default)\r\n{\r\n};\r\n")},
        {"a commented-out call",
         QStringLiteral("// B_SetNpcVisual (self, FEMALE, \"Hum_Head_Babe\", FaceBabe_N_Blondie, BodyTex_N, x);\r\n")},
        {"four values", QStringLiteral("B_SetNpcVisual (self, FEMALE, \"Hum_Head_Babe\", FaceBabe_N_Blondie);")},
    };
    for (const Row& r : rows) {
        // A new fixture for each row resets edits, document and the window's values.
        AppearanceFixture f;
        f.document = r.text;
        // Taken after the text is set but before the read, so it holds the window's starting
        // values.
        const NpcVisualValues before = f.window->values();
        f.click("readActualFile");
        EXPECT_EQ(f.window->values(), before) << r.what;
        EXPECT_FALSE(f.child<QLabel>("status")->text().isEmpty()) << r.what;
        f.click("writeActualFile");
        EXPECT_EQ(f.document, r.text) << r.what;
        EXPECT_EQ(f.edits, 0) << r.what;
    }
}
