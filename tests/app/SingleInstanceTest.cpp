/*
 * Checks SingleInstance's argument encoding and its hand-over. Two objects with the same name and
 * folder stand for two starts: the first becomes primary and receives the second's arguments as a
 * signal. app() makes a QCoreApplication once, so QSignalSpy::wait has an event loop to deliver
 * that signal.
 */
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QCoreApplication& app()
{
    static int argc = 1;
    static char name[] = "startup_tests";
    static char* argv[] = {name, nullptr};
    // The application is created only when none exists yet, and it is kept for the whole test
    // binary.
    static QCoreApplication* instance = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(instance);
    return *QCoreApplication::instance();
}

}  // namespace

TEST(SingleInstance, MessageKeepsEveryArgumentInOrder)
{
    const QStringList args{"1", "/tmp/out.txt", QString::fromUtf8("/mods/Grüße.d"), ""};
    // Every argument, the last one included, is followed by "|".
    EXPECT_EQ(SingleInstance::encodeMessage({"a", "b"}), "a|b|");
    // The round trip keeps a non-ASCII path and an empty last argument.
    EXPECT_EQ(SingleInstance::decodeMessage(SingleInstance::encodeMessage(args)), args);
    EXPECT_TRUE(SingleInstance::decodeMessage("").isEmpty());
}

TEST(SingleInstance, SecondStartHandsItsArgumentsOver)
{
    app();
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("tuniqueinstance_mervalind"), dir.path());
    ASSERT_TRUE(first.becomePrimary());
    QSignalSpy received(&first, &SingleInstance::argumentsReceived);

    SingleInstance second(QStringLiteral("tuniqueinstance_mervalind"), dir.path());
    EXPECT_FALSE(second.becomePrimary());
    ASSERT_TRUE(second.sendToPrimary({"1", "/tmp/answer.txt"}));
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.at(0).at(0).toStringList(), (QStringList{"1", "/tmp/answer.txt"}));

    // Another installation (another executable name) is not the same instance.
    SingleInstance other(QStringLiteral("tuniqueinstance_mervalind2"), dir.path());
    // A different name in the same folder gets a primary of its own.
    EXPECT_TRUE(other.becomePrimary());
}

TEST(SingleInstance, NoRunningInstanceMeansNoHandOver)
{
    app();
    QTemporaryDir dir;
    SingleInstance lonely(QStringLiteral("tuniqueinstance_mervalind"), dir.path());
    EXPECT_FALSE(lonely.sendToPrimary({"x"}, 500));
}
