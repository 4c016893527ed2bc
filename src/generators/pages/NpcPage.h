#pragma once

#include "generators/NpcGenerator.h"
#include "generators/pages/GeneratorContext.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Catalogue pickers with preview pictures, shared with the NPC appearance updater. Pictures are looked up
// under `applicationFolder` and fall back to the "-1.jpg" of their folder.
void FillHead(bool male, QComboBox* list, QLabel* picture, const QString& applicationFolder);
void FillFace(bool male, const QComboBox* bodyList, QComboBox* faceList, QLabel* picture,
              const QString& applicationFolder);
void SetArmorImage(bool male, int index, QLabel* picture, const QString& applicationFolder);
void ChangeFace(bool male, int skin, int face, QLabel* picture, const QString& applicationFolder);
void ChangeHead(bool male, int index, QLabel* picture, const QString& applicationFolder);

// Starts the outside NPC tool "progs/ZAR_Iruv/ZAR-Iruv.exe" in its own folder without waiting; false when
// it is missing or does not start.
bool startNpcTool(const QString& applicationFolder);

// The "NPC" page of the generator panel: the NPC creator.
class NpcPage : public QWidget {
    Q_OBJECT
public:
    // `openBatchWindow` opens the batch NPC window ("More NPC"); the button is disabled without it.
    explicit NpcPage(GeneratorContext context, std::function<void()> openBatchWindow = {}, QWidget* parent = nullptr);
    ~NpcPage() override;

    CommandTable commands();

    // "Create NPC": repairs the fields, then writes the NPC of the chosen mode into the current document.
    void createNpc();
    // The random source of later runs (tests give a scripted one).
    void setRandomSource(std::unique_ptr<RandomSource> random) { random_ = std::move(random); }

    // Clicking a preview shows it enlarged over the editor area; clicking the enlarged picture hides it.
    void showEnlarged(const QLabel* preview);
    QLabel* enlargedPicture() const { return enlarged_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sexChanged();
    void armourChanged();

    GeneratorContext context_;
    std::unique_ptr<RandomSource> random_;
    QComboBox* mode_;
    QCheckBox* male_;
    QLineEdit* id_;
    QLineEdit* strength_;
    QCheckBox* basicRoutines_;
    QLineEdit* routines_;
    QLineEdit* waypoint_;
    QCheckBox* armourRandom_;
    QComboBox* maleArmours_;
    QComboBox* femaleArmours_;
    QComboBox* bodyTextures_;
    QComboBox* faces_;
    QCheckBox* faceRandom_;
    QComboBox* heads_;
    QCheckBox* headRandom_;
    QLabel* armourPicture_;
    QLabel* facePicture_;
    QLabel* headPicture_;
    QComboBox* help_;
    QPointer<QLabel> enlarged_;  // a child of the editor area, which may go first
};
