/*
 * Tests the loading of numbered interface language files and the switching of the interface
 * language. Each test writes an English file of 951 CR LF lines into a temporary data folder.
 * LanguageFiles::load reads the file for a language code and falls back to English, and only
 * reports a fatal error when English itself fails. InterfaceLanguage::LanguageChange loads the
 * lines and passes each one to the captions registered for its index. It also reports the code
 * through languageChecked, keeps the choice in the store's settings, and calls spellFollow when
 * the spelling language is automatic.
 */
#include "settings/InterfaceLanguage.h"
#include "settings/LanguageFiles.h"

#include "core/CodePage.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A language file whose line k reads "<prefix>k", with some lines replaced.
QStringList numberedLines(const QString& prefix, int count = 951)
{
    // 951 lines is the length load accepts as full; the tests pass smaller counts to make short
    // files.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << prefix + QString::number(i);
    return lines;
}

// Every line, the last one included, ends with CR LF.
QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
        english = numberedLines("en");
        english[20] = "Settings";
        english[941] = "Missing %1";
        write("lng_eng.dat", crlf(english));
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(TextFile::writeBytes(dir.filePath("data/" + name), bytes).isEmpty());
    }
    QString dataFolder() const { return dir.path() + "/data/"; }

    QTemporaryDir dir;
    QStringList english;
    // Members are built in declaration order, so dir exists before store and language take its
    // path.
    SettingsStore store{dir.path() + "/", TVersion{4, 9, 0}};
    LanguageText text;
    CaptionRegistry captions;
    InterfaceLanguage language{store, text, captions, dir.path() + "/data/"};
};

TEST_F(LanguageTest, FileNamesByCode)
{
    struct Row {
        int code;
        const char* file;
    } rows[] = {{0, "lng_eng.dat"}, {1, "lng_deu.dat"}, {2, "lng_cze.dat"}, {3, "lng_svk.dat"}, {4, "lng_rus.dat"},
                {5, "lng_pol.dat"}, {6, "lng_fra.dat"}, {9, "lng_eng.dat"}, {-1, "lng_eng.dat"}};
    // Codes 0 to 6 each have their own file; any other code, such as 9 or -1, maps to the English
    // file.
    for (const Row& r : rows)
        EXPECT_EQ(LanguageFiles::fileName(r.code), r.file) << r.code;
}

TEST_F(LanguageTest, EveryEncodingGivesTheSameCaptions)
{
    QStringList german = numberedLines("de");
    german[14] = QString::fromUtf8("Datei – Größe");
    const QByteArray utf8 = crlf(german);
    const QString lf = QString::fromUtf8(utf8).replace("\r\n", "\n");
    const QByteArray variants[] = {
        utf8, QByteArray("\xEF\xBB\xBF") + utf8, CodePage::fromUnicode(QString::fromUtf8(utf8), 1252),
        lf.toUtf8(),  // LF line ends
    };
    for (const QByteArray& bytes : variants) {
        write("lng_deu.dat", bytes);
        // The variable is set only around the load, so no later test sees it.
        qputenv("MERVALIND_ANSI_CODEPAGE", "1252");
        const auto loaded = LanguageFiles::load(dataFolder(), 1, "%1");
        qunsetenv("MERVALIND_ANSI_CODEPAGE");
        ASSERT_TRUE(loaded.fatal.isEmpty());
        EXPECT_EQ(loaded.code, 1);
        ASSERT_EQ(loaded.lines.size(), 951);
        EXPECT_EQ(loaded.lines[14], german[14]);
        EXPECT_EQ(loaded.lines[950], "de950");
    }
}

TEST_F(LanguageTest, MissingOrShortFilesFallBackToEnglishAndOnlyEnglishIsFatal)
{
    // With no lng_cze.dat, load returns code 0, the English lines, and the notice pattern filled
    // with the missing file's name.
    auto loaded = LanguageFiles::load(dataFolder(), 2, "no %1");
    EXPECT_EQ(loaded.code, 0);
    EXPECT_EQ(loaded.notice, "no lng_cze.dat");
    EXPECT_EQ(loaded.lines.value(20), "Settings");

    // 500 lines are fewer than a full file, so the Czech file is set aside just like a missing
    // one.
    write("lng_cze.dat", crlf(numberedLines("cz", 500)));
    loaded = LanguageFiles::load(dataFolder(), 2, "short %1");
    EXPECT_EQ(loaded.code, 0);
    EXPECT_EQ(loaded.notice, "short lng_cze.dat");

    // Only when the English file is gone does load report a fatal error, and that error names the
    // file.
    QFile::remove(dir.filePath("data/lng_eng.dat"));
    loaded = LanguageFiles::load(dataFolder(), 2, "%1");
    EXPECT_FALSE(loaded.fatal.isEmpty());
    EXPECT_TRUE(loaded.fatal.contains("lng_eng.dat"));
}

