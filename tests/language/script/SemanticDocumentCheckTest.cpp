#include "core/Language.h"
#include "language/checks/SemanticDocumentCheck.h"
#include "language/checks/SyntaxResults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// The panel's semantic check of an open document: the project of the list above it supplies the symbols, the
// editor's text (not the saved file) is checked, and each finding leads to its line.
TEST(SemanticDocumentCheck, ChecksTheEditorsTextInItsProject)
{
    QTemporaryDir dir;
    write(dir.filePath("Content/AI/AI_Intern/Externals.d"), "FUNC VOID Print (VAR STRING s) { };\r\n");
    write(dir.filePath("Content/_intern/Base.d"), "CONST INT MAX = 3;\r\nCLASS C_NPC { VAR INT id; };\r\n");
    write(dir.filePath("Content/Story/Case.d"), "func void A() { Print(\"saved\"); };\r\n");
    write(dir.filePath("Content/Fight.src"), "_intern\\base.d\r\n");
    write(dir.filePath("Content/Gothic.src"), "_INTERN\\BASE.D\r\nSTORY\\*.D\r\n");
    const QString path = dir.filePath("Content/Story/Case.d");
    EXPECT_EQ(FindProjectListOf(path), dir.filePath("Content/Gothic.src"));

    const LanguageText lang;
    SyntaxResults results;
    const QString edited =
        QString::fromUtf8("// Grüße\r\nfunc void A() {\r\n\tPrint(MAX);\r\n\tPrint(\"ü\"); y = 1;\r\n};");
    const SemanticDocumentReport report = SemanticCheckDocument(edited, path, results, lang);
    EXPECT_EQ(report.project, dir.filePath("Content/Gothic.src"));
    EXPECT_EQ(report.errors, 2);
    const QString panel = results.text();
    const qsizetype first =
        results.lines.indexOf(QStringLiteral("3:8: D303 Argument 1 of \"Print\" must be string, not int"));
    ASSERT_GE(first, 0) << panel.toStdString();
    EXPECT_EQ(results.items[size_t(first)].LINE, 3);
    EXPECT_EQ(results.items[size_t(first)].FILENAMEPATH, path);
    EXPECT_EQ(results.lines.value(first + 1), QStringLiteral("4:14: D301 Unknown name \"y\""));
    EXPECT_EQ(results.lines.last(), CheckSummaryText(2, 0, lang));

    // A document no list compiles is checked alone: its syntax, and names as far as it declares them.
    SyntaxResults alone;
    const QString loose = dir.filePath("Loose.d");
    const SemanticDocumentReport single =
        SemanticCheckDocument(QStringLiteral("func void B() {\n\tvar int x;\n\tx = 1\n};"), loose, alone, lang);
    EXPECT_TRUE(single.project.isEmpty());
    EXPECT_EQ(single.errors, 1);
    EXPECT_TRUE(alone.lines.contains(QStringLiteral("3:7: D101 Expected \";\", found \"}\"")))
        << alone.text().toStdString();
}
