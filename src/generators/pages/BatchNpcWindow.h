#pragma once

#include "core/AppInfo.h"
#include "core/Dialog.h"
#include "generators/BatchNpcs.h"
#include "widgets/ToolWindow.h"

#include <functional>
#include <memory>

class CampsiteWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the "Create NPCs" window needs from the program.
struct BatchNpcHost {
    // Opens a new document `fileName` that will be saved in `folder`, sets its dialog header and writes `lines`.
    std::function<void(const QString& folder, const QString& fileName, const TDialog& dialog, const QStringList& lines)>
        newDocument;
    std::function<void()> saveAll;
    // The generic "Are you sure?" question; true for Yes.
    std::function<bool()> areYouSure;
    std::function<void(const QString&)> showError;
    // Shows the Campsite window and returns when it is closed.
    std::function<void()> defineCamp;
};

// The "Create NPCs" window: many NPCs in one run, each in a new document with its dialogue file, with the NPC
// creator's random routines or a plan for the whole group over the camp of the Campsite window.
class BatchNpcWindow : public ToolWindow {
    Q_OBJECT
public:
    BatchNpcWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                   QString applicationFolder, AppIdentity identity, CampsiteWindow* campsite, BatchNpcHost host,
                   QWidget* parent = nullptr);

    void setRandomSource(std::unique_ptr<RandomSource> random) { random_ = std::move(random); }
    // The built-in list "Generate Name" draws from with "Auto" on.
    const QStringList& nameList() const { return nameList_; }

    BatchNpcFields fields() const;

public slots:
    // "Generate" (Label9Click).
    void generate();
    void generateIds();
    void generateVoices();
    void generateName();
    void defaultLists();
    void clearLists();
    void saveFields();
    void loadFields();
    void copyOutput();

private:
    void showFields(const BatchNpcFields& fields);
    void sexChanged();
    void armourChanged();
    void refreshCounts();
    void refreshValidation();

    QString applicationFolder_;
    AppIdentity identity_;
    CampsiteWindow* campsite_;
    BatchNpcHost host_;
    std::unique_ptr<RandomSource> random_;
    QStringList nameList_;

    QPlainTextEdit* names_ = nullptr;
    QLabel* count_ = nullptr;
    QCheckBox* male_ = nullptr;
    QLineEdit* startId_ = nullptr;
    QLineEdit* strength_ = nullptr;
    QLineEdit* routines_ = nullptr;
    QCheckBox* basicRoutines_ = nullptr;
    QLineEdit* waypoint_ = nullptr;
    QCheckBox* generic_ = nullptr;
    QCheckBox* intelligent_ = nullptr;
    QCheckBox* createDialogs_ = nullptr;
    QLineEdit* startVoice_ = nullptr;
    QComboBox* maleArmours_ = nullptr;
    QComboBox* femaleArmours_ = nullptr;
    QCheckBox* armourRandom_ = nullptr;
    QLabel* armourPicture_ = nullptr;
    QComboBox* guild_ = nullptr;
    QLineEdit* createdBy_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPlainTextEdit* ids_ = nullptr;
    QCheckBox* idsEnabled_ = nullptr;
    QLabel* idsCount_ = nullptr;
    QPlainTextEdit* voices_ = nullptr;
    QCheckBox* voicesEnabled_ = nullptr;
    QLabel* voicesCount_ = nullptr;
    QCheckBox* basicNames_ = nullptr;
    QCheckBox* autoName_ = nullptr;
    QCheckBox* guardsCanPee_ = nullptr;
    QCheckBox* rotateGuards_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QLabel* validation_ = nullptr;
};

using TForm15 = BatchNpcWindow;
