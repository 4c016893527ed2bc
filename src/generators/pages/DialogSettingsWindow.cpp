/*
 * Lets the user edit the current tab's dialog header in four fields and write it back to the tab.
 * The constructor builds a label and field grid and a row of four buttons. Their captions, like
 * the title, are taken from the context's language lines and follow later language switches.
 * loadFromCurrentTab copies the tab's header into the fields, and store reads them back, repairs
 * them into a TDialog, writes that into the tab and notifies the main window. The window holds
 * only a reference to the context, so the context must outlive it.
 */
#include "generators/pages/DialogSettingsWindow.h"

#include "generators/DialogHeader.h"
#include "generators/GeneratorLines.h"
#include "settings/Captions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DialogSettingsWindow::DialogSettingsWindow(const GeneratorContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("dialogSettingsWindow"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    context_.caption(this, GenLang::DialogSettingsTitle, [this](const QString& t) { setWindowTitle(t); });

    auto* grid = new QGridLayout(this);
    npc_ = PageWidgets::textField(QStringLiteral("npc"), QString(), this);
    npcName_ = PageWidgets::textField(QStringLiteral("npcName"), QString(), this);
    npcVoice_ = PageWidgets::digitsField(QStringLiteral("npcVoice"), QString(), this);
    heroVoice_ = PageWidgets::digitsField(QStringLiteral("heroVoice"), QString(), this);
    npc_->setMinimumWidth(220);
    const std::pair<int, QLineEdit*> rows[] = {{Lang::DialogHeaderNpc, npc_},
                                               {Lang::DialogHeaderNpcName, npcName_},
                                               {Lang::DialogHeaderNpcVoice, npcVoice_},
                                               {Lang::DialogHeaderHeroVoice, heroVoice_}};
    int row = 0;
    for (const auto& [line, edit] : rows) {
        auto* label = new QLabel(this);
        context_.caption(this, line, [label](const QString& t) { label->setText(t); });
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }

    auto* buttons = new QHBoxLayout;
    // Each button is captioned under this window as owner and wired to one slot. The returned
    // pointer lets "Set" become the default button, so Enter in a field runs store.
    auto button = [&](const char* name, int line, void (DialogSettingsWindow::*slot)()) {
        QPushButton* b = PageWidgets::captionedButton(context_, this, name, line, buttons);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button("set", GenLang::DialogSettingsSet, &DialogSettingsWindow::store)->setDefault(true);
    button("cancel", GenLang::DialogSettingsCancel, &DialogSettingsWindow::hide);
    button("default", GenLang::DialogSettingsDefault, &DialogSettingsWindow::loadFromCurrentTab);
    button("clear", GenLang::DialogSettingsClear, &DialogSettingsWindow::clearFields);
    grid->addLayout(buttons, row, 0, 1, 2);
}

DialogSettingsWindow::~DialogSettingsWindow()
{
    // Unregisters the captions added under this window, because their callbacks write into its
    // labels and buttons.
    if (context_.captions)
        context_.captions->removeOwner(this);
}

void DialogSettingsWindow::showForCurrentTab()
{
    // The fields are refilled from the tab each time the window is shown, so edits left behind by
    // "Cancel", which only hides, are thrown away.
    loadFromCurrentTab();
    show();
    raise();
    activateWindow();
}

void DialogSettingsWindow::loadFromCurrentTab()
{
    const DialogSettingsFields f = DialogSettingsFields::from(context_.dialog());
    npc_->setText(f.npc);
    npcName_->setText(f.npcName);
    npcVoice_->setText(f.npcVoice);
    heroVoice_->setText(f.heroVoice);
}

void DialogSettingsWindow::store()
{
    DialogSettingsFields f{npc_->text(), npcName_->text(), npcVoice_->text(), heroVoice_->text()};
    // The fields are written back after repairing, so any change repaired() makes to f is what the
    // user then sees.
    const TDialog header = f.repaired();
    npc_->setText(f.npc);
    npcName_->setText(f.npcName);
    npcVoice_->setText(f.npcVoice);
    heroVoice_->setText(f.heroVoice);
    // When no tab is open, the repaired header is dropped, but the window still notifies the main
    // window and hides.
    if (TDialog* current = context_.currentDialog ? context_.currentDialog() : nullptr)
        *current = header;
    if (context_.dialogHeaderChanged)
        context_.dialogHeaderChanged();
    hide();
}

void DialogSettingsWindow::clearFields()
{
    // Only the window's fields change here; the tab's header stays as it is until "Set".
    DialogSettingsFields f{npc_->text(), npcName_->text(), npcVoice_->text(), heroVoice_->text()};
    f.clear();
    npc_->setText(f.npc);
    npcName_->setText(f.npcName);
    npcVoice_->setText(f.npcVoice);
    heroVoice_->setText(f.heroVoice);
}
