/*
 * Tests the NPC generator page with real picture files in a temporary folder and a PageFixture
 * document. NpcPageTest builds a PictureFolder, then a PageFixture rooted at it, then the page
 * from the fixture's context. create() installs scripted random answers, empties the document,
 * puts the caret at the start, clicks createNpc and returns the document's lines. The tests cover
 * the first values of the page, how sex and skin refill the lists, how the fields are repaired,
 * the header taken from the tab, the visual line, the enlarged preview, the commands, the help
 * link and the batch button.
 */
#include "generators/pages/NpcPage.h"

#include "PageFixture.h"
#include "QtPrinters.h"
#include "ScriptedRandom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A program folder with a few preview pictures and the stand-ins of each folder.
struct PictureFolder {
    QTemporaryDir dir;
    QString root() const { return dir.path() + QLatin1Char('/'); }
    // Writes a few small PNG images under .jpg names. Only armour MA/26, face MA/N/0 and the
    // female head 0 have real pictures; any other lookup must fall back to a folder's -1.jpg.
    PictureFolder()
    {
        const char* files[] = {
            "gfx/objects/armor/MA/-1.jpg",      "gfx/objects/armor/MA/26.jpg",      "gfx/objects/armor/FE/-1.jpg",
            "gfx/objects/faces/MA/-1.jpg",      "gfx/objects/faces/MA/N/0.jpg",     "gfx/objects/faces/FE/-1.jpg",
            "gfx/objects/headmeshes/MA/-1.jpg", "gfx/objects/headmeshes/FE/-1.jpg", "gfx/objects/headmeshes/FE/0.jpg"};
        for (const char* file : files) {
            const QString path = root() + QLatin1String(file);
            // The folder is created first, since QImage::save does not create missing directories.
            QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
            QImage image(8, 6, QImage::Format_RGB32);
            image.fill(Qt::darkRed);
            image.save(path, "PNG");
        }
    }
};

// Declaration order is required: pictures must exist before f takes its root, and f before page
// takes f.context.
struct NpcPageTest : ::testing::Test {
    PictureFolder pictures;
    PageFixture f{pictures.root()};
    NpcPage page{f.context};

