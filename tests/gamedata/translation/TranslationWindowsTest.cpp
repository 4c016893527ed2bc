/*
 * Tests three translation windows by building each over real DocumentTabs or archive files in a
 * temporary directory and driving their named child widgets. TextExImporterWindow exports the open
 * .d tabs into its list pane and imports the pane back through the editors; OuImExporterWindow
 * reads an archive into name and text panes and writes them back, refusing panes of unequal
 * length; SpeakerExportWindow turns the current tab's dialogue into a transcript. Reports are
 * checked both in the default English and in language lines supplied by the test.
 */
#include "gamedata/translation/widgets/OuImExporterWindow.h"
#include "gamedata/translation/widgets/SpeakerExportWindow.h"
#include "gamedata/translation/widgets/TextExImporterWindow.h"

#include "core/Language.h"
#include "documents/FakeHost.h"
#include "gamedata/ou/OuArchive.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int argc = 1;
char arg0[] = "test";
char* argv[] = {arg0, nullptr};

struct WindowFixture : ::testing::Test {
    // Only one QApplication may exist per process, so it is created once and reused by later
    // fixtures.
    QApplication* app = qApp ? qApp : new QApplication(argc, argv);
    QTemporaryDir dir;
    LanguageText language;
    CaptionRegistry captions;
    SettingsStore store{dir.path() + "/", {}};
    FakeHost host;
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};

    void SetUp() override { host.tabs = &tabs; }
    // Returns the full path so it can go straight into OpenFile; the QFile closes and flushes on
    // return, before the path is used.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.path() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.path() + "/" + name;
    }
};

template <typename T>
T* child(QWidget* w, const char* name)
{
    // A missing widget is reported by name, but null is still returned, so the caller's next use
    // crashes.
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST_F(WindowFixture, TextExImporterExportsEditsAndImportsThroughTheEditors)
{
    ASSERT_TRUE(
        tabs.OpenFile(write("DIA_A.d", "description = \"Essen\";\r\nAI_Output(self,other,\"X\"); //Hallo\r\n"), false));
    TextExImporterWindow window(tabs, {}, dir.path() + "/texts/", store, captions, language);
    // With full transport checked, basicTransfer and runeshiftToPolish are disabled.
    EXPECT_FALSE(child<QCheckBox>(&window, "basicTransfer")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&window, "runeshiftToPolish")->isEnabled());
    child<QPushButton>(&window, "exportTexts")->click();
    auto* list = child<QPlainTextEdit>(&window, "list");
    EXPECT_EQ(list->toPlainText(), "Essen\nHallo\n");
    // One line for two places: the import is refused with both counts in the report, and the
    // editor stays unchanged.
    list->setPlainText("Food\n");
    child<QPushButton>(&window, "importTexts")->click();
    EXPECT_TRUE(child<QLabel>(&window, "report")->text().contains("list: 1, places for texts in the scripts: 2."))
        << child<QLabel>(&window, "report")->text().toStdString();
    EXPECT_FALSE(tabs.EDITS[0].CHANGED);
    list->setPlainText("Food\nHello\n");
    child<QPushButton>(&window, "importTexts")->click();
    EXPECT_EQ(tabs.EDITS[0].EDIT->text(), "description = \"Food\";\r\nAI_Output(self,other,\"X\"); //Hello\r\n");
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    // Comments only.
    child<QCheckBox>(&window, "fullTransport")->setChecked(false);
    EXPECT_TRUE(child<QCheckBox>(&window, "basicTransfer")->isEnabled());
    child<QPushButton>(&window, "exportTexts")->click();
    EXPECT_EQ(list->toPlainText(), "Hello\n");
}

// The report speaks the interface language, with the counts where the line puts them.
TEST_F(WindowFixture, TextExImporterReportsFromTheLanguageLines)
{
    // Placeholders %1 to %3 take the counts in the order the line names them.
    QStringList lines(1090);
    lines[1068] = QStringLiteral("Export beendet. Texte: %1, Dateien: %2.");
    lines[1069] = QStringLiteral("Import beendet. Textstellen: %1, geänderte Texte: %2, geänderte Dateien: %3.");
    lines[1071] = QStringLiteral("Aus Strings entfernte Anführungszeichen: %1.");
    lines[1073] = QStringLiteral("Zeilen in der Liste: %1, Textstellen: %2.");
    language.setLines(lines);
    ASSERT_TRUE(
        tabs.OpenFile(write("DIA_B.d", "description = \"Essen\";\r\nAI_Output(self,other,\"X\"); //Hallo\r\n"), false));
    TextExImporterWindow window(tabs, {}, dir.path() + "/texts/", store, captions, language);
    auto* report = child<QLabel>(&window, "report");
    child<QPushButton>(&window, "exportTexts")->click();
    EXPECT_EQ(report->text(), QStringLiteral("Export beendet. Texte: 2, Dateien: 1."));
    auto* list = child<QPlainTextEdit>(&window, "list");
    list->setPlainText("Essen\n");
    child<QPushButton>(&window, "importTexts")->click();
    EXPECT_EQ(report->text(), QStringLiteral("Zeilen in der Liste: 1, Textstellen: 2."));
    // Quoting "Brot" costs two removed quote characters; "Hallo" is unchanged, so one text and one
    // file change, and the quote count is appended after a space.
    list->setPlainText("\"Brot\"\nHallo\n");
    child<QPushButton>(&window, "importTexts")->click();
    EXPECT_EQ(report->text(),
              QStringLiteral("Import beendet. Textstellen: 2, geänderte Texte: 1, geänderte Dateien: 1. "
                             "Aus Strings entfernte Anführungszeichen: 2."));
}

