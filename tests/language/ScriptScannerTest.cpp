/*
 * Checks the scanner that turns script text into help-list entries of kind, type, name and value
 * or parameters, and the steps around it. These are CheckString, reading files in several
 * encodings, walking a folder for script files, and Rescan, which scans every file found, saves
 * the list and reports counts, unreadable files and progress. The file also covers summary texts
 * in two languages, the scripts-folder lookup, and a random-text test that the reader always ends
 * and keeps its fields bounded.
 */
#include "core/Language.h"
#include "language/ScriptScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders first, so paths like "sub/deeper/d.d" can be written
    // directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Entries as "FIRST|SECOND|THIRD|FOURTH".
QStringList rows(const THelpList& list)
{
    QStringList out;
    for (const THelpItem& i : list.ITEMS)
        out.append(QStringList{i.FIRST, i.SECOND, i.THIRD, i.FOURTH}.join(u'|'));
    return out;
}

QStringList scanText(const QString& text)
{
    THelpList list;
    // 1252 is the code page the scanner is given for unmarked bytes that are not UTF-8.
    ScriptScanner scanner(1252);
    scanner.ScanText(text, "t.d", "/s/", list);
    return rows(list);
}

QString sep()
{
    // FILEPATH uses native separators, so expected paths are built with this.
    return QString(QDir::separator());
}

}  // namespace

