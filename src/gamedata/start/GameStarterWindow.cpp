/*
 * Lists the mod INI files of both games and shows the chosen one's header, icon, links,
 * description and pictures. LoadINIs rebuilds items_ from GameStart::LoadINIs whenever the window
 * is shown, Reload is pressed or a game or file-name box toggles, then selects the first mod.
 * IniAtLine accepts only lines with a nonzero GOTHIC whose file still exists and calls ReadINI,
 * which refills every detail widget from that INI's tags. selectedLine_ holds the current choice.
 * List signals are blocked whenever the code moves the row itself, and playSelected hands that
 * line's path and game to the host. The option boxes mirror the stored start options and report
 * only user clicks through the host; a click on a picture opens an overlay that the next click
 * closes.
 */
#include "gamedata/start/GameStarterWindow.h"

#include "core/TextFile.h"
#include "gamedata/start/PeIcon.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int kTitleLine = 834;  // shared with the menu command that opens the window
// Thumbnail size; pictures are scaled to fit 4 pixels inside it each way, so 146 by 108 at most.
const QSize kPictureBox(150, 112);

QImage loadPicture(const QString& path)
{
    // An empty path gives a null image without touching the disk; a missing or unreadable file
    // also gives a null image, which callers turn into an empty pixmap.
    return path.isEmpty() ? QImage() : QImage(path);
}

}  // namespace

