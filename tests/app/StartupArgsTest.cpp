/*
 * Checks StartupArgs::parse against a table of command lines, and absolutePaths against a fixed
 * start folder. parse is given an existence check that accepts a single path, so no real files are
 * needed. The last part joins both steps: names are resolved first, then parsed.
 */
#include "app/StartupArgs.h"

#include <gtest/gtest.h>

namespace {

// Only this path counts as an existing file for parse.
bool onlyExisting(const QString& path)
{
    return path == u"/mods/Dia.d";
}

}  // namespace

TEST(StartupArgs, CommandLineTable)
{
    using Mode = StartupArgs::Mode;
    // Each row gives the arguments and the expected mode, association flag, file and query output.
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
    // Query mode needs "1" first and an output name second, and ignores anything after that. A
    // single existing file is opened as associated, while a missing file, two files or a lone "1"
    // give a plain Normal start.
    for (const Row& r : rows) {
        const StartupArgs a = StartupArgs::parse(r.args, &onlyExisting);
        const std::string what = r.args.join(' ').toStdString();
        EXPECT_EQ(a.mode, r.mode) << what;
        EXPECT_EQ(a.ISASSOCIATED, r.associated) << what;
        EXPECT_EQ(a.FILENAME, r.file) << what;
        EXPECT_EQ(a.queryOutput, r.output) << what;
    }
}

// Relative names are taken against the folder the program was started in, before anything else happens.
TEST(StartupArgs, RelativeNamesBecomeAbsolute)
{
    struct Row {
        QStringList args, expected;
    } rows[] = {
        {{"rel.d"}, {"/home/modder/scripts/rel.d"}},
        {{"./sub/../Dia.d"}, {"/home/modder/scripts/Dia.d"}},
        {{"../other/B.d"}, {"/home/modder/other/B.d"}},
        {{"/abs/A.d"}, {"/abs/A.d"}},
        {{"1", "answer.txt"}, {"1", "/home/modder/scripts/answer.txt"}},
        {{"1", "/tmp/answer.txt"}, {"1", "/tmp/answer.txt"}},
        {{""}, {""}},
        {{}, {}},
    };
    // "." and ".." are collapsed, and absolute paths and empty names stay as they are. In a query
    // only the output name is resolved, not the "1".
    for (const Row& r : rows)
        EXPECT_EQ(StartupArgs::absolutePaths(r.args, "/home/modder/scripts"), r.expected)
            << r.args.join(' ').toStdString();
    // A relative name that names an existing file is the file the program opens.
    const QStringList args = StartupArgs::absolutePaths({"Dia.d"}, "/mods");
    // Resolving first lets a relative name pass the existence check.
    const StartupArgs a = StartupArgs::parse(args, &onlyExisting);
    EXPECT_TRUE(a.ISASSOCIATED);
    EXPECT_EQ(a.FILENAME, "/mods/Dia.d");
}
