/*
 * Runs the advanced check in one left-to-right pass. AdvancedChecker keeps a lexer phase (code,
 * line comment, block comment or string) and handles each character, or a run of plain characters,
 * by that phase. A word is tested when a non-word character or line break closes it; this drives
 * the rule that a "}" must be followed by ";" or "else", and it opens a dialogue line on
 * AI_Output. The end of each line either warns about a dialogue line without a comment or passes
 * the comment to compareOutputItem, which compares it with earlier items that have the same id in
 * the shared OUTPUTITEMS.
 */
#include "language/checks/AdvancedCheck.h"

#include "core/Language.h"
#include "language/checks/CheckLines.h"

#include <QScopeGuard>

namespace {

constexpr QChar kQuote = u'"';

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Only ASCII letters, digits and "_" count, so a name that contains any other letter is read as
// separate words around it.
bool isWordPart(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// SyntaxCheckA builds one checker per text and calls run once; phase, line number, depths and
// counts get their starting values only here.
class AdvancedChecker {
public:
    AdvancedChecker(const QString& text, const QString& path, SyntaxResults& results, OUTPUTITEMS& outputs,
                    const LanguageText& lang, ProblemTally* tally)
        : text_(text), path_(path), results_(results), outputs_(outputs), lang_(lang), tally_(tally)
    {
    }

    SyntaxCounts run();

private:
    void writeProblem(const QString& message, int line, ProblemType type, AdvancedProblem kind, const QString& path);
    // Reports at the current line of the checked file, with the message taken from the language
    // table.
    void writeProblem(int messageLine, ProblemType type, AdvancedProblem kind)
    {
        writeProblem(lang_.GetLangString(messageLine), line_, type, kind, path_);
    }
    void TestWords(qsizetype end);
    // The number of lines of the text; a line break at its very end starts no further line.
    int lastLine() const
    {
        // Example: for "a\nb\n" line_ ends at 3 but the text has 2 lines; for "a\nb" line_ ends at
        // 2 and is returned as it is.
        const bool endsWithBreak = !text_.isEmpty() && isBreak(text_.back());
        return endsWithBreak ? line_ - 1 : line_;
    }
    void ShouldSemicolonOrElseFollow();
    void endOfLine();
    void compareOutputItem();

    const QString& text_;
    const QString& path_;
    SyntaxResults& results_;
    OUTPUTITEMS& outputs_;
    const LanguageText& lang_;
    ProblemTally* tally_;

    // One of the LexPhase values; a string or line comment never reaches past its line, but a
    // block comment can.
    int phase_ = PHASEVOID;
    // 1-based; it rises once per line break, and "\r\n" counts as a single break.
    int line_ = 1;
    // Nesting depths of "(" and "{"; they are reset to 0 after an excess closing one is reported,
    // so they never go negative.
    int round_ = 0;
    int braces_ = 0;
    // Set by "}" and kept until the next token: ";" or "else" clears it, and any other word,
    // string or ( ) { } , . reports it. Comments and other symbols leave it as it is.
    bool afterBrace_ = false;
    // Open from an AI_Output word to the end of that line in code or in its line comment; its item
    // is always outputs_.back().
    bool inDialogLine_ = false;
    qsizetype wordStart_ = -1;  // the current word runs from here to the character being looked at
    qsizetype stringStart_ = 0;
    qsizetype commentStart_ = -1;  // the comment text of a dialogue line, while one is read
    QString comment_;
    SyntaxCounts counts_;
};

// A PTSECONDLINE line only points at the other place of a pair, so it is neither counted as an
// error or warning nor tallied; a pair adds one to each count.
void AdvancedChecker::writeProblem(const QString& message, int line, ProblemType type, AdvancedProblem kind,
                                   const QString& path)
{
    results_.Syntax_AddFileName(path_, lang_);
    results_.Syntax_AddLine(AdvancedProblemText(message, line, type, lang_), line, path);
    if (type == PTERROR)
        ++counts_.errors;
    else if (type == PTWARNING)
        ++counts_.warnings;
    if (tally_ && type != PTSECONDLINE)
        ++(*tally_)[size_t(kind)];
}

// Called before every token that is not ";" or "else". Clearing the flag means each "}" is
// reported at most once.
void AdvancedChecker::ShouldSemicolonOrElseFollow()
{
    if (!afterBrace_)
        return;
    afterBrace_ = false;
    writeProblem(CheckLine::MissingSemicolonOrElse, PTERROR, AdvancedProblem::MissingSemicolonOrElse);
}

void AdvancedChecker::TestWords(qsizetype end)
{
    if (wordStart_ < 0)
        return;
    // The word runs from wordStart_ up to, but not including, end.
    const QStringView word = QStringView(text_).mid(wordStart_, end - wordStart_);
    wordStart_ = -1;
    // The comparison ignores case, so "ELSE" also accepts the brace.
    if (word.size() == 4 && word.compare(u"else", Qt::CaseInsensitive) == 0) {
        afterBrace_ = false;
        return;
    }
    // Any other word after "}" is reported first, so "} AI_Output" both reports the brace and
    // opens a dialogue line.
    ShouldSemicolonOrElseFollow();
    if (word.size() == 9 && word.compare(u"AI_OUTPUT", Qt::CaseInsensitive) == 0) {
        inDialogLine_ = true;
        // The item gets its line and file now; NAME follows from strings closed later on this
        // line, and TEXT from the line comment.
        TOutputItem item;
        item.LINE = line_;
        item.FILENAME = path_;
        outputs_.push_back(std::move(item));
    }
}

void AdvancedChecker::compareOutputItem()
{
    // Only called while inDialogLine_ is set, so the item opened by the last AI_Output exists.
    TOutputItem& item = outputs_.back();
    item.TEXT = comment_;
    item.hasText = true;
    if (item.NAMEUP.isEmpty())
        return;  // a call without an id string, such as the declaration of AI_Output itself
    // Indices of commented items with the same upper-cased id from this file and from every
    // earlier file of an append run.
    std::vector<size_t>& earlier = outputs_.commentedWithName(item.NAMEUP);
    const size_t index = outputs_.size() - 1;
    // The guard records this item only after the search below has finished, so the search never
    // meets the item itself, and it records it on every path from here on.
    const auto remember = qScopeGuard([&] { earlier.push_back(index); });
    const TOutputItem* sameFile = nullptr;  // the newest earlier use in this file
    // Newest first. The first earlier use with a different text ends the search with a single
    // warning pair.
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        const TOutputItem& other = outputs_[*it];
        if (!sameFile && other.FILENAME == item.FILENAME)
            sameFile = &other;
        if (other.TEXT == item.TEXT)
            continue;
        writeProblem(lang_.GetLangString(CheckLine::SameIdOutputId) + u' ' + kQuote + item.NAME + kQuote + u' ' +
                         lang_.GetLangString(CheckLine::SameIdDifferentText) + u'!',
                     item.LINE, PTWARNING, AdvancedProblem::SameIdDifferentText, path_);
        writeProblem(
            lang_.GetLangString(CheckLine::OtherUseInFile) + u' ' + kQuote + FileNameOf(other.FILENAME) + kQuote + u'.',
            other.LINE, PTSECONDLINE, AdvancedProblem::SameIdDifferentText, other.FILENAME);
        return;
    }
    // The same text twice is still two lines that the game speaks from one subtitle and one voice file.
    if (sameFile) {
        // Reached only when every earlier use had the same text; the pair points at the newest one
        // in this same file.
        writeProblem(lang_.GetLangString(CheckLine::RepeatedOutputName) + u' ' + kQuote + item.NAME + kQuote, item.LINE,
                     PTWARNING, AdvancedProblem::RepeatedOutputName, path_);
        writeProblem(lang_.GetLangString(CheckLine::OtherUseInFile) + u' ' + kQuote + FileNameOf(sameFile->FILENAME) +
                         kQuote + u'.',
                     sameFile->LINE, PTSECONDLINE, AdvancedProblem::RepeatedOutputName, sameFile->FILENAME);
    }
}

// The end of a line in code or in a line comment (and the end of the text, which ends its last line).
void AdvancedChecker::endOfLine()
{
    // A code line ended after AI_Output with no line comment. A line that ends inside a block
    // comment reaches neither case, so its dialogue line stays open.
    if (phase_ == PHASEVOID && inDialogLine_) {
        inDialogLine_ = false;
        writeProblem(CheckLine::DialogLineWithoutComment, PTWARNING, AdvancedProblem::DialogLineWithoutComment);
    } else if (phase_ == PHASECOMSHORT) {
        if (inDialogLine_) {
            inDialogLine_ = false;
            // comment_ was captured at the line break just before this call, or at the end of the
            // text.
            compareOutputItem();
        }
        commentStart_ = -1;
        phase_ = PHASEVOID;
    }
}

SyntaxCounts AdvancedChecker::run()
{
    const qsizetype n = text_.size();
    const QChar* s = text_.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar(0);
        if (phase_ == PHASESTRING) {
            // The plain characters of a string run up to its quote or the line's end at once.
            if (c != kQuote && !isBreak(c)) {
                // The loop stops in front of the quote or break, so the next iteration handles it.
                while (i + 1 < n && s[i + 1] != kQuote && !isBreak(s[i + 1]))
                    ++i;
                continue;
            }
            if (c == kQuote) {
                phase_ = PHASEVOID;
                if (inDialogLine_ && !outputs_.empty()) {
                    // Each string closed on the dialogue line overwrites NAME, so the last one
                    // wins: AI_Output(a, b, "id_7") gives NAME "id_7" and NAMEUP "ID_7".
                    outputs_.back().NAME = text_.mid(stringStart_, i - stringStart_);
                    outputs_.back().NAMEUP = outputs_.back().NAME.toUpper();
                }
            } else if (isBreak(c)) {
                // Strings end on their line; checking goes on in code from the line break.
                writeProblem(CheckLine::StringNotClosed, PTERROR, AdvancedProblem::StringNotClosed);
                phase_ = PHASEVOID;
                // Stepping back lets the next iteration see the break again in code, where it
                // closes the line and counts it.
                --i;
            }
            continue;
        }
        if (isBreak(c)) {
            // A line break also closes a word that runs up to it.
            TestWords(i);
            // commentStart_ is only set when the comment began on a dialogue line, so other
            // comments are never copied.
            if (phase_ == PHASECOMSHORT && commentStart_ >= 0)
                comment_ = text_.mid(commentStart_, i - commentStart_);
            // "\r\n" is taken as one break; a lone "\r" or "\n" ends a line on its own.
            if (c == u'\r' && next == u'\n')
                ++i;
            endOfLine();
            ++line_;
            continue;
        }
        if (phase_ == PHASECOMSHORT) {
            // The rest of the line, at once.
            while (i + 1 < n && !isBreak(s[i + 1]))
                ++i;
            continue;
        }
        if (phase_ == PHASECOMLONG) {
            if (c == u'*' && next == u'/') {
                phase_ = PHASEVOID;
                ++i;
                continue;
            }
            // Up to the next "*" or line break, which the loop looks at itself.
            while (i + 1 < n && s[i + 1] != u'*' && !isBreak(s[i + 1]))
                ++i;
            continue;
        }
        // Code.
        if (isWordPart(c)) {
            // The whole word is read at once; it is tested when the next non-word character is
            // looked at.
            if (wordStart_ < 0)
                wordStart_ = i;
            while (i + 1 < n && isWordPart(s[i + 1]))
                ++i;
            continue;
        }
        // Any other character first closes the word in front of it.
        TestWords(i);
        switch (c.unicode()) {
        // A single "/" is an operator and leaves every state unchanged.
        case u'/':
            if (next == u'*') {
                phase_ = PHASECOMLONG;
                ++i;
            } else if (next == u'/') {
                phase_ = PHASECOMSHORT;
                ++i;
                // i now stands on the second slash, so the comment text starts one character
                // later; -1 means no text is kept.
                commentStart_ = inDialogLine_ ? i + 1 : -1;
            }
            break;
        case u'"':
            // An opening quote is a token after "}", just as a word is.
            ShouldSemicolonOrElseFollow();
            phase_ = PHASESTRING;
            stringStart_ = i + 1;
            break;
        case u'(':
            ++round_;
            ShouldSemicolonOrElseFollow();
            break;
        case u')':
            ShouldSemicolonOrElseFollow();
            // A ")" without a matching "(" is reported where it stands. Any "(" still open at the
            // end of the text produces no message.
            if (--round_ < 0) {
                writeProblem(CheckLine::MoreClosingRound, PTERROR, AdvancedProblem::MoreClosingRound);
                round_ = 0;
            }
            break;
        case u'{':
            ++braces_;
            ShouldSemicolonOrElseFollow();
            break;
        case u'}':
            // In "}}" the second brace is the token that follows the first, so the first is
            // reported before the second sets the flag for itself.
            ShouldSemicolonOrElseFollow();
            afterBrace_ = true;
            if (--braces_ < 0) {
                writeProblem(CheckLine::MoreClosingBraces, PTERROR, AdvancedProblem::MoreClosingBraces);
                braces_ = 0;
            }
            break;
        // ";" accepts a preceding "}" without writing anything.
        case u';': afterBrace_ = false; break;
        case u',':
        case u'.': ShouldSemicolonOrElseFollow(); break;
        default: break;
        }
    }
    // The end of the text closes the last word, and a "}" that ends the text is reported like one
    // followed by a wrong token.
    TestWords(n);
    ShouldSemicolonOrElseFollow();
    if (phase_ == PHASECOMSHORT && commentStart_ >= 0)
        comment_ = text_.mid(commentStart_, n - commentStart_);
    // This happens only when the text ends inside a string with no line break after it.
    if (phase_ == PHASESTRING) {
        writeProblem(CheckLine::StringNotClosed, PTERROR, AdvancedProblem::StringNotClosed);
        phase_ = PHASEVOID;
    }
    // The open block comment is reported at the last line, and endOfLine is skipped, so a dialogue
    // line left open there gets no warning.
    if (phase_ == PHASECOMLONG)
        writeProblem(lang_.GetLangString(CheckLine::BlockCommentNotClosed), lastLine(), PTWARNING,
                     AdvancedProblem::BlockCommentNotClosed, path_);
    else
        endOfLine();
    // The summary follows only if a header was written in this call; SyntaxCheckA clears the flag
    // before the run.
    if (results_.FILENAMEADDED)
        results_.Syntax_AddVoid(CheckSummaryText(counts_.errors, counts_.warnings, lang_));
    return counts_;
}

}  // namespace