GameStarterWindow::GameStarterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                     GameStarterHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("GameStarterWindow"));
    // bindCaption passes the text for kTitleLine to the lambda, which makes it the window title.
    bindCaption(kTitleLine, QStringLiteral("Mervalind Gothic Starter"),
                [this](const QString& t) { setWindowTitle(t); });
    resize(980, 640);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("mods"));
    list_->setMinimumWidth(280);
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Highlight, QColor(184, 134, 11));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    list_->setPalette(pal);
    // The filter takes Up, Down, Return and Enter away from the list, so the arrow keys step
    // through mods with stepMod instead of landing on heading lines.
    list_->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Re-choosing the current row does nothing, so the INI is not reread; rows set by the code
        // itself arrive with signals blocked and never get here.
        if (row >= 0 && row != selectedLine_)
            IniAtLine(row);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { playSelected(); });

    gothic1_ = checkBox(990, "Gothic 1", "gothic1", true);
    gothic2_ = checkBox(991, "Gothic 2", "gothic2", true);
    fileNames_ = checkBox(992, "File Names", "fileNames", false);
    // Any of the three filter boxes rebuilds the whole list, which also resets the choice to the
    // first mod.
    for (QCheckBox* box : {gothic1_, gothic2_, fileNames_})
        connect(box, &QCheckBox::toggled, this, [this] { LoadINIs(); });
    QCheckBox* top = stayOnTopBox(&TStayOnTop::GSTARTER);

    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("header"));
    // The header's background picture is stretched over the whole label, whatever its own size.
    header_->setScaledContents(true);
    header_->setMinimumHeight(110);
    header_->setAutoFillBackground(true);
    icon_ = new QLabel(header_);
    icon_->setObjectName(QStringLiteral("icon"));
    icon_->setFixedSize(64, 64);
    icon_->setAlignment(Qt::AlignCenter);
    title_ = new QLabel(header_);
    title_->setObjectName(QStringLiteral("title"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title_->setFont(big);
    version_ = new QLabel(header_);
    version_->setObjectName(QStringLiteral("version"));
    authors_ = new QLabel(header_);
    authors_->setObjectName(QStringLiteral("authors"));
    for (QLabel* l : {title_, version_, authors_}) {
        l->setTextFormat(Qt::PlainText);
        // The translucent dark backing keeps white text readable over any header picture.
        l->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 110); padding: 1px 4px;"));
    }
    auto* headerGrid = new QGridLayout(header_);
    headerGrid->addWidget(icon_, 0, 0, 3, 1);
    headerGrid->addWidget(title_, 0, 1, Qt::AlignLeft);
    headerGrid->addWidget(version_, 1, 1, Qt::AlignLeft);
    headerGrid->addWidget(authors_, 2, 1, Qt::AlignLeft);
    headerGrid->setColumnStretch(1, 1);

    auto* linkRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* link = new QLabel(this);
        link->setObjectName(QStringLiteral("link%1").arg(i + 1));
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // The label only reports the click; opening the link is up to the host, and without
        // openLink nothing happens.
        connect(link, &QLabel::linkActivated, this, [this](const QString& url) {
            if (host_.openLink)
                host_.openLink(url);
        });
        links_ << link;
        linkRow->addWidget(link);
    }
    linkRow->addStretch();

    description_ = new QTextBrowser(this);
    description_->setObjectName(QStringLiteral("description"));
    // With setOpenLinks(false), a link click in the description cannot replace the text being
    // shown.
    description_->setOpenLinks(false);

    auto* pictureRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("picture%1").arg(i + 1));
        p->setFixedSize(kPictureBox);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::StyledPanel);
        p->setCursor(Qt::PointingHandCursor);
        // The filter catches the mouse release on a thumbnail and enlarges that picture.
        p->installEventFilter(this);
        pictures_ << p;
        pictureRow->addWidget(p);
    }
    pictureRow->addStretch();

    // The start options the starter mirrors; a change runs the popup's action.
    const struct {
        int line;
        const char* caption;
        // A pointer to a TGothic member lets one table drive box creation, showOptions and the
        // host callback alike.
        bool TGothic::*field;
    } mirrored[] = {
        {993, "Spacer", &TGothic::SPACER},    {994, "Reparse Scripts", &TGothic::REPARSE},
        {995, "Window", &TGothic::WINDOW},    {996, "No Music", &TGothic::NOMUSIC},
        {997, "No Sound", &TGothic::NOSOUND}, {998, "FPS Limit To 50", &TGothic::FPSLIMIT},
    };
    auto* optionRow = new QHBoxLayout;
    for (const auto& [line, caption, field] : mirrored) {
        // Each box starts from the stored value of its field.
        QCheckBox* box = checkBox(line, caption, caption, store_.SETTINGS.GOTHIC.*field);
        // clicked is emitted only for user action, not by setChecked, so showOptions refreshing
        // the boxes never reaches the host. The box itself does not change the stored options.
        connect(box, &QCheckBox::clicked, this, [this, f = field](bool on) {
            if (host_.optionChanged)
                host_.optionChanged(f, on);
        });
        options_.append({box, field});
        optionRow->addWidget(box);
    }
    optionRow->addStretch();

    QPushButton* play = button(999, "Play", "play");
    // As the default button, Play is pressed by Enter anywhere in the window.
    play->setDefault(true);
    QPushButton* reload = button(1000, "Reload", "reload");
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    connect(play, &QPushButton::clicked, this, &GameStarterWindow::playSelected);
    connect(reload, &QPushButton::clicked, this, &GameStarterWindow::LoadINIs);
    // Close only hides the window; showing it again runs showEvent, which reloads the list.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    auto* left = new QVBoxLayout;
    left->addWidget(list_, 1);
    auto* boxes = new QHBoxLayout;
    for (QCheckBox* b : {gothic1_, gothic2_, fileNames_, top})
        boxes->addWidget(b);
    boxes->addStretch();
    left->addLayout(boxes);

    auto* right = new QVBoxLayout;
    right->addWidget(header_);
    right->addLayout(linkRow);
    right->addWidget(description_, 1);
    right->addLayout(pictureRow);
    right->addLayout(optionRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(play);
    buttons->addWidget(reload);
    buttons->addWidget(close);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // The enlarged picture lies over the list until it is clicked.
    enlarged_ = new QWidget(this);
    enlarged_->setObjectName(QStringLiteral("enlarged"));
    enlarged_->setAutoFillBackground(true);
    enlarged_->installEventFilter(this);
    enlargedPicture_ = new QLabel(enlarged_);
    enlargedPicture_->setAlignment(Qt::AlignCenter);
    // The picture and the hint below also get the filter, so a click anywhere on the overlay
    // closes it.
    enlargedPicture_->installEventFilter(this);
    QLabel* closeHint = label(1001, "Click To Close", "clickToClose");
    closeHint->setParent(enlarged_);
    closeHint->setAlignment(Qt::AlignCenter);
    closeHint->installEventFilter(this);
    auto* overlay = new QVBoxLayout(enlarged_);
    overlay->addWidget(enlargedPicture_, 1);
    overlay->addWidget(closeHint);
    enlarged_->hide();
}