TEST_F(WindowFixture, OuImExporterReadsWritesAndRefuses)
{
    Ou::TOUData data;
    for (const char* text : {"Wer bist du?",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e."}) {
        Ou::TOUDataItem item;
        // Names are numbered by the current item count, giving DIA_X_15_00 and DIA_X_15_01.
        item.NAME = QStringLiteral("DIA_X_15_0%1").arg(data.size());
        item.NAMEUP = item.NAME.toUpper();
        item.TEXT = QString::fromUtf8(text);
        data.push_back(item);
    }
    const QString in = dir.path() + "/OU.BIN";
    ASSERT_TRUE(Ou::WriteOUBin(in, data, {"1.1.2026 10:00:00", "tester"}, 1252).ok());
    OuImExporterHost h;
    // The clock is fixed so the window does not depend on the current time.
    h.clock = [] { return QDateTime(QDate(2026, 1, 1), QTime(10, 0)); };
    OuImExporterWindow window(h, dir.path() + "/texts/", 1252, AppIdentity{}, store, captions, language);
    // Both reading methods must give the same panes, block count and creator.
    for (bool special : {true, false}) {
        child<QCheckBox>(&window, "specialAlgorithm")->setChecked(special);
        window.readArchiveFrom(in);
        EXPECT_EQ(child<QsciScintilla>(&window, "texts")->text(), QString::fromUtf8("Wer bist du?\nGrüße.\n"));
        EXPECT_EQ(child<QsciScintilla>(&window, "names")->text(), "DIA_X_15_00\nDIA_X_15_01\n");
        EXPECT_EQ(child<QLabel>(&window, "blocks")->text(), "Blocks: 2");
        EXPECT_EQ(child<QLabel>(&window, "lineBreak")->text(), "-|");
        EXPECT_EQ(child<QLabel>(&window, "createdBy")->text(), "OU Created by: tester");
    }
    const QString out = dir.path() + "/out.bin";
    window.writeArchiveTo(out);
    EXPECT_EQ(window.OUData().size(), 2u);
    // The written archive is read back with the Layout method to check both texts made the round
    // trip.
    const auto back = Ou::ReadOUBin(out, Ou::ReadMethod::Layout, 1252);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value.texts, QStringList({"Wer bist du?", QString::fromUtf8("Grüße.")}));

    // 3 names against 2 texts: refused, OUData untouched, nothing written.
    child<QsciScintilla>(&window, "names")->setText("A\nB\nC\n");
    QFile::remove(out);
    window.writeArchiveTo(out);
    EXPECT_TRUE(child<QLabel>(&window, "report")->text().contains("differ in their number of lines"));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(window.OUData()[0].NAME, "DIA_X_15_00");
    // Both panes empty: nothing is written and the report says so.
    child<QsciScintilla>(&window, "names")->setText("");
    child<QsciScintilla>(&window, "texts")->setText("");
    window.writeArchiveTo(out);
    EXPECT_TRUE(child<QLabel>(&window, "report")->text().contains("nothing to write"));

    // A damaged archive: the report says so, the panes keep what was read.
    const QByteArray bytes = [&] {
        QFile f(in);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QByteArray damagedBytes = bytes;
    // Overwriting one byte just ahead of the second name spoils the second unit, so only the first
    // is read.
    damagedBytes[damagedBytes.indexOf("DIA_X_15_01") - 3] = '\x7f';
    child<QCheckBox>(&window, "specialAlgorithm")->setChecked(false);
    window.readArchiveFrom(write("damaged.bin", damagedBytes));
    EXPECT_FALSE(child<QLabel>(&window, "report")->text().contains("Archive read"));
    EXPECT_TRUE(child<QLabel>(&window, "report")->text().contains("1 units read"))
        << child<QLabel>(&window, "report")->text().toStdString();
    EXPECT_EQ(child<QsciScintilla>(&window, "names")->text(), "DIA_X_15_00\n");
    // An archive cut off before the second name is also not reported as read.
    window.readArchiveFrom(write("cut.bin", bytes.left(bytes.indexOf("DIA_X_15_01"))));
    EXPECT_FALSE(child<QLabel>(&window, "report")->text().contains("Archive read"));
}

TEST_F(WindowFixture, SpeakerExportOfTheCurrentTab)
{
    ASSERT_TRUE(tabs.OpenFile(write("DIA_Orlun.d",
                                    "instance DIA_Orlun_Hello (C_INFO) { npc = NPC_901_Orlun; };\r\n"
                                    "AI_Output (other, self, \"DIA_Orlun_Hello_15_00\"); //Hello.\r\n"),
                              false));
    SpeakerExportWindow window(tabs, {}, dir.path() + "/texts/", AppIdentity{}, store, captions, language);
    // Dubbed-line marking is switched off so the transcript shows the plain lines.
    child<QCheckBox>(&window, "denoteDubbed")->setChecked(false);
    child<QPushButton>(&window, "export")->click();
    const QString text = child<QPlainTextEdit>(&window, "text")->toPlainText();
    // The transcript names both speakers in its heading and numbers each output line with its
    // speaker and the quoted comment text.
    EXPECT_TRUE(text.contains("Dialog (Hero & Orlun): Hello")) << text.toStdString();
    EXPECT_TRUE(text.contains("1. Hero: \"Hello.\"\n"));
    EXPECT_TRUE(child<QLabel>(&window, "report")->text().startsWith("Report: Export finished in"));
    EXPECT_FALSE(child<QPlainTextEdit>(&window, "text")->isHidden());
}

}  // namespace
