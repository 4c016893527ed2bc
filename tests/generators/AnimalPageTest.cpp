/*
 * Drives the animal generator page through its widgets, found by object name, and checks both what
 * the page shows and the lines it writes into the editor document. Each test gets a fresh fixture:
 * a temporary program folder with two small pictures, an editor area widget that the page uses to
 * hold its enlarged picture view, and the page itself. The page gets a scripted random source and
 * has its random box cleared, so every value it fills in is fixed. create() empties the editor,
 * puts the caret at the start, clicks the create button and returns the lines that result, so a
 * test can compare whole outputs.
 */
#include "generators/pages/AnimalPage.h"

#include "generators/GeneratorLines.h"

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

// A program folder with the Zombie's third picture and the stand-in.
struct PictureFolder {
    // QTemporaryDir removes the folder when the fixture is destroyed, so each test starts with
    // only the two files written below.
    QTemporaryDir dir;
    // The root ends in a slash so that relative program paths can be appended to it directly.
    QString root() const { return dir.path() + QLatin1Char('/'); }
    PictureFolder()
    {
        // There is a generic picture named 0 and the Zombie's subtype 2 picture, but none for the
        // Scavenger, which is the default species; the first test relies on that gap.
        for (const char* file : {"gfx/objects/animals/0.jpg", "gfx/objects/animals/Zombie_2.jpg"}) {
            const QString path = root() + QLatin1String(file);
            // The folder part, everything left of the last slash, is created first, because
            // QImage::save does not create missing folders.
            QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
            QImage image(8, 6, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            // The image is written as PNG under a .jpg name; the tests compare picture file paths
            // only, never pixels.
            image.save(path, "PNG");
        }
    }
};

// Members are initialised in declaration order, so pictures must come before f, whose constructor
// takes pictures.root(). Members are destroyed in reverse order, so page goes before editorArea,
// which parents the enlarged view.
struct AnimalPageTest : ::testing::Test {
    PictureFolder pictures;
    PageFixture f{pictures.root()};  // makes the application object, which every widget needs first
    QWidget editorArea;
    std::unique_ptr<AnimalPage> page;

