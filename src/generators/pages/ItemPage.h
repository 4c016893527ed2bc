#pragma once

#include "generators/ItemGenerator.h"
#include "generators/pages/GeneratorContext.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// The "Item" page of the generator panel: the item creator. It reads its controls into an ItemFields, lets
// the generator repair and check them, shows them again and writes the item into the current document.
class ItemPage : public QWidget {
    Q_OBJECT
public:
    explicit ItemPage(GeneratorContext context, QWidget* parent = nullptr);
    ~ItemPage() override;

    // "Add": writes the item, or nothing and says which field is wrong.
    void addItem();
    // Choosing a category: "Clear", the category's presets, the markers.
    void chooseCategory(int category);
    // "Clear".
    void clearPage();

    ItemFields fields() const;
    void showFields(const ItemFields& fields);

private:
    void effectToggled(QCheckBox* box, bool on);
    void updateEnabled();
    void colourMarkers(int category);

    GeneratorContext context_;
    QComboBox* category_;
    QLineEdit* id_;
    QLineEdit* name_;
    QLineEdit* value_;
    QComboBox* itemType_;
    QComboBox* material_;
    QComboBox* wear_;
    QCheckBox* life_;
    QLineEdit* lifeValue_;
    QCheckBox* lifeMax_;
    QCheckBox* mana_;
    QLineEdit* manaValue_;
    QCheckBox* manaMax_;
    QCheckBox* strength_;
    QLineEdit* strengthValue_;
    QCheckBox* dexterity_;
    QLineEdit* dexterityValue_;
    QCheckBox* speed_;
    QLineEdit* speedValue_;
    QCheckBox* slowTime_;
    QCheckBox* sound_;
    QCheckBox* funct_;
    QCheckBox* counter_;
    std::array<QLineEdit*, 3> thresholds_{};
    QLineEdit* counterVariable_;
    QComboBox* counterAttribute_;
    QCheckBox* damage_;
    QComboBox* damageType_;
    QLineEdit* damageValue_;
    QComboBox* munition_;
    std::array<QLineEdit*, 4> conditions_{};
    std::array<QToolButton*, 5> conditionButtons_{};
    QCheckBox* equipBonus_;
    std::array<QLineEdit*, 8> bonuses_{};
    QToolButton* bonusNone_;
    QCheckBox* document_;
    QComboBox* documentKind_;
    std::array<QCheckBox*, 3> texts_{};
    std::array<QLineEdit*, 3> textValues_{};
    QLabel* maxEffects_;
    QLabel* error_;
    std::array<QFrame*, ItemMarkerCount> markers_{};
};
