#pragma once

#include "generators/NpcAppearance.h"
#include "generators/NpcGenerator.h"
#include "widgets/ToolWindow.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

// One word of the document to replace: `length` characters from `start` become `text`.
struct TextReplacement {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
};

// What the appearance updater needs from the program.
struct NpcAppearanceHost {
    // The current tab's text; empty while no tab is open.
    std::function<QString()> currentText;
    // Replaces words of the current tab's text as one edit; the list runs from the end of the text to its start.
    std::function<void(const std::vector<TextReplacement>&)> replace;
    // The system clipboard unless replaced.
    std::function<void(const QString&)> setClipboard;
};

// The NPC Appearance Updater: reads the five values of the first B_SetNpcVisual call of the current document into
// its lists with previews, draws random ones (except those whose "Fix" box is on) and writes them back word by
// word, or puts a whole call on the clipboard.
class NpcAppearanceWindow : public ToolWindow {
    Q_OBJECT
public:
    NpcAppearanceWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                        QString applicationFolder, NpcAppearanceHost host, QWidget* parent = nullptr);

    void setRandomSource(std::unique_ptr<RandomSource> random) { random_ = std::move(random); }
    // Gender, head, face, body texture and armour as the lists show them.
    NpcVisualValues values() const;

public slots:
    void readActualFile();
    void writeActualFile();
    // "Random": every value whose "Fix" box is off.
    void randomValues();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sexChanged();
    void armourChanged();
    void bodyChanged();
    void RandomCombo(QComboBox* list);
    void noCall();

    QString applicationFolder_;
    NpcAppearanceHost host_;
    std::unique_ptr<RandomSource> random_;
    QCheckBox* male_ = nullptr;
    QComboBox* maleArmours_ = nullptr;
    QComboBox* femaleArmours_ = nullptr;
    QComboBox* bodyTextures_ = nullptr;
    QComboBox* faces_ = nullptr;
    QComboBox* heads_ = nullptr;
    QLabel* armourPicture_ = nullptr;
    QLabel* facePicture_ = nullptr;
    QLabel* headPicture_ = nullptr;
    QCheckBox* fixArmour_ = nullptr;
    QCheckBox* fixBody_ = nullptr;
    QCheckBox* fixFace_ = nullptr;
    QCheckBox* fixHead_ = nullptr;
    QCheckBox* clipboardOnly_ = nullptr;
    QCheckBox* oneLine_ = nullptr;
    QLabel* status_ = nullptr;
};

using TForm26 = NpcAppearanceWindow;