    void SetUp() override
    {
        editorArea.resize(400, 300);
        // The page asks the context for its editor area through this callback. The 400 × 300 size
        // set just above is what the enlarged view's geometry is compared against.
        f.context.editorArea = [this] { return &editorArea; };
        page = std::make_unique<AnimalPage>(f.context);
        // The scripted source is installed before the random box is cleared, so no draw that the
        // box may trigger comes from an unscripted source.
        page->setRandomSource(std::make_unique<ScriptedRandom>());
        child<QCheckBox>("animalRandom")->setChecked(false);
    }
    template <typename T>
    T* child(const char* name)
    {
        // findChild searches all descendants by object name. The EXPECT reports which name was not
        // found instead of stopping the test.
        T* w = page->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return child<QLineEdit>(name)->text(); }
    QStringList create()
    {
        // Emptying the editor and putting the caret at 0,0 keeps a second create() in the same
        // test from appending to the first one's lines.
        f.doc.editor()->loadText(QString());
        f.doc.editor()->setCaret(0, 0);
        child<QPushButton>("createAnimal")->click();
        return f.lines();
    }
};

// Checks the default state: the species list with its 78 entries, the Scavenger's fields, and the
// picture that shows when the species has none of its own.
TEST_F(AnimalPageTest, StartsWithTheScavengerFilledIn)
{
    EXPECT_EQ(child<QComboBox>("animalSpecies")->currentText(), QStringLiteral("Scavenger"));
    EXPECT_EQ(child<QComboBox>("animalSpecies")->count(), 78);
    EXPECT_EQ(child<QComboBox>("animalSubtype")->currentText(), QStringLiteral("Standard"));
    EXPECT_EQ(text("animalProto"), QStringLiteral("Scavenger"));
    EXPECT_EQ(text("animalName"), QStringLiteral("Scavenger"));
    EXPECT_EQ(child<QComboBox>("animalMode")->currentText(), QStringLiteral("prototype"));
    EXPECT_EQ(child<QComboBox>("animalScale")->currentText(), QStringLiteral("1.0"));
    EXPECT_EQ(child<QComboBox>("animalStrength")->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(child<QCheckBox>("animalAutogenerate")->isChecked());
    EXPECT_EQ(child<QCheckBox>("animalDifficulty")->toolTip(),
              QStringLiteral("Include Umbrafell Difficulty Level Variables"));
    // The species' own picture is missing here: the stand-in shows.
    EXPECT_EQ(child<QLabel>("animalPicture")->property("pictureFile").toString(),
              pictures.root() + QStringLiteral("gfx/objects/animals/0.jpg"));

    // "Now" without randomness: the Scavenger at strength level 3.
    child<QPushButton>("animalNow")->click();
    // These values are pinned for the Scavenger at strength level 3 with randomness off; "Now"
    // fills level, attributes, protection, follow and sleep fields together.
    EXPECT_EQ(child<QComboBox>("animalLevel")->currentText(), QStringLiteral("7"));
    EXPECT_EQ(text("attributeStrength"), QStringLiteral("42"));
    EXPECT_EQ(text("attributeLife"), QStringLiteral("84"));
    EXPECT_EQ(text("protectionFly"), QStringLiteral("42"));
    EXPECT_EQ(child<QComboBox>("animalFollowTime")->currentText(), QStringLiteral("Medium"));
    EXPECT_TRUE(child<QCheckBox>("animalFollowInWater")->isChecked());
    EXPECT_EQ(text("sleepStart"), QStringLiteral("22"));
}

TEST_F(AnimalPageTest, SpeciesAndSubtypeChooseThePicture)
{
    // Choosing a species refills the subtype list (four entries for the Zombie) and copies the
    // species into the prototype field.
    child<QComboBox>("animalSpecies")->setCurrentText(QStringLiteral("Zombie"));
    EXPECT_EQ(child<QComboBox>("animalSubtype")->count(), 4);
    EXPECT_EQ(text("animalProto"), QStringLiteral("Zombie"));
    EXPECT_EQ(text("attributeLife"), QStringLiteral("480"));  // 400 + 2 × 400 div 10
    // Subtype index 2 selects the picture whose file name ends in _2, the one the fixture wrote.
    child<QComboBox>("animalSubtype")->setCurrentIndex(2);
    const QString zombie = pictures.root() + QStringLiteral("gfx/objects/animals/Zombie_2.jpg");
    EXPECT_EQ(child<QLabel>("animalPicture")->property("pictureFile").toString(), zombie);

    // A click shows it over the editor area with its caption; a click on the view hides it again.
    QTest::mouseClick(child<QLabel>("animalPicture"), Qt::LeftButton);
    QWidget* view = page->enlargedView();
    ASSERT_NE(view, nullptr);
    // The enlarged view is parented to the editor area and fills its whole rectangle, so it covers
    // the editor rather than opening a window of its own.
    EXPECT_EQ(view->parentWidget(), &editorArea);
    EXPECT_TRUE(view->isVisibleTo(&editorArea));
    EXPECT_EQ(view->geometry(), editorArea.rect());
    auto* caption = view->findChild<QLabel*>(QStringLiteral("enlargedCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Click to close"));
    EXPECT_TRUE(caption->styleSheet().contains(QStringLiteral("color: white; background: grey")));
    // Enter and Leave events switch the caption between its two style sheets; the test sends them
    // directly, without moving the mouse.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(caption, &enter);
    EXPECT_TRUE(caption->styleSheet().contains(QStringLiteral("color: red; background: silver")));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(caption, &leave);
    EXPECT_TRUE(caption->styleSheet().contains(QStringLiteral("color: white; background: grey")));
    // A click on the view hides it; the view object stays, and only its visibility relative to the
    // editor area changes.
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_FALSE(view->isVisibleTo(&editorArea));
}

TEST_F(AnimalPageTest, CreatesAPrototypeAndRefusesABadField)
{
    const QStringList lines = create();
    // In the default prototype mode the output contains the prototype header, the strength
    // attribute line and the visuals function.
    EXPECT_TRUE(lines.contains(QStringLiteral("prototype Mst_Default_Scavenger(C_Npc)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  attribute [ATR_STRENGTH]      = 42;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("func void B_SetVisuals_Scavenger()")));

    // Mode index 1 writes instances; an instance name with a space is refused, so nothing reaches
    // the editor and create() returns the single empty line of the emptied document.
    child<QComboBox>("animalMode")->setCurrentIndex(1);
    child<QLineEdit>("animalName")->setText(QStringLiteral("Big Bird"));
    EXPECT_EQ(create(), QStringList{QString()});  // nothing written
    QLabel* error = child<QLabel>("animalError");
    EXPECT_TRUE(error->isVisibleTo(page.get()));
    // The error label is visible and names the offending field in quotes.
    EXPECT_TRUE(error->text().contains(QStringLiteral("\"Name\"")));
}

TEST_F(AnimalPageTest, SeriesRestoresThePageAndAutoKeepsItsBoxes)
{
    // A series of three instances in mode 1 is named with the suffixes A, B and C after the
    // species; the fields typed before the run are restored afterwards.
    child<QComboBox>("animalMode")->setCurrentIndex(1);
    child<QComboBox>("animalCount")->setCurrentText(QStringLiteral("3"));
    child<QLineEdit>("animalName")->setText(QStringLiteral("Leader"));
    const QStringList lines = create();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^instance "))),
              (QStringList{"instance ScavengerA(Mst_Default_Scavenger)", "instance ScavengerB(Mst_Default_Scavenger)",
                           "instance ScavengerC(Mst_Default_Scavenger)"}));
    EXPECT_EQ(text("animalName"), QStringLiteral("Leader"));
    EXPECT_EQ(child<QComboBox>("animalStrength")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(child<QComboBox>("animalScale")->currentText(), QStringLiteral("1.0"));
    EXPECT_FALSE(child<QCheckBox>("includeScale")->isChecked());
    EXPECT_EQ(text("attributeStrength"), QStringLiteral("56"));  // the last animal's, at level 7: 35 + 6 × 35 div 10

    // "All" sets the include boxes it speaks for, not scale or sleep.
    child<QCheckBox>("animalAll")->click();
    EXPECT_TRUE(child<QCheckBox>("includeThreaten")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("includeScale")->isChecked());
    child<QCheckBox>("animalAll")->click();
    EXPECT_FALSE(child<QCheckBox>("includeName")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("includeAttributeMana")->isChecked());

    f.doc.editor()->loadText(QString());
    f.doc.editor()->setCaret(0, 0);
    child<QPushButton>("animalAuto")->click();
    // Auto writes 27 prototype or instance headers while the count box shows 26, then leaves the
    // page in prototype mode with difficulty, level and random boxes on and threaten off.
    EXPECT_EQ(f.lines().filter(QRegularExpression(QStringLiteral("^(prototype|instance) "))).size(), 27);
    EXPECT_EQ(child<QComboBox>("animalCount")->currentText(), QStringLiteral("26"));
    EXPECT_EQ(child<QComboBox>("animalMode")->currentText(), QStringLiteral("prototype"));
    EXPECT_TRUE(child<QCheckBox>("animalDifficulty")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("includeLevel")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("includeThreaten")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("animalRandom")->isChecked());
}

}  // namespace

// The captions, tool tips and list entries come from the language file and follow a change of it, the enlarged
// view's caption too; the animal written is the same in every language.
TEST_F(AnimalPageTest, CaptionsFollowTheLanguage)
{
    EXPECT_EQ(child<QPushButton>("createAnimal")->text(), QStringLiteral("Create Animal"));
    EXPECT_EQ(child<QCheckBox>("includeName")->toolTip(), QStringLiteral("Include in an instance"));
    EXPECT_EQ(child<QComboBox>("animalFollowTime")->itemText(2), QStringLiteral("Long"));
    // The English output and the open enlarged view are kept so both can be compared after the
    // language changes.
    const QStringList english = create();
    QTest::mouseClick(child<QLabel>("animalPicture"), Qt::LeftButton);
    auto* caption = page->enlargedView()->findChild<QLabel*>(QStringLiteral("enlargedCaption"));
    ASSERT_NE(caption, nullptr);

    QStringList lines(GenLang::ItemLifeEffect + 1);  // up to the last line of the two pages
    lines[GenLang::AnimalCreate] = QStringLiteral("Tier erstellen");
    lines[GenLang::AnimalInclude] = QStringLiteral("In die Instanz übernehmen");
    lines[GenLang::FollowShort] = QStringLiteral("Kurz");
    lines[GenLang::FollowMedium] = QStringLiteral("Mittel");
    lines[GenLang::FollowLong] = QStringLiteral("Lang");
    lines[GenLang::AnimalSleep] = QStringLiteral("Schlafenszeit");
    lines[GenLang::AnimalClickToClose] = QStringLiteral("Zum Schließen klicken");
    // Setting the lines alone changes nothing on screen; applyAll pushes them to every registered
    // caption, including the view that is already open.
    f.language.setLines(lines);
    f.captions.applyAll(f.language);
    EXPECT_EQ(child<QPushButton>("createAnimal")->text(), QStringLiteral("Tier erstellen"));
    EXPECT_EQ(child<QCheckBox>("includeLevel")->toolTip(), QStringLiteral("In die Instanz übernehmen"));
    EXPECT_EQ(child<QComboBox>("animalFollowTime")->itemText(2), QStringLiteral("Lang"));
    EXPECT_EQ(child<QComboBox>("animalFollowTime")->itemText(0), QStringLiteral("Kurz"));
    EXPECT_EQ(child<QCheckBox>("includeSleep")->text(), QStringLiteral("Schlafenszeit"));
    EXPECT_EQ(caption->text(), QStringLiteral("Zum Schließen klicken"));
    // The written animal does not depend on the language, so it matches the English lines exactly.
    EXPECT_EQ(create(), english);
}
