/*
 * Checks the conversion between Czech letters and their substitute letters done by an external
 * tool. It parses the tool's version answer, builds the status panel from the installed and online
 * versions, and runs conversions. A fake ProcessRunner covers the tool hanging, failing, deleting
 * or emptying the file, or giving no answer. The last test runs the real helper tool through
 * SystemProcessRunner to check a round trip.
 */
#include "core/TextFile.h"
#include "language/spelling/LetterConversion.h"
#include "language/spelling/Letters.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace LetterConversion;

namespace {

// A stand-in for the tool: does to the files what the chosen behaviour says.
class FakeTool : public ProcessRunner {
public:
    // The ways the fake tool can behave; each test case picks one before calling convert.
    enum Behaviour { Converts, Hangs, NoAnswer, DeletesFile, EmptiesFile, Fails };
    Behaviour behaviour = Converts;
    // Every request passed to run, so the tests can check the arguments, the wait flag and the
    // timeout.
    QList<ProcessRequest> requests;

    // The result starts as started, finished and exit code 0. Each behaviour then changes the
    // result or the files named in the arguments.
    ProcessResult run(const ProcessRequest& request) override
    {
        requests << request;
        ProcessResult r;
        r.started = true;
        r.finished = true;
        r.exitCode = 0;
        const QStringList& a = request.arguments;
        // A conversion call has exactly four arguments, "2" first, then the text file, the
        // direction flag and the answer file. Any other call names its answer file as the second
        // argument.
        const bool conversion = a.size() == 4 && a[0] == "2";
        const QString answerFile = conversion ? a[3] : a.value(1);
        switch (behaviour) {
        // Returns before the answer file is written, so a hung tool leaves no version answer.
        case Hangs:
            r.finished = false;
            r.timedOut = true;
            r.error = "timed out";
            return r;
        // Also returns before the answer, so convert sees no version.
        case Fails:
            r.exitCode = 3;
            r.error = "failed";
            return r;
        case DeletesFile: QFile::remove(a.value(1)); break;
        case EmptiesFile: TextFile::writeBytes(a.value(1), {}); break;
        case Converts:
        case NoAnswer:
            // Reads the text file as code page 1250, converts it, and writes it back as UTF-8
            // behind a fixed prefix. A direction flag of "0" converts to the substitute letters.
            if (conversion) {
                const auto bytes = TextFile::readBytes(a[1]);
                const QString text = TextFile::decode(bytes.value, 1250).text;
                TextFile::writeBytes(a[1], "\xEF\xBB\xBF" + RuneshiftConvertTo(text, a[2] == "0").toUtf8());
            }
            break;
        }
        // The answer is three lines: major, minor and bit width. The fake reports version 1.9, 32
        // bit.
        if (behaviour != NoAnswer)
            TextFile::writeBytes(answerFile, "1\r\n9\r\n32\r\n");
        return r;
    }
};

// parseAnswer needs three lines and a numeric version, so one line or a non-number gives no value;
// "10" stays minor 10 as a number. In the panel cases, an online version of 0.0.0 means nothing is
// known online, so there is no link and nothing counts as newer. Conversion stays enabled whenever
// the tool is present. The panel is 66 high when a newer version is shown and 45 otherwise.
TEST(LetterConversion, AnswersAndStatusPanel)
{
    EXPECT_FALSE(parseAnswer({"1"}));
    EXPECT_FALSE(parseAnswer({"x", "2", "32"}));
    const auto v = parseAnswer({"1", "10", "32"});
    ASSERT_TRUE(v);
    EXPECT_EQ(v->minor, 10);
    EXPECT_EQ(v->bits, "32");

    LanguageText lang;
    lang.setLines({"0", "1", "2", "3", "4", "Runeshift not detected", "Download Runeshift", "newer version available",
                   "Runeshift detected"});
    const QString folder = "http://h/pages/downloads/projects/runeshift/";
    struct Case {
        const char* name;
        bool missing;
        ToolVersion installed;
        TVersion online;
        QString title;
        QString tool;
        bool link;
        bool newer;
        QString url;
    };
    // clang-format off
    const Case cases[] = {
        {"missing, no answer",    true,  {},             {0, 0, 0}, "",                           "Runeshift not detected",  false, false, ""},
        {"missing, known online", true,  {},             {2, 0, 0}, "Runeshift not detected",     "Download Runeshift v2.0", true,  false, folder + "Runeshift32_2_0.zip"},
        {"outdated 1.9 < 2.0",    false, {1, 9, "32"},   {2, 0, 0}, "Runeshift detected (newer version available!!!):", "Runeshift 32bit v1.9", false, true, folder + "Runeshift32_2_0.zip"},
        {"1.10 is not below 2.0", false, {1, 10, "32"},  {2, 0, 0}, "Runeshift detected:",        "Runeshift 32bit v1.10",   false, false, ""},
        {"same version",          false, {2, 0, "64"},   {2, 0, 0}, "Runeshift detected:",        "Runeshift 64bit v2.0",    false, false, ""},
        {"updates off",           false, {1, 0, "64"},   {0, 0, 0}, "Runeshift detected:",        "Runeshift 64bit v1.0",    false, false, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status s = NoteRuneshift(c.missing, c.installed, c.online, lang, 32, folder);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.toolLabel, c.tool);
        EXPECT_EQ(s.toolIsLink, c.link);
        EXPECT_EQ(s.newer, c.newer);
        EXPECT_EQ(s.url, c.url);
        EXPECT_EQ(s.conversionEnabled, !c.missing);
        EXPECT_EQ(s.panelHeight, c.newer ? 66 : 45);
    }
}

// Every behaviour runs exactly one conversion request and leaves the temporary folder empty. No
// answer file still counts as success, while a hang, failure, deleted file or empty file keeps the
// original text and sets an error. The converted text changes only the letter with a substitute (Ř
// to Â); č stays as it is.
TEST(LetterConversion, FailedHungOrEmptyConversionsKeepTheText)
{
    QTemporaryDir temp;
    const QString text = QString::fromUtf8("Řeka teče.\r\n");
    // The reasons come from the interface language where it has them.
    QStringList lines(1108);
    // Only the reasons for a timeout and for an empty file get German lines. The other lines stay
    // empty, so those reasons fall back to English.
    lines[1103] = QStringLiteral("Zu spät; der Text ist unverändert.");
    lines[1106] = QStringLiteral("Leere Datei; der Text ist unverändert.");
    LanguageText german;
    german.setLines(lines);
    struct Case {
        FakeTool::Behaviour behaviour;
        bool ok;
        bool answered;
        const char* germanReason;  // or empty where the line is missing: the English reason
    };
    const Case cases[] = {
        {FakeTool::Converts, true, true, ""},
        {FakeTool::NoAnswer, true, false, ""},
        {FakeTool::Hangs, false, false, "Zu spät; der Text ist unverändert."},
        {FakeTool::DeletesFile, false, true, ""},
        {FakeTool::EmptiesFile, false, true, "Leere Datei; der Text ist unverändert."},
        {FakeTool::Fails, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.behaviour));
        FakeTool tool;
        tool.behaviour = c.behaviour;
        // Converts to the substitute letters (true), reading the file in code page 1250; the fake
        // turns this into direction flag "0".
        const Conversion r = convert(tool, "/opt/tools/Runeshift.exe", temp.path(), text, true, 1250);
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        EXPECT_EQ(r.answer.has_value(), c.answered);
        if (c.ok) {
            EXPECT_EQ(r.text, QString::fromUtf8("Âeka teče.\r\n"));
        } else {
            EXPECT_FALSE(r.error.isEmpty());
            // A second fake, so the first one's request count is still exactly one when it is
            // checked below.
            FakeTool again;
            again.behaviour = c.behaviour;
            const Conversion translated =
                convert(again, "/opt/tools/Runeshift.exe", temp.path(), text, true, 1250, &german);
            EXPECT_EQ(translated.error, *c.germanReason ? QString::fromUtf8(c.germanReason) : r.error);
        }
        ASSERT_EQ(tool.requests.size(), 1);
        EXPECT_EQ(tool.requests[0].arguments.mid(0, 1), QStringList{"2"});
        EXPECT_EQ(tool.requests[0].arguments[2], "0");
        EXPECT_TRUE(tool.requests[0].wait);
        EXPECT_GT(tool.requests[0].timeoutMs, 0);
        // The temporary files live in the private folder and are gone afterwards.
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
    }
}

