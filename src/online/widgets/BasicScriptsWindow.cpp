/*
 * Shows the script sets as a grid of twenty radio buttons, four columns of five language rows,
 * along with a packet checkbox and a report label. It runs `BasicScripts::install` into a folder
 * the host lets the user pick. The chosen button's number is kept in `type_`. The packet box stays
 * checked only for types that `BasicScripts::isGothic2` accepts; this is tested when the box is
 * ticked and again before installing. Everything that leaves the window goes through `Host`
 * callbacks, and each one is checked for emptiness before use.
 */
#include "online/widgets/BasicScriptsWindow.h"

#include "core/GamePaths.h"
#include "core/Language.h"
#include "online/BasicScripts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kReportLine = 628;
constexpr int kAskGeneric = 9;

}  // namespace

BasicScriptsWindow::BasicScriptsWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                       Host host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("BasicScriptsWindow"));
    setWindowTitle(QStringLiteral("Basic Script Creator"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* columns[] = {"Gothic 1 Extension", "Gothic 1 Stand-alone", "Gothic 2 Extension",
                             "Gothic 2 Stand-alone"};
    const char* rows[] = {"English", "German", "Czech", "Polish", "Russian"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(columns[c])), this), 0, c);
    // Types 1-20 fill the grid column by column, at column (type-1)/5 and row 1+(type-1)%5, below
    // the header row. For example, type 17 lands in column 3 (the fourth) and row 2, with the
    // second language label. Types outside `offeredTypes` still get a hidden button, so `options_`
    // and `chooseType` cover all twenty.
    for (int type = 1; type <= 20; ++type) {
        auto* option = new QRadioButton(QString::fromLatin1(rows[(type - 1) % 5]), this);
        option->setObjectName(QStringLiteral("scriptsType%1").arg(type));
        option->setVisible(BasicScripts::offeredTypes().contains(type));
        // All buttons share this window as parent and so are mutually exclusive. Only the button
        // that turns on writes `type_`.
        connect(option, &QRadioButton::toggled, this, [this, type](bool on) {
            if (on)
                type_ = type;
        });
        options_.insert(type, option);
        grid->addWidget(option, 1 + (type - 1) % 5, (type - 1) / 5);
    }
    layout->addLayout(grid);

    auto* packetRow = new QHBoxLayout;
    packet_ = new QCheckBox(QStringLiteral("Kestrovar's Script Packet v 1.0"), this);
    packet_->setObjectName(QStringLiteral("packet"));
    connect(packet_, &QCheckBox::toggled, this, &BasicScriptsWindow::packetToggled);
    auto* readMe = new QPushButton(QStringLiteral("Read me"), this);
    readMe->setFlat(true);
    connect(readMe, &QPushButton::clicked, this, [this] {
        if (host_.openPath)
            host_.openPath(BasicScripts::packetReadMe(host_.applicationFolder));
    });
    auto* website = new QPushButton(QStringLiteral("Website"), this);
    website->setFlat(true);
    connect(website, &QPushButton::clicked, this, [this] {
        if (host_.openLink)
            host_.openLink(QString::fromLatin1(PacketPage));
    });
    packetRow->addWidget(packet_);
    packetRow->addWidget(readMe);
    packetRow->addWidget(website);
    packetRow->addStretch(1);
    layout->addLayout(packetRow);

    report_ = new QLabel(this);
    report_->setObjectName(QStringLiteral("report"));
    bindCaption(kReportLine, QStringLiteral("Report"), [this](const QString& t) { report_->setText(t); });
    layout->addWidget(report_);
    layout->addWidget(new QLabel(QStringLiteral("Hint: The destination folder should be empty."), this));
    auto* info = new QPlainTextEdit(this);
    info->setReadOnly(true);
    info->setPlainText(
        QStringLiteral("Info: Please add into creadits of your modification all packets / software you \n"
                       "uses to make a mod."));
    info->setMaximumHeight(50);
    layout->addWidget(info);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stayOnTopBox(&TStayOnTop::BASICSCRIPTSCREATOR));
    buttons->addStretch(1);
    auto* installButton = new QPushButton(QStringLiteral("Install"), this);
    installButton->setObjectName(QStringLiteral("install"));
    connect(installButton, &QPushButton::clicked, this, &BasicScriptsWindow::installScripts);
    auto* showFolder = new QPushButton(QStringLiteral("Show Folder"), this);
    connect(showFolder, &QPushButton::clicked, this, [this] {
        if (!lastFolder_.isEmpty() && host_.openPath)
            host_.openPath(lastFolder_);
    });
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(installButton);
    buttons->addWidget(showFolder);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Checking the default button fires its toggled slot, and that slot is what sets `type_` to
    // the default. A type with no button is ignored by `chooseType`.
    chooseType(BasicScripts::DefaultType);
}

