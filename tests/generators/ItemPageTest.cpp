/*
 * Drives the item page's widgets as a user would and checks both their states and the script the
 * page inserts. The fixture builds the page on a PageFixture's context and finds widgets by object
 * name. add() empties the fixture's document, puts the caret at its start and clicks "addItem", so
 * each call returns only what that one click wrote. The tests cover the starting category and a
 * preset, the limit on effect boxes, field checks, controls linked to other controls, category
 * markers, and captions changing with the language.
 */
#include "generators/pages/ItemPage.h"

#include "generators/GeneratorLines.h"

#include "PageFixture.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct ItemPageTest : ::testing::Test {
    PageFixture f;
    // page is declared after f so that f exists before page is built from f.context.
    ItemPage page{f.context};

    template <typename T>
    T* child(const char* name)
    {
        T* w = page.findChild<T*>(QLatin1String(name));
        // A missing name records a test failure and returns a null pointer.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
    void click(QAbstractButton* b) { b->click(); }  // as a user click: toggles and sends its signals
    QString add()
    {
        // Emptying the document first means the result holds only this insert, which lets tests
        // compare it by equality, down to the empty string.
        f.doc.editor()->loadText(QString());
        f.doc.editor()->setCaret(0, 0);
        click(child<QPushButton>("addItem"));
        return f.doc.plainText();
    }
};

TEST_F(ItemPageTest, StartsAsAPlantAndWritesAHealingPotion)
{
    EXPECT_EQ(child<QComboBox>("itemCategory")->currentText(), QStringLiteral("Plant"));
    EXPECT_EQ(child<QComboBox>("itemCategory")->count(), 25);
    EXPECT_EQ(child<QComboBox>("itemType")->currentText(), QStringLiteral("FOOD"));
    EXPECT_EQ(child<QLineEdit>("itemId")->text(), QStringLiteral("Item_01"));
    EXPECT_EQ(child<QLineEdit>("itemCounterVariable")->text(), QStringLiteral("Item_01_Var"));
    EXPECT_FALSE(child<QLineEdit>("itemLifeValue")->isEnabled());
    EXPECT_FALSE(child<QComboBox>("itemHelp")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("itemHelpGo")->isEnabled());

    // Index 5 picks the category whose preset checks Life and writes a healing potion, as the
    // expected lines below show.
    child<QComboBox>("itemCategory")->setCurrentIndex(5);
    EXPECT_TRUE(box("itemLife")->isChecked());
    EXPECT_TRUE(child<QLineEdit>("itemLifeValue")->isEnabled());
    EXPECT_EQ(child<QComboBox>("itemWear")->currentText(), QStringLiteral("SPELLFX_HEALTHPOTION"));
    EXPECT_EQ(child<QComboBox>("itemMaterial")->currentText(), QStringLiteral("MAT_GLAS"));
    const QString text = add();
    EXPECT_TRUE(text.contains(QStringLiteral("//////////////  Healing Potion: ItPo_Item_01\n")));
    // The item's names come from the identifier Item_01 with a category prefix: ItPo_Item_01 for
    // the instance and HP_Po_Item_01 for the constant.
    EXPECT_TRUE(text.contains(QStringLiteral("const int HP_Po_Item_01 = 10;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Npc_ChangeAttribute(self,ATR_HITPOINTS,HP_Po_Item_01);\n")));
    EXPECT_FALSE(child<QLabel>("itemError")->isVisibleTo(&page));
}

TEST_F(ItemPageTest, AFifthEffectBoxIsRefusedWithItsHint)
{
    QLabel* hint = child<QLabel>("maxEffects");
    // Four effect boxes are switched on first, the most the page accepts.
    for (const char* name : {"itemLife", "itemMana", "itemStrength", "itemText2"})
        click(box(name));
    EXPECT_FALSE(hint->isVisibleTo(&page));
    click(box("itemSpeed"));
    // The fifth box is refused: it stays unchecked, its value field stays disabled, and the hint
    // appears.
    EXPECT_FALSE(box("itemSpeed")->isChecked());
    EXPECT_FALSE(child<QLineEdit>("itemSpeedValue")->isEnabled());
    EXPECT_TRUE(hint->isVisibleTo(&page));
    // Three on: the hint goes; four on again: it keeps its state.
    click(box("itemMana"));
    // With three boxes on, the hint hides, and the unchecked effect's fields, its max box
    // included, are disabled again.
    EXPECT_FALSE(hint->isVisibleTo(&page));
    EXPECT_FALSE(child<QLineEdit>("itemManaValue")->isEnabled());
    EXPECT_FALSE(box("itemManaMax")->isEnabled());
    click(box("itemDexterity"));
    // A fourth box is accepted once more.
    EXPECT_TRUE(box("itemDexterity")->isChecked());
    EXPECT_FALSE(hint->isVisibleTo(&page));
}