// Copies the built helper tool into an app folder and makes it executable, so findTool finds it
// there. queryVersion gets major version 1. A conversion to the substitute letters and back in
// code page 1252 returns the starting text. The other tool's executable in the same folder is
// preferred once it exists, and a folder that does not exist gives an empty path.
TEST(LetterConversion, OurOwnToolConvertsAndAnswers)
{
    QTemporaryDir app;
    QFile::copy(MERVALIND_LETTERS_TOOL, app.filePath("mervalind-letters"));
    QFile(app.filePath("mervalind-letters")).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    const QString tool = findTool(app.path());
    ASSERT_EQ(tool, app.filePath("mervalind-letters"));
    SystemProcessRunner runner;
    runner.launcher.program.clear();
    QTemporaryDir temp;
    const auto version = queryVersion(runner, tool, temp.path());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major, 1);
    const Conversion there = convert(runner, tool, temp.path(), QString::fromUtf8("Děkuji, loď Řeka"), true, 1252);
    ASSERT_TRUE(there.ok) << there.error.toStdString();
    EXPECT_EQ(there.text, QString::fromUtf8("Dękuji, loë Âeka"));
    const Conversion back = convert(runner, tool, temp.path(), there.text, false, 1252);
    EXPECT_EQ(back.text, QString::fromUtf8("Děkuji, loď Řeka"));

    // "Runeshift.exe" in the folder comes first.
    QFile(app.filePath("Runeshift.exe")).open(QIODevice::WriteOnly);
    EXPECT_EQ(findTool(app.path()), app.filePath("Runeshift.exe"));
    EXPECT_EQ(findTool(QDir::tempPath() + "/no-such-folder"), QString());
}

}  // namespace
