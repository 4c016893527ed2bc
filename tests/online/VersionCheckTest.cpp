/*
 * Checks how the server's version files are read, when a newer program, release candidate or
 * library is announced, and the links and texts built for each notice. It also checks the blink
 * colours of the notice and the download folders with their environment override. The OnlineFetch
 * tests run the real HTTP client against a local fixture server, showing how errors, timeouts and
 * dropped connections end up as version 0.
 */
#include "online/UpdateNotices.h"
#include "online/VersionCheck.h"

#include "FixtureServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// withRc asks the parser to read lines four to six as a release candidate; version and rc are the
// expected results.
struct FetchCase {
    const char* name;
    QByteArray body;
    bool withRc;
    TVersion version;
    TVersion rc;
};

// Fewer than three numbers, an HTML page or a damaged fourth line give an all-zero version and
// candidate. Missing candidate lines count as 0 (four lines give 5.0.0) and lines after the sixth
// are ignored. Without withRc a fourth line is not read at all, so text there does no harm.
TEST(VersionFile, ReadsLinesAsTheServerWritesThem)
{
    // clang-format off
    const FetchCase cases[] = {
        {"three lines",           "4\r\n9\r\n1\r\n",                 true,  {4, 9, 1},  {0, 0, 0}},
        {"six lines",             "4\r\n9\r\n1\r\n5\r\n0\r\n0\r\n",   true,  {4, 9, 1},  {5, 0, 0}},
        {"four lines: rest 0",    "4\n9\n1\n5\n",                     true,  {4, 9, 1},  {5, 0, 0}},
        {"plugin file ignores",   "1\n0\n2\nnot a number\n",          false, {1, 0, 2},  {0, 0, 0}},
        {"extra lines ignored",   "4\n10\n0\n0\n0\n0\nnotes\n",       true,  {4, 10, 0}, {0, 0, 0}},
        {"no final break",        "5\n0\n0",                          true,  {5, 0, 0},  {0, 0, 0}},
        {"two lines",             "4\n9\n",                           true,  {},         {}},
        {"empty",                 "",                                 true,  {},         {}},
        {"html page",             "<html>\n<body>\n</body>\n",        true,  {},         {}},
        {"damaged rc line",       "4\n9\n1\nx\n",                     true,  {},         {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NetVersion v = parseVersionFile(c.body, c.withRc);
        // The failure message shows the version that was actually read.
        EXPECT_TRUE(IsEqual(v.version, c.version)) << VersionToStr(v.version).toStdString();
        EXPECT_TRUE(IsEqual(v.releaseCandidate, c.rc)) << VersionToStr(v.releaseCandidate).toStdString();
    }
}

struct Announce {
    TVersion current;
    TVersion server;
    bool announced;
};

// Versions are compared by one value, not part by part. In these cases it behaves as major×100 +
// minor×10 + patch, so 4.10.0 and 5.0.0 both give 500, and only a strictly greater value is
// announced.
TEST(CheckVersion, AnnouncesOnlyNewerReleasesByValue)
{
    // clang-format off
    const Announce cases[] = {
        {{4, 9, 0}, {4, 9, 1},  true},
        {{4, 9, 1}, {4, 9, 1},  false},
        {{4, 9, 0}, {5, 0, 0},  true},
        {{4, 9, 0}, {4, 10, 0}, true},   // value 500 against 490
        {{5, 0, 0}, {4, 10, 0}, false},  // the same value
        {{4, 9, 0}, {4, 8, 9},  false},
        {{4, 9, 0}, {0, 9, 9},  false},  // no answer
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh state per case, so newerReleaseFound reflects only this call; 64 is the bit
        // width that also appears in the texts.
        UpdateState s;
        const bool announced = CheckVersion(s, c.current, 64, c.server, "http://h/d/Mervalind", "http://h/d/");
        EXPECT_EQ(announced, c.announced) << VersionToStr(c.server).toStdString();
        EXPECT_EQ(s.newerReleaseFound(), c.announced);
    }
}

// Links keep only major and minor (4.10.2 gives 4_10). The big update is a .7z without the bit
// width, while the notice and menu archives are .zip files with 32 inserted for a 32-bit build and
// nothing inserted for 64.
TEST(CheckVersion, BuildsEveryLinkOfTheNotices)
{
    UpdateState s;
    ASSERT_TRUE(CheckVersion(s, {4, 9, 0}, 32, {4, 10, 2}, "http://h/d/Mervalind", "http://h/d/"));
    EXPECT_EQ(s.DOWNLOADUPDATEURLBIG, "http://h/d/Mervalind_4_10.7z");
    EXPECT_EQ(s.NEWVERSIONAVAILABLE, "http://h/d/Mervalind");
    EXPECT_EQ(s.updateMenuLink, "http://h/d/Mervalind32_4_10.zip");
    EXPECT_EQ(UpdateLinks::noticeArchive(s.NEWVERSIONAVAILABLE, 32, s.NEWVERSION), "http://h/d/Mervalind32_4_10.zip");
    EXPECT_EQ(UpdateLinks::noticeArchive(s.NEWVERSIONAVAILABLE, 64, s.NEWVERSION), "http://h/d/Mervalind_4_10.zip");
    EXPECT_EQ(UpdateLinks::menuArchive("http://h/d/", 64, {5, 0, 1}), "http://h/d/Mervalind_5_0.zip");

    // A candidate is announced only when it is newer than the running version, and its link is the
    // given page, unchanged.
    EXPECT_FALSE(CheckReleaseCandidate(s, {4, 9, 0}, {4, 9, 0}, "http://forum/rc"));
    EXPECT_FALSE(s.releaseCandidateFound());
    EXPECT_TRUE(CheckReleaseCandidate(s, {4, 9, 0}, {4, 9, 5}, "http://forum/rc"));
    EXPECT_EQ(s.DOWNLOADUPDATEURLRC, "http://forum/rc");

    // An equal or an empty (all-zero) library version is not announced; a newer one gives a
    // library link built from major and minor.
    EXPECT_FALSE(CheckLibraryVersion(s, {1, 2, 0}, {1, 2, 0}, "http://h/lib/"));
    EXPECT_FALSE(CheckLibraryVersion(s, {1, 2, 0}, {}, "http://h/lib/"));
    EXPECT_TRUE(CheckLibraryVersion(s, {1, 2, 0}, {1, 3, 1}, "http://h/lib/"));
    EXPECT_EQ(s.DOWNLOADUPDATEURLLIB, "http://h/lib/MervalindLib_1_3.7z");
}

// The question puts the bit width and current version after the first text and the new version in
// brackets; the suffix shows old --> new.
TEST(UpdateTexts, QuestionAndSuffix)
{
    EXPECT_EQ(UpdateTexts::newerVersionQuestion("You use", "Newer:", "Download?", 64, {4, 9, 0}, {4, 10, 1}),
              "You use 64bit v4.9.0. Newer: (v4.10.1) Download?");
    EXPECT_EQ(UpdateTexts::versionSuffix({4, 9, 0}, {5, 0, 0}), " (4.9.0 --> 5.0.0)");
}

// Steps 0 to 255 fade the background from red to cyan, and steps 256 to 510 go back, with red
// rising from 0x01 while green and blue fall to 0x01. During the fade the text is black and the
// next step comes after 20 ms. From step 511 the notice rests red with white text and waits 5000
// ms.
TEST(BlinkTimer, FadesThenRestsRed)
{
    EXPECT_EQ(blinkStep(0).background, 0xFF0000u);
    EXPECT_EQ(blinkStep(255).background, 0x00FFFFu);
    EXPECT_EQ(blinkStep(256).background, 0x01FFFFu);
    EXPECT_EQ(blinkStep(510).background, 0xFF0101u);
    EXPECT_EQ(blinkStep(100).text, 0u);
    EXPECT_EQ(blinkStep(100).nextMs, 20);
    const BlinkStep rest = blinkStep(511);
    EXPECT_EQ(rest.background, 0xFF0000u);
    EXPECT_EQ(rest.text, 0xFFFFFFu);
    EXPECT_EQ(rest.nextMs, 5000);
}

// Without the variable, an empty program base takes the default and a library base gets its
// trailing slash. With it set, the program and library folders both take its value plus a slash,
// while the release-candidate page keeps its argument. The variable is removed at the end so later
// tests see none.
TEST(DownloadLocations, EnvironmentReplacesBothFolders)
{
    qunsetenv(DownloadLocations::EnvironmentOverride);
    DownloadLocations d = DownloadLocations::resolve("", "http://mirror/lib", "");
    EXPECT_EQ(d.programBase, DownloadLocations::defaultProgramBase());
    EXPECT_EQ(d.libraryBase, "http://mirror/lib/");
    EXPECT_EQ(d.libraryVersionFile().toString(), "http://mirror/lib/Mrv_lib.txt");
    qputenv(DownloadLocations::EnvironmentOverride, "http://127.0.0.1:9/files");
    d = DownloadLocations::resolve("http://a/", "http://b/", "http://c/");
    EXPECT_EQ(d.programVersionFile().toString(), "http://127.0.0.1:9/files/Mervalind.txt");
    EXPECT_EQ(d.programDownloadStem(), "http://127.0.0.1:9/files/Mervalind");
    EXPECT_EQ(d.libraryBase, "http://127.0.0.1:9/files/");
    EXPECT_EQ(d.releaseCandidatePage, "http://c/");
    qunsetenv(DownloadLocations::EnvironmentOverride);
}

// ---------------------------------------------------------------- against the local server

class OnlineFetch : public ::testing::Test {
protected:
    // A 500 ms timeout makes the 3000 ms slow answer time out on every try.
    void SetUp() override
    {
        testApp();
        client.timeoutMs = 500;
    }
    // The path's leading slash is dropped before it is joined to the server base. The callback
    // stores the answer and waitUntil runs events until it arrives; if waitUntil gives up first,
    // the result stays empty.
    std::optional<NetVersion> fetch(const QByteArray& path, bool searchForUpdates = true)
    {
        std::optional<NetVersion> result;
        GetNewerVersion(client, searchForUpdates, QUrl(server.base() + QString::fromLatin1(path.mid(1))),
                        [&result](const NetVersion& v) { result = v; });
        waitUntil([&] { return result.has_value(); });
        return result;
    }
    bool appReady_ = (testApp(), true);  // before the server: its sockets need the application
    FixtureServer server;
    QtHttpClient client;
};

// Every failure still calls back, with version 0: too few lines, a 404, a 500, a timeout and a
// dropped connection.
TEST_F(OnlineFetch, AnswersEndAsVersionsOrSilence)
{
    server.serve("/Mervalind.txt", "4\r\n9\r\n1\r\n4\r\n9\r\n2\r\n");
    server.serve("/short.txt", "4\r\n9\r\n");
    server.status("/gone.txt", 404);
    server.status("/moved.txt", 500);
    server.slow("/slow.txt", "4\r\n9\r\n1\r\n", 3000);
    server.drop("/drop.txt");

    const auto good = fetch("/Mervalind.txt");
    ASSERT_TRUE(good);
    EXPECT_TRUE(IsEqual(good->version, {4, 9, 1}));
    EXPECT_TRUE(IsEqual(good->releaseCandidate, {4, 9, 2}));
    EXPECT_EQ(server.hits["/Mervalind.txt"], 1);

    for (const QByteArray path : {"/short.txt", "/gone.txt", "/moved.txt", "/slow.txt", "/drop.txt"}) {
        SCOPED_TRACE(path.constData());
        const auto v = fetch(path);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->version.VERSION, 0);
    }
    // A status code is an answer; a connection without one is tried three times in all (Qt Network may
    // itself resend once on a connection closed without an answer, so the server can see more).
    EXPECT_EQ(server.hits["/gone.txt"], 1);
    EXPECT_GE(server.hits["/drop.txt"], 3);
    // With the 500 ms timeout the 3000 ms answer never arrives in time, so all three tries are
    // spent.
    EXPECT_EQ(server.hits["/slow.txt"], 3);
    // The raw client shows the same thing: ok is true for the 404, since a status arrived, and
    // false for the two requests that got no status.
    for (const QByteArray path : {"/drop.txt", "/slow.txt", "/gone.txt"}) {
        std::optional<HttpResponse> r;
        client.get(QUrl(server.base() + QString::fromLatin1(path.mid(1))), [&r](const HttpResponse& x) { r = x; });
        waitUntil([&] { return r.has_value(); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->attempts, path == "/gone.txt" ? 1 : 3) << path.constData();
        EXPECT_EQ(r->ok, path == "/gone.txt") << path.constData();
    }
}

// With updates off, no request is sent and the answer is version 0 at once. plain is checked
// without waiting, and processEvents gives any queued request its chance before the server's hit
// count is read.
TEST_F(OnlineFetch, UpdatesOffSendsNothing)
{
    server.serve("/Mervalind.txt", "9\r\n9\r\n9\r\n");
    const auto v = fetch("/Mervalind.txt", false);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->version.VERSION, 0);
    std::optional<TVersion> plain;
    GetNetVersion(client, false, QUrl(server.base() + "Mervalind.txt"), [&](TVersion t) { plain = t; });
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->VERSION, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.totalHits(), 0);
}

// Two requests run together and each callback gets its own candidate, so the library's three-line
// file yields 0.0.0 even though the program's file has 4.9.7.
TEST_F(OnlineFetch, EachCallKeepsItsOwnReleaseCandidate)
{
    server.serve("/Mervalind.txt", "4\n9\n0\n4\n9\n7\n");
    server.serve("/Mrv_lib.txt", "1\n2\n0\n");
    std::optional<NetVersion> program, library;
    GetNewerVersion(client, true, QUrl(server.base() + "Mervalind.txt"), [&](const NetVersion& v) { program = v; });
    GetNewerVersion(client, true, QUrl(server.base() + "Mrv_lib.txt"), [&](const NetVersion& v) { library = v; });
    waitUntil([&] { return program && library; });
    ASSERT_TRUE(program && library);
    EXPECT_TRUE(IsEqual(program->releaseCandidate, {4, 9, 7}));
    EXPECT_TRUE(IsEqual(library->releaseCandidate, {0, 0, 0}));
    EXPECT_TRUE(IsEqual(library->version, {1, 2, 0}));
}

}  // namespace
