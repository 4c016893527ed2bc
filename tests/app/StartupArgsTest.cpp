#include "app/StartupArgs.h"

#include <gtest/gtest.h>

namespace {

bool onlyExisting(const QString& path)
{
    return path == u"/mods/Dia.d";
}

}  // namespace

TEST(StartupArgs, CommandLineTable)
{
    using Mode = StartupArgs::Mode;
    struct Row {
        QStringList args;
        Mode mode;
        bool associated;
        QString file, output;
    } rows[] = {
        {{}, Mode::Normal, false, {}, {}},
        {{"/mods/Dia.d"}, Mode::Normal, true, "/mods/Dia.d", {}},
        {{"/mods/missing.d"}, Mode::Normal, false, {}, {}},
        {{"1", "/tmp/out.txt"}, Mode::Query, false, {}, "/tmp/out.txt"},
        {{"1", "/tmp/out.txt", "extra"}, Mode::Query, false, {}, "/tmp/out.txt"},
        {{"2", "/tmp/out.txt"}, Mode::Normal, false, {}, {}},
        {{"one", "/tmp/out.txt"}, Mode::Normal, false, {}, {}},
        {{"/mods/Dia.d", "/mods/Dia.d"}, Mode::Normal, false, {}, {}},
        {{"1"}, Mode::Normal, false, {}, {}},
    };
    for (const Row& r : rows) {
        const StartupArgs a = StartupArgs::parse(r.args, &onlyExisting);
        const std::string what = r.args.join(' ').toStdString();
        EXPECT_EQ(a.mode, r.mode) << what;
        EXPECT_EQ(a.ISASSOCIATED, r.associated) << what;
        EXPECT_EQ(a.FILENAME, r.file) << what;
        EXPECT_EQ(a.queryOutput, r.output) << what;
    }
}
