#pragma once

#include "generators/AnimalGenerator.h"
#include "generators/pages/GeneratorContext.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The "Animal" page of the generator panel: the animal creator. It reads its controls into an AnimalFields,
// lets the generator check and fill them, shows them again and writes the monsters into the current document.
class AnimalPage : public QWidget {
    Q_OBJECT
public:
    explicit AnimalPage(GeneratorContext context, QWidget* parent = nullptr);
    ~AnimalPage() override;

    // "Create Animal": one animal or a series; nothing, and which field is wrong, when a field is refused.
    void createAnimal();
    // "Auto": the preset series of 26.
    void autoSeries();
    // "Now": generated attributes and protections into the page.
    void generateNow();
    void chooseSpecies(int species);

    AnimalFields fields() const;
    void showFields(const AnimalFields& fields);

    // The random source of later runs (tests give a scripted one).
    void setRandomSource(std::unique_ptr<RandomSource> random) { random_ = std::move(random); }

    // Clicking the species picture shows it enlarged over the editor area; a click on the view hides it.
    void showEnlarged();
    QWidget* enlargedView() const { return enlarged_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture();
    void allToggled(bool on);

    GeneratorContext context_;
    std::unique_ptr<RandomSource> random_;
    QComboBox* mode_;
    QComboBox* count_;
    QComboBox* species_;
    QComboBox* subtype_;
    QLabel* picture_;
    QLineEdit* proto_;
    QLineEdit* name_;
    QCheckBox* includeName_;
    QComboBox* level_;
    QCheckBox* includeLevel_;
    QComboBox* strength_;
    QCheckBox* difficulty_;
    std::array<QLineEdit*, 4> attributes_{};
    std::array<QCheckBox*, 4> includeAttributes_{};
    std::array<QLineEdit*, 5> protections_{};
    std::array<QCheckBox*, 5> includeProtections_{};
    QCheckBox* threaten_;
    QCheckBox* includeThreaten_;
    QCheckBox* followInWater_;
    QCheckBox* includeFollowInWater_;
    QComboBox* followTime_;
    QCheckBox* includeFollowTime_;
    QComboBox* scale_;
    QCheckBox* includeScale_;
    QCheckBox* includeSleep_;
    QLineEdit* sleepStart_;
    QLineEdit* sleepEnd_;
    QCheckBox* newVisual_;
    QCheckBox* all_;
    QCheckBox* autogenerate_;
    QCheckBox* randomBox_;
    QLabel* error_;
    QPointer<QWidget> enlarged_;  // a child of the editor area, which may go first
    QLabel* enlargedPicture_ = nullptr;
    QLabel* enlargedCaption_ = nullptr;
};