TEST_F(LanguageTest, ChangingTheLanguageRecaptionsAndSavesAtOnce)
{
    write("lng_deu.dat", crlf(numberedLines("de")));
    QString fileMenu, settingsMenu, openItem;
    // Each caption is tied to a line index; the overload that takes a string appends it to the
    // line's text, as " ..." on index 23 shows.
    captions.add(this, 14, [&](const QString& t) { fileMenu = t; });
    captions.add(this, 20, [&](const QString& t) { settingsMenu = t; });
    captions.add(this, 23, " ...", [&](const QString& t) { openItem = t; });
    int checked = -1;
    language.languageChecked = [&](int code) { checked = code; };

    // With true the choice is written at once, so a second store reading the same folder sees
    // language 1.
    ASSERT_TRUE(language.LanguageChange(1, true));
    EXPECT_EQ(fileMenu, "de14");
    EXPECT_EQ(openItem, "de23 ...");
    EXPECT_EQ(checked, 1);
    SettingsStore reread(dir.path() + "/", TVersion{4, 9, 0});
    reread.SettingsLoad();
    EXPECT_EQ(reread.SETTINGS.LANGUAGE, 1);

    // An unknown code is English; an empty line gives an empty caption.
    english[20] = "";
    write("lng_eng.dat", crlf(english));
    ASSERT_TRUE(language.LanguageChange(9, false));
    EXPECT_EQ(store.SETTINGS.LANGUAGE, 0);
    EXPECT_EQ(checked, 0);
    EXPECT_EQ(fileMenu, "en14");
    EXPECT_EQ(settingsMenu, "");

    // A missing file of the chosen language: English captions and a notice.
    ASSERT_TRUE(language.LanguageChange(5, false));
    EXPECT_EQ(fileMenu, "en14");
    EXPECT_EQ(language.notice(), "Missing lng_pol.dat");
}

TEST_F(LanguageTest, AShortEnglishFileKeepsTheCaptionsItLacks)
{
    // With only 20 English lines, index 14 gets its caption, index 900 keeps the text it had, and
    // the notice still names the file.
    write("lng_eng.dat", crlf(numberedLines("en", 20)));
    QString early = "built-in", late = "built-in";
    captions.add(this, 14, [&](const QString& t) { early = t; });
    captions.add(this, 900, [&](const QString& t) { late = t; });
    ASSERT_TRUE(language.LanguageChange(0, false));
    EXPECT_EQ(early, "en14");
    EXPECT_EQ(late, "built-in");
    EXPECT_TRUE(language.notice().contains("lng_eng.dat"))
        << language.notice().toStdString();  // its own line 941 is missing too
}

TEST_F(LanguageTest, SpellingLanguageFollowsOnlyWhenAutomatic)
{
    int followed = 0;
    // spellFollow is only called when the spelling language is -1, the automatic setting; a fixed
    // language such as 2 is left alone.
    language.spellFollow = [&](int, bool) { ++followed; };
    store.SETTINGS.SPELLCHECK.LANGUAGE = 2;
    language.LanguageChange(1, false);
    EXPECT_EQ(followed, 0);
    store.SETTINGS.SPELLCHECK.LANGUAGE = -1;
    language.LanguageChange(1, false);
    EXPECT_EQ(followed, 1);
}

TEST_F(LanguageTest, SavingOffKeepsTheChoiceInMemoryOnly)
{
    // With saving off, LanguageChange still updates the record in memory but writes no settings
    // file.
    store.SETTINGS.SETTINGSSAVED = false;
    language.LanguageChange(1, true);
    EXPECT_FALSE(QFile::exists(store.settingsFile()));
    EXPECT_EQ(store.SETTINGS.LANGUAGE, 1);
}

}  // namespace
