/*
 * Builds the highlighter's two word lists from script files, sorts them, and reads and writes them
 * as UTF-8 files with one name per line. For each file, BuildWordLists strips comments with the
 * scanner's removal and runs ReadDeclarations over the result. It places each declaration by its
 * brace depth (DepthWalker) and by whether it lies in a class body (bodyAfter). NameSet removes
 * duplicates case-insensitively and keeps each name's first spelling. Called names come from the
 * raw text through collectCalls. After the last file, instances are traced through prototype
 * chains to C_ITEM, called names that nothing declares become externals, and keywords and names
 * already among the objects are filtered out before sorting.
 */
#include "language/WordLists.h"

#include "core/CodePage.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "language/TextStepping.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Accepts any Unicode letter or digit, unlike the ASCII-only test in collectCalls; only the
// further names of a var list are read with it.
bool isIdentChar(QChar c)
{
    return c == u'_' || c.isLetterOrNumber();
}

// Functions that belong to one story rather than to the vocabulary: dialogs and per-character routines.
bool isStoryFunction(const QString& name)
{
    const QString upper = AsciiUpper(name);
    return upper.startsWith(QLatin1String("DIA_")) || upper.startsWith(QLatin1String("RTN_"));
}

// Names in first-found order with their first spelling. Keys are fully upper-cased, so that names that differ
// only in the case of non-ASCII letters are one name too.
class NameSet {
public:
    // The key goes through the full QString::toUpper, so "äpfel" and "Äpfel" are one name; the
    // first spelling wins, and a duplicate leaves both maps unchanged and returns false.
    bool add(QStringView name)
    {
        const QString key = name.toString().toUpper();
        if (index_.contains(key))
            return false;
        index_.insert(key, name.toString());
        order_.append(key);
        return true;
    }
    // Upper-cases the key itself, so any spelling can be passed.
    bool contains(const QString& key) const { return index_.contains(key.toUpper()); }
    // Walks order_, so names come back in first-found order; `keep` sees the upper-cased key and
    // the stored spelling is returned.
    QStringList spellings(const std::function<bool(const QString& key)>& keep) const
    {
        QStringList out;
        for (const QString& key : order_)
            if (keep(key))
                out.append(index_.value(key));
        return out;
    }

private:
    QHash<QString, QString> index_;
    QStringList order_;
};

// Brace depth at increasing offsets of one text, braces inside strings not counted.
class DepthWalker {
public:
    explicit DepthWalker(QStringView text) : t_(text) {}
    // pos_ only moves forward, so offsets must rise from call to call; a smaller offset gets the
    // depth at the furthest point already read. In "func f() { const x", the depth at "const" is
    // 1. A string ends at its closing quote or a line break, and a stray "}" keeps the depth at 0.
    int depthAt(qsizetype offset)
    {
        while (pos_ < offset && pos_ < t_.size()) {
            const QChar c = t_[pos_++];
            if (inString_) {
                if (c == u'"' || IsLineBreakChar(c))
                    inString_ = false;
            } else if (c == u'"') {
                inString_ = true;
            } else if (c == u'{') {
                ++depth_;
            } else if (c == u'}') {
                depth_ = std::max(0, depth_ - 1);
            }
        }
        return depth_;
    }

private:
    QStringView t_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    bool inString_ = false;
};

// The body of a class: from the first "{" after `from` to its matching "}" (or the text end).
std::pair<qsizetype, qsizetype> bodyAfter(QStringView t, qsizetype from)
{
    // Without any "{" it returns {-1, -1}, which no keyword offset can lie strictly between, so no
    // declaration is taken as a member. An unclosed body runs to the text end.
    const qsizetype open = t.indexOf(u'{', from);
    if (open < 0)
        return {-1, -1};
    int depth = 0;
    bool inString = false;
    for (qsizetype i = open; i < t.size(); ++i) {
        const QChar c = t[i];
        if (inString) {
            if (c == u'"' || IsLineBreakChar(c))
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return {open, i};
        }
    }
    return {open, t.size()};
}

qsizetype skipBlanks(QStringView t, qsizetype p)
{
    while (p < t.size() && (t[p] == u' ' || t[p] == u'\t' || IsLineBreakChar(t[p])))
        ++p;
    return p;
}

// The further names of "var int a[2], b, c;" after the first name's end.
QStringList moreVarNames(QStringView t, qsizetype p)
{
    // For "var int a[2], b, c;" with p just after "a", the "[2]" is skipped, then "," and "b" are
    // read, then "c", and ";" stops the loop, giving {"b", "c"}. A "[" with no "]", or a comma
    // with no name after it, also ends the list.
    QStringList names;
    while (true) {
        p = skipBlanks(t, p);
        if (p < t.size() && t[p] == u'[') {
            const qsizetype close = t.indexOf(u']', p);
            if (close < 0)
                break;
            p = skipBlanks(t, close + 1);
        }
        if (p >= t.size() || t[p] != u',')
            break;
        p = skipBlanks(t, p + 1);
        const qsizetype start = p;
        while (p < t.size() && isIdentChar(t[p]))
            ++p;
        if (p == start)
            break;
        names.append(t.mid(start, p - start).toString());
    }
    return names;
}

