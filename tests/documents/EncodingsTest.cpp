/*
 * Checks the conversions of the Encoding menu and how DocumentTabs re-reads open tabs with them.
 * The table-driven test runs every menu code both ways with 1252 as the ANSI code page. Decoding
 * the stored bytes must give the text. Converting the UTF-8 text and then encoding the result in
 * 1252 must give the same bytes back. The fixture tests open files in tabs of a FakeHost and call
 * ApplyEncodingE, checking which tabs are re-read, whether pending edits are saved first, and that
 * a failed read keeps the text and reports one error.
 */
#include "FakeHost.h"

#include "core/CodePage.h"
#include "core/TextFile.h"
#include "documents/Encodings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* h)
{
    // QByteArray::fromHex skips any character that is not a hex digit, so the table strings turn
    // straight into raw bytes.
    return QByteArray::fromHex(h);
}

// One table row: the menu code, the expected text as a UTF-8 source literal, and the encoded bytes
// written as hex.
struct Case {
    int code;
    const char* text;
    const char* bytes;  // the text in that encoding, from the published code tables
};

// One fixture per code of the Encoding menu; the ANSI code page is 1252 here.
const Case kCases[] = {
    {0, "Grüße", "efbbbf4772c3bcc39f65"},
    {1, "Grüße", "4772fcdf65"},
    {2, "Łódź", "a3f364bc"},
    {3, "Łódź", "a3f3649f"},
    {4, "Привет", "cff0e8e2e5f2"},
    {5, "€ Grüße", "80204772fcdf65"},
    {6, "Ωμέγα", "d9ecdde3e1"},
    {7, "Şişli", "de69fe6c69"},
    {8, "שלום", "f9ece5ed"},
    {9, "سلام", "d3e1c7e3"},
    {10, "Ąžuolas", "c0fe756f6c6173"},
    {11, "Đông", "d0f46e67"},
    {12, "æÉ", "9190"},
    {13, "Øßé", "9de182"},
    {14, "Şč", "b89f"},
    {15, "Да", "84a0"},
    {16, "ก", "a1"},
    {17, "Да", "e4c1"},
    {18, "Aä", "4100e400"},
    {19, "Aä", "004100e4"},
    {20, "中文", "d6d0cec4"},
    {21, "中文", "a4a4a4e5"},
    {22, "한국", "c7d1b1b9"},
    {23, "日本", "93fa967b"},
    {24, "é", "e9"},
    {25, "é", "e9"},
    {26, "é", "82"},
};

}  // namespace

TEST(Encodings, EveryCodeConvertsBothWays)
{
    // The table must hold exactly one row per menu code (27 rows here), so a code added to
    // Encodings fails this test until it gets a row.
    ASSERT_EQ(std::size(kCases), std::size_t(Encodings::kCodeCount));
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.text);
        // "... -> UTF8": the file holds the encoded bytes.
        EXPECT_EQ(Encodings::convert(hex(c.bytes), c.code, Encodings::ToUtf8, 1252), text)
            << Encodings::caption(c.code).toStdString();
        // "UTF8 -> ...": the file holds UTF-8; the editor then holds exactly the encoded bytes, as a save in
        // the ANSI code page writes them.
        const QString shown = Encodings::convert(text.toUtf8(), c.code, Encodings::FromUtf8, 1252);
        // The editor text is encoded in 1252, as a save would store it, so the round trip compares
        // the editor's content byte for byte with the table.
        EXPECT_EQ(CodePage::fromUnicode(shown, 1252), hex(c.bytes)) << Encodings::caption(c.code).toStdString();
    }
}