    template <typename T>
    T* child(const char* name)
    {
        T* w = page.findChild<T*>(QLatin1String(name));
        // A failed EXPECT_NE only records the failure, so the caller still gets the null pointer.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // pictureFile holds the path the label is showing, so the tests compare paths rather than
    // pixels.
    QString pictureOf(const char* name) { return child<QLabel>(name)->property("pictureFile").toString(); }
    QStringList create(std::deque<int> answers = {})
    {
        page.setRandomSource(std::make_unique<ScriptedRandom>(std::move(answers)));
        // Emptying the document before each run means the returned lines hold only this run's
        // output.
        f.doc.editor()->loadText(QString());
        f.doc.editor()->setCaret(0, 0);
        QTest::mouseClick(child<QPushButton>("createNpc"), Qt::LeftButton);
        return f.lines();
    }
};

TEST_F(NpcPageTest, FirstFillingForAMan)
{
    EXPECT_TRUE(child<QCheckBox>("male")->isChecked());
    EXPECT_TRUE(child<QComboBox>("maleArmours")->isEnabled());
    EXPECT_FALSE(child<QComboBox>("femaleArmours")->isEnabled());
    // ItAr_MIL_L is male armour 26, whose picture exists. Face_N_Bartholo shows the face picture
    // MA/N/0.jpg. The male head has no picture, so the head label falls back to -1.jpg.
    EXPECT_EQ(child<QComboBox>("maleArmours")->currentText(), QStringLiteral("ItAr_MIL_L"));
    EXPECT_EQ(child<QComboBox>("femaleArmours")->currentText(), QStringLiteral("ItAr_BauBabe_L"));
    EXPECT_EQ(child<QComboBox>("bodyTextures")->currentText(), QStringLiteral("BodyTex_N"));
    EXPECT_EQ(child<QComboBox>("faces")->count(), 94);
    EXPECT_EQ(child<QComboBox>("faces")->currentText(), QStringLiteral("Face_N_Bartholo"));
    EXPECT_EQ(child<QComboBox>("heads")->count(), 6);
    EXPECT_EQ(child<QComboBox>("npcMode")->currentText(), QStringLiteral("Full"));
    EXPECT_EQ(child<QComboBox>("npcMode")->itemText(2), QStringLiteral("Daily Routines"));
    EXPECT_EQ(child<QLineEdit>("npcId")->text(), QStringLiteral("901"));
    EXPECT_EQ(child<QLineEdit>("npcWaypoint")->text(), QStringLiteral("001"));
    for (const char* box : {"basicRoutines", "armourRandom", "faceRandom", "headRandom"})
        EXPECT_TRUE(child<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(pictureOf("armourPicture"), pictures.root() + QStringLiteral("gfx/objects/armor/MA/26.jpg"));
    EXPECT_EQ(pictureOf("facePicture"), pictures.root() + QStringLiteral("gfx/objects/faces/MA/N/0.jpg"));
    EXPECT_EQ(pictureOf("headPicture"), pictures.root() + QStringLiteral("gfx/objects/headmeshes/MA/-1.jpg"));
    EXPECT_FALSE(child<QLabel>("armourPicture")->pixmap().isNull());
    // Built without a batch callback, so the button stays disabled; NpcPageBatch shows the enabled
    // case.
    EXPECT_FALSE(child<QPushButton>("moreNpc")->isEnabled());  // no batch window handed in
}

TEST_F(NpcPageTest, SexAndSkinRefillTheLists)
{
    // The face index is set to 5 first, so the test can show that switching sex resets it to 0.
    child<QComboBox>("faces")->setCurrentIndex(5);
    child<QCheckBox>("male")->click();
    EXPECT_FALSE(child<QComboBox>("maleArmours")->isEnabled());
    EXPECT_TRUE(child<QComboBox>("femaleArmours")->isEnabled());
    // A woman with skin N gets 10 heads and 17 faces. Female armour 0 has no picture and falls
    // back, while female head 0 has one.
    EXPECT_EQ(child<QComboBox>("heads")->count(), 10);
    EXPECT_EQ(child<QComboBox>("faces")->count(), 17);
    EXPECT_EQ(child<QComboBox>("faces")->currentIndex(), 0);
    EXPECT_EQ(pictureOf("armourPicture"), pictures.root() + QStringLiteral("gfx/objects/armor/FE/-1.jpg"));
    EXPECT_EQ(pictureOf("headPicture"), pictures.root() + QStringLiteral("gfx/objects/headmeshes/FE/0.jpg"));

    // Skin index 3 (P) leaves exactly one female face, FaceBabe_P_MidBlonde, and it has no
    // picture.
    child<QComboBox>("bodyTextures")->setCurrentIndex(3);
    EXPECT_EQ(child<QComboBox>("faces")->count(), 1);
    EXPECT_EQ(child<QComboBox>("faces")->currentText(), QStringLiteral("FaceBabe_P_MidBlonde"));
    EXPECT_EQ(pictureOf("facePicture"), pictures.root() + QStringLiteral("gfx/objects/faces/FE/-1.jpg"));

    child<QComboBox>("heads")->setCurrentIndex(4);
    EXPECT_EQ(pictureOf("headPicture"), pictures.root() + QStringLiteral("gfx/objects/headmeshes/FE/-1.jpg"));
    child<QComboBox>("femaleArmours")->setCurrentIndex(2);
    EXPECT_EQ(pictureOf("armourPicture"), pictures.root() + QStringLiteral("gfx/objects/armor/FE/-1.jpg"));
}

TEST_F(NpcPageTest, FieldsAreRepairedBeforeTheRun)
{
    struct Row {
        const char* id;
        const char* strength;
        const char* routines;
        const char* waypoint;
        const char* shown[4];
        int routineLines;
    };
    // Each row lists the typed id, strength, routine count and waypoint, the values shown after
    // the run, and the expected number of TA_ lines. Empty fields get 901, 1, 8 and 001. A routine
    // count of 1 is raised to 2, and 12 is lowered to 9. A strength of 0 is kept.
    const Row rows[] = {
        {"", "", "", "", {"901", "1", "8", "001"}, 8},
        {"7", "0", "1", "WP_A", {"7", "0", "2", "WP_A"}, 2},
        {"7", "0", "12", "WP_A", {"7", "0", "9", "WP_A"}, 9},
    };
    // Index 2 of npcMode is "Daily Routines", the mode whose output is checked here.
    child<QComboBox>("npcMode")->setCurrentIndex(2);
    for (const Row& row : rows) {
        child<QLineEdit>("npcId")->setText(QLatin1String(row.id));
        child<QLineEdit>("npcStrength")->setText(QLatin1String(row.strength));
        child<QLineEdit>("npcRoutines")->setText(QLatin1String(row.routines));
        child<QLineEdit>("npcWaypoint")->setText(QLatin1String(row.waypoint));
        const QStringList lines = create();
        EXPECT_EQ(child<QLineEdit>("npcId")->text(), QLatin1String(row.shown[0]));
        EXPECT_EQ(child<QLineEdit>("npcStrength")->text(), QLatin1String(row.shown[1]));
        EXPECT_EQ(child<QLineEdit>("npcRoutines")->text(), QLatin1String(row.shown[2]));
        EXPECT_EQ(child<QLineEdit>("npcWaypoint")->text(), QLatin1String(row.shown[3]));
        EXPECT_EQ(lines.filter(QStringLiteral("  TA_")).size(), row.routineLines);
        // The routine function is named after the shown id, and the first TA_ line ends with the
        // shown waypoint.
        EXPECT_TRUE(lines.contains(QStringLiteral("func void Rtn_Start_%1 ()").arg(QLatin1String(row.shown[0]))));
        EXPECT_TRUE(lines.filter(QStringLiteral("  TA_"))
                        .first()
                        .endsWith(QStringLiteral(",\"%1\");").arg(QLatin1String(row.shown[3]))));
    }
    QLineEdit* id = child<QLineEdit>("npcId");
    id->clear();
    // Typing "9x9" leaves "99", because the id field refuses the letter.
    QTest::keyClicks(id, QStringLiteral("9x9"));
    EXPECT_EQ(id->text(), QStringLiteral("99"));
}

TEST_F(NpcPageTest, FullNpcTakesTheTabsHeader)
{
    // The NPC name and voice come from the dialog of the current tab, not from page fields.
    f.doc.dialog().NPC = QStringLiteral("PIR_1350_Greg");
    f.doc.dialog().NPCNAME = QStringLiteral("Greg");
    f.doc.dialog().NPCVOICE = 1;
    child<QLineEdit>("npcStrength")->setText(QStringLiteral("2"));
    const QStringList lines = create();
    EXPECT_TRUE(lines.contains(QStringLiteral("instance PIR_1350_Greg (Npc_Default)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  voice                            = 1;")));
    // A strength of 2 comes out as level 20. The guild line holds a tab character, so it is
    // matched exactly.
    EXPECT_TRUE(lines.contains(QStringLiteral("  level                            = 20;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  guild\t                           = GIL_NONE;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("//////////////  Code generated by")));
    EXPECT_EQ(lines.filter(QStringLiteral("  TA_")).size(), 8);
}

TEST_F(NpcPageTest, AppearanceFromThePage)
{
    struct Row {
        const char* name;
        bool male;
        bool armourRandom, faceRandom, headRandom;
        std::deque<int> answers;
        const char* visual;
    };
    // A man's head is taken from headAsWritten, so head 3 comes out as "hum_Head_Pony". A woman
    // wears the BodyTexBabe texture of the skin set on the page. The rows with fewer random boxes
    // checked are given fewer answers.
    const Row rows[] = {
        {"all random",
         true,
         true,
         true,
         true,
         {0, 1, 2, 3, 4, 0},
         "  B_SetNpcVisual (self,MALE,\"Hum_Head_Fighter\",Face_L_NormalBart01,BodyTex_L,ItAr_BDT_M);"},
        {"armour and face from the page, head random",
         true,
         false,
         false,
         true,
         {0, 1, 3, 0},
         "  B_SetNpcVisual (self,MALE,\"hum_Head_Pony\",Face_N_Bartholo,BodyTex_N,ItAr_MIL_L);"},
        {"everything from the page",
         true,
         false,
         false,
         false,
         {0, 1, 0},
         "  B_SetNpcVisual (self,MALE,\"Hum_Head_Bald\",Face_N_Bartholo,BodyTex_N,ItAr_MIL_L);"},
        {"a woman wears the women's texture of the chosen skin",
         false,
         false,
         false,
         false,
         {0, 1, 0},
         "  B_SetNpcVisual (self,FEMALE,\"Hum_Head_Babe\",FaceBabe_N_Anne,BodyTexBabe_N,ItAr_BauBabe_L);"},
    };
    child<QComboBox>("npcMode")->setCurrentIndex(1);
    for (const Row& row : rows) {
        child<QCheckBox>("male")->setChecked(row.male);
        child<QCheckBox>("armourRandom")->setChecked(row.armourRandom);
        child<QCheckBox>("faceRandom")->setChecked(row.faceRandom);
        child<QCheckBox>("headRandom")->setChecked(row.headRandom);
        const QStringList lines = create(row.answers);
        ASSERT_EQ(lines.size(), 9) << row.name;  // the banner, three lines and the empty line below
        EXPECT_EQ(lines.at(6), QLatin1String(row.visual)) << row.name;
    }
}

TEST_F(NpcPageTest, PreviewEnlargesOverTheEditorArea)
{
    QWidget editorArea;
    editorArea.resize(400, 300);
    f.context.editorArea = [&editorArea] { return &editorArea; };
    // A second page is built after editorArea is set on the context, and the preview is checked on
    // that page.
    NpcPage withArea(f.context);
    withArea.show();
    editorArea.show();
    QLabel* armour = withArea.findChild<QLabel*>(QStringLiteral("armourPicture"));
    QTest::mouseClick(armour, Qt::LeftButton);
    QLabel* big = withArea.enlargedPicture();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->parentWidget(), &editorArea);
    EXPECT_TRUE(big->isVisible());
    // The enlarged picture is a child of the editor area and covers all of its 400x300 area; a
    // click on it hides it again.
    EXPECT_EQ(big->geometry(), QRect(0, 0, 400, 300));
    EXPECT_FALSE(big->pixmap().isNull());
    QTest::mouseClick(big, Qt::LeftButton);
    EXPECT_FALSE(big->isVisible());
}

TEST_F(NpcPageTest, CommandsAndHelp)
{
    bool found = false;
    // The test looks up the command by its id and runs its handler, which fills the document just
    // as the createNpc button does.
    for (auto& [id, handler] : page.commands())
        if (id == QLatin1String("dialog.create_npc")) {
            found = true;
            handler();
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(f.lines().contains(QStringLiteral("instance NPC_901_Orlun (Npc_Default)")));
    QTest::mouseClick(child<QPushButton>("npcHelpGo"), Qt::LeftButton);
    // The help button opens its URL through context.openUrl, which the fixture records in
    // f.opened.
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened.first().toString(), QStringLiteral("https://mervalind.net/pages/web/mw_cz/d10.html"));
    EXPECT_FALSE(startNpcTool(pictures.root()));  // no tool in this folder
}

TEST(NpcPageBatch, MoreNpcOpensTheBatchWindow)
{
    PageFixture f;
    int opened = 0;
    // When a batch callback is handed in, moreNpc is enabled, and each click calls the callback
    // once.
    NpcPage page(f.context, [&opened] { ++opened; });
    QPushButton* more = page.findChild<QPushButton*>(QStringLiteral("moreNpc"));
    ASSERT_TRUE(more->isEnabled());
    EXPECT_EQ(more->text(), QStringLiteral("More NPC"));
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

}  // namespace
