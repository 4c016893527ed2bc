/*
 * Creates and colours the QScintilla lexers of the editors from one shared look: paper, text
 * colour, font and the user's highlight colours. createLexer maps a highlighter kind to a stock
 * QScintilla lexer, to Scintilla's "vb" lexer, or to GothicLexer, whose styleText runs
 * StyleGothicLine over each line and sets fold levels from brace counts. attach records each
 * editor with its lexer and kind, and every change to the look runs refreshAll, which reconfigures
 * each recorded lexer and sets it on its editor again so the new colours take effect.
 */
#include "language/widgets/GothicHighlighter.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertex.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <vector>

namespace {

// Fixed colours of the stock highlighters.
constexpr TColor kKeyFore = 0x1B8F3A;
constexpr TColor kNumberFore = 0x00DBDB;
constexpr TColor kDirectiveFore = 0x1D0CED;
// Fixed colours of the Gothic highlighter.
constexpr TColor kVariableFore = 242;
constexpr TColor kPreprocessorFore = 1903853;

// QScintilla has no Visual Basic lexer class, but the editor component holds Scintilla's "vb" lexer; this
// names it and its styles.
class VisualBasicLexer : public QsciLexer {
public:
    using QsciLexer::QsciLexer;
    const char* language() const override { return "Visual Basic"; }
    // The built-in "vb" lexer does the styling; this class only supplies its keywords, style names
    // and colours.
    const char* lexer() const override { return "vb"; }
    const char* keywords(int set) const override
    {
        // Only keyword set 1 is filled; other sets stay empty.
        if (set == 1)
            return "and as boolean byref byte byval call case class const currency date declare dim do double each "
                   "else elseif empty end enum erase error event exit explicit false for friend function get global "
                   "gosub goto if implements in integer is let lib like long loop me mod new next not nothing null "
                   "object on option optional or paramarray preserve private property public raiseevent redim rem "
                   "resume return select set single static step stop string sub then to true type until variant wend "
                   "while with withevents xor";
        return nullptr;
    }
    QString description(int style) const override
    {
        // These names also drive configure, which recolours a style by the words its name
        // contains.
        static const char* const names[] = {
            "Default",    "Comment", "Number",          "Keyword",       "String",        "Preprocessor",  "Operator",
            "Identifier", "Date",    "Unclosed string", "Keyword set 2", "Keyword set 3", "Keyword set 4", "Constant",
            "Assembler",  "Label",   "Error",           "Hex number",    "Binary number"};
        if (style >= 0 && style < int(std::size(names)))
            return QString::fromLatin1(names[style]);
        return {};
    }
    QColor defaultColor(int style) const override
    {
        switch (style) {
        case 1: return QColor(0x00, 0x7F, 0x00);
        case 2: return QColor(0x00, 0x7F, 0x7F);
        case 3: return QColor(0x00, 0x00, 0x7F);
        case 4:
        case 9: return QColor(0x7F, 0x00, 0x7F);
        case 5: return QColor(0x7F, 0x7F, 0x00);
        // Any other style takes the base colour, which configure replaces with the text colour
        // when it is black.
        default: return QsciLexer::defaultColor(style);
        }
    }
};

bool descriptionHas(const QsciLexer* lexer, int style, const char* word)
{
    // A case-insensitive substring test, so "Hex number" matches "number" and "Keyword set 2"
    // matches "keyword".
    return lexer->description(style).contains(QLatin1String(word), Qt::CaseInsensitive);
}

}  // namespace