TEST(Encodings, RawLinesAreJoinedWithCrLf)
{
    // LF, CRLF and a lone CR all become CRLF, and the final break is dropped instead of leaving an
    // empty last line; empty input stays empty.
    EXPECT_EQ(Encodings::joinRawLines("a\nb\r\nc\rd\r\n"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(Encodings::joinRawLines(""), "");
}

TEST(Encodings, UnicodeToUtf8BomPutsTheMarkIntoTheEditorText)
{
    const QString shown = Encodings::convert("abc", 0, Encodings::FromUtf8, 1252);
    // Code 0 puts the three bytes of the UTF-8 byte-order mark in front of the text, and read in
    // 1252 they show as three characters before abc.
    EXPECT_EQ(shown, QString::fromUtf8("ï»¿abc"));
}

namespace {

class ApplyEncodingTest : public ::testing::Test {
protected:
    // Links the host to the tabs so edits in any TextBuffer reach DocumentTabs::editorChanged.
    void SetUp() override { host.tabs = &tabs; }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // TextFile::writeBytes reports a failure as a non-empty message.
        EXPECT_TRUE(TextFile::writeBytes(path, bytes).isEmpty());
        return path;
    }
    QTemporaryDir dir;
    LanguageText language;
    FakeHost host;
    // Members are built in declaration order, so dir, language and host already exist when tabs
    // takes them; the trailing slash makes the path usable as a folder prefix.
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};
};

}  // namespace

TEST_F(ApplyEncodingTest, AllTabsOrOnlyTheCurrentOneAreReRead)
{
    // All three files hold the bytes the table lists for code 3.
    for (const char* n : {"a.d", "b.d", "c.d"})
        tabs.OpenFile(write(n, hex("a3f3649f")), false);  // "Łódź" in CP1250
    host.setCurrentTabIndex(1);
    tabs.actualFileOnly = false;
    // With actualFileOnly off, every tab is re-read from its file, and the current tab stays at 1.
    tabs.ApplyEncodingE(1, 3, Encodings::ToUtf8);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.editor(i)->text(), QString::fromUtf8("Łódź")) << i;
    EXPECT_EQ(host.currentIndex, 1);

    // Only the current tab when the option is on.
    tabs.actualFileOnly = true;
    // With the option on, only the current tab 1 is re-read, this time with code 5. Its text
    // therefore differs from tab 0, which keeps the code 3 result.
    tabs.ApplyEncodingE(1, 5, Encodings::ToUtf8);
    EXPECT_EQ(host.editor(0)->text(), QString::fromUtf8("Łódź"));
    EXPECT_EQ(host.editor(1)->text(), QString::fromUtf8("£ódŸ"));
}

TEST_F(ApplyEncodingTest, ChangedTabsAreSavedFirstOnlyWhenAsked)
{
    const QString path = write("a.d", "old");
    tabs.OpenFile(path, false);
    host.editor(0)->insertAt(0, 0, "new ");
    ASSERT_TRUE(tabs.EDITS[0].CHANGED);

    tabs.encodingSaveIfChanged = false;
    // Without saving first, the re-read replaces the unsaved text with the file's, yet the tab
    // keeps its changed mark.
    tabs.ApplyEncodingE(0, 5, Encodings::ToUtf8);
    EXPECT_EQ(host.editor(0)->text(), "old");  // the edit is gone
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);        // and the marker stays

    host.editor(0)->insertAt(0, 0, "kept ");
    tabs.encodingSaveIfChanged = true;
    // With saving first, the edit is written before the re-read, so it comes back from disk and
    // the tab ends clean.
    tabs.ApplyEncodingE(0, 5, Encodings::ToUtf8);
    EXPECT_EQ(host.editor(0)->text(), "kept old");
    EXPECT_FALSE(tabs.EDITS[0].CHANGED);
}

TEST_F(ApplyEncodingTest, AnUnreadableFileKeepsTheText)
{
    const QString path = write("a.d", "text");
    tabs.OpenFile(path, false);
    // The file is gone after opening, so the re-read must fail.
    QFile::remove(path);
    tabs.ApplyEncodingE(0, 3, Encodings::ToUtf8);
    EXPECT_EQ(host.editor(0)->text(), "text");
    EXPECT_EQ(host.errors.size(), 1);
}
