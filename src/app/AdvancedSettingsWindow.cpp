/*
 * Dialog that edits the two game folders, which game is active, and the code page for files that
 * are neither marked nor UTF-8, all held in the SettingsStore's SETTINGS record. The fields are
 * refilled from the settings on every showing, so a cancelled edit leaves nothing behind. Ok
 * writes the fields back, saves only when SETTINGSSAVED is set, resets Redefix and then calls
 * applied. Caption callbacks are registered under the dialog and removed again by the destructor.
 */
#include "app/AdvancedSettingsWindow.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The code pages offered for files without a mark that are not UTF-8.
const int kCodePages[] = {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950};

}  // namespace

AdvancedSettingsWindow::AdvancedSettingsWindow(SettingsStore& store, CaptionRegistry& captions, QWidget* parent)
    : QDialog(parent), store_(store), captions_(captions)
{
    setObjectName(QStringLiteral("AdvancedSettingsWindow"));
    setWindowTitle(QStringLiteral("Advanced Settings"));
    captions.add(this, Lang::AdvancedSettingsTitle, [this](const QString& t) { setWindowTitle(t); });

    auto* grid = new QGridLayout;
    auto* label1 = new QLabel(QStringLiteral("Path to game Gothic I"), this);
    auto* label2 = new QLabel(QStringLiteral("Path to game Gothic II"), this);
    path1_ = new QLineEdit(this);
    path1_->setObjectName(QStringLiteral("pathGothic1"));
    path2_ = new QLineEdit(this);
    path2_->setObjectName(QStringLiteral("pathGothic2"));
    auto* browse1 = new QPushButton(QStringLiteral("Browse"), this);
    auto* browse2 = new QPushButton(QStringLiteral("Browse"), this);
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(path1_, 1, 0);
    grid->addWidget(browse1, 1, 1);
    grid->addWidget(label2, 2, 0, 1, 2);
    grid->addWidget(path2_, 3, 0);
    grid->addWidget(browse2, 3, 1);
    path1_->setMinimumWidth(380);

    auto* useRow = new QHBoxLayout;
    auto* useLabel = new QLabel(QStringLiteral("Use"), this);
    use1_ = new QRadioButton(QStringLiteral("Gothic I"), this);
    use1_->setObjectName(QStringLiteral("useGothic1"));
    use2_ = new QRadioButton(QStringLiteral("Gothic II"), this);
    use2_->setObjectName(QStringLiteral("useGothic2"));
    useRow->addWidget(useLabel);
    useRow->addWidget(use1_);
    useRow->addWidget(use2_);
    useRow->addStretch(1);

    auto* codeRow = new QHBoxLayout;
    auto* codeLabel = new QLabel(QStringLiteral("Code page of files that are not UTF-8"), this);
    codePage_ = new QComboBox(this);
    codePage_->setObjectName(QStringLiteral("ansiCodePage"));
    // Entry 0 carries the data 0 and stands for the automatic code page; its text is filled in by
    // the automatic lambda below.
    codePage_->addItem(QString(), 0);
    for (int cp : kCodePages)
        codePage_->addItem(QStringLiteral("CP%1").arg(cp), cp);
    codeRow->addWidget(codeLabel);
    codeRow->addWidget(codePage_, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(useRow);
    layout->addLayout(codeRow);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Each time the caption arrives, the automatic entry is rewritten with the caption and the
    // code page derived from the LANG environment variable.
    auto automatic = [this](const QString& t) {
        codePage_->setItemText(
            0, QStringLiteral("%1 (CP%2)").arg(t).arg(CodePage::ansiCodePageForLanguage(qEnvironmentVariable("LANG"))));
    };
    automatic(QStringLiteral("Automatic"));
    captions.add(this, Lang::PathGothic1, [label1](const QString& t) { label1->setText(t); });
    captions.add(this, Lang::PathGothic2, [label2](const QString& t) { label2->setText(t); });
    captions.add(this, Lang::Browse, [browse1, browse2](const QString& t) {
        browse1->setText(t);
        browse2->setText(t);
    });
    captions.add(this, Lang::UseGame, [useLabel](const QString& t) { useLabel->setText(t); });
    captions.add(this, Lang::Ok, [ok](const QString& t) { ok->setText(t); });
    captions.add(this, Lang::CancelButton, [cancel](const QString& t) { cancel->setText(t); });
    captions.add(this, Lang::AnsiCodePage, [codeLabel](const QString& t) { codeLabel->setText(t); });
    captions.add(this, Lang::AutomaticCodePage, automatic);
    captions.add(this, Lang::UseGothic1, [this](const QString& t) { use1_->setText(t); });
    captions.add(this, Lang::UseGothic2, [this](const QString& t) { use2_->setText(t); });

    connect(browse1, &QPushButton::clicked, this, [this] { browse(path1_); });
    connect(browse2, &QPushButton::clicked, this, [this] { browse(path2_); });
    // acceptChanges runs before accept, so the settings are stored before the dialog reports being
    // accepted.
    connect(ok, &QPushButton::clicked, this, [this] {
        acceptChanges();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

AdvancedSettingsWindow::~AdvancedSettingsWindow()
{
    captions_.removeOwner(this);
}

void AdvancedSettingsWindow::showEvent(QShowEvent* event)
{
    // The fields are reloaded before each showing, discarding whatever a cancelled earlier showing
    // left in them.
    loadFromSettings();
    QDialog::showEvent(event);
}

void AdvancedSettingsWindow::loadFromSettings()
{
    path1_->setText(store_.SETTINGS.PATHGOTHIC1);
    path2_->setText(store_.SETTINGS.PATHGOTHIC2);
    (store_.SETTINGS.USEGOTHIC2 ? use2_ : use1_)->setChecked(true);
    // A stored code page not in the list (findData gives -1) shows as the automatic entry. For
    // example, a stored 437 shows entry 0, and Ok then stores 0.
    const int index = codePage_->findData(store_.SETTINGS.ANSICODEPAGE);
    codePage_->setCurrentIndex(index < 0 ? 0 : index);
}

void AdvancedSettingsWindow::browse(QLineEdit* field)
{
    // The folder dialog opens at the field's current text. A cancelled dialog returns an empty
    // string and leaves the field unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), field->text());
    if (!folder.isEmpty())
        field->setText(folder);
}

void AdvancedSettingsWindow::acceptChanges()
{
    TSettings& s = store_.SETTINGS;
    // An emptied path field never clears a stored path; only non-empty text replaces it.
    if (!path1_->text().isEmpty())
        s.PATHGOTHIC1 = path1_->text();
    if (!path2_->text().isEmpty())
        s.PATHGOTHIC2 = path2_->text();
    store_.selectGame(use2_->isChecked());
    s.ANSICODEPAGE = codePage_->currentData().toInt();
    // Without SETTINGSSAVED the changes stay only in memory, but Redefix and applied still follow
    // them.
    if (s.SETTINGSSAVED)
        store_.SettingsSave();
    store_.ResetRedefix();
    // applied may be unset, in which case nothing further happens.
    if (applied)
        applied();
}