QColor ColorFromTColor(TColor value)
{
    // Red sits in the lowest byte, green in the next and blue in the third; higher bits are
    // dropped. Example: 0x102030 gives red 0x30, green 0x20, blue 0x10.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// ---------------------------------------------------------------- GothicLexer

GothicLexer::GothicLexer(const HighlighterSet& set, QObject* parent) : QsciLexerCustom(parent), set_(set) {}

QString GothicLexer::description(int style) const
{
    static const char* const names[GothicStyleCount] = {
        "Default", "Comment", "Block comment", "Parenthesis comment", "String",   "Keyword",     "Constant",
        "Object",  "Number",  "Symbol",        "Identifier",          "Variable", "Preprocessor"};
    return style >= 0 && style < GothicStyleCount ? QString::fromLatin1(names[style]) : QString();
}

QColor GothicLexer::defaultColor(int style) const
{
    // Colours, paper and font are read from the shared set on each call, so the lexer follows
    // later look changes once reconfigured.
    return set_.gothicColour(style);
}
QColor GothicLexer::defaultPaper(int) const
{
    return set_.paper();
}
QFont GothicLexer::defaultFont(int) const
{
    return set_.font();
}

void GothicLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start)
        return;
    // An editor nobody sees does not wait for the vocabulary: left unstyled, its lines are asked for again
    // when they are shown.
    if (!ed->isVisible() && set_.vocabularyLoading())
        return;
    const int firstLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    // end - 1 is the last byte to style, so a range ending exactly at a line start does not pull
    // in the next line.
    const int lastLine = int(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1));
    const int length = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    // Each line's state: the block comment open at its end (low byte) and the brace depth after it.
    int state = 0;
    int depth = 0;
    // Seeding from the previous line lets styling begin mid-document; a stored state of 0x301
    // resumes with state 1 and depth 3.
    if (firstLine > 0) {
        const int previous = int(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, firstLine - 1));
        state = previous & 0xFF;
        depth = previous >> 8;
    }
    std::vector<std::uint8_t> styles;
    for (int line = firstLine; line <= lastLine; ++line) {
        const int from = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
        int to = int(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1));
        // A next-line start before this line's start means there is no next line, and the document
        // length ends the range.
        if (to < from)
            to = length;
        const QByteArray bytes = ed->bytes(from, to).left(to - from);
        // One style byte per text byte, reset to 0 for each line before StyleGothicLine fills it.
        styles.assign(std::size_t(bytes.size()), 0);
        state = StyleGothicLine(bytes.constData(), int(bytes.size()), state, set_.vocabulary(), styles.data());
        startStyling(from);
        // Equal neighbouring styles are sent as one run: styles 5,5,5,0,0 give setStyling(3, 5)
        // then setStyling(2, 0).
        int run = 0;
        for (int k = 0; k < int(styles.size()); ++k) {
            if (k + 1 == int(styles.size()) || styles[std::size_t(k + 1)] != styles[std::size_t(k)]) {
                setStyling(k + 1 - run, styles[std::size_t(k)]);
                run = k + 1;
            }
        }
        const BraceCount braces = CountFoldBraces(bytes.constData(), int(bytes.size()), styles.data());
        // Depth never drops below zero, so stray closing braces cannot push later lines under the
        // base level: depth 1 with three closed and none opened gives 0.
        const int depthEnd = std::max(0, depth - braces.closed + braces.opened);
        // A line's level is the depth before it, and the header flag marks lines that leave the
        // depth higher: at depth 0 a line opening one brace gets the base level with the header
        // flag, the next line base plus 1.
        int level = QsciScintillaBase::SC_FOLDLEVELBASE + depth;
        if (depthEnd > depth)
            level |= QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
        // Whitespace-only lines are flagged as blank for folding.
        if (bytes.trimmed().isEmpty())
            level |= QsciScintillaBase::SC_FOLDLEVELWHITEFLAG;
        ed->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, line, level);
        // Stored so the next styleText call can resume from the following line.
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, state | (depthEnd << 8));
        depth = depthEnd;
    }
}

// ---------------------------------------------------------------- HighlighterSet

HighlighterSet::HighlighterSet(GothicVocabulary vocabulary, QObject* parent)
    : QObject(parent), vocabulary_(std::move(vocabulary))
{
    // A fixed-pitch default font until setEditorLook or setLookColoursAndHighlighters supplies
    // another.
    font_ = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
    font_.setFixedPitch(true);
}

HighlighterSet::HighlighterSet(std::future<GothicVocabulary> vocabulary, QObject* parent)
    : HighlighterSet(GothicVocabulary{}, parent)
{
    // The vocabulary stays empty while the future is kept in pending_.
    pending_ = std::move(vocabulary);
}

void HighlighterSet::setEditorLook(const QColor& paper, const QColor& text, const QFont& font)
{
    paper_ = paper;
    text_ = text;
    font_ = font;
    // Every change to the look goes through refreshAll, so all attached editors are recoloured at
    // once.
    refreshAll();
}

void HighlighterSet::applyHighlightColours(const THight& colours)
{
    hight_ = colours;
    refreshAll();
}

