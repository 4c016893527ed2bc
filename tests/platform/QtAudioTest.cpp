// The Qt Multimedia player on this machine: without an output device it refuses to play and says why; the back
// end itself decodes a WAV file and a WAV read from a device (as archive sounds are) to their end.

#include "platform/QtAudio.h"

#include <QAudioDevice>
#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QGuiApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qt_audio_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    return *static_cast<QGuiApplication*>(QCoreApplication::instance());
}

// A fifth of a second of a 440 Hz tone, 16-bit mono at 22,050 Hz.
QByteArray toneWav()
{
    const int rate = 22050, frames = rate / 5;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    }
    auto u32 = [](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    };
    auto u16 = [](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    };
    return "RIFF" + u32(36 + quint32(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(quint32(data.size())) + data;
}

TEST(QtAudio, WithoutAnOutputDeviceAPlayerSaysSoInsteadOfPlaying)
{
    app();
    QtAudioOutput output;
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(output.unavailableReason(), QStringLiteral("no audio output device"));
    auto player = output.createPlayer();
    QStringList faults;
    player->onFault = [&](AudioFault f, const QString& m) {
        faults << (f == AudioFault::Backend ? "backend " : "source ") + m;
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.wav"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toneWav());
    f.close();
    player->setSource(file);
    player->play();
    EXPECT_EQ(player->state(), PlayState::Stopped);
    EXPECT_EQ(faults, QStringList{"backend no audio output device"});
}

TEST(QtAudio, TheBackEndPlaysAFileAndADeviceToTheirEnd)
{
    app();
    QtAudioOutput output;
    output.setSilentAllowed(true);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tone.wav"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toneWav());
    f.close();

    for (bool fromDevice : {false, true}) {
        SCOPED_TRACE(fromDevice ? "device" : "file");
        auto player = output.createPlayer();
        QStringList faults;
        player->onFault = [&](AudioFault, const QString& m) { faults << m; };
        if (fromDevice) {
            auto buffer = std::make_unique<QBuffer>();
            buffer->setData(toneWav());
            buffer->open(QIODevice::ReadOnly);
            player->setSourceDevice(std::move(buffer), QStringLiteral("TONE.WAV"));
        } else {
            player->setSource(file);
        }
        player->play();
        // The back end works on its own threads; the tone is a fifth of a second long.
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->state() == PlayState::Playing || !faults.isEmpty(); }, 10000));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->state() == PlayState::Stopped; }, 10000))
            << "the sound came to its end";
        player->clear();
        EXPECT_TRUE(player->source().isEmpty());
    }
}

}  // namespace