void GameStarterWindow::applyOwnSettings()
{
    // Settings applied from outside only refresh the mirrored option boxes.
    showOptions(store_.SETTINGS.GOTHIC);
}

void GameStarterWindow::showOptions(const TGothic& options)
{
    for (const auto& [box, field] : options_) {
        // The blocker keeps toggled from firing while the stored value is copied in.
        const QSignalBlocker block(box);
        box->setChecked(options.*field);
    }
}

void GameStarterWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Reloading on every show picks up INIs added or removed while the window was hidden.
    LoadINIs();
}

void GameStarterWindow::LoadINIs()
{
    const TSettings& s = store_.SETTINGS;
    // -10 clears the old choice. If the IniAtLine call below rejects its line, the list then falls
    // back to no row instead of to a row index from the old list.
    selectedLine_ = -10;
    items_ = GameStart::LoadINIs(s.PATHGOTHIC1, s.PATHGOTHIC2, gothic1_->isChecked(), gothic2_->isChecked(),
                                 fileNames_->isChecked(), s.ANSICODEPAGE);
    // Blocked so clear() and the refill don't feed currentRowChanged into IniAtLine with a
    // half-built list.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const GameStart::TStarterItem& item : items_) {
        auto* line = new QListWidgetItem(item.text, list_);
        // GOTHIC 0 marks heading and blank lines: they stay enabled but cannot be selected, and
        // only those with text are bold.
        if (item.GOTHIC == 0) {
            line->setFlags(Qt::ItemIsEnabled);
            QFont f = line->font();
            f.setBold(!item.text.isEmpty());
            line->setFont(f);
        } else if (!item.text.isEmpty()) {
            // Mod lines carry their text as a tooltip too, for text the list is too narrow to
            // show.
            line->setToolTip(item.text);
        }
    }
    IniAtLine(GameStart::firstMod(items_));
}

void GameStarterWindow::IniAtLine(int line)
{
    // Out of range, heading lines and INIs deleted since the list was built are refused. The list
    // row then returns to the previous choice, or to no row while selectedLine_ is negative, for
    // example -10 right after LoadINIs.
    if (line < 0 || line >= items_.size() || items_[line].GOTHIC == 0 || !QFileInfo::exists(items_[line].FULLPATH)) {
        const QSignalBlocker block(list_);
        list_->setCurrentRow(selectedLine_ >= 0 ? selectedLine_ : -1);
        return;
    }
    // The details are filled before selectedLine_ moves, and the row is set with signals blocked
    // so currentRowChanged cannot call back in.
    ReadINI(line);
    selectedLine_ = line;
    const QSignalBlocker block(list_);
    list_->setCurrentRow(line);
}