TEST_F(ItemPageTest, ABadFieldWritesNothingAndSaysWhich)
{
    child<QLineEdit>("itemValue")->setText(QStringLiteral("99999999999"));  // pasted past the validator
    child<QLineEdit>("itemName")->clear();
    // With both fields bad, nothing is written, the error label names the value field in quotes,
    // and the emptied name is refilled with its default.
    EXPECT_EQ(add(), QString());
    QLabel* error = child<QLabel>("itemError");
    EXPECT_TRUE(error->isVisibleTo(&page));
    EXPECT_TRUE(error->text().contains(QStringLiteral("\"Item Value\""))) << error->text().toStdString();
    EXPECT_EQ(child<QLineEdit>("itemName")->text(), QStringLiteral("My item"));  // repaired and shown
    child<QLineEdit>("itemValue")->setText(QStringLiteral("12"));
    // Once the value is fixed, the same click writes the value constant, with a tab after "const
    // int", and hides the error.
    EXPECT_TRUE(add().contains(QStringLiteral("const int\tValue_Pl_Item_01 = 12;")));
    EXPECT_FALSE(error->isVisibleTo(&page));
}

TEST_F(ItemPageTest, ControlsThatFollowOtherControls)
{
    // The counter's fields follow its box; switching it on renames the variable after the identifier.
    child<QLineEdit>("itemId")->setText(QStringLiteral("Apple"));
    EXPECT_FALSE(child<QLineEdit>("itemCounter1")->isEnabled());
    click(box("itemCounter"));
    EXPECT_TRUE(child<QLineEdit>("itemCounter1")->isEnabled());
    // Turning the counter on enables its fields and names the variable after the identifier plus
    // "_Var".
    EXPECT_EQ(child<QLineEdit>("itemCounterVariable")->text(), QStringLiteral("Apple_Var"));

    // The damage type chooses the munition; the conditions follow "Damage".
    EXPECT_FALSE(child<QLineEdit>("itemConditionStrength")->isEnabled());
    click(box("itemDamage"));
    EXPECT_TRUE(child<QLineEdit>("itemConditionStrength")->isEnabled());
    // Damage type 1 switches the munition to arrows, and type 0 sets it back to "None".
    child<QComboBox>("itemDamageType")->setCurrentIndex(1);
    EXPECT_EQ(child<QComboBox>("itemMunition")->currentText(), QStringLiteral("ItRw_Arrow"));
    child<QComboBox>("itemDamageType")->setCurrentIndex(0);
    EXPECT_EQ(child<QComboBox>("itemMunition")->currentText(), QStringLiteral("None"));
    // The four condition buttons share one object name and are told apart by their order in the
    // list.
    const QList<QToolButton*> buttons = page.findChildren<QToolButton*>(QStringLiteral("itemConditionButton"));
    ASSERT_EQ(buttons.size(), 4);
    click(buttons[0]);  // "Str"
    click(buttons[3]);  // "Man"
    // Each condition button puts 10 into its own field, and the "none" button resets all of them
    // to 0.
    EXPECT_EQ(child<QLineEdit>("itemConditionStrength")->text(), QStringLiteral("10"));
    EXPECT_EQ(child<QLineEdit>("itemConditionMana")->text(), QStringLiteral("10"));
    click(child<QToolButton>("itemConditionsNone"));
    EXPECT_EQ(child<QLineEdit>("itemConditionMana")->text(), QStringLiteral("0"));

    // A bow's preset, then "Clear".
    child<QComboBox>("itemCategory")->setCurrentIndex(11);
    EXPECT_EQ(child<QComboBox>("itemMunition")->currentText(), QStringLiteral("ItRw_Arrow"));
    EXPECT_EQ(child<QLineEdit>("itemConditionDexterity")->text(), QStringLiteral("10"));
    EXPECT_FALSE(box("itemCounter")->isChecked());
    // Emitting linkActivated with "clear" acts like a click on the label's link.
    child<QLabel>("itemClear")->linkActivated(QStringLiteral("clear"));
    EXPECT_FALSE(box("itemDamage")->isChecked());
    EXPECT_EQ(child<QLineEdit>("itemConditionDexterity")->text(), QStringLiteral("0"));
}