// "( C_Item )" -> "C_ITEM".
QString baseOf(QStringView bracketed)
{
    QStringView inner = bracketed;
    if (inner.startsWith(u'('))
        inner = inner.mid(1);
    if (inner.endsWith(u')'))
        inner.chop(1);
    return AsciiUpper(inner.trimmed().toString());
}

// Names called as "Name(" or "Name (": ASCII identifiers outside strings and comments. Unlike the scanner's
// comment removal this reads the text once from left to right, as the script compiler does, so comment
// markers inside strings or other comments do not count.
void collectCalls(QStringView t, NameSet& calls)
{
    // A digit may continue an identifier but not start one.
    const auto asciiIdent = [](QChar c, bool first) {
        const char16_t u = c.unicode();
        return u == u'_' || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (!first && u >= u'0' && u <= u'9');
    };
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = t[i];
        // A string ends at its closing quote or at a line break; the final ++i steps past that
        // character.
        if (c == u'"') {
            ++i;
            while (i < n && t[i] != u'"' && !IsLineBreakChar(t[i]))
                ++i;
            ++i;
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'/') {
            while (i < n && !IsLineBreakChar(t[i]))
                ++i;
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
            const qsizetype close = t.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (asciiIdent(c, true) && (i == 0 || !IsWordChar(t[i - 1]))) {
            qsizetype e = i;
            while (e < n && asciiIdent(t[e], false))
                ++e;
            qsizetype p = e;
            while (p < n && (t[p] == u' ' || t[p] == u'\t'))
                ++p;
            // The name must also end at a non-word character: in "foo$bar (" the run stops at "$",
            // a word character, so nothing is added.
            if (p < n && t[p] == u'(' && (e == n || !IsWordChar(t[e])))
                calls.add(t.mid(i, e - i));
            i = e;
        } else {
            ++i;
        }
    }
}

}  // namespace

const QStringList& ScriptKeywords()
{
    static const QStringList words = {
        QStringLiteral("BOOL"),   QStringLiteral("CLASS"),     QStringLiteral("CONST"),    QStringLiteral("ELSE"),
        QStringLiteral("END"),    QStringLiteral("ENUM"),      QStringLiteral("FILE"),     QStringLiteral("FLOAT"),
        QStringLiteral("FUNC"),   QStringLiteral("HERO"),      QStringLiteral("IF"),       QStringLiteral("INSTANCE"),
        QStringLiteral("INT"),    QStringLiteral("ITEM"),      QStringLiteral("ITEMS"),    QStringLiteral("NULL"),
        QStringLiteral("OTHER"),  QStringLiteral("PROTOTYPE"), QStringLiteral("RAWFLOAT"), QStringLiteral("REPEAT"),
        QStringLiteral("RETURN"), QStringLiteral("SELF"),      QStringLiteral("SLF"),      QStringLiteral("STRING"),
        QStringLiteral("STRUCT"), QStringLiteral("THIS"),      QStringLiteral("TYPEDEF"),  QStringLiteral("VAR"),
        QStringLiteral("VICTIM"), QStringLiteral("VOID"),      QStringLiteral("WHILE"),
    };
    return words;
}

bool IsScriptKeyword(QStringView word)
{
    // Built on the first call. Only ASCII letters are upper-cased before lookup.
    static const QSet<QString> set(ScriptKeywords().begin(), ScriptKeywords().end());
    return set.contains(AsciiUpper(word.toString()));
}