QColor HighlighterSet::gothicColour(int style) const
{
    // Comment styles share the user's comment colour, variable and preprocessor styles have fixed
    // colours, and unlisted styles such as Default and Identifier take the text colour.
    switch (style) {
    case GothicComment:
    case GothicBlockComment:
    case GothicParenComment: return ColorFromTColor(hight_.COMMENTS);
    case GothicString: return ColorFromTColor(hight_.STRINGS);
    case GothicKeyword: return ColorFromTColor(hight_.KEYWORDS);
    case GothicConstant: return ColorFromTColor(hight_.CONSTANTS);
    case GothicObject: return ColorFromTColor(hight_.OBJECTS);
    case GothicNumber: return ColorFromTColor(hight_.NUMBERS);
    case GothicSymbol: return ColorFromTColor(hight_.SYMBOLS);
    case GothicVariable: return ColorFromTColor(kVariableFore);
    case GothicPreprocessor: return ColorFromTColor(kPreprocessorFore);
    default: return text_;
    }
}

// Sets the whole look at once and, unlike setEditorLook, also turns on the user's colours for
// stock lexers; refreshAll runs once, through setAllHighlighters.
void HighlighterSet::setLookColoursAndHighlighters(const THight& colours, const QColor& paper, const QColor& text,
                                                   const QFont& font)
{
    hight_ = colours;
    paper_ = paper;
    text_ = text;
    font_ = font;
    setAllHighlighters();
}

void HighlighterSet::setAllHighlighters()
{
    // Once set, each later configure also recolours comments, identifiers, keywords, numbers and
    // directives of stock lexers.
    stockColoured_ = true;
    refreshAll();
}

QsciLexer* HighlighterSet::createLexer(int kind, QObject* parent)
{
    QsciLexer* lexer = nullptr;
    // Pascal, Free Pascal and LFM share one lexer class, as do HTML and PHP; an unmatched kind
    // gives nullptr, meaning plain text.
    switch (NormalizedHighlighterKind(kind)) {
    case HIGHGOTHIC: lexer = new GothicLexer(*this, parent); break;
    case HIGHPASCAL:
    case HIGHFREEPASCAL:
    case HIGHLFM: lexer = new QsciLexerPascal(parent); break;
    case HIGHCPP: lexer = new QsciLexerCPP(parent); break;
    case HIGHJAVA: lexer = new QsciLexerJava(parent); break;
    case HIGHTEX: lexer = new QsciLexerTeX(parent); break;
    case HIGHVB: lexer = new VisualBasicLexer(parent); break;
    case HIGHPERL: lexer = new QsciLexerPerl(parent); break;
    case HIGHHTML:
    case HIGHPHP: lexer = new QsciLexerHTML(parent); break;
    case HIGHXML: lexer = new QsciLexerXML(parent); break;
    case HIGHSQL: lexer = new QsciLexerSQL(parent); break;
    case HIGHUNIXSHELL: lexer = new QsciLexerBash(parent); break;
    case HIGHCSS: lexer = new QsciLexerCSS(parent); break;
    case HIGHPYTHON: lexer = new QsciLexerPython(parent); break;
    case HIGHINI: lexer = new QsciLexerProperties(parent); break;
    default: break;
    }
    if (lexer)
        configure(lexer, NormalizedHighlighterKind(kind));
    return lexer;
}

