#pragma once

#include "language/GothicTokens.h"
#include "language/HighlighterKinds.h"
#include "settings/Settings.h"

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <chrono>
#include <future>

class QsciScintilla;
class HighlighterSet;

// 0x00BBGGRR as stored in the settings, as a colour.
QColor ColorFromTColor(TColor value);

// The Gothic highlighter on one editor: the tokenizer of GothicTokens.h with fold levels by braces. A QScintilla
// lexer serves exactly one editor, so every editor gets its own, all configured by the one HighlighterSet.
class GothicLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit GothicLexer(const HighlighterSet& set, QObject* parent = nullptr);

    const char* language() const override { return "Gothic"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

private:
    const HighlighterSet& set_;
};

// All highlighters of the program: the Gothic vocabulary and colours, the look of the editors, and one lexer
// per editor for the kind its document has.
class HighlighterSet : public QObject {
    Q_OBJECT
public:
    explicit HighlighterSet(GothicVocabulary vocabulary, QObject* parent = nullptr);
    // The vocabulary still being read (at start, beside the window): the first styling waits for it.
    explicit HighlighterSet(std::future<GothicVocabulary> vocabulary, QObject* parent = nullptr);

    const GothicVocabulary& vocabulary() const
    {
        if (pending_.valid())
            vocabulary_ = pending_.get();
        return vocabulary_;
    }
    // True while the vocabulary is still being read.
    bool vocabularyLoading() const
    {
        return pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    }

    // The editors' background, text colour and font, which every highlighter keeps.
    void setEditorLook(const QColor& paper, const QColor& text, const QFont& font);
    QColor paper() const { return paper_; }
    QColor text() const { return text_; }
    QFont font() const { return font_; }

    // The user's seven colours on the Gothic highlighter (also the preview of the Editor Settings window).
    void applyHighlightColours(const THight& colours);
    const THight& highlightColours() const { return hight_; }
    // The Gothic highlighter's colour of a style.
    QColor gothicColour(int style) const;

    // The stock highlighters take the Gothic comment colour, and their identifier, keyword and number
    // attributes the fixed colours; done once when the main window is first shown and again whenever the
    // highlight colours are applied.
    void setAllHighlighters();
    bool stockColoured() const { return stockColoured_; }
    // The three above at once, as the main window is first shown: the open editors are styled again once
    // instead of three times.
    void setLookColoursAndHighlighters(const THight& colours, const QColor& paper, const QColor& text,
                                       const QFont& font);

    // Puts the highlighter of `kind` on the editor (none for HIGHNONE or a value outside 1..17), replacing and
    // deleting a lexer this set gave it earlier.
    void attach(QsciScintilla* editor, int kind);
    // The kind whose highlighter the editor has from this set; HIGHNONE when none.
    int kindOf(const QsciScintilla* editor) const;
    // A new lexer of a stock kind, coloured as the set says; nullptr for kinds QScintilla has no lexer for.
    QsciLexer* createLexer(int kind, QObject* parent = nullptr);

private:
    void configure(QsciLexer* lexer, int kind) const;
    void refreshAll();

    mutable GothicVocabulary vocabulary_;
    mutable std::future<GothicVocabulary> pending_;
    THight hight_;
    QColor paper_{0x2F, 0x2F, 0x2F};
    QColor text_{Qt::white};
    QFont font_;
    bool stockColoured_ = false;
    struct Attached {
        QPointer<QsciScintilla> editor;
        QPointer<QsciLexer> lexer;
        int kind = HIGHNONE;
    };
    QList<Attached> attached_;
};