// Returns an empty string for Count and for any value outside the enum.
const char* ProblemKindName(AdvancedProblem kind)
{
    switch (kind) {
    case AdvancedProblem::MissingSemicolonOrElse: return "missing \";\" or \"else\" after \"}\"";
    case AdvancedProblem::DialogLineWithoutComment: return "dialog line without comment";
    case AdvancedProblem::MoreClosingRound: return "more \")\" than \"(\"";
    case AdvancedProblem::MoreClosingBraces: return "more \"}\" than \"{\"";
    case AdvancedProblem::SameIdDifferentText: return "output id with a different text";
    case AdvancedProblem::StringNotClosed: return "string not closed";
    case AdvancedProblem::BlockCommentNotClosed: return "block comment not closed";
    case AdvancedProblem::RepeatedOutputName: return "output name used twice in a file";
    case AdvancedProblem::Count: break;
    }
    return "";
}

// A PTSECONDLINE gets no prefix: only "message (line n)" in the current language.
QString AdvancedProblemText(const QString& message, int line, ProblemType type, const LanguageText& l)
{
    QString s;
    if (type == PTERROR)
        s = l.GetLangString(CheckLine::AdvError) + QStringLiteral(": ");
    else if (type == PTWARNING)
        s = l.GetLangString(CheckLine::AdvWarning) + QStringLiteral(": ");
    return s + message + QStringLiteral(" (") + l.GetLangString(CheckLine::AdvLine) + u' ' + QString::number(line) +
           u')';
}

// With append false, outputs and the panel start empty. With append true, outputs keeps the items
// of earlier files so that ids are compared across them; FILENAMEADDED is cleared in both cases.
SyntaxCounts SyntaxCheckA(const QString& text, const QString& path, bool append, SyntaxResults& results,
                          OUTPUTITEMS& outputs, const LanguageText& lang, ProblemTally* tally)
{
    results.FILENAMEADDED = false;
    if (!append) {
        outputs.clear();
        results.clear();
        results.Syntax_AddFileName(path, lang);
    }
    return AdvancedChecker(text, path, results, outputs, lang, tally).run();
}

SyntaxCounts SyntaxCheckA(const ScriptBuffer& editor, const QString& path, bool append, SyntaxResults& results,
                          OUTPUTITEMS& outputs, const LanguageText& lang, ProblemTally* tally)
{
    return SyntaxCheckA(editor.text(), path, append, results, outputs, lang, tally);
}
