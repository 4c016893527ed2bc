/*
 * Tests BackgroundLoad<T>, which runs a job away from the caller and then calls a callback. The
 * tests wait for that callback with QTest::qWaitFor, which processes events. take() gives the
 * result once and is empty afterwards. A result taken early, a load started again, dropped or
 * destroyed while running must each leave its callback unrun.
 */
#include "core/BackgroundLoad.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Makes at most one QCoreApplication for the whole test binary. argc and argv are static because
// Qt requires them to stay valid while the application lives.
void coreApp()
{
    static int argc = 1;
    static char name[] = "background_load_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

TEST(BackgroundLoad, TheResultArrivesOnceOrIsTakenByWaiting)
{
    coreApp();
    BackgroundLoad<QString> load;
    int arrived = 0;
    QString got;
    load.start([] { return QStringLiteral("read"); },
               [&] {
                   ++arrived;
                   got = *load.take();
               });
    EXPECT_TRUE(load.running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived == 1; }, 10000));
    EXPECT_EQ(got, "read");
    EXPECT_FALSE(load.running());
    EXPECT_FALSE(load.take().has_value());

    // Taken before its end was told: the news is dropped, and so is that of a load started anew.
    std::atomic<bool> release{false};
    // The job spins until release is set, so it is still running when take() is called.
    load.start(
        [&] {
            while (!release)
                QThread::msleep(1);
            return QStringLiteral("first");
        },
        [&] { ++arrived; });
    release = true;
    // take() waits for the job and returns its value. After that, this load's callback never runs.
    EXPECT_EQ(load.take(), QStringLiteral("first"));
    // Starting "third" right after "second" replaces it. Only third's callback sets got, and
    // arrived stays 1, so neither the first nor the second callback ran.
    load.start([] { return QStringLiteral("second"); }, [&] { ++arrived; });
    load.start([] { return QStringLiteral("third"); }, [&] { got = *load.take(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got == "third"; }, 10000));
    // Gives any stray callback a chance to run before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(arrived, 1);
}

TEST(BackgroundLoad, DroppedOrDestroyedWhileRunningTellsNothing)
{
    coreApp();
    int arrived = 0;
    {
        // The load is destroyed while its job still sleeps for 30 ms.
        BackgroundLoad<int> load;
        load.start(
            [] {
                QThread::msleep(30);
                return 1;
            },
            [&] { ++arrived; });
    }
    BackgroundLoad<int> load;
    load.start([] { return 2; }, [&] { ++arrived; });
    load.drop();
    EXPECT_FALSE(load.running());
    // Waits longer than the destroyed job's 30 ms sleep, so a late callback would have been
    // counted.
    QTest::qWait(50);
    EXPECT_EQ(arrived, 0);
}

}  // namespace
