// Spell checking over the game's dialogue scripts in the shared corpus, against the hunspell program over a
// file holding exactly the words the check reads; and the re-check after one keystroke in a long dialogue
// file. Run by hand: build/bench/bin/spell_bench (needs the corpus, de_DE and the hunspell program).
#include "core/TextFile.h"
#include "language/spelling/SpellCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const SpellRegions kStringsAndComments{false, true, true, true};

const QStringList& dialogueTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        QDirIterator it(QStringLiteral(MERVALIND_CORPUS "/gothic2/_work/Data/Scripts/Content/Story/Dialoge"),
                        {QStringLiteral("*.d")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const auto read = TextFile::readText(it.next(), 1252);
            if (read.ok())
                list << read.value.text;
        }
        return list;
    }();
    return texts;
}

QStringList folders()
{
    return SpellLanguages::searchFolders(QDir::currentPath());
}

// The words the check reads, one per line, for the hunspell program.
QString wordsFile(QTemporaryDir& dir)
{
    QByteArray words;
    for (const QString& text : dialogueTexts())
        walkSpellWords(text, kStringsAndComments, 0, INT_MAX,
                       [&](const SpellWord& w) { words += w.word.toUtf8() + '\n'; });
    const QString path = dir.filePath(QStringLiteral("words.txt"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(words);
    return path;
}

// The whole check as the command line runs it: loading the dictionary, then every file.
void BM_SpellCheckDialogues(benchmark::State& state)
{
    if (dialogueTexts().isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    qsizetype misspelled = 0;
    for (auto _ : state) {
        QString error;
        auto session =
            SpellLanguageSession::open(*SpellLanguages::byDictionary(QStringLiteral("de_DE")), folders(), &error);
        if (!session) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        misspelled = 0;
        for (const QString& text : dialogueTexts())
            misspelled += checkSpelling(text, kStringsAndComments, 0, INT_MAX, [&](const QString& w) {
                              return session->IsKnownWord(w);
                          }).places.size();
    }
    state.counters["misspelled"] = double(misspelled);
    state.counters["files"] = double(dialogueTexts().size());
}
BENCHMARK(BM_SpellCheckDialogues)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_HunspellProgramSameWords(benchmark::State& state)
{
    if (dialogueTexts().isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const SpellLanguages::DictionaryFiles files = SpellLanguages::locate(QStringLiteral("de_DE"), folders());
    QTemporaryDir dir;
    const QString words = wordsFile(dir);
    QString dictionary = files.dic;
    dictionary.chop(4);
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("hunspell"), {QStringLiteral("-i"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
                                             QStringLiteral("-d"), dictionary, words});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("hunspell did not run");
            return;
        }
    }
}
BENCHMARK(BM_HunspellProgramSameWords)->Unit(benchmark::kMillisecond)->MinTime(3);

// One keystroke in a 10,000-line dialogue file: the automatic check reads the lines in view (50 + 2) and the
// edited line is searched for the misspelled words again.
void BM_KeystrokeRecheck(benchmark::State& state)
{
    if (dialogueTexts().isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    QStringList lines;
    for (const QString& text : dialogueTexts()) {
        lines << TextFile::splitLines(text);
        if (lines.size() >= 10000)
            break;
    }
    lines = lines.mid(0, 10000);
    QString error;
    auto session =
        SpellLanguageSession::open(*SpellLanguages::byDictionary(QStringLiteral("de_DE")), folders(), &error);
    if (!session) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const int firstVisible = 5000;
    int n = 0;
    for (auto _ : state) {
        // The keystroke: one letter more in a line in view.
        lines[firstVisible + 10] += QChar(u'a' + (n++ % 26));
        QString visible;
        for (int l = firstVisible; l < firstVisible + 52; ++l)
            visible += lines[l] + QStringLiteral("\r\n");
        const SpellCheckResult r = checkSpelling(visible, kStringsAndComments, 0, INT_MAX,
                                                 [&](const QString& w) { return session->IsKnownWord(w); });
        qsizetype marks = 0;
        for (const QString& term : r.terms)
            marks += wholeWordOccurrences(lines[firstVisible + 10], term).size();
        benchmark::DoNotOptimize(marks);
    }
}
BENCHMARK(BM_KeystrokeRecheck)->Unit(benchmark::kMicrosecond);

}  // namespace
