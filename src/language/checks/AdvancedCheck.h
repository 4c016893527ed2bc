#pragma once

#include "language/ScriptBuffer.h"
#include "language/checks/SyntaxCheck.h"
#include "language/checks/SyntaxResults.h"

#include <QHash>
#include <QString>

#include <array>
#include <vector>

class LanguageText;

// Lexer states of the advanced check.
enum LexPhase : int { PHASEVOID = 0, PHASECOMSHORT = 1, PHASECOMLONG = 2, PHASESTRING = 3 };

// Kinds of result lines.
enum ProblemType : int { PTERROR = 0, PTWARNING = 1, PTSECONDLINE = 2 };

// One AI_Output call: its id (the last string closed on the call's line), the line comment with the spoken
// text, where it is.
struct TOutputItem {
    QString NAME;
    QString NAMEUP;
    int LINE = 0;
    QString TEXT;
    QString FILENAME;      // full path
    bool hasText = false;  // the line ended with a comment
};

// The output items of a run, with the commented ones indexed by id so that each new one finds its earlier
// uses at once.
class OutputItems {
public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const TOutputItem& operator[](size_t i) const { return items_[i]; }
    TOutputItem& back() { return items_.back(); }
    void push_back(TOutputItem item) { items_.push_back(std::move(item)); }
    void clear()
    {
        items_.clear();
        byName_.clear();
    }
    // Room for this many ids, so a run over a whole scripts folder does not grow the index step by step.
    void reserve(qsizetype ids) { byName_.reserve(ids); }
    // The indices of the earlier commented items with this NAMEUP, oldest first; then records `index` among them.
    std::vector<size_t>& commentedWithName(const QString& nameUp) { return byName_[nameUp]; }

private:
    std::vector<TOutputItem> items_;
    QHash<QString, std::vector<size_t>> byName_;
};

using OUTPUTITEMS = OutputItems;

// The problems the advanced check tells apart, for counting.
enum class AdvancedProblem : int {
    MissingSemicolonOrElse,
    DialogLineWithoutComment,
    MoreClosingRound,
    MoreClosingBraces,
    SameIdDifferentText,
    StringNotClosed,
    BlockCommentNotClosed,
    RepeatedOutputName,  // one output name twice in a file, also with the same text
    Count
};

using ProblemTally = std::array<int, size_t(AdvancedProblem::Count)>;

// The English name of a problem kind for reports of the command line.
const char* ProblemKindName(AdvancedProblem kind);

// The advanced check: one pass over the text, character by character. Finds a "}" followed by a token other
// than ";" or "else", unbalanced closing brackets and braces, strings not closed on their line, a block
// comment left open, AI_Output lines without the comment that carries the spoken text, and output ids used
// with two different texts, also across the files whose items are in `outputs`. In single-file mode
// (append false) the panel and `outputs` are emptied first and the header and summary always appear.
SyntaxCounts SyntaxCheckA(const QString& text, const QString& path, bool append, SyntaxResults& results,
                          OUTPUTITEMS& outputs, const LanguageText& lang, ProblemTally* tally = nullptr);
SyntaxCounts SyntaxCheckA(const ScriptBuffer& editor, const QString& path, bool append, SyntaxResults& results,
                          OUTPUTITEMS& outputs, const LanguageText& lang, ProblemTally* tally = nullptr);

// A result line of the advanced check: "Error: message (line n)".
QString AdvancedProblemText(const QString& message, int line, ProblemType type, const LanguageText& lang);
