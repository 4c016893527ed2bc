/*
 * Drives the panel window on an offscreen display, with a settings store in a temporary folder and
 * a host whose callbacks record command ids and count music-switch changes. Tests click child
 * widgets found by object name, then check the recorded ids or the store's settings.
 */
#include "core/Language.h"
#include "online/UserPanelWindow.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Uses the offscreen platform unless one is already chosen, so no display is needed. argc and argv
// are static because the application keeps referring to them; one application is created for the
// whole test process and then reused.
QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "online_window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

class UserPanelWindowTest : public ::testing::Test {
protected:
    // SETTINGSSAVED is cleared before the window is built; the window is then shown, and the test
    // waits for it to be exposed so that clicks reach its widgets.
    void SetUp() override
    {
        app();
        store = std::make_unique<SettingsStore>(dir.path() + QStringLiteral("/app/"), TVersion{4, 9, 0});
        store->SETTINGS.SETTINGSSAVED = false;
        UserPanelHost host;
        host.trigger = [this](const QString& id) { triggered << id; };
        host.musicSwitchesChanged = [this] { ++musicChanges; };
        window = std::make_unique<UserPanelWindow>(*store, captions, language, QString(), host);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Uses EXPECT rather than ASSERT, so a missing child is reported and the caller gets a null
    // pointer.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Members are destroyed in reverse order: the window goes before the store it was given, and
    // the temporary folder goes last.
    QTemporaryDir dir;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<UserPanelWindow> window;
    QStringList triggered;
    int musicChanges = 0;
};

}  // namespace

// The window is 1056 by 330, the panel width that the banner steps use; each click forwards its
// command id to the host in click order.
TEST_F(UserPanelWindowTest, RunsTheMainWindowsCommands)
{
    EXPECT_EQ(window->size(), QSize(1056, 330));
    QTest::mouseClick(child<QLabel>("musicPlayer"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>("starter"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>("settings.language.deutsch"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("exit"), Qt::LeftButton);
    EXPECT_EQ(triggered,
              (QStringList{"tools.music_player", "tools.gothic_starter", "settings.language.deutsch", "file.exit"}));
}

// Unchecking a box writes the store and calls the host once.
TEST_F(UserPanelWindowTest, MirrorsTheMusicSwitchesWithoutEchoes)
{
    auto* ambient = child<QCheckBox>("ambient");
    ASSERT_TRUE(ambient->isChecked());
    ambient->setChecked(false);
    EXPECT_FALSE(store->SETTINGS.MUSIC.PLAYAMBIENT);
    EXPECT_EQ(musicChanges, 1);

    // The player panel changed a switch: the panel shows it and tells nobody.
    store->SETTINGS.MUSIC.NORMALMUSICENABLED = false;
    window->showSwitches();
    EXPECT_FALSE(child<QCheckBox>("music")->isChecked());
    EXPECT_EQ(musicChanges, 1);

    // While a settings load shows its values, a box change is not stored.
    store->NOSAVEPERIOD = true;
    child<QCheckBox>("start")->setChecked(false);
    EXPECT_TRUE(store->SETTINGS.MUSIC.STARTMUSICENABLED);
    store->NOSAVEPERIOD = false;
}

// Each moveBanner call reads the direction and stop settings again. By default the banner moves
// one pixel left, with TEXTSGOINGTOTHERIGHT it moves one pixel right, and with MOVINGTEXTSSTOPPED
// it stays where it is.
TEST_F(UserPanelWindowTest, BannersMoveByTheSettings)
{
    QLabel* banner = window->banner(0);
    const int x = banner->x();
    window->moveBanner(0);
    EXPECT_EQ(banner->x(), x - 1);
    store->SETTINGS.TEXTSGOINGTOTHERIGHT = true;
    window->moveBanner(0);
    EXPECT_EQ(banner->x(), x);
    store->SETTINGS.MOVINGTEXTSSTOPPED = true;
    window->moveBanner(0);
    EXPECT_EQ(banner->x(), x);
    EXPECT_EQ(banner->text(), QStringLiteral("Mervalind The Modding Tool"));
}