void HighlighterSet::configure(QsciLexer* lexer, int kind) const
{
    // Paper and font go to every style through -1, then colours are chosen by kind. Gothic styles
    // come from gothicColour and return early; stock lexers keep their default colours except
    // black, which becomes the text colour, then INI and TeX get fixed colours, INI returning
    // there. Only after setAllHighlighters do named styles take the user's or the fixed colours.
    lexer->setDefaultPaper(paper_);
    lexer->setDefaultColor(text_);
    lexer->setDefaultFont(font_);
    lexer->setPaper(paper_, -1);
    lexer->setFont(font_, -1);
    if (kind == HIGHGOTHIC) {
        for (int style = 0; style < GothicStyleCount; ++style)
            lexer->setColor(gothicColour(style), style);
        return;
    }
    // The stock colours are made for a white page; black text follows the editor's text colour instead.
    for (int style = 0; style <= 127; ++style) {
        if (lexer->description(style).isEmpty())
            continue;
        if (lexer->defaultColor(style) == QColor(Qt::black))
            lexer->setColor(text_, style);
        else
            lexer->setColor(lexer->defaultColor(style), style);
    }
    if (kind == HIGHINI) {
        lexer->setColor(ColorFromTColor(2716879), QsciLexerProperties::Comment);
        lexer->setColor(ColorFromTColor(56283), QsciLexerProperties::Default);
        lexer->setColor(ColorFromTColor(56283), QsciLexerProperties::Section);
        lexer->setColor(ColorFromTColor(56283), QsciLexerProperties::DefaultValue);
        lexer->setColor(ColorFromTColor(2208072), QsciLexerProperties::Key);
        lexer->setColor(ColorFromTColor(2031615), QsciLexerProperties::Assignment);
        return;
    }
    if (kind == HIGHTEX) {
        lexer->setColor(ColorFromTColor(54741), QsciLexerTeX::Text);
        lexer->setColor(ColorFromTColor(1543727), QsciLexerTeX::Command);
        lexer->setColor(ColorFromTColor(5888454), QsciLexerTeX::Special);
        lexer->setColor(ColorFromTColor(3962180), QsciLexerTeX::Group);
        lexer->setColor(ColorFromTColor(3719854), QsciLexerTeX::Symbol);
    }
    if (!stockColoured_)
        return;
    const QColor comment = ColorFromTColor(hight_.COMMENTS);
    // TeX and XML only have comments recoloured, HTML and PHP keep their number colours, and
    // directives count only for the Pascal kinds.
    const bool commentsOnly = kind == HIGHTEX || kind == HIGHXML;
    const bool hasNumbers = kind != HIGHHTML && kind != HIGHPHP;
    const bool pascal = kind == HIGHPASCAL || kind == HIGHFREEPASCAL || kind == HIGHLFM;
    for (int style = 0; style <= 127; ++style) {
        if (lexer->description(style).isEmpty())
            continue;
        // Tests run in a fixed order, so a name containing several words takes the first: comment,
        // then identifier, keyword, number, directive.
        if (descriptionHas(lexer, style, "comment")) {
            lexer->setColor(comment, style);
            continue;
        }
        if (commentsOnly)
            continue;
        if (descriptionHas(lexer, style, "identifier"))
            lexer->setColor(text_, style);
        else if (descriptionHas(lexer, style, "keyword"))
            lexer->setColor(ColorFromTColor(kKeyFore), style);
        else if (hasNumbers && descriptionHas(lexer, style, "number"))
            lexer->setColor(ColorFromTColor(kNumberFore), style);
        else if (pascal && descriptionHas(lexer, style, "directive"))
            lexer->setColor(ColorFromTColor(kDirectiveFore), style);
    }
}

void HighlighterSet::refreshAll()
{
    // Entries without a live editor or lexer are skipped, not removed; attach prunes those whose
    // editor is gone.
    for (Attached& a : attached_) {
        if (!a.lexer || !a.editor)
            continue;
        configure(a.lexer, a.kind);
        // The editor takes the new colours with the lexer set again.
        a.editor->setLexer(a.lexer);
    }
}

void HighlighterSet::attach(QsciScintilla* editor, int kind)
{
    if (!editor)
        return;
    // Normalised before the comparison below, so two kind values that normalise alike count as the
    // same highlighter.
    kind = NormalizedHighlighterKind(kind);
    // The same highlighter again keeps the styles the editor already has.
    for (const Attached& a : attached_)
        if (a.editor == editor && a.lexer && a.kind == kind && editor->lexer() == a.lexer)
            return;
    QsciLexer* old = nullptr;
    // Walks backwards so removeAt does not shift entries still to be visited; the editor's earlier
    // entry is taken out together with entries whose editor is gone.
    for (qsizetype i = attached_.size() - 1; i >= 0; --i) {
        if (!attached_[i].editor) {
            attached_.removeAt(i);
        } else if (attached_[i].editor == editor) {
            old = attached_[i].lexer;
            attached_.removeAt(i);
        }
    }
    // The new lexer is parented to the editor; with no lexer the editor itself takes the paper,
    // text colour and font and recolours.
    QsciLexer* lexer = createLexer(kind, editor);
    editor->setLexer(lexer);
    if (!lexer) {
        editor->setPaper(paper_);
        editor->setColor(text_);
        editor->setFont(font_);
        editor->recolor();
    }
    // The replaced lexer is deleted only after setLexer has switched the editor away from it, and
    // then through the event loop.
    if (old && old != lexer)
        old->deleteLater();
    // HIGHNONE is recorded when no lexer was created, which is what kindOf then reports.
    attached_.append({editor, lexer, lexer ? kind : HIGHNONE});
}

int HighlighterSet::kindOf(const QsciScintilla* editor) const
{
    // attach keeps one entry per editor, so the first match is the only one; an editor never
    // attached gives HIGHNONE.
    for (const Attached& a : attached_)
        if (a.editor == editor)
            return a.kind;
    return HIGHNONE;
}
