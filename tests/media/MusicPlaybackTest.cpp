/*
 * Tests MusicPlayback against recording fakes. RecordingAudioOutput hands out two players, the
 * first for music and the second for ambient sound, and each player records its calls as strings
 * such as "source <path>" and "play". The fixture fills a temporary snd folder with placeholder
 * tracks. make() builds the playback with a random chooser that pops scripted numbers from draws.
 * Tests set TMusic switches before make(), then drive time by calling MusicTimerTimer directly as
 * one tick and finish() to end a track.
 */
#include "media/MusicPlayback.h"

#include "platform/RecordingFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

// Creates the application only once; later tests reuse it, which QSignalSpy and the timers of Qt
// objects need.
QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "media_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
}

class MusicPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        snd = dir.filePath(QStringLiteral("snd"));
        ASSERT_TRUE(QDir().mkpath(snd));
        // The build's own tracks, and one track of the user's.
        for (const char* name : {"0.wav", "1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav", "7.wav", "8.wav",
                                 "9.wav", "10.wav", "11.wav", "A1.wav", "A2.wav", "A3.wav", "7.MP3"})
            touch(QString::fromLatin1(name));
    }
    // Each file holds only four bytes, because the fake players never decode it; only the file's
    // name and existence matter.
    void touch(const QString& name)
    {
        QFile f(snd + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    void make()
    {
        // The chooser gets inclusive bounds lo and hi. An empty draws marks an unexpected choice
        // as a failure but still returns lo, so the test runs on.
        music = std::make_unique<MusicPlayback>(output, settings, snd, [this](int lo, int hi) {
            EXPECT_FALSE(draws.empty()) << "an unexpected random choice";
            const int n = draws.empty() ? lo : draws.front();
            if (!draws.empty())
                draws.pop_front();
            EXPECT_GE(n, lo);
            EXPECT_LE(n, hi);
            return n;
        });
        // Both players are taken from the fake output: index 0 plays music and index 1 plays
        // ambient, as the later expectations on A*.wav sources confirm.
        ASSERT_EQ(output.players.size(), 2);
        player = output.players[0];
        ambient = output.players[1];
    }
    // Keeps only the load calls, so the list's size counts how many tracks were loaded and its
    // last entry is the current one.
    QStringList sources(RecordingAudioPlayer* p) const { return p->calls.filter(QStringLiteral("source ")); }
    QString source(const QString& file) const { return QStringLiteral("source ") + snd + u'/' + file; }

    QTemporaryDir dir;
    QString snd;
    TMusic settings;
    RecordingAudioOutput output;
    std::deque<int> draws;
    std::unique_ptr<MusicPlayback> music;
    RecordingAudioPlayer* player = nullptr;
    RecordingAudioPlayer* ambient = nullptr;
};

TEST_F(MusicPlaybackTest, OneAfterTheStartMusicChoosesAtRandomFirstThenRepeatsThatTrack)
{
    settings.LOOPONE = true;
    settings.PLAYAMBIENT = false;
    make();
    QSignalSpy tracks(music.get(), &MusicPlayback::trackChanged);
    // The start music is always 0.wav and takes no draw.
    music->playStartMusic();
    EXPECT_EQ(sources(player), QStringList{source("0.wav")});
    EXPECT_TRUE(music->startMusicMark());

    // A tick while the start music is still playing loads nothing and draws nothing.
    music->MusicTimerTimer();  // the start music still plays
    EXPECT_EQ(sources(player).size(), 1);

    player->finish();
    // The drawn 4 selects 4.wav and is also the number carried by trackChanged.
    draws = {4};
    music->MusicTimerTimer();
    EXPECT_EQ(sources(player).last(), source("4.wav"));
    EXPECT_FALSE(music->startMusicMark());
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0][0].toInt(), 4);

    // The track ends: with "One" the same one plays again, without a new choice.
    player->finish();
    // With draws empty, any new random choice would fail the chooser's check, so this proves the
    // replay draws nothing.
    music->MusicTimerTimer();
    EXPECT_EQ(sources(player).size(), 2);
    EXPECT_EQ(player->state(), PlayState::Playing);
    EXPECT_EQ(player->calls.last(), QStringLiteral("play"));
}

TEST_F(MusicPlaybackTest, APauseIsUndoneWithinATick)
{
    settings.PLAYAMBIENT = false;
    for (bool one : {true, false}) {
        SCOPED_TRACE(one ? "One" : "random");
        settings.LOOPONE = one;
        // Clearing the fake's list lets the new MusicPlayback's two players land at indices 0 and
        // 1 again.
        output.players.clear();
        make();
        draws = {2};
        music->MusicTimerTimer();
        EXPECT_EQ(sources(player).last(), source("2.wav"));
        music->pauseOrResume();
        EXPECT_EQ(player->state(), PlayState::Paused);
        // With "One" the paused track goes on; without, another random track starts.
        if (!one)
            draws = {9};
        music->MusicTimerTimer();
        EXPECT_EQ(player->state(), PlayState::Playing);
        EXPECT_EQ(sources(player).last(), one ? source("2.wav") : source("9.wav"));
        // "Pause" on a paused player resumes it.
        music->pauseOrResume();
        music->pauseOrResume();
        EXPECT_EQ(player->state(), PlayState::Playing);
    }
}