TEST(ScriptScanner, DeclarationTable)
{
    struct Case {
        const char* name;
        QString text;
        QStringList entries;
    };
    // The fourth field holds the parameter list for func and instance, and the text from = through
    // the next ; for const; var gets ";" while class and prototype get an empty field. CheckString
    // runs on it, so tabs vanish ("=\t5;" gives "=5;") and a parameter list spread over two lines
    // is joined into one.
    const Case cases[] = {
        {"function at line 1 column 1", "func void Start()", {"func|void|Start|()"}},
        {"parameters keep their blanks, runs collapsed",
         "func int  Get ( var C_NPC slf )\r\n{ return 1; };",
         {"func|int|Get|( var C_NPC slf )"}},
        {"instance: empty second field",
         "instance PC_Hero(Npc_Default)\r\n{\r\n};",
         {"instance||PC_Hero|(Npc_Default)"}},
        {"const value from = to ;", "CONST INT MAX_CHAPTER\t=\t5;", {"CONST|INT|MAX_CHAPTER|=5;"}},
        {"a semicolon in a string cuts the value", "const string S = \"a;b\";", {"const|string|S|= \"a;"}},
        {"only the first name of a var list", "var int a, b, c;", {"var|int|a|;"}},
        {"class members are read as ordinary declarations",
         "class C_Foo {\r\n\tvar int x;\r\n\tvar string y[2];\r\n};",
         {"class||C_Foo|", "var|int|x|;", "var|string|y|;"}},
        {"prototype: name only, the body is read on",
         "prototype P(C_Npc) { var int z; };",
         {"prototype||P|", "var|int|z|;"}},
        {"parameter list over two lines is stored on one",
         "func void F(var int a,\r\n\t\tvar int b)",
         {"func|void|F|(var int a,var int b)"}},
        {"keywords inside strings count", "Print(\"var int broken\");", {"var|int|broken|;"}},
        {"locals are recorded like globals",
         "func void F() { var int local; const int C = 2; };",
         {"func|void|F|()", "var|int|local|;", "const|int|C|= 2;"}},
        {"comments are removed first", "// const int A = 1;\r\n/* func void B() */ var int c;", {"var|int|c|;"}},
        {"a keyword right after the value's ; is skipped with the caret's word",
         "const int a=1;const int b=2;\r\nconst int c=3;",
         {"const|int|a|=1;", "const|int|c|=3;"}},
        {"the value search runs on to the next =",
         "const int X;\r\nvar int y = 3;\r\nvar int z;",
         {"const|int|X|= 3;", "var|int|z|;"}},
        {"truncated declarations stop the reader", "var int ok;\r\nconst int", {"var|int|ok|;"}},
        {"non-ASCII names and Windows line ends",
         QString::fromUtf8("const int Größe = 1;\r\n"),
         {QString::fromUtf8("const|int|Größe|= 1;")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanText(c.text), c.entries);
    }
}

TEST(ScriptScanner, MissingBoundsGiveAnEmptyFourthFieldAndReadingGoesOn)
{
    struct Case {
        const char* name;
        QString text;
        QStringList entries;
    };
    // When the =, ;, ( or ) that a field needs is missing, the field stays empty and reading
    // resumes after the name, so later declarations are still found.
    const Case cases[] = {
        {"no = after a const", "const int X;\r\nfunc void F();", {"const|int|X|", "func|void|F|()"}},
        {"no ; after the =",
         "func void F();\r\nconst int X = 5\r\nclass C",
         {"func|void|F|()", "const|int|X|", "class||C|"}},
        {"no ( after a func", "func void F\r\nvar int v;", {"func|void|F|", "var|int|v|;"}},
        {"no ) after the (",
         "var int v;\r\ninstance I (C_Npc\r\nprototype P",
         {"var|int|v|;", "instance||I|", "prototype||P|"}},
        {"the name ends the text", "func void F", {"func|void|F|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scanText(c.text), c.entries);
    }
}

TEST(ScriptScanner, ReaderReportsPositions)
{
    // Two blanks put "func" at index 2 and "F" at index 12, so nameEnd 13 is the index just past
    // the name.
    const QString text = "  func void F(int a)";
    std::vector<ScannedDeclaration> found;
    ReadDeclarations(text, [&](const ScannedDeclaration& d) { found.push_back(d); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, DeclFunc);
    EXPECT_EQ(found[0].keywordAt, 2);
    EXPECT_EQ(found[0].nameEnd, 13);
}

TEST(ScriptScanner, CheckStringRemovesControlsAndCollapsesSpaces)
{
    // Tab, CR, LF and vertical tab are removed rather than replaced, which joins "var\tint" into
    // "varint"; runs of blanks then shrink to one, so "(  " becomes "( ".
    EXPECT_EQ(CheckString(QString("(  var\tint\r\n   a ,\x0B b  )")), QString("( varint a , b )"));
    EXPECT_EQ(CheckString(u""), QString());
}

TEST(ScriptScanner, ReadsCrLfWindows1252AndMarkedFiles)
{
    QTemporaryDir dir;
    // With no byte-order mark and no valid UTF-8, the bytes E4 F6 FC DF are decoded through code
    // page 1252 as äöüß.
    writeFile(dir.filePath("ansi.d"), "const string TXT_Sword = \"Schwert \xE4\xF6\xFC\xDF\";\r\nvar int x;\r\n");
    writeFile(dir.filePath("utf8.d"),
              "\xEF\xBB\xBF"
              "const string TXT_Ok = \"\xC3\xA4\";\n");
    // FF FE marks little-endian UTF-16; the 14 bytes after it hold the seven characters "class Z".
    writeFile(dir.filePath("utf16.d"), QByteArray("\xFF\xFE", 2) + QByteArray("c\0l\0a\0s\0s\0 \0Z\0", 14));
    THelpList list;
    ScriptScanner scanner(1252);
    for (const char* f : {"ansi.d", "utf8.d", "utf16.d"})
        EXPECT_EQ(scanner.ScanFile(dir.filePath(f), list), QString());
    // ScanFile appends, so the entries of all three files stand in scan order.
    EXPECT_EQ(rows(list), QStringList({QString::fromUtf8("const|string|TXT_Sword|= \"Schwert äöüß\";"), "var|int|x|;",
                                       QString::fromUtf8("const|string|TXT_Ok|= \"ä\";"), "class||Z|"}));
    EXPECT_EQ(list.ITEMS[0].FILENAME, QString("ansi.d"));
    EXPECT_EQ(list.ITEMS[0].FILEPATH, QDir::toNativeSeparators(dir.path()) + sep());
    // A missing file returns an error text and adds nothing.
    EXPECT_FALSE(scanner.ScanFile(dir.filePath("missing.d"), list).isEmpty());
    EXPECT_EQ(list.ITEMS.size(), 4u);
}

TEST(ScriptScanner, FolderWalk)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    // Besides plain scripts, the set holds an upper-case extension, hidden files and folders,
    // other extensions, a folder named like a script, a folder starting with an underscore and a
    // name with a blank before ".d".
    for (const char* f : {"b.d", "A.d", "SCRIPT.D", ".hidden.d", ".git/x.d", "sub/c.d", "sub/deeper/d.d", "x.dd",
                          "Z.txt", "folder.d/e.d", "_intern/f.d", "PAL_254_Wache .d"})
        writeFile(root + f, "var int x;");
    ASSERT_TRUE(QFile::link(root, root + "sub/loop"));  // a link back to the top is walked once only
    ASSERT_TRUE(QFile::link(root, root + "sub/loop2"));
    ASSERT_TRUE(QFile::link(root + "sub/deeper", root + "sub/zdeeper"));  // a second way into a folder
#ifdef Q_OS_UNIX
    ASSERT_EQ(mkfifo(QFile::encodeName(root + "sub/pipe.d").constData(), 0600), 0);  // reading it would wait for ever
#endif

    QStringList files;
    ScanFolder(dir.path(), &files);
    QStringList relative;
    for (const QString& f : files)
        relative.append(f.mid(root.size()));
    // The expected list keeps only names ending in lower-case ".d" and skips hidden entries and
    // the pipe. It lists folder.d both as an entry and through its file, and visits the linked
    // folders once. Names compare in upper case, which puts A.d before b.d and _intern after sub.
    EXPECT_EQ(relative, QStringList({"A.d", "b.d", "folder.d", "folder.d/e.d", "PAL_254_Wache .d", "sub/c.d",
                                     "sub/deeper/d.d", "_intern/f.d"}));
    QStringList none;
    // A folder that does not exist yields an empty list rather than an error.
    ScanFolder(root + "no such folder", &none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(ScriptScanner, RescanSavesCountsAndReports)
{
    QTemporaryDir dir;
    const QString scripts = dir.filePath("Scripts");
    writeFile(scripts + "/a.d", "func void Foo() {};\r\nconst int MAX = 5;\r\n");
    writeFile(scripts + "/b/b.d",
              "FUNC VOID FOO() {};\r\ninstance Hero(C_Npc) { var int v; };\r\n"
              "prototype Proto(C_Npc) {};\r\nclass C_X { };\r\n");
    writeFile(scripts + "/tiny.d", "int;");
    // The folder dir.d counts as one of the four files and ends up as the one unreadable entry;
    // tiny.d is read but declares nothing.
    QDir().mkpath(scripts + "/dir.d");  // listed like a file, and cannot be read as one

    THelpList list;
    // This old entry and LASTFOUND 3 show that Rescan replaces the list contents and resets
    // LASTFOUND.
    list.HelpListItemNew("old", "", "Old", "", "o.d", "/");
    list.LASTFOUND = 3;
    std::vector<std::pair<int, int>> progress;
    const QString out = dir.filePath("data/hlp_lst.dat");
    const RescanReport r =
        Rescan(scripts, list, out, 1252, [&](int done, int total, QStringView) { progress.emplace_back(done, total); });

    EXPECT_EQ(r.files, 4);
    EXPECT_EQ(r.entries, 7);
    // The seven entries are Foo, MAX, FOO, Hero, its member v, Proto and C_X; stats counts them
    // per kind in the order const, var, func, instance, prototype, class.
    EXPECT_EQ(r.stats, (std::array<int, DeclKindCount>{1, 1, 2, 1, 1, 1}));
    EXPECT_EQ(r.unreadable.size(), 1);
    EXPECT_EQ(r.saveError, QString());
    EXPECT_EQ(list.LASTFOUND, -1);
    EXPECT_EQ(list.GetHelpListItemIndex(u"foo"), 0);  // a.d comes first
    EXPECT_EQ(list.ITEMS[0].FILENAME, QString("a.d"));
    // The callback fires once with 0 done before the first file, then once after each of the four
    // files.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    THelpList loaded;
    ASSERT_TRUE(HelpListLoad(loaded, out).ok());
    EXPECT_EQ(loaded.ITEMS, list.ITEMS);

    // The kind names stay in English while the labels come from the language text; time is shown
    // as minutes and whole seconds.
    EXPECT_EQ(RescanSummary(r, LanguageText()),
              QString("Files scanned: 4. Declarations found: 7. (const: 1, var: 1, func: 2, instance: 1, prototype: 1, "
                      "class: 1) - Time: 0m 0s"));
}

TEST(ScriptScanner, EmptyFolderSavesZeroAndSummaryUsesLanguageLines)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("empty"));
    THelpList list;
    // Without a code page or callback the defaults are used; an empty folder still writes a file
    // holding only the zero count.
    const RescanReport r = Rescan(dir.filePath("empty"), list, dir.filePath("h.dat"));
    EXPECT_EQ(r.files, 0);
    EXPECT_EQ(r.entries, 0);
    EXPECT_EQ(readFile(dir.filePath("h.dat")), QByteArray("0\r\n"));

    RescanReport timed = r;
    timed.elapsedMs = 125999;  // whole seconds only: 2 minutes 5 seconds
    // Only the four lines the rescan texts read are filled: 360 for the start text, 364 for the
    // time label, and 1097 and 1098 for the file and declaration labels.
    QStringList lines(1099);
    lines[360] = "Durchsuche";
    lines[364] = "Dauer";
    lines[1097] = "Eingelesene Dateien";
    lines[1098] = "Gefundene Deklarationen";
    LanguageText german;
    german.setLines(lines);
    // The start text is the language line followed by " ...".
    EXPECT_EQ(RescanStartText(german), QString("Durchsuche ..."));
    EXPECT_EQ(RescanSummary(timed, german),
              QString("Eingelesene Dateien: 0. Gefundene Deklarationen: 0. (const: 0, var: 0, func: 0, instance: 0, "
                      "prototype: 0, class: 0) - Dauer: 2m 5s"));
    EXPECT_EQ(RescanStartText(LanguageText()), QString("Scanning script files ..."));
}

TEST(ScriptScanner, ScriptsFolderIgnoresLetterCase)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("game/_WORK/data/SCRIPTS"));
    // Each existing part of the path is matched whatever its case; when the last part is missing,
    // "Scripts" is appended to the parts that were found.
    EXPECT_EQ(ScriptsFolderOf(dir.filePath("game")), dir.filePath("game/_WORK/data/SCRIPTS"));
    QDir().mkpath(dir.filePath("other/_work/Data"));
    EXPECT_EQ(ScriptsFolderOf(dir.filePath("other")), dir.filePath("other/_work/Data/Scripts"));
}

// Random texts built from the pieces declarations are made of: the reader must end, and every fourth
// field must be empty or run from its opening to its closing character.
TEST(ScriptScanner, ReaderEndsAndKeepsFieldsWellFormedOnAnyText)
{
    const QStringList pieces = {"const ", "var ", "func ", "instance ", "prototype ", "class ", "int ", "x ",
                                "Name",   "=",    ";",     "(",         ")",          "/*",     "*/",   "//",
                                "\r\n",   "\n",   " ",     "\t",        "\"",         "\x0B"};
    // A fixed seed makes every run produce the same 3000 texts; the shift drops the low bits,
    // which are the weakest in this kind of generator.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Each text has 0 to 39 pieces.
        const int length = int(next() % 40);
        for (int i = 0; i < length; ++i)
            text += pieces[qsizetype(next() % quint32(pieces.size()))];
        THelpList list;
        ScriptScanner scanner(1252);
        scanner.ScanText(text, "r.d", "/", list);
        for (const THelpItem& item : list.ITEMS) {
            SCOPED_TRACE(text.toStdString());
            const QString kind = item.FIRST.toUpper();
            // Empty fields and var entries have no opening character to check, so they are
            // skipped.
            if (item.FOURTH.isEmpty() || kind == "VAR")
                continue;
            const bool isConst = kind == "CONST";
            // This assertion expects prototype and class entries never to reach here with a
            // non-empty fourth field.
            ASSERT_TRUE(kind == "CONST" || kind == "FUNC" || kind == "INSTANCE") << kind.toStdString();
            EXPECT_TRUE(item.FOURTH.startsWith(isConst ? u'=' : u'('));
            EXPECT_TRUE(item.FOURTH.endsWith(isConst ? u';' : u')'));
        }
    }
}