WordListSet BuildWordLists(const QStringList& files, int ansiCodePage, const ProgressFn& progress)
{
    WordListSet result;
    // Zero or a negative code page falls back to the system's ANSI code page.
    const int codePage = ansiCodePage > 0 ? ansiCodePage : CodePage::systemAnsiCodePage();

    NameSet constants;
    NameSet objects;
    NameSet calls;
    QSet<QString> declared;                              // every declared name, any kind and depth
    QHash<QString, QString> prototypeBase;               // prototype -> its class or prototype, upper case
    std::vector<std::pair<QString, QString>> instances;  // name as written, base upper-cased

    for (int f = 0; f < files.size(); ++f) {
        // Called before each file, with the number of files finished so far.
        if (progress)
            progress(f, int(files.size()), files[f]);
        auto read = TextFile::readText(files[f], codePage);
        // An unreadable file adds neither declarations nor calls; only its error is kept.
        if (!read.ok()) {
            result.problems.append(read.error);
            continue;
        }
        const QString text = RemoveScannerComments(read.value.text);
        const QStringView t(text);
        // The depth walker and class bodies are made fresh for each file, so braces never carry
        // over between files.
        DepthWalker depth(t);
        std::vector<std::pair<qsizetype, qsizetype>> classBodies;

        ReadDeclarations(t, [&](const ScannedDeclaration& d) {
            // Every name goes in here, whatever its kind or depth, so locals and story functions
            // are never counted as externals either.
            declared.insert(d.third.toString().toUpper());
            const bool topLevel = depth.depthAt(d.keywordAt) == 0;
            // Only class bodies found earlier in this file count, and the offset must lie strictly
            // between the braces.
            const bool inClass = std::any_of(classBodies.begin(), classBodies.end(), [&](const auto& body) {
                return d.keywordAt > body.first && d.keywordAt < body.second;
            });
            switch (d.kind) {
            case DeclConst:
                if (topLevel) {
                    ++result.constNames;
                    constants.add(d.third);
                }
                break;
            case DeclVar:
                // Top-level and function-local vars are ignored; only class members are taken,
                // with every name of a var list.
                if (inClass) {
                    QStringList names = moreVarNames(t, d.nameEnd);
                    names.prepend(d.third.toString());
                    for (const QString& n : names) {
                        declared.insert(n.toUpper());
                        ++result.classMembers;
                        objects.add(n);
                    }
                }
                break;
            case DeclFunc:
                if (topLevel && !isStoryFunction(d.third.toString())) {
                    ++result.functions;
                    objects.add(d.third);
                }
                break;
            case DeclInstance:
                // An empty fourth field gives an empty base, which never resolves to C_ITEM.
                if (topLevel)
                    instances.emplace_back(d.third.toString(), baseOf(d.fourth));
                break;
            case DeclPrototype:
                if (topLevel) {
                    ++result.prototypes;
                    objects.add(d.third);
                    // The reader leaves a prototype's base out; it follows the name in brackets.
                    const qsizetype open = skipBlanks(t, d.nameEnd);
                    // Only a "(" as the next non-blank after the name is read, up to the first
                    // ")".
                    if (open < t.size() && t[open] == u'(') {
                        const qsizetype close = t.indexOf(u')', open);
                        if (close > open)
                            prototypeBase.insert(AsciiUpper(d.third.toString()), baseOf(t.mid(open, close + 1 - open)));
                    }
                }
                break;
            case DeclClass:
                if (topLevel) {
                    ++result.classes;
                    objects.add(d.third);
                    classBodies.push_back(bodyAfter(t, d.nameEnd));
                }
                break;
            default: break;
            }
        });

        // Reads the raw text, not the comment-free text, because collectCalls skips strings and
        // comments itself in a single pass.
        collectCalls(read.value.text, calls);
    }
    if (progress)
        progress(int(files.size()), int(files.size()), {});

    // Item instances, through any chain of prototypes.
    for (const auto& [name, base] : instances) {
        QString cls = base;
        // The 32-hop limit ends cyclic chains. With X based on P1, P1 on P2 and P2 on C_ITEM, two
        // hops reach C_ITEM.
        for (int hops = 0; hops < 32 && prototypeBase.contains(cls); ++hops)
            cls = prototypeBase.value(cls);
        if (cls == QLatin1String("C_ITEM")) {
            ++result.itemInstances;
            constants.add(name);
        }
    }
    const QStringList externals =
        calls.spellings([&](const QString& key) { return !declared.contains(key) && !IsScriptKeyword(key); });
    for (const QString& name : externals) {
        ++result.externals;
        objects.add(name);
    }

    const auto notKeyword = [](const QString& key) { return !IsScriptKeyword(key); };
    result.objects = objects.spellings(notKeyword);
    // Constants that are also objects are dropped here, so a name found both ways stays only in
    // the objects; the counters still include it twice.
    result.constants =
        constants.spellings([&](const QString& key) { return notKeyword(key) && !objects.contains(key); });
    SortWords(result.constants);
    SortWords(result.objects);
    return result;
}

void SortWords(QStringList& words)
{
    // Letter case is ignored first, and ties go by code unit order, so "ABC" comes before "abc".
    const auto order = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    const bool ascii = std::all_of(words.cbegin(), words.cend(), [](const QString& w) {
        return std::all_of(w.cbegin(), w.cend(), [](QChar c) { return c.unicode() < 128; });
    });
    if (!ascii) {
        std::sort(words.begin(), words.end(), order);
        return;
    }
    // ASCII words, the usual case: letter case ignored is the order of the lower-cased words, which are made
    // once instead of at every comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(words.size()));
    for (QString& w : words)
        keyed.emplace_back(AsciiLower(w), std::move(w));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    for (qsizetype i = 0; i < words.size(); ++i)
        words[i] = std::move(keyed[size_t(i)].second);
}

QStringList ReadWordList(const QString& path, QString* error)
{
    auto bytes = TextFile::readBytes(path);
    if (!bytes.ok()) {
        if (error)
            *error = bytes.error;
        return {};
    }
    QStringList words;
    // Always decoded as UTF-8; trimming also removes the CR of CRLF files and surrounding blanks.
    for (const QString& line : QString::fromUtf8(bytes.value).split(u'\n')) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QString WriteWordList(const QString& path, const QStringList& words)
{
    // Creates the parent folder first; a failure there surfaces as the error from writeBytes.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray out;
    for (const QString& w : words) {
        out += w.toUtf8();
        // Every name, the last one included, ends with an LF.
        out += '\n';
    }
    return TextFile::writeBytes(path, out);
}
