#include "core/Hooks.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

TEST(Hooks, EveryHandlerOfAListRunsInTheOrderItWasAdded)
{
    HookList<void(int)> shutdown;
    QStringList calls;
    shutdown(1);  // nobody listens yet: nothing happens
    shutdown += [&](int n) { calls << QStringLiteral("music %1").arg(n); };
    shutdown += [&](int n) { calls << QStringLiteral("spelling %1").arg(n); };
    shutdown.add({});  // an empty handler is not kept
    EXPECT_EQ(shutdown.size(), 2u);
    shutdown(7);
    EXPECT_EQ(calls, (QStringList{"music 7", "spelling 7"}));

    // A handler that adds another while the list runs does not see it run in the same call.
    HookList<void()> growing;
    int runs = 0;
    growing += [&] {
        ++runs;
        growing += [&] { runs += 100; };
    };
    growing();
    EXPECT_EQ(runs, 1);
}

TEST(Hooks, ASlotGivesOneAnswerAndRefusesASecondHandler)
{
    HookSlot<bool()> wanted;
    EXPECT_FALSE(bool(wanted));
    EXPECT_FALSE(wanted());  // no handler: the default answer
    EXPECT_TRUE(wanted.set([] { return true; }));
    EXPECT_TRUE(wanted());
#ifdef QT_NO_DEBUG
    EXPECT_FALSE(wanted.set([] { return false; }));
    EXPECT_TRUE(wanted());  // the first handler stays
#else
    EXPECT_DEATH(wanted.set([] { return false; }), "second handler");
#endif
    wanted.reset();
    EXPECT_TRUE(wanted.set([] { return false; }));
    EXPECT_FALSE(wanted());

    HookSlot<QString(int)> name;
    EXPECT_EQ(name(3), QString());
    name.set([](int n) { return QString::number(n * 2); });
    EXPECT_EQ(name(3), QStringLiteral("6"));
}