TEST_F(ItemPageTest, MarkersShowWhatSuitsTheCategory)
{
    // Markers are found by the name "itemMarker" plus their number, and their state is read from
    // the dynamic property "green".
    auto green = [&](int marker) {
        return page.findChild<QFrame*>(QStringLiteral("itemMarker%1").arg(marker))->property("green").toBool();
    };
    EXPECT_TRUE(green(MarkLife));
    EXPECT_FALSE(green(MarkDamage));
    child<QComboBox>("itemCategory")->setCurrentIndex(13);
    EXPECT_FALSE(green(MarkLife));
    EXPECT_TRUE(green(MarkDamage));
    EXPECT_TRUE(green(MarkEquipBonus));
    child<QComboBox>("itemCategory")->setCurrentIndex(21);
    EXPECT_TRUE(green(MarkFunct));
    EXPECT_TRUE(green(MarkDocument));
    EXPECT_FALSE(green(MarkEquipBonus));
    child<QComboBox>("itemCategory")->setCurrentIndex(23);
    // Category 23 suits none of the markers, so every one of the ItemMarkerCount markers is
    // checked to be off.
    for (int m = 0; m < ItemMarkerCount; ++m)
        EXPECT_FALSE(green(m)) << m;
}

}  // namespace

// The captions come from the language file and follow a change of it; lists keep their choice, and the item
// written is the same in every language.
TEST_F(ItemPageTest, CaptionsFollowTheLanguage)
{
    EXPECT_EQ(box("itemLife")->text(), QStringLiteral("Life"));
    EXPECT_EQ(box("itemText2")->text(), QStringLiteral("Text 2"));
    EXPECT_EQ(child<QComboBox>("itemDocumentKind")->itemText(2), QStringLiteral("Book"));
    EXPECT_EQ(child<QComboBox>("itemCounterAttribute")->currentText(), QStringLiteral("Strength"));
    child<QComboBox>("itemCategory")->setCurrentIndex(21);  // Letter/Book/Map
    // The English result is kept so it can be compared with the result in the other language.
    const QString english = add();

    // Every line not assigned here stays empty.
    QStringList lines(GenLang::ItemLifeEffect + 1);  // up to the last line of the two pages
    lines[GenLang::ItemLifeEffect] = QStringLiteral("Leben");
    lines[GenLang::AttributeStrength] = QStringLiteral("Stärke");
    lines[GenLang::ItemText] = QStringLiteral("Texte");
    lines[GenLang::DocumentBook] = QStringLiteral("Buch");
    lines[GenLang::DocumentMap] = QStringLiteral("Karte");
    lines[GenLang::ItemNoneButton] = QStringLiteral("Keine");
    lines[GenLang::ItemClear] = QStringLiteral("Leeren");
    lines[GenLang::ItemAdd] = QStringLiteral("Einfügen");
    f.language.setLines(lines);
    // The language is replaced first, then applyAll pushes it to the captions; the checks below
    // read the widgets after both steps.
    f.captions.applyAll(f.language);
    EXPECT_EQ(box("itemLife")->text(), QStringLiteral("Leben"));
    // The numbered caption is the ItemText line plus its number, so "Texte" becomes "Texte 2".
    EXPECT_EQ(box("itemText2")->text(), QStringLiteral("Texte 2"));
    // The list keeps the choice made at index 2 while its text changes to the new language.
    EXPECT_EQ(child<QComboBox>("itemDocumentKind")->currentText(), QStringLiteral("Buch"));
    EXPECT_EQ(child<QComboBox>("itemDocumentKind")->itemText(3), QStringLiteral("Karte"));
    EXPECT_EQ(child<QComboBox>("itemCounterAttribute")->currentText(), QStringLiteral("Stärke"));
    EXPECT_EQ(child<QToolButton>("itemBonusNone")->text(), QStringLiteral("Keine"));
    // The clear label keeps its link target "clear", with only the link text translated.
    EXPECT_EQ(child<QLabel>("itemClear")->text(), QStringLiteral("<a href=\"clear\">Leeren</a>"));
    EXPECT_EQ(child<QPushButton>("addItem")->text(), QStringLiteral("Einfügen"));
    // The same insert as in English: captions never reach the written script.
    EXPECT_EQ(add(), english);
}