void GameStarterWindow::ReadINI(int line)
{
    const GameStart::TStarterItem& item = items_[line];
    const auto read = TextFile::readText(item.FULLPATH);
    // An unreadable INI is read as empty text instead of stopping the display.
    const QString ini = read.ok() ? read.value.text : QString();
    title_->setText(GameStart::GetIniSubTag(ini, QStringLiteral("Title")));
    version_->setText(GameStart::GetIniSubTag(ini, QStringLiteral("Version")));
    authors_->setText(GameStart::GetIniSubTag(ini, QStringLiteral("Authors")));

    const TSettings& s = store_.SETTINGS;
    // GOTHIC 1 is the first game; any other value uses the second game's folder.
    const QString gameFolder = item.GOTHIC == 1 ? s.PATHGOTHIC1 : s.PATHGOTHIC2;
    // iconFile picks the file from the Icon tag, and PeIcon takes either a program's own icon or
    // an .ico file.
    const QImage icon = PeIcon::iconOfFile(GameStart::iconFile(
        item.FULLPATH, GameStart::GetIniSubTag(ini, QStringLiteral("Icon")), item.GOTHIC, gameFolder));
    // A missing or damaged icon shows the system's picture of a program.
    icon_->setPixmap(icon.isNull()
                         ? style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48)
                         : QPixmap::fromImage(icon).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    const QStringList links = GameStart::webLinks(GameStart::GetIniSubTag(ini, QStringLiteral("Webpage")));
    // links.value(i) is empty beyond the last link, so labels without a link are cleared of the
    // previous mod's link.
    for (int i = 0; i < links_.size(); ++i) {
        const QString& link = links.value(i);
        links_[i]->setText(
            link.isEmpty() ? QString()
                           : QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), link.toHtmlEscaped()));
        links_[i]->setToolTip(link);
    }

    const GameStart::Description d =
        GameStart::MakeDescription(GameStart::GetIniSubTag(ini, QStringLiteral("Description")),
                                   QFileInfo(item.FULLPATH).absolutePath(), s.ANSICODEPAGE);
    description_->hide();
    // An RTF description arrives as HTML. Otherwise the plain lines are joined, and every block is
    // centred or left-aligned as a whole.
    if (d.rtf) {
        description_->setHtml(d.html);
    } else {
        description_->setPlainText(d.lines.join(u'\n'));
        QTextCursor all(description_->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setAlignment(d.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        all.mergeBlockFormat(f);
    }
    // The cursor goes back to the start so a new description opens at its top.
    description_->moveCursor(QTextCursor::Start);
    description_->show();

    // Entries 0 to 3 fill the thumbnails and entry 4 is the header background.
    pictureFiles_ = GameStart::pictureFiles(item.FULLPATH);
    for (int i = 0; i < pictures_.size(); ++i) {
        // Missing entries give an empty path and so an empty pixmap, which clears the previous
        // mod's picture.
        const QImage image = loadPicture(pictureFiles_.value(i));
        pictures_[i]->setPixmap(image.isNull()
                                    ? QPixmap()
                                    : QPixmap::fromImage(image.scaled(kPictureBox - QSize(4, 4), Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation)));
    }
    const QImage background = loadPicture(pictureFiles_.value(4));
    header_->setPixmap(background.isNull() ? QPixmap() : QPixmap::fromImage(background));
}

void GameStarterWindow::playSelected()
{
    // Heading lines (GOTHIC 0 or less), no choice and a host without play all do nothing.
    if (selectedLine_ < 0 || selectedLine_ >= items_.size() || items_[selectedLine_].GOTHIC <= 0 || !host_.play)
        return;
    host_.play(items_[selectedLine_].FULLPATH, items_[selectedLine_].GOTHIC);
}

void GameStarterWindow::showPicture(int index)
{
    const QImage image = loadPicture(pictureFiles_.value(index));
    if (image.isNull())
        return;
    // The overlay covers the rectangle spanning the list and the description.
    enlarged_->setGeometry(list_->geometry().united(description_->geometry()));
    enlargedPicture_->setPixmap(QPixmap::fromImage(
        image.scaled(enlarged_->size() - QSize(20, 40), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    enlarged_->show();
    enlarged_->raise();
}

bool GameStarterWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // stepMod moves one mod down or up from the current choice. Returning true keeps the
            // list from also moving its own current row.
            IniAtLine(GameStart::stepMod(items_, selectedLine_, key == Qt::Key_Down ? 1 : -1));
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            playSelected();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Anything that is not one of the thumbnails gives -1 here.
        const qsizetype picture = pictures_.indexOf(qobject_cast<QLabel*>(watched));
        if (picture >= 0) {
            showPicture(int(picture));
            return true;
        }
        // A release on the overlay or on any of its direct children hides it.
        if (enlarged_->isVisible() && (watched == enlarged_ || static_cast<QWidget*>(watched)->parent() == enlarged_)) {
            enlarged_->hide();
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, event);
}
