/*
 * Builds the Dialog page as a scrolling grid of command buttons and the fields the dialog
 * generators read, and creates the Upper Note, Section Note and Dialog Settings windows. Most
 * write commands go through run(): values() gathers the fields into DialogPageValues, a generator
 * turns them into lines, the page shows back the values it may have changed, and the context
 * inserts the lines into the document. The other commands, the snippets and the condition and
 * action inserts, write through the context directly. commands() maps menu action ids onto the
 * same methods. Every caption is bound through the context with this page as owner, which the
 * destructor releases after deleting the windows.
 */
#include "generators/pages/DialogPage.h"

#include "generators/GeneratorLines.h"
#include "generators/pages/DialogSettingsWindow.h"
#include "generators/pages/SectionNoteWindow.h"
#include "generators/pages/UpperNoteWindow.h"
#include "settings/Captions.h"
#include "widgets/ToolWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DialogPage::DialogPage(GeneratorContext context, QWidget* parent) : QWidget(parent), context_(std::move(context))
{
    setObjectName(QStringLiteral("dialogPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the page follows the panel's width
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    int row = 0;

    // Buttons give up width to the narrow panel instead of widening it to their captions.
    auto shrinkable = [](QPushButton* b) {
        // An Ignored horizontal policy lets the layout give the button any width, and the 24-pixel
        // minimum keeps it clickable.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(24);
    };
    auto label = [&](int line) {
        auto* l = new QLabel(body);
        // Each caption is registered with this page as owner, so the destructor can drop all of
        // them at once.
        context_.caption(this, line, [l](const QString& t) { l->setText(t); });
        return l;
    };
    auto button = [&](const char* name, int line, void (DialogPage::*slot)()) {
        auto* b = new QPushButton(body);
        b->setObjectName(QLatin1String(name));
        shrinkable(b);
        context_.caption(this, line, [b](const QString& t) {
            b->setText(t);
            ToolWindows::fitCaption(b);
        });
        // A null slot leaves the button unconnected, so the caller can attach a lambda, as Quest,
        // Normal and the diary Clear button do.
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto check = [&](const char* name, int line) {
        auto* c = new QCheckBox(body);
        c->setObjectName(QLatin1String(name));
        context_.caption(this, line, [c](const QString& t) { c->setText(t); });
        return c;
    };

    // Commands, in the order of the Dialog menu.
    const std::pair<const char*, void (DialogPage::*)()> commandButtons[] = {
        {"upperNote", &DialogPage::showUpperNote},        {"note", &DialogPage::showSectionNote},
        {"endDialog", &DialogPage::writeEndDialog},       {"dialogStart", &DialogPage::writeDialogStart},
        {"heroTalks", &DialogPage::writeHeroLine},        {"npcTalks", &DialogPage::writeNpcLine},
        {"dialogEnd", &DialogPage::writeDialogEnd},       {"optionEnd", &DialogPage::writeChoiceMenu},
        {"diaryStart", &DialogPage::writeDiaryStart},     {"diaryNote", &DialogPage::writeDiaryEntry},
        {"diaryEndGood", &DialogPage::writeDiaryEndGood}, {"diaryEndBad", &DialogPage::writeDiaryEndBad},
    };
    auto* commandGrid = new QGridLayout;
    // Two buttons per row in table order: i / 2 is the row and i % 2 the column, so the twelve
    // commands fill six rows.
    for (int i = 0; i < int(std::size(commandButtons)); ++i) {
        // Caption lines follow UpperNote in table order, except entry 10 (the Diary End Good
        // button), which takes DiaryEndGoodButton; entry 11 still uses UpperNote + 11.
        const int line = i == 10 ? int(GenLang::DiaryEndGoodButton) : GenLang::UpperNote + i;
        commandGrid->addWidget(button(commandButtons[i].first, line, commandButtons[i].second), i / 2, i % 2);
    }
    grid->addLayout(commandGrid, row++, 0, 1, 3);

    importance_ = PageWidgets::digitsField(QStringLiteral("dialogImportance"), QStringLiteral("100"), body);
    grid->addWidget(label(GenLang::DialogImportance), row, 0);
    grid->addWidget(importance_, row++, 1, 1, 2);
    auto* quest = button("quest", GenLang::Quest, nullptr);
    auto* normal = button("normal", GenLang::Normal, nullptr);
    // Quest sets the importance field to 1 and Normal sets it to 101; the field starts at 100.
    connect(quest, &QPushButton::clicked, this, [this] { importance_->setText(QStringLiteral("1")); });
    connect(normal, &QPushButton::clicked, this, [this] { importance_->setText(QStringLiteral("101")); });
    grid->addWidget(quest, row, 1);
    grid->addWidget(normal, row++, 2);

    denotion_ = PageWidgets::textField(QStringLiteral("dialogDenotion"), QStringLiteral("New"), body);
    grid->addWidget(label(GenLang::DialogDenotion), row, 0);
    grid->addWidget(denotion_, row++, 1, 1, 2);
    increment_ = PageWidgets::digitsField(QStringLiteral("dialogIncrement"), QStringLiteral("1"), body);
    grid->addWidget(label(GenLang::Increment), row, 0);
    grid->addWidget(increment_, row++, 1, 1, 2);

    permanent_ = check("permanent", GenLang::Permanent);
    important_ = check("important", GenLang::Important);
    trade_ = check("trade", GenLang::Trade);
    grid->addWidget(permanent_, row, 0);
    grid->addWidget(important_, row++, 1, 1, 2);
    grid->addWidget(trade_, row++, 0);

    conditions_ = new QComboBox(body);
    conditions_->setObjectName(QStringLiteral("conditions"));
    // The entries are added in order, so the selected row number is the condition index that
    // values() and addCondition pass on.
    conditions_->addItems(conditionEntries());
    PageWidgets::narrow(conditions_);
    grid->addWidget(label(GenLang::Conditions), row++, 0, 1, 3);
    grid->addWidget(conditions_, row, 0, 1, 2);
    grid->addWidget(button("addCondition", GenLang::AddCondition, &DialogPage::addCondition), row++, 2);

    actions_ = new QComboBox(body);
    actions_->setObjectName(QStringLiteral("actions"));
    // Editable with NoInsert: a typed statement stays in the edit text without being added as a
    // new entry, and values() reads it through currentText.
    actions_->setEditable(true);
    actions_->setInsertPolicy(QComboBox::NoInsert);
    actions_->addItems(actionEntries());
    PageWidgets::narrow(actions_);
    grid->addWidget(actions_, row, 0, 1, 2);
    grid->addWidget(button("addAction", GenLang::AddAction, &DialogPage::addAction), row++, 2);

    allPositive_ = check("allPositive", GenLang::AllPositive);
    choiceCount_ = PageWidgets::digitsField(QStringLiteral("choiceCount"), QStringLiteral("3"), body);
    choiceCount_->setMaximumWidth(40);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(allPositive_);
    choiceRow->addWidget(choiceCount_);
    // The buttons 2 to 5 put their own number into the choice count field.
    for (int n = 2; n <= 5; ++n) {
        auto* b = new QPushButton(QString::number(n), body);
        b->setObjectName(QStringLiteral("choices%1").arg(n));
        shrinkable(b);
        b->setMaximumWidth(28);
        connect(b, &QPushButton::clicked, this, [this, n] { choiceCount_->setText(QString::number(n)); });
        choiceRow->addWidget(b);
    }
    grid->addLayout(choiceRow, row++, 0, 1, 3);

    diaryName_ = PageWidgets::textField(QStringLiteral("diaryName"), QStringLiteral("MyQuest"), body);
    grid->addWidget(label(GenLang::DiaryName), row, 0);
    grid->addWidget(diaryName_, row++, 1, 1, 2);
    diarySays_ = PageWidgets::textField(QStringLiteral("diarySays"), QString(), body);
    grid->addWidget(label(GenLang::DiarySays), row, 0);
    grid->addWidget(diarySays_, row, 1);
    auto* clear = button("diaryClear", GenLang::DiaryClear, nullptr);
    connect(clear, &QPushButton::clicked, diarySays_, &QLineEdit::clear);
    grid->addWidget(clear, row++, 2);

    dialogKinds_ = new QComboBox(body);
    dialogKinds_->setObjectName(QStringLiteral("dialogKinds"));
    PageWidgets::narrow(dialogKinds_);
    // An empty item is added per dialog kind and its text is set by the caption binding, so item i
    // stays aligned with dialogKinds()[i], which openDialogKindHelp relies on.
    for (int i = 0; i < int(dialogKinds().size()); ++i) {
        dialogKinds_->addItem(QString());
        context_.caption(this, dialogKinds()[std::size_t(i)].langLine,
                         [this, i](const QString& t) { dialogKinds_->setItemText(i, t); });
    }
    grid->addWidget(dialogKinds_, row, 0, 1, 2);
    grid->addWidget(button("dialogHelpGo", GenLang::DialogHelpGo, &DialogPage::openDialogKindHelp), row++, 2);
    // The stretch row below the last field keeps the fields at the top when the panel is taller
    // than the page.
    grid->setRowStretch(row, 1);

    // The windows are made last with the same context and this page as parent; the destructor
    // deletes them explicitly.
    upperNote_ = new UpperNoteWindow(context_, this);
    sectionNote_ = new SectionNoteWindow(context_, this);
    dialogSettings_ = new DialogSettingsWindow(context_, this);
}

DialogPage::~DialogPage()
{
    // The windows use this page's context; they go before it does.
    delete upperNote_;
    delete sectionNote_;
    delete dialogSettings_;
    // Drops the caption bindings registered with this page as owner; skipped when the context has
    // no caption registry.
    if (context_.captions)
        context_.captions->removeOwner(this);
}

CommandTable DialogPage::commands()
{
    CommandTable table = {
        {QStringLiteral("dialog.upper_note"), [this] { showUpperNote(); }},
        {QStringLiteral("dialog.note"), [this] { showSectionNote(); }},
        {QStringLiteral("dialog.end_dialog"), [this] { writeEndDialog(); }},
        {QStringLiteral("dialog.dialog_start"), [this] { writeDialogStart(); }},
        {QStringLiteral("dialog.hero_talks"), [this] { writeHeroLine(); }},
        {QStringLiteral("dialog.npc_talks"), [this] { writeNpcLine(); }},
        {QStringLiteral("dialog.dialog_end"), [this] { writeDialogEnd(); }},
        {QStringLiteral("dialog.option_end"), [this] { writeChoiceMenu(); }},
        {QStringLiteral("dialog.diary_start"), [this] { writeDiaryStart(); }},
        {QStringLiteral("dialog.diary_note"), [this] { writeDiaryEntry(); }},
        // The menu entry (and its tool button) writes a diary entry only; the page's button writes the whole end.
        {QStringLiteral("dialog.diary_end_good"), [this] { writeDiaryEntry(); }},
        {QStringLiteral("dialog.diary_end_bad"), [this] { writeDiaryEndBad(); }},
        {QStringLiteral("dialog.add_condition"), [this] { addCondition(); }},
        {QStringLiteral("dialog.add_action"), [this] { addAction(); }},
        {QStringLiteral("settings.dialog_settings"), [this] { showDialogSettings(); }},
    };
    for (const SnippetEntry& entry : snippetEntries()) {
        // The snippet is copied into the lambda, so the command does not refer back to the entry
        // it came from.
        const Snippet snippet = entry.snippet;
        table.emplace_back(entry.menuId, [this, snippet] { insertSnippet(snippet); });
    }
    return table;
}

DialogPageValues DialogPage::values() const
{
    DialogPageValues v;
    v.importance = importance_->text();
    v.denotion = denotion_->text();
    v.increment = increment_->text();
    v.permanent = permanent_->isChecked();
    v.important = important_->isChecked();
    v.trade = trade_->isChecked();
    // currentIndex is -1 when nothing is selected, and qMax turns that into entry 0.
    v.condition = qMax(0, conditions_->currentIndex());
    // A typed statement that is not one of the entries is written as it stands (entry 0's rule).
    v.actionText = actions_->currentText();
    v.action = qMax(0, int(actionEntries().indexOf(v.actionText)));
    v.allPositive = allPositive_->isChecked();
    v.choiceCount = choiceCount_->text();
    v.diaryName = diaryName_->text();
    v.diarySays = diarySays_->text();
    return v;
}

void DialogPage::showValues(const DialogPageValues& v)
{
    // Only these four fields are written back; the other fields keep what the user set.
    importance_->setText(v.importance);
    increment_->setText(v.increment);
    choiceCount_->setText(v.choiceCount);
    diarySays_->setText(v.diarySays);
}

DialogTexts DialogPage::texts() const
{
    // The placeholder and the choice label come from the current language lines each time a
    // command runs.
    return {context_.text(GenLang::Placeholder), context_.text(GenLang::ChoiceLabel)};
}

void DialogPage::run(const std::function<QStringList(DialogPageValues&)>& generate)
{
    // The fields are read once, the generator may change them in `v`, and they are shown back
    // before the lines are inserted, so the page is current even if inserting fails.
    DialogPageValues v = values();
    const QStringList lines = generate(v);
    showValues(v);
    context_.insertLines(lines);
}

void DialogPage::writeEndDialog()
{
    context_.insertLines(EndDialogLines(context_.dialog()));
}

void DialogPage::writeDialogStart()
{
    run([this](DialogPageValues& v) {
        // The used names are collected from the document text on every call, so the generator also
        // sees names written by earlier commands.
        QSet<QString> used = UsedOutputNames(context_.documentText());
        return DialogStartLines(v, context_.dialog(), texts(), &used);
    });
}

void DialogPage::writeHeroLine()
{
    run([this](DialogPageValues& v) {
        QSet<QString> used = UsedOutputNames(context_.documentText());
        return TalkLines(v, context_.dialog(), Speaker::Hero, &used);
    });
}

void DialogPage::writeNpcLine()
{
    run([this](DialogPageValues& v) {
        QSet<QString> used = UsedOutputNames(context_.documentText());
        return TalkLines(v, context_.dialog(), Speaker::Npc, &used);
    });
}

void DialogPage::writeDialogEnd()
{
    context_.insertLines(DialogEndLines());
}

void DialogPage::writeChoiceMenu()
{
    // Needs the choice label from texts() as well as the page's values and the current dialog.
    run([this](DialogPageValues& v) { return DialogOptionEndLines(v, context_.dialog(), texts()); });
}

void DialogPage::writeDiaryStart()
{
    run([](DialogPageValues& v) { return DiaryStartLines(v); });
}

void DialogPage::writeDiaryEntry()
{
    run([](DialogPageValues& v) { return DiaryNoteLines(v); });
}

void DialogPage::writeDiaryEndGood()
{
    run([](DialogPageValues& v) { return DiaryEndGoodLines(v); });
}

void DialogPage::writeDiaryEndBad()
{
    run([](DialogPageValues& v) { return DiaryEndBadLines(v); });
}

void DialogPage::addCondition()
{
    // Uses only the clamped condition index and the placeholder text; unlike run(), nothing is
    // shown back on the page.
    context_.insertLines(AddConditionLines(qMax(0, conditions_->currentIndex()), texts().placeholder));
}

void DialogPage::addAction()
{
    // Reads every field through values(), so a typed action statement reaches the generator, but
    // nothing is shown back.
    context_.insertLines(AddActionLines(values(), context_.dialog(), texts().placeholder));
}

void DialogPage::insertSnippet(Snippet snippet)
{
    context_.insertLines(SnippetLines(snippet));
}

void DialogPage::showUpperNote()
{
    // show alone leaves an already open window where it was; raise and activateWindow bring it to
    // the front with focus.
    upperNote_->show();
    upperNote_->raise();
    upperNote_->activateWindow();
}

void DialogPage::showSectionNote()
{
    sectionNote_->show();
    sectionNote_->raise();
    sectionNote_->activateWindow();
}

void DialogPage::showDialogSettings()
{
    dialogSettings_->showForCurrentTab();
}

void DialogPage::openDialogKindHelp()
{
    const int i = dialogKinds_->currentIndex();
    // An empty combo gives -1; an index outside the kinds list does nothing.
    if (i < 0 || i >= int(dialogKinds().size()))
        return;
    // The help address combines the program's WEBADDRESS with the selected kind's code, and the
    // context opens it.
    context_.open(QUrl(DialogHelpUrl(context_.identity.WEBADDRESS, dialogKinds()[std::size_t(i)].code)));
}
