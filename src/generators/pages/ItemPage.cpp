/*
 * Builds the item generator page: a scrollable grid of boxes, lists and number fields describing
 * one item, which it turns into lines inserted into the current document. Whole-page changes all
 * take the same round trip. fields() reads every widget into an ItemFields record, a free function
 * (category defaults, clearing or preparing) edits that record, and showFields() writes it back
 * with the page's own signal reactions suppressed. Single clicks go instead through effectToggled,
 * which caps how many effect boxes are checked, and updateEnabled, which enables each dependent
 * widget from its box. Captions are registered under the page and removed in the destructor.
 */
#include "generators/pages/ItemPage.h"

#include "generators/GeneratorLines.h"
#include "settings/Captions.h"
#include "widgets/ToolWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// Each list is narrowed so a long entry does not widen the page, then held to at least 72 pixels.
QComboBox* list(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    PageWidgets::narrow(c);
    c->setMinimumWidth(72);  // the page is narrow; the open list shows whole entries
    return c;
}

// A digits-only field whose text is its starting value, held to at least 30 pixels.
QLineEdit* digits(const QString& name, const char* text, QWidget* parent)
{
    auto* e = PageWidgets::digitsField(name, QLatin1String(text), parent);
    e->setMinimumWidth(30);
    return e;
}

// A compact button: the five condition buttons share one row of the narrow page.
QToolButton* smallButton(const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(34);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

}  // namespace