void BasicScriptsWindow::chooseType(int type)
{
    if (QRadioButton* b = options_.value(type))
        b->setChecked(true);
}

void BasicScriptsWindow::setPacket(bool on)
{
    packet_->setChecked(on);
}

bool BasicScriptsWindow::packet() const
{
    return packet_->isChecked();
}

QString BasicScriptsWindow::report() const
{
    return report_->text();
}

void BasicScriptsWindow::packetToggled(bool on)
{
    // Unchecking needs no action. Checking with a rejected type unchecks the box again, which
    // re-enters this slot with false and returns. Otherwise the packet page is opened through the
    // host.
    if (!on)
        return;
    if (!BasicScripts::isGothic2(type_)) {
        packet_->setChecked(false);  // the packet is for Gothic 2 only
        return;
    }
    if (host_.openLink)
        host_.openLink(QString::fromLatin1(PacketPage));
}

void BasicScriptsWindow::MakeReport(const QString& text)
{
    // `repaint` draws the label at once, because the install runs on the GUI thread and the label
    // would otherwise not be redrawn between steps.
    report_->setText(language_.GetLangString(kReportLine) + QStringLiteral(": ") + text);
    report_->repaint();
}

void BasicScriptsWindow::installScripts()
{
    MakeReport(language_.GetLangString(631) + QStringLiteral(" ..."));
    const QString game = host_.gameFolder ? host_.gameFolder() : QString();
    const QString start =
        game.isEmpty() ? QString() : GamePaths::resolve(game, QStringLiteral("_work\\Data\\Scripts\\"));
    const QString folder = host_.chooseFolder ? host_.chooseFolder(start) : QString();
    // If the dialog is cancelled, the host has no `ask`, or the answer is no, the method returns
    // here silently and the report keeps its 'started' text.
    if (folder.isEmpty() || !host_.ask || !host_.ask(language_.GetLangString(kAskGeneric)))
        return;
    // The type may have changed since the box was ticked, so the packet rule is applied once more
    // before installing.
    if (packet_->isChecked() && !BasicScripts::isGothic2(type_))
        packet_->setChecked(false);
    BasicScripts::InstallSteps steps;
    steps.stage = [this](int line) {
        if (line == 634)
            MakeReport(language_.GetLangString(634) + QStringLiteral(" Kestrovar Script Packet v1.0 ..."));
        else if (line == 635)
            MakeReport(language_.GetLangString(635));
        else
            MakeReport(language_.GetLangString(line) + QStringLiteral(" ..."));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    steps.confirmReplace = [this](int count) {
        return host_.ask && host_.ask(QStringLiteral("%1 files of the script set exist in the folder already. "
                                                     "Replace them?")
                                          .arg(count));
    };
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const BasicScripts::InstallResult r =
        BasicScripts::install(host_.applicationFolder, type_, folder, packet_->isChecked(), host_.ansiCodePage, steps);
    QApplication::restoreOverrideCursor();
    if (!r.messages.isEmpty() && host_.showMessages)
        host_.showMessages(r.messages.join(u'\n'));
    // On failure, the report shows the first message (empty if there is none), and `lastFolder_`
    // keeps its previous folder.
    if (!r.ok) {
        MakeReport(r.messages.value(0));
        return;
    }
    // Only a successful install sets the Show Folder target. When the box is still checked, the
    // packet read-me opens before the folder does.
    lastFolder_ = folder;
    if (packet_->isChecked() && host_.openPath)
        host_.openPath(BasicScripts::packetReadMe(host_.applicationFolder));
    if (host_.openPath)
        host_.openPath(folder);
}
