// Version check and update notices: asks the download server for the newest program and library versions
// when the main window first shows, and leaves clickable notices, blinking "UP"/"RC" labels and "Update ..."
// menu items until the program ends. The requests run in the background; the window never waits for them.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "online/HttpClient.h"
#include "online/UpdateNotices.h"
#include "online/VersionCheck.h"
#include "platform/Opener.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace {

// Delay in milliseconds between a startup hook firing and its version request going out.
constexpr int kCheckDelayMs = 1000;

// A label that does something when clicked, with a hand cursor.
class ClickLabel : public QLabel {
public:
    // Plain-text format keeps captions from being read as rich text.
    ClickLabel(const QString& text, const char* name, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
        setObjectName(QString::fromLatin1(name));
        setCursor(Qt::PointingHandCursor);
        setTextFormat(Qt::PlainText);
    }

protected:
    // Only a left-button release runs the action; other buttons, or a label without an action, do
    // nothing.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

// Formats the low 24 bits as lowercase hex with zero padding, e.g. 0x0000ff gives "#0000ff" and
// 0x1a56b0 gives "#1a56b0".
QString colour(unsigned rgb)
{
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

class UpdateNoticesFeature : public Feature {
public:
    static constexpr const char* NoticeText = "New version of Mervalind available. Download here.";
    static constexpr const char* ToolbarText = "Update available";

    // The HTTP client is parented to the main window, which owns and deletes it.
    explicit UpdateNoticesFeature(FeatureHost& host) : host_(host), client_(new QtHttpClient(host.parent))
    {
        const ExtensionSettings& ext = host.extensions;
        // The download locations come from three extension-setting keys and are resolved once, at
        // construction.
        locations_ =
            DownloadLocations::resolve(ext.value(QLatin1String(DownloadLocations::ProgramBaseKey)).toString(),
                                       ext.value(QLatin1String(DownloadLocations::LibraryBaseKey)).toString(),
                                       ext.value(QLatin1String(DownloadLocations::ReleaseCandidateKey)).toString());
        // The notices are built before any answer can arrive, but they stay hidden until an update
        // is found.
        buildNotices();
        // The questions go out a moment after start: the first request wakes the network library, which takes
        // noticeable time, and the answers are never urgent.
        host.startup.versionCheck +=
            [this] { QTimer::singleShot(kCheckDelayMs, host_.parent, [this] { startProgramCheck(); }); };
        host.startup.readLibrarySettings +=
            [this] { QTimer::singleShot(kCheckDelayMs, host_.parent, [this] { startLibraryCheck(); }); };
        // The host reads the update state and locations through these pointers, and the destructor
        // clears them.
        host.updates = &state_;
        host.updateLocations = &locations_;
    }

    ~UpdateNoticesFeature() override
    {
        // blink_ is owned by the main window and would outlive this object; it is deleted first,
        // so that no tick runs on a destroyed feature.
        delete blink_;  // its ticks reach this object
        host_.updates = nullptr;
        host_.updateLocations = nullptr;
    }

    void languageChanged() override { SetNewVersionLabel(); }

private:
    const AppContext& context() const { return host_.context; }

    // Builds every update widget, hidden: a bottom panel with the notice and a "Hide" link, the
    // toolbar notice and the UP and RC labels, and the blink timer.
    void buildNotices()
    {
        auto* panel = new QWidget(host_.parent);
        panel->setObjectName(QStringLiteral("updateNoticePanel"));
        panel->setProperty("fixedCaptions", true);  // the notices' texts are the program's own, in every language
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(6, 2, 6, 2);
        notice_ = new ClickLabel(
            QString::fromLatin1(NoticeText), "updateNotice", [this] { openNoticeLink(); }, panel);
        notice_->setStyleSheet(QStringLiteral("color: #1a56b0; text-decoration: underline;"));
        auto* hide = new ClickLabel(
            QStringLiteral("Hide"), "updateNoticeHide", [this] { noticeFrame_->hide(); }, panel);
        row->addWidget(notice_, 1);
        row->addWidget(hide);
        noticeFrame_ = host_.placePanel(PanelSpec{PanelPlace::Bottom, panel, {}, -1, -100});
        noticeFrame_->hide();

        toolbarNotice_ = new ClickLabel(
            QString::fromLatin1(ToolbarText), "updateAvailable", [this] { openNoticeLink(); }, host_.parent);
        up_ = new ClickLabel(
            QStringLiteral("UP"), "updateUp", [this] { open(state_.DOWNLOADUPDATEURLBIG); }, host_.parent);
        rc_ = new ClickLabel(
            QStringLiteral("RC"), "updateRc", [this] { open(state_.DOWNLOADUPDATEURLRC); }, host_.parent);
        // With a dialog toolbar, the labels become toolbar widgets whose visibility is set through
        // their actions; without one, they are plain hidden children of the window.
        if (auto* bar = host_.parent->findChild<QToolBar*>(QStringLiteral("toolbar.dialog"))) {
            // At the front of the bar, where a crowded bar never folds them away.
            QAction* first = bar->actions().value(0);
            // Each insert goes before the one added just before it, so the bar reads notice, UP,
            // RC, then its old actions; on an empty bar, first is null and the widgets are
            // appended.
            rcAction_ = bar->insertWidget(first, rc_);
            upAction_ = bar->insertWidget(rcAction_, up_);
            toolbarNoticeAction_ = bar->insertWidget(upAction_, toolbarNotice_);
            toolbarNoticeAction_->setObjectName(QStringLiteral("updateAvailableAction"));
            upAction_->setObjectName(QStringLiteral("updateUpAction"));
            rcAction_->setObjectName(QStringLiteral("updateRcAction"));
            toolbarNoticeAction_->setVisible(false);
            upAction_->setVisible(false);
            rcAction_->setVisible(false);
        } else {
            toolbarNotice_->hide();
            up_->hide();
            rc_->hide();
        }
        for (QLabel* l : {toolbarNotice_, up_, rc_})
            l->setProperty("fixedCaptions", true);
        // A single-shot timer restarted from each tick, so every step can set its own interval;
        // blink_ is the connection context, so deleting it also cuts the connection.
        blink_ = new QTimer(host_.parent);
        blink_->setSingleShot(true);
        QObject::connect(blink_, &QTimer::timeout, blink_, [this] { blinkTick(); });
    }

    bool searchForUpdates() { return host_.context.settings().SEARCHFORUPDATES; }

    // The setting is read when the delayed request fires, not when the hook runs.
    void startProgramCheck()
    {
        if (!searchForUpdates())
            return;
        // The answer comes back asynchronously; QPointer drops it if the main window has gone by
        // then.
        QPointer<QWidget> alive(host_.parent);
        GetNewerVersion(*client_, true, locations_.programVersionFile(), [this, alive](const NetVersion& v) {
            if (alive)
                programAnswered(v);
        });
    }

    void startLibraryCheck()
    {
        if (!searchForUpdates())
            return;
        QPointer<QWidget> alive(host_.parent);
        GetNewerVersion(*client_, true, locations_.libraryVersionFile(), [this, alive](const NetVersion& v) {
            if (alive)
                libraryAnswered(v.version);
        });
    }

    // CheckVersion fills state_ and reports a newer release; the release candidate is checked on
    // its own afterwards, so it can appear with or without a release update.
    void programAnswered(const NetVersion& answer)
    {
        const AppIdentity& me = context().identity;
        if (CheckVersion(state_, me.VERSION, me.BITAPPLICATION, answer.version, locations_.programDownloadStem(),
                         locations_.programBase)) {
            const LanguageText& lang = context().language;
            const QString question =
                UpdateTexts::newerVersionQuestion(lang.GetLangString(1), lang.GetLangString(2), lang.GetLangString(3),
                                                  me.BITAPPLICATION, me.VERSION, state_.NEWVERSION);
            // The question is asked only when the host provides askYesNo; the notices below appear
            // whatever the answer.
            if (host_.askYesNo && host_.askYesNo(lang.GetLangString(0), question))
                open(state_.DOWNLOADUPDATEURLBIG);
            SetNewVersionLabel();
            addMenuItem(QStringLiteral("Update v") + VersionToStr(state_.NEWVERSION), "menu.update_release",
                        state_.updateMenuLink);
            showToolbarLabel(upAction_, up_);
            noticeFrame_->show();
            if (toolbarNoticeAction_)
                toolbarNoticeAction_->setVisible(true);
        }
        if (CheckReleaseCandidate(state_, me.VERSION, answer.releaseCandidate, locations_.releaseCandidatePage)) {
            addMenuItem(QStringLiteral("Update ") + VersionToStr(state_.RCVERSION) + QStringLiteral(" RC"),
                        "menu.update_rc", state_.DOWNLOADUPDATEURLRC);
            showToolbarLabel(rcAction_, rc_);
        }
        // Listeners are told even when nothing newer was found.
        host_.updatesChanged();
    }

    // Only records the library update in state_; the host shows it, after updatesChanged.
    void libraryAnswered(const TVersion& onServer)
    {
        CheckLibraryVersion(state_, context().store->VERSIONLIB, onServer, locations_.libraryBase);
        host_.updatesChanged();
    }

    // The notices carry the old and the new version; runs again after the captions were reset.
    void SetNewVersionLabel()
    {
        // Before any newer release is known, the texts stay as built, so a language change then
        // changes nothing.
        if (!state_.newerReleaseFound())
            return;
        const QString suffix = UpdateTexts::versionSuffix(context().identity.VERSION, state_.NEWVERSION);
        notice_->setText(QString::fromLatin1(NoticeText) + suffix);
        // The toolbar text is padded with two spaces on each side.
        toolbarNotice_->setText(QStringLiteral("  ") + QString::fromLatin1(ToolbarText) + suffix +
                                QStringLiteral("  "));
    }

    // Does nothing without a QMainWindow, or when an action of that object name already exists, so
    // repeated answers never add a second item; link is copied into the slot.
    void addMenuItem(const QString& caption, const char* name, const QString& link)
    {
        auto* window = qobject_cast<QMainWindow*>(host_.parent);
        if (!window || window->findChild<QAction*>(QString::fromLatin1(name)))
            return;
        QAction* a = window->menuBar()->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, a, [this, link] { open(link); });
    }

    void showToolbarLabel(QAction* action, QLabel* label)
    {
        if (action)
            action->setVisible(true);
        else
            label->show();
        // Blinking starts from step 0 only when it is not already running; showing RC after UP
        // joins the running cycle.
        if (!blink_->isActive()) {
            counter_ = 0;
            blinkTick();
        }
    }

    // Both labels get the same colours, hidden or not, and the counter runs 0..511 and then wraps
    // to 0, giving 512 steps per cycle.
    void blinkTick()
    {
        const BlinkStep step = blinkStep(counter_);
        const QString style = QStringLiteral("background: %1; color: %2; font-weight: bold; padding: 1px 4px;")
                                  .arg(colour(step.background), colour(step.text));
        up_->setStyleSheet(style);
        rc_->setStyleSheet(style);
        counter_ = counter_ >= 511 ? 0 : counter_ + 1;
        // Each tick schedules the next one with the step's own delay, so the blinking never stops
        // once started.
        blink_->start(step.nextMs);
    }

    void openNoticeLink()
    {
        // Without a newer release there is nothing to open, so the click is ignored.
        if (state_.newerReleaseFound())
            open(UpdateLinks::noticeArchive(state_.NEWVERSIONAVAILABLE, context().identity.BITAPPLICATION,
                                            state_.NEWVERSION));
    }

    void open(const QString& link)
    {
        // An empty link is ignored, so a state field that was never filled opens nothing.
        if (!link.isEmpty())
            host_.opener.openUrl(QUrl(link));
    }

    FeatureHost& host_;
    QtHttpClient* client_;
    DownloadLocations locations_;
    // Filled by the check functions; the host reads it through host.updates.
    UpdateState state_;
    QWidget* noticeFrame_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* toolbarNotice_ = nullptr;
    QLabel* up_ = nullptr;
    QLabel* rc_ = nullptr;
    QAction* toolbarNoticeAction_ = nullptr;
    QAction* upAction_ = nullptr;
    QAction* rcAction_ = nullptr;
    QTimer* blink_ = nullptr;
    // Current blink step, reset to 0 when blinking starts.
    int counter_ = 0;
};

}  // namespace

std::unique_ptr<Feature> makeUpdateNoticesFeature(FeatureHost& host)
{
    return std::make_unique<UpdateNoticesFeature>(host);
}
