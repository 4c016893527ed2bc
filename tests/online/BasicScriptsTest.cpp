#include "core/TextFile.h"
#include "online/BasicScripts.h"

#include "ArchiveMaker.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace BasicScripts;

namespace {

// Numbered CR LF lines, each `width` characters wide: "L0001 xxxx...".
QByteArray numberedLines(int count, int width, const QByteArray& extra = {})
{
    QByteArray out;
    for (int i = 1; i <= count; ++i) {
        // Prefix of six characters: i = 7 gives "L0007 ", then width 20 pads it with 14 x's before
        // CR LF.
        QByteArray line = "L" + QByteArray::number(i).rightJustified(4, '0') + ' ';
        if (i == 5)
            line += extra;
        // qMax stops the padding at zero when prefix plus extra already reach the width, so a long
        // line is never cut.
        line += QByteArray(qMax(0, width - int(line.size())), 'x');
        out += line + "\r\n";
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    // Only the bytes are returned; the read's error is not checked.
    const auto r = TextFile::readBytes(path);
    return r.value;
}

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // writeBytes must report no error.
    ASSERT_EQ(TextFile::writeBytes(path, bytes), "");
}

QList<QByteArray> lines(const QByteArray& bytes)
{
    // Splitting on LF leaves a CR at the end of each element and an empty element after the final
    // line break; hence expectations such as "L0\r".
    return bytes.split('\n');
}

TEST(BasicScripts, ArchivesAndPatchPositions)
{
    EXPECT_EQ(GetPathOfArchive("/app/", 17), "/app/library/scripts/alone/G2DEU.7z");
    EXPECT_EQ(GetPathOfArchive("/app/", 1), "/app/library/scripts/extended/G1ENG.7z");
    EXPECT_EQ(GetPathOfArchive("/app/", 13), "/app/library/scripts/extended/G2CZE.7z");
    EXPECT_EQ(GetPathOfArchive("/app/", 19), "/app/library/scripts/alone/G2POL.7z");
    EXPECT_EQ(GetPathOfArchive("/app/", 4), "/app/library/scripts/extended/G1POL.7z");
    EXPECT_EQ(offeredTypes().size(), 9);

    // src and cost are the lines of patches 0 and 2; c, cCol and d, dCol are the line and column
    // of patches 3 and 4.
    struct Case {
        int type;
        int src, cost, c, cCol, d, dCol;
    };
    const Case cases[] = {{12, 302, 41, 31, 83, 21, 80},
                          {13, 1261, 75, 24, 3, 8, 87},
                          {16, 352, 75, 31, 83, 21, 80},
                          {17, 352, 352, 31, 83, 21, 80},
                          {19, 294, 75, 31, 83, 21, 80}};
    for (const auto& c : cases) {
        const QList<Patch> p = patchesFor(c.type);
        ASSERT_EQ(p.size(), 5);
        EXPECT_EQ(p[0].line, c.src) << c.type;
        EXPECT_EQ(p[1].line, 891);
        EXPECT_EQ(p[2].line, c.cost) << c.type;
        EXPECT_EQ(p[3].line, c.c) << c.type;  // the later line first
        EXPECT_EQ(p[3].column, c.cCol);
        EXPECT_EQ(p[4].line, c.d);
        EXPECT_EQ(p[4].column, c.dCol);
    }
}

TEST(BasicScripts, GermanTextKeepsItsBytesAndIsPatchedOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Content/Story/Text.d");
    const QByteArray original = numberedLines(900, 20,
                                              "Gr\xFC\xDF"
                                              "e");  // Windows-1252
    put(file, original);
    const Patch patch = patchesFor(17)[1];
    const PatchResult first = applyPatch(dir.path(), patch, 1252);
    ASSERT_TRUE(first.applied) << first.message.toStdString();
    const QByteArray patched = readAll(file);
    const QByteArray inserted =
        "const string PRINT_LearnHP1 = \"HP + 1\";\r\n"
        "const string PRINT_LearnHP5 = \"HP + 5\";\r\n\r\n";
    const int at = original.indexOf("L0891");
    EXPECT_EQ(patched, original.left(at) + inserted + original.mid(at));
    EXPECT_TRUE(
        patched.contains("Gr\xFC\xDF"
                         "e"));

    // The same patch applied again finds its text already present and leaves the file as it was.
    const PatchResult second = applyPatch(dir.path(), patch, 1252);
    EXPECT_FALSE(second.applied);
    EXPECT_TRUE(second.message.contains("already"));
    EXPECT_EQ(readAll(file), patched);
}

TEST(BasicScripts, PatchWhoseAnchorMovedIsSkippedAndReported)
{
    QTemporaryDir dir;
    const QString teach = dir.filePath("Content/Story/B_Story/B_TeachAttributePoints.d");
    put(teach, numberedLines(40, 50));  // lines too short for column 83
    const QList<Patch> patches = patchesFor(17);
    const PatchResult r = applyPatch(dir.path(), patches[3], 1252);
    EXPECT_FALSE(r.applied);
    EXPECT_TRUE(r.message.contains("line 31 column 83")) << r.message.toStdString();
    EXPECT_EQ(readAll(teach), numberedLines(40, 50));

    put(dir.filePath("Content/Gothic.src"), numberedLines(100, 10));  // line 352 is missing
    EXPECT_FALSE(applyPatch(dir.path(), patches[0], 1252).applied);
    EXPECT_FALSE(applyPatch(dir.path(), patches[2], 1252).applied);  // no such file
}

class Install : public ::testing::Test {
protected:
    void SetUp() override
    {
        // app ends in a slash, and the packet paths below are joined straight onto
        // packetFolder(app).
        app = dir.filePath("app") + "/";
        target = dir.filePath("mod/Scripts");
        ASSERT_TRUE(makeArchive(GetPathOfArchive(app, 13),
                                {{"Content/Gothic.src", numberedLines(1300, 30)},
                                 {"Content/Story/Text.d", numberedLines(900, 30,
                                                                        "Gr\xFC\xDF"
                                                                        "e")},
                                 {"Content/Story/NPC/", {}, ArchiveEntrySpec::Folder},
                                 {"Content/Story/B_Story/B_GetLearnCostAttribute.d", numberedLines(100, 30)},
                                 {"Content/Story/B_Story/B_TeachAttributePoints.d", numberedLines(40, 100)}}));
        put(packetFolder(app) + "Myfunctions.d", "func void MyFunc() {};\r\n");
        put(packetFolder(app) + "myspawn.d", "func void MySpawn() {};\r\n");
    }
    InstallResult run(bool packet, bool replace = false)
    {
        stages.clear();
        InstallSteps steps;
        // Collects the stage numbers in call order; confirmReplace records the count it is asked
        // about and answers with replace.
        steps.stage = [this](int line) { stages << line; };
        steps.confirmReplace = [this, replace](int count) {
            replaceAsked = count;
            return replace;
        };
        return install(app, 13, target, packet, 1252, steps);
    }
    QTemporaryDir dir;
    QString app, target;
    QList<int> stages;
    int replaceAsked = 0;
};

TEST_F(Install, UnpacksCopiesAndPatchesEveryFile)
{
    const InstallResult r = run(true);
    ASSERT_TRUE(r.ok) << r.messages.join("\n").toStdString();
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join("\n").toStdString();
    // A full run passes stages 632 to 635 in order.
    EXPECT_EQ(stages, (QList<int>{632, 633, 634, 635}));
    EXPECT_EQ(readAll(target + "/Content/Story/Myfunctions.d"), "func void MyFunc() {};\r\n");
    EXPECT_EQ(readAll(target + "/Content/Story/NPC/myspawn.d"), "func void MySpawn() {};\r\n");
    EXPECT_EQ(lines(readAll(target + "/Content/Gothic.src"))[1260], "STORY\\MyFunctions.d\r");
    const QList<QByteArray> teach = lines(readAll(target + "/Content/Story/B_Story/B_TeachAttributePoints.d"));
    // Text D inside line 8 at column 87, text C after column 2 of line 24 (its own line break first).
    EXPECT_EQ(teach[7].mid(86, 31), " && (attrib!=ATR_HITPOINTS_MAX)");
    EXPECT_EQ(teach[23], "L0\r");
    EXPECT_TRUE(teach[24].startsWith("  else if (attrib == ATR_HITPOINTS_MAX)"));
    const QByteArray text = readAll(target + "/Content/Story/Text.d");
    EXPECT_TRUE(
        text.contains("Gr\xFC\xDF"
                      "e"));

    // A second run asks before replacing the unpacked files; answered No, nothing changes.
    const QByteArray before = readAll(target + "/Content/Gothic.src");
    // Runs again and answers No to replacing.
    const InstallResult again = run(true, false);
    EXPECT_FALSE(again.ok);
    // The count asked about matches the four files the archive holds.
    EXPECT_EQ(replaceAsked, 4);
    EXPECT_EQ(readAll(target + "/Content/Gothic.src"), before);
}

TEST_F(Install, FailingUnpackIsReportedAndStops)
{
    // Overwrites the archive with bytes that are not an archive.
    put(GetPathOfArchive(app, 13), "not an archive at all");
    const InstallResult r = run(true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.messages.isEmpty());
    // Only the first stage is reported before the failure stops the install.
    EXPECT_EQ(stages, QList<int>{632});
    EXPECT_FALSE(QFileInfo::exists(target + "/Content/Story/Myfunctions.d"));
}

}  // namespace