TEST_F(MusicPlaybackTest, SwitchingAmbientOnPlaysTheLoadedTrackAndTheNextTickChoosesWhenItIsNotPlaying)
{
    settings.NORMALMUSICENABLED = false;
    make();
    QSignalSpy changed(music.get(), &MusicPlayback::switchesChanged);
    // The ambient draw 3 selects A3.wav; draw n maps to An.wav.
    draws = {3};
    music->MusicTimerTimer();
    EXPECT_EQ(sources(ambient), QStringList{source("A3.wav")});
    music->setSwitch(MusicSwitch::Ambient, false);
    EXPECT_EQ(ambient->state(), PlayState::Stopped);
    EXPECT_FALSE(settings.PLAYAMBIENT);
    music->setSwitch(MusicSwitch::Ambient, true);
    EXPECT_EQ(ambient->state(), PlayState::Playing) << "the track already loaded plays at once";
    EXPECT_EQ(sources(ambient).size(), 1);
    // One switchesChanged per setSwitch call, off and then on.
    EXPECT_EQ(changed.size(), 2);

    ambient->finish();
    draws = {1};
    music->MusicTimerTimer();
    EXPECT_EQ(sources(ambient).last(), source("A1.wav"));
    EXPECT_TRUE(sources(player).isEmpty()) << "\"Music\" is off";
}

TEST_F(MusicPlaybackTest, TheUsersOwnFileOfANameIsPlayedInsteadOfTheBuiltOne)
{
    settings.PLAYAMBIENT = false;
    make();
    draws = {7};
    music->MusicTimerTimer();
    EXPECT_EQ(sources(player).last(), source("7.MP3")) << "found whatever its letter case";
}

TEST_F(MusicPlaybackTest, AMissingFileIsTriedAgainOnEachTickWithoutAMessage)
{
    settings.PLAYAMBIENT = false;
    // Removing 5.wav leaves track 5 with no file on disk.
    QFile::remove(snd + QStringLiteral("/5.wav"));
    make();
    QSignalSpy unavailable(music.get(), &MusicPlayback::unavailableFound);
    draws = {5};
    music->MusicTimerTimer();
    EXPECT_EQ(player->state(), PlayState::Stopped);
    // The player is still given a path, here 5.mp3, and it stays Stopped; no error is raised.
    EXPECT_EQ(sources(player).last(), source("5.mp3"));
    draws = {5};
    music->MusicTimerTimer();
    draws = {6};
    music->MusicTimerTimer();
    // Three loads: 5, 5 again on the retry, then 6, which plays.
    EXPECT_EQ(sources(player).size(), 3);
    EXPECT_EQ(player->state(), PlayState::Playing);
    EXPECT_EQ(unavailable.size(), 0);
    EXPECT_FALSE(music->unavailable());
}

TEST_F(MusicPlaybackTest, WithoutSoundOutputTheFirstFailureIsToldOnceAndTheTimerStaysQuiet)
{
    // The fake output fails with this reason, and unavailableFound is expected to carry the same
    // text.
    output.reason = QStringLiteral("no audio output device");
    make();
    QSignalSpy unavailable(music.get(), &MusicPlayback::unavailableFound);
    music->playStartMusic();
    ASSERT_EQ(unavailable.size(), 1);
    EXPECT_EQ(unavailable[0][0].toString(), QStringLiteral("no audio output device"));
    // Calls on both players before the ticks; the ticks must add none.
    const qsizetype calls = player->calls.size() + ambient->calls.size();
    for (int tick = 0; tick < 5; ++tick)
        music->MusicTimerTimer();
    EXPECT_EQ(player->calls.size() + ambient->calls.size(), calls) << "nothing is tried each second";
    // An empty draws shows the ticks asked for no random choice either.
    EXPECT_TRUE(draws.empty());
    draws = {1};
    music->play();  // a user's "Play" tries, and is not told again
    EXPECT_EQ(unavailable.size(), 1);
}

TEST_F(MusicPlaybackTest, MusicBoxStartsAndStopsAndGameLaunchStopsOnlyEnabledPlayers)
{
    settings.NORMALMUSICENABLED = false;
    settings.PLAYAMBIENT = false;
    make();
    draws = {8};
    music->setSwitch(MusicSwitch::Music, true);
    EXPECT_EQ(player->state(), PlayState::Playing);
    EXPECT_TRUE(settings.NORMALMUSICENABLED);
    // Ambient is off, so game launch stops only the music player and never touches the ambient
    // one.
    music->stopForGame();
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_FALSE(ambient->calls.contains(QStringLiteral("stop")));
    music->resumeAfterGame();
    EXPECT_EQ(player->state(), PlayState::Playing);
    music->setSwitch(MusicSwitch::Music, false);
    EXPECT_EQ(player->state(), PlayState::Stopped);
    // Once "Music" is switched off, a tick does not restart it.
    music->MusicTimerTimer();
    EXPECT_EQ(player->state(), PlayState::Stopped);
}

}  // namespace