// The context is taken by value and moved into context_. The caption callbacks registered here
// therefore refer to the page's own copy, which lives as long as the page.
ItemPage::ItemPage(GeneratorContext context, QWidget* parent) : QWidget(parent), context_(std::move(context))
{
    setObjectName(QStringLiteral("itemPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);  // a panel narrower than the page still reaches it
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(4);
    // Column 2 takes the spare width, so the markers and boxes in columns 0 and 1 keep their
    // natural size.
    grid->setColumnStretch(2, 1);
    int row = 0;

    // A marker, a box and whatever follows the box in its row.
    auto marker = [&](ItemMarker m) {
        auto* f = new QFrame(body);
        f->setObjectName(QStringLiteral("itemMarker%1").arg(int(m)));
        f->setFixedSize(21, 24);
        f->setAutoFillBackground(true);
        // markers_ is indexed by the ItemMarker value, so colourMarkers pairs each frame with the
        // flag at the same position.
        markers_[size_t(m)] = f;
        return f;
    };
    // Captions follow the language: `caption` binds a widget's text to a line, `entry` an entry of a list.
    auto caption = [&](auto* widget, int line) {
        // The generic lambda works for any widget with setText and returns it, so a widget can be
        // created and captioned in one expression.
        context_.caption(this, line, [widget](const QString& t) { widget->setText(t); });
        return widget;
    };
    // A button in the narrow page keeps its whole caption in a smaller font where the language needs it.
    auto fitted = [&](QAbstractButton* button, int line) {
        context_.caption(this, line, [button](const QString& t) {
            button->setText(t);
            // fitCaption runs after every caption change, so a language switch re-fits the button
            // to the new text.
            ToolWindows::fitCaption(button);
        });
        return button;
    };
    auto entry = [&](QComboBox* list, int index, int line) {
        // Replaces the text of an existing entry; the list must already hold an entry at that
        // index.
        context_.caption(this, line, [list, index](const QString& t) { list->setItemText(index, t); });
    };
    auto label = [&](int line) { return caption(new QLabel(body), line); };
    // A check box whose label toggles it, as every option box of the page.
    auto box = [&](const char* name, int line) {
        auto* c = new QCheckBox(body);
        c->setObjectName(QLatin1String(name));
        return caption(c, line);
    };
    // Small captions above rows of four number fields.
    auto numberGrid = [&](std::initializer_list<int> lines, QLineEdit* const* fields) {
        // Lays out one label row and one field row per four numbers. For i = 5 the label goes to
        // grid row 2, column 1 and its field to row 3, column 1. fields must hold at least as many
        // pointers as there are lines.
        auto* numbers = new QGridLayout;
        numbers->setSpacing(2);
        int i = 0;
        for (int line : lines) {
            QLabel* l = label(line);
            l->setAlignment(Qt::AlignHCenter);
            numbers->addWidget(l, (i / 4) * 2, i % 4);
            numbers->addWidget(fields[i], (i / 4) * 2 + 1, i % 4);
            ++i;
        }
        return numbers;
    };
    auto hrow = [&]() {
        auto* h = new QHBoxLayout;
        h->setSpacing(3);
        return h;
    };

    auto* add = new QPushButton(body);
    add->setObjectName(QStringLiteral("addItem"));
    // The Ignored horizontal policy lets the button shrink below its caption on the narrow page;
    // the minimum width and fitCaption keep it usable.
    add->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    add->setMinimumWidth(24);
    fitted(add, GenLang::ItemAdd);
    category_ = list("itemCategory", itemCategoryCaptions(), body);
    // The add button takes columns 0–1 of the first row and the category list takes columns 2–3.
    grid->addWidget(add, row, 0, 1, 2);
    grid->addWidget(category_, row++, 2, 1, 2);

    id_ = PageWidgets::textField(QStringLiteral("itemId"), QStringLiteral("Item_01"), body);
    name_ = PageWidgets::textField(QStringLiteral("itemName"), QStringLiteral("My item"), body);
    value_ = digits(QStringLiteral("itemValue"), "10", body);
    itemType_ = list("itemType", itemTypes(), body);
    material_ = list("itemMaterial", itemMaterials(), body);
    wear_ = list("itemWear", itemWears(), body);
    // Entry 0 of these lists is recaptioned from the language's "none" line, replacing the text
    // the list function put there.
    entry(itemType_, 0, GenLang::ItemNoneEntry);
    entry(wear_, 0, GenLang::ItemNoneEntry);
    const std::pair<int, QWidget*> plain[] = {{GenLang::ItemIdentifier, id_},     {GenLang::ItemName, name_},
                                              {GenLang::ItemValue, value_},       {GenLang::ItemType, itemType_},
                                              {GenLang::ItemMaterial, material_}, {GenLang::ItemWear, wear_}};
    // Each plain row puts its label across the marker and box columns and its widget across the
    // other two.
    for (const auto& [line, widget] : plain) {
        grid->addWidget(label(line), row, 0, 1, 2);
        grid->addWidget(widget, row++, 2, 1, 2);
    }

    // The effects: a marker, the box, its number and, for Life and Mana, "Max".
    auto effect = [&](ItemMarker m, QCheckBox*& b, const char* name, int line, QLineEdit*& field, const char* fieldName,
                      const char* text) {
        // effect does not advance row. The caller either puts a "Max" box in column 3 of the same
        // row and then increments, or increments on its own.
        b = box(name, line);
        field = digits(QLatin1String(fieldName), text, body);
        grid->addWidget(marker(m), row, 0);
        grid->addWidget(b, row, 1);
        grid->addWidget(field, row, 2);
    };
    effect(MarkLife, life_, "itemLife", GenLang::ItemLifeEffect, lifeValue_, "itemLifeValue", "10");
    lifeMax_ = box("itemLifeMax", GenLang::ItemMax);
    grid->addWidget(lifeMax_, row++, 3);
    effect(MarkMana, mana_, "itemMana", GenLang::AttributeMana, manaValue_, "itemManaValue", "10");
    manaMax_ = box("itemManaMax", GenLang::ItemMax);
    grid->addWidget(manaMax_, row++, 3);
    effect(MarkStrength, strength_, "itemStrength", GenLang::AttributeStrength, strengthValue_, "itemStrengthValue",
           "1");
    // Strength, dexterity and speed have no "Max" box, so the row is advanced here.
    ++row;
    effect(MarkDexterity, dexterity_, "itemDexterity", GenLang::AttributeDexterity, dexterityValue_,
           "itemDexterityValue", "1");
    ++row;
    effect(MarkSpeed, speed_, "itemSpeed", GenLang::ItemSpeed, speedValue_, "itemSpeedValue", "15000");
    ++row;
    // The warning stays hidden until effectToggled rejects a box over the limit.
    maxEffects_ = label(GenLang::ItemMaxEffects);
    maxEffects_->setObjectName(QStringLiteral("maxEffects"));
    maxEffects_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    maxEffects_->hide();
    grid->addWidget(maxEffects_, row++, 1, 1, 3);

    auto option = [&](ItemMarker m, const char* name, int line) {
        // option rows stretch the box across columns 1–3 and advance row themselves.
        QCheckBox* b = box(name, line);
        grid->addWidget(marker(m), row, 0);
        grid->addWidget(b, row++, 1, 1, 3);
        return b;
    };
    slowTime_ = option(MarkSlowTime, "itemSlowTime", GenLang::ItemSlowTime);
    sound_ = option(MarkSound, "itemSound", GenLang::ItemSound);
    funct_ = option(MarkFunct, "itemFunct", GenLang::ItemFunct);

    // The use counter.
    counter_ = box("itemCounter", GenLang::ItemCounter);
    grid->addWidget(marker(MarkCounter), row, 0);
    grid->addWidget(counter_, row, 1);
    counterAttribute_ = list("itemCounterAttribute", itemCounterAttributes(), body);
    // Index 2 is the starting attribute. The four entries are recaptioned in the order
    // itemCounterAttributes gives.
    counterAttribute_->setCurrentIndex(2);
    // In the order of itemCounterAttributes().
    const int attributeLines[] = {GenLang::AttributeLife, GenLang::AttributeMana, GenLang::AttributeStrength,
                                  GenLang::AttributeDexterity};
    for (int i = 0; i < 4; ++i)
        entry(counterAttribute_, i, attributeLines[i]);
    grid->addWidget(counterAttribute_, row++, 2, 1, 2);
    auto* counterRow = hrow();
    const char* thresholds[] = {"10", "20", "30"};
    for (int i = 0; i < 3; ++i) {
        // Object names run from itemCounter1 to itemCounter3, one-based, while thresholds_ is
        // zero-based.
        thresholds_[size_t(i)] = digits(QStringLiteral("itemCounter%1").arg(i + 1), thresholds[i], body);
        counterRow->addWidget(thresholds_[size_t(i)]);
    }
    grid->addLayout(counterRow, row++, 1, 1, 3);
    // The starting variable name is the default identifier plus "_Var"; turning the counter on
    // rebuilds it from the current identifier.
    counterVariable_ =
        PageWidgets::textField(QStringLiteral("itemCounterVariable"), QStringLiteral("Item_01_Var"), body);
    grid->addWidget(counterVariable_, row++, 1, 1, 3);

    // Damage and the wearing requirements.
    damage_ = box("itemDamage", GenLang::ItemDamage);
    damageType_ = list("itemDamageType", itemDamageTypes(), body);
    damageValue_ = digits(QStringLiteral("itemDamageValue"), "10", body);
    munition_ = list("itemMunition", itemMunitions(), body);
    entry(munition_, 0, GenLang::ItemNoneEntry);
    grid->addWidget(marker(MarkDamage), row, 0);
    grid->addWidget(damage_, row, 1);
    grid->addWidget(damageValue_, row++, 2, 1, 2);
    // Damage type and munition share the row below the damage box.
    grid->addWidget(damageType_, row, 1);
    grid->addWidget(munition_, row++, 2, 1, 2);
    grid->addWidget(label(GenLang::ItemConditions), row++, 1, 1, 3);
    const QStringList conditionNames = itemConditionNames();
    for (int i = 0; i < 4; ++i)
        conditions_[size_t(i)] = digits(QStringLiteral("itemCondition") + conditionNames[i], "0", body);
    // conditions_ follows the caption order strength, dexterity, life, mana, so each field sits
    // under its own caption.
    grid->addLayout(numberGrid({GenLang::ItemStr, GenLang::ItemDex, GenLang::ItemLifeShort, GenLang::AttributeMana},
                               conditions_.data()),
                    row++, 1, 1, 3);
    auto* conditionRow = hrow();
    conditionRow->setSpacing(1);
    const int conditionCaptions[] = {GenLang::ItemNoneButton, GenLang::ItemStr, GenLang::ItemDex,
                                     GenLang::ItemLifeShort, GenLang::ItemMan};
    for (int i = 0; i < 5; ++i) {
        // Button 0 clears the conditions, and buttons 1–4 each fill one field. Their captions must
        // therefore follow the order of conditions_.
        conditionButtons_[size_t(i)] = smallButton(i == 0 ? "itemConditionsNone" : "itemConditionButton", body);
        fitted(conditionButtons_[size_t(i)], conditionCaptions[i]);
        conditionRow->addWidget(conditionButtons_[size_t(i)]);
        // Button i ≥ 1 sets conditions_[i − 1] to 10. For example, the fourth button, captioned
        // with the life line, writes 10 into the third field (life), while button 0 resets all
        // four to 0.
        connect(conditionButtons_[size_t(i)], &QToolButton::clicked, this, [this, i] {
            if (i == 0)
                for (QLineEdit* e : conditions_)
                    e->setText(QStringLiteral("0"));
            else
                conditions_[size_t(i - 1)]->setText(QStringLiteral("10"));
        });
    }
    grid->addLayout(conditionRow, row++, 0, 1, 4);

    // Bonuses while equipped.
    equipBonus_ = box("itemEquipBonus", GenLang::ItemEquipBonus);
    bonusNone_ = smallButton("itemBonusNone", body);
    fitted(bonusNone_, GenLang::ItemNoneButton);
    grid->addWidget(marker(MarkEquipBonus), row, 0);
    grid->addWidget(equipBonus_, row, 1, 1, 2);
    grid->addWidget(bonusNone_, row++, 3);
    const QStringList bonusNames = itemBonusNames();
    // itemBonusNames must hold at least eight names. The eight fields fill two label and field row
    // pairs of the number grid.
    for (int i = 0; i < 8; ++i)
        bonuses_[size_t(i)] = digits(QStringLiteral("itemBonus") + bonusNames[i], "0", body);
    grid->addLayout(numberGrid({GenLang::ItemStr, GenLang::ItemDex, GenLang::ItemLifeShort, GenLang::AttributeMana,
                                GenLang::ProtectionEdge, GenLang::ProtectionPoint, GenLang::ProtectionMagic,
                                GenLang::ProtectionFire},
                               bonuses_.data()),
                    row++, 1, 1, 3);
    // The None button zeroes all eight bonus fields and leaves the equip box as it is.
    connect(bonusNone_, &QToolButton::clicked, this, [this] {
        for (QLineEdit* e : bonuses_)
            e->setText(QStringLiteral("0"));
    });

    // The document and the description texts.
    document_ = box("itemDocument", GenLang::ItemDocument);
    documentKind_ = list("itemDocumentKind", itemDocumentKinds(), body);
    // Entries 0–3 of the document kind list are recaptioned, in the order none, letter, book, map.
    entry(documentKind_, 0, GenLang::ItemNoneEntry);
    entry(documentKind_, 1, GenLang::DocumentLetter);
    entry(documentKind_, 2, GenLang::DocumentBook);
    entry(documentKind_, 3, GenLang::DocumentMap);
    grid->addWidget(marker(MarkDocument), row, 0);
    grid->addWidget(document_, row, 1);
    grid->addWidget(documentKind_, row++, 2, 1, 2);
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        QCheckBox* text = texts_[size_t(i)] = new QCheckBox(body);
        text->setObjectName(QStringLiteral("itemText") + number);
        // Each text box shows the language line, a space and its number 1–3, and keeps that number
        // through language switches.
        context_.caption(this, GenLang::ItemText,
                         [text, number](const QString& t) { text->setText(t + QLatin1Char(' ') + number); });
        // The field's first text is written into the document as it stands.
        textValues_[size_t(i)] =
            PageWidgets::textField(QStringLiteral("itemTextValue") + number, QStringLiteral("Text ") + number, body);
        grid->addWidget(texts_[size_t(i)], row, 1);
        grid->addWidget(textValues_[size_t(i)], row++, 2, 1, 2);
    }

    auto* clear = new QLabel(body);
    clear->setObjectName(QStringLiteral("itemClear"));
    context_.caption(this, GenLang::ItemClear, [clear](const QString& t) {
        // The caption is HTML-escaped before it goes into the link, so characters such as < or &
        // in a language line do not break the markup.
        clear->setText(QStringLiteral("<a href=\"clear\">%1</a>").arg(t.toHtmlEscaped()));
    });
    connect(clear, &QLabel::linkActivated, this, &ItemPage::clearPage);
    grid->addWidget(clear, row++, 1, 1, 3);
    error_ = new QLabel(body);
    error_->setObjectName(QStringLiteral("itemError"));
    error_->setWordWrap(true);
    // error_ shows the problem prepareItemFields reports; addItem sets its text and visibility
    // together.
    error_->setStyleSheet(QStringLiteral("color: #c00000;"));
    error_->hide();
    grid->addWidget(error_, row++, 0, 1, 4);

    // The help list and its "Go" button stay disabled on this page.
    auto* help = list("itemHelp", {QString()}, body);
    auto* go = new QPushButton(body);
    go->setObjectName(QStringLiteral("itemHelpGo"));
    go->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    go->setMinimumWidth(24);
    fitted(go, GenLang::ItemHelpGo);
    help->setEnabled(false);
    go->setEnabled(false);
    grid->addWidget(help, row, 0, 1, 2);
    grid->addWidget(go, row++, 2, 1, 2);
    // The stretch row after the last widget keeps the rows packed at the top when the page is
    // taller than its content.
    grid->setRowStretch(row, 1);

    connect(add, &QPushButton::clicked, this, &ItemPage::addItem);
    connect(category_, &QComboBox::currentIndexChanged, this, &ItemPage::chooseCategory);
    // The five effect boxes and the three text boxes all go through effectToggled, so the count is
    // checked after each toggle.
    for (QCheckBox* b : {life_, mana_, strength_, dexterity_, speed_, texts_[0], texts_[1], texts_[2]})
        connect(b, &QCheckBox::toggled, this, [this, b](bool on) { effectToggled(b, on); });
    connect(counter_, &QCheckBox::toggled, this, [this](bool on) {
        // Turning the counter on renames its variable from the current identifier, so "Sword_02"
        // gives "Sword_02_Var". Turning it off keeps the name.
        if (on)
            counterVariable_->setText(id_->text() + QStringLiteral("_Var"));
        updateEnabled();
    });
    for (QCheckBox* b : {damage_, equipBonus_, document_})
        connect(b, &QCheckBox::toggled, this, &ItemPage::updateEnabled);
    connect(damageType_, &QComboBox::currentIndexChanged, this,
            [this](int type) { munition_->setCurrentIndex(type == 1 ? 1 : 0); });

    // This runs last, once every widget exists, because fields() and showFields touch all of them.
    // It applies category 0 to the starting values and colours the markers.
    chooseCategory(0);
}

ItemPage::~ItemPage()
{
    // Unregisters the page's captions, since their callbacks write into its widgets and refer to
    // context_.
    if (context_.captions)
        context_.captions->removeOwner(this);
}

ItemFields ItemPage::fields() const
{
    // Lists are stored by index and fields as raw text; nothing is validated here.
    ItemFields f;
    f.category = category_->currentIndex();
    f.id = id_->text();
    f.name = name_->text();
    f.value = value_->text();
    f.itemType = itemType_->currentIndex();
    f.material = material_->currentIndex();
    f.wear = wear_->currentIndex();
    f.life = life_->isChecked();
    f.lifeValue = lifeValue_->text();
    f.lifeMax = lifeMax_->isChecked();
    f.mana = mana_->isChecked();
    f.manaValue = manaValue_->text();
    f.manaMax = manaMax_->isChecked();
    f.strength = strength_->isChecked();
    f.strengthValue = strengthValue_->text();
    f.dexterity = dexterity_->isChecked();
    f.dexterityValue = dexterityValue_->text();
    f.speed = speed_->isChecked();
    f.speedValue = speedValue_->text();
    f.slowTime = slowTime_->isChecked();
    f.sound = sound_->isChecked();
    f.funct = funct_->isChecked();
    f.counter = counter_->isChecked();
    for (size_t i = 0; i < 3; ++i)
        f.counterThresholds[i] = thresholds_[i]->text();
    f.counterVariable = counterVariable_->text();
    f.counterAttribute = counterAttribute_->currentIndex();
    f.damage = damage_->isChecked();
    f.damageType = damageType_->currentIndex();
    f.damageValue = damageValue_->text();
    f.munition = munition_->currentIndex();
    for (size_t i = 0; i < 4; ++i)
        f.conditions[i] = conditions_[i]->text();
    f.equipBonus = equipBonus_->isChecked();
    for (size_t i = 0; i < 8; ++i)
        f.bonuses[i] = bonuses_[i]->text();
    f.document = document_->isChecked();
    f.documentKind = documentKind_->currentIndex();
    for (size_t i = 0; i < 3; ++i) {
        f.texts[i] = texts_[i]->isChecked();
        f.textValues[i] = textValues_[i]->text();
    }
    return f;
}

void ItemPage::showFields(const ItemFields& f)
{
    // The page's own reactions (munition follows the damage type, the counter renames its variable) belong to
    // the user's clicks, not to showing a record.
    std::vector<std::unique_ptr<QSignalBlocker>> blocked;
    // Blocking category_ also stops setCurrentIndex from re-entering chooseCategory, which itself
    // calls showFields. Line edits are not blocked because none of their signals are connected.
    for (QObject* o : findChildren<QCheckBox*>())
        blocked.push_back(std::make_unique<QSignalBlocker>(o));
    for (QObject* o : findChildren<QComboBox*>())
        blocked.push_back(std::make_unique<QSignalBlocker>(o));
    category_->setCurrentIndex(f.category);
    id_->setText(f.id);
    name_->setText(f.name);
    value_->setText(f.value);
    itemType_->setCurrentIndex(f.itemType);
    material_->setCurrentIndex(f.material);
    wear_->setCurrentIndex(f.wear);
    life_->setChecked(f.life);
    lifeValue_->setText(f.lifeValue);
    lifeMax_->setChecked(f.lifeMax);
    mana_->setChecked(f.mana);
    manaValue_->setText(f.manaValue);
    manaMax_->setChecked(f.manaMax);
    strength_->setChecked(f.strength);
    strengthValue_->setText(f.strengthValue);
    dexterity_->setChecked(f.dexterity);
    dexterityValue_->setText(f.dexterityValue);
    speed_->setChecked(f.speed);
    speedValue_->setText(f.speedValue);
    slowTime_->setChecked(f.slowTime);
    sound_->setChecked(f.sound);
    funct_->setChecked(f.funct);
    counter_->setChecked(f.counter);
    for (size_t i = 0; i < 3; ++i)
        thresholds_[i]->setText(f.counterThresholds[i]);
    counterVariable_->setText(f.counterVariable);
    counterAttribute_->setCurrentIndex(f.counterAttribute);
    damage_->setChecked(f.damage);
    damageType_->setCurrentIndex(f.damageType);
    damageValue_->setText(f.damageValue);
    munition_->setCurrentIndex(f.munition);
    for (size_t i = 0; i < 4; ++i)
        conditions_[i]->setText(f.conditions[i]);
    equipBonus_->setChecked(f.equipBonus);
    for (size_t i = 0; i < 8; ++i)
        bonuses_[i]->setText(f.bonuses[i]);
    document_->setChecked(f.document);
    documentKind_->setCurrentIndex(f.documentKind);
    for (size_t i = 0; i < 3; ++i) {
        texts_[i]->setChecked(f.texts[i]);
        textValues_[i]->setText(f.textValues[i]);
    }
    // Releasing the blockers here restores the page's reactions for the user's next clicks.
    blocked.clear();
    // The warning is only hidden here, never shown. A record below the limit clears it, and one at
    // or above the limit leaves it as it was.
    if (effectBoxesOn(f) < MaxEffectBoxes)
        maxEffects_->hide();
    // Enabling must follow the boxes just set, since the blocked toggles did not reach
    // updateEnabled.
    updateEnabled();
}

void ItemPage::chooseCategory(int category)
{
    // Runs with the new index after category_ already shows it. The record keeps the current
    // entries, and applyItemCategory adjusts it for that category before it is shown.
    ItemFields f = fields();
    applyItemCategory(f, category);
    showFields(f);
    colourMarkers(category);
}

void ItemPage::clearPage()
{
    ItemFields f = fields();
    clearItemFields(f);
    showFields(f);
}

void ItemPage::addItem()
{
    ItemFields f = fields();
    // prepareItemFields may adjust f, and returns an empty string when the item can be created.
    const QString problem = prepareItemFields(f);
    // The adjusted record is shown even when there is a problem, so the page matches what was
    // checked.
    showFields(f);
    error_->setText(problem);
    error_->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        return;
    // Only a record with no problem becomes lines, each inserted through the context's insertText
    // hook in order.
    context_.insertLines(CreateItem(f, context_.identity));
}

void ItemPage::effectToggled(QCheckBox* box, bool on)
{
    // The count is taken after the toggle, so it includes box if it was just checked.
    const int count = effectBoxesOn(fields());
    // Only turning a box on can go over the limit: with the limit at N, checking box N + 1 gives a
    // count of N + 1. The box is then unchecked under a blocker so this handler does not run
    // again, and the warning appears.
    if (on && count > MaxEffectBoxes) {
        const QSignalBlocker block(box);
        box->setChecked(false);
        maxEffects_->show();
    } else if (count < MaxEffectBoxes) {
        maxEffects_->hide();
    }
    updateEnabled();
}

void ItemPage::updateEnabled()
{
    // Each value or option widget is enabled only while its own box is checked. Its content is
    // kept while it is disabled.
    lifeValue_->setEnabled(life_->isChecked());
    lifeMax_->setEnabled(life_->isChecked());
    manaValue_->setEnabled(mana_->isChecked());
    manaMax_->setEnabled(mana_->isChecked());
    strengthValue_->setEnabled(strength_->isChecked());
    dexterityValue_->setEnabled(dexterity_->isChecked());
    speedValue_->setEnabled(speed_->isChecked());
    for (size_t i = 0; i < 3; ++i)
        textValues_[i]->setEnabled(texts_[i]->isChecked());
    const bool counting = counter_->isChecked();
    for (QLineEdit* e : thresholds_)
        e->setEnabled(counting);
    counterVariable_->setEnabled(counting);
    counterAttribute_->setEnabled(counting);
    // The one damage box governs type, value, munition, the four condition fields and the five
    // condition buttons.
    const bool damage = damage_->isChecked();
    damageType_->setEnabled(damage);
    damageValue_->setEnabled(damage);
    munition_->setEnabled(damage);
    for (QLineEdit* e : conditions_)
        e->setEnabled(damage);
    for (QToolButton* b : conditionButtons_)
        b->setEnabled(damage);
    for (QLineEdit* e : bonuses_)
        e->setEnabled(equipBonus_->isChecked());
    bonusNone_->setEnabled(equipBonus_->isChecked());
    documentKind_->setEnabled(document_->isChecked());
}

void ItemPage::colourMarkers(int category)
{
    // itemMarkersGreen must supply one flag per marker, in the same order as markers_.
    const auto green = itemMarkersGreen(category);
    for (size_t i = 0; i < markers_.size(); ++i) {
        QPalette p = markers_[i]->palette();
        // A frame turns green for a true flag and red otherwise. The autoFillBackground set at
        // creation makes the Window colour visible.
        p.setColor(QPalette::Window, green[i] ? QColor(0x30, 0xb0, 0x40) : QColor(0xd0, 0x30, 0x30));
        markers_[i]->setPalette(p);
        // The flag is also stored as the frame's "green" property, where style sheets or property
        // lookups can read it.
        markers_[i]->setProperty("green", green[i]);
    }
}
