// Spell checking: marks misspelled words of the current document with a Hunspell dictionary, reading only
// the chosen parts of a script (code, strings, line and block comments), and offers suggestions, "Add to
// dictionary" and "Ignore all" in the editor's context menu.

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "core/BackgroundLoad.h"
#include "core/StringHelpers.h"
#include "documents/Documents.h"
#include "language/spelling/Letters.h"
#include "language/spelling/SpellCheck.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {

// clang-format off
struct OptionItem { const char* id; bool TSpellCheck::*field; };
// Each row pairs a command id with a bool member of TSpellCheck. commands() makes one toggle per
// row, and applySettings sets each action's check mark from the same member, so a new option only
// needs a row here.
constexpr OptionItem kOptions[] = {
    {"tools.spell.activated",      &TSpellCheck::ACTIVATED},
    {"tools.spell.none_d_full",    &TSpellCheck::SETNONEDFILESFULLCHECK},
    {"tools.spell.body",           &TSpellCheck::SETBODYOFFILESCHECK},
    {"tools.spell.strings",        &TSpellCheck::SETSTRINGSCHECK},
    {"tools.spell.short_comments", &TSpellCheck::SETSHORTCOMMENTSCHECK},
    {"tools.spell.long_comments",  &TSpellCheck::SETLONGCOMMENTSCHECK},
    {"tools.spell.fifty_lines",    &TSpellCheck::SET50LINESONLYCHECK},
    {"tools.spell.super_glow",     &TSpellCheck::SETSUPERGLOW},
    {"tools.spell.full_file_auto", &TSpellCheck::SETFULLFILEWHILEAUTO},
};
struct LanguageItem { const char* id; int value; };
// The value, not the row's position, is what is stored in LANGUAGE, compared in
// SpellLanguageChange and passed to SpellLanguages::find; -1 is the Auto entry, which follows the
// interface language.
constexpr LanguageItem kLanguageItems[] = {
    {"tools.spell.language.auto", -1},     {"tools.spell.language.en_us", 0},
    {"tools.spell.language.en_gb", 7},     {"tools.spell.language.de_de", 1},
    {"tools.spell.language.cs_cz", 2},     {"tools.spell.language.cs_pseudo", 8},
    {"tools.spell.language.sk_sk", 3},     {"tools.spell.language.pl_pl", 5},
    {"tools.spell.language.ru_ru", 4},     {"tools.spell.language.fr_fr", 6},
    {"tools.spell.language.es_es", 9},     {"tools.spell.language.it_it", 10},
    {"tools.spell.language.ro_ro", 11},    {"tools.spell.language.el_gr", 12},
    {"tools.spell.language.la_la", 13},
};
// clang-format on

constexpr int kSuggestionsLine = 890;
// Index into the host's icon list, shown beside each suggestion.
constexpr int kSuggestionIcon = 108;
// The marks: a red wave, or with "Super Glow" a dark red fill, light text and a grey frame.
constexpr int kIndicatorMark = 16;
// The three indicators are always cleared and filled together by markRange; without Super Glow the
// text and frame indicators are defined as hidden, so only the wave shows.
constexpr int kIndicatorMarkText = 17;
constexpr int kIndicatorMarkFrame = 18;

// Calls clicked on a left-button release, and only when a handler is set.
class ClickableLabel : public QLabel {
public:
    std::function<void()> clicked;
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && clicked)
            clicked();
    }
};

// Lines an edit touched since the editor was last checked.
struct DirtyLines {
    int first = INT_MAX;
    int last = -1;
    int edits = 0;
    bool structural = false;  // lines were added or removed: later line numbers moved
    void add(int a, int b, bool linesMoved)
    {
        first = std::min(first, a);
        last = std::max(last, b);
        ++edits;
        // Once any edit moved lines, structural stays set until the whole struct is reset by
        // applyMarks.
        structural = structural || linesMoved;
    }
    bool any() const { return last >= 0; }
    // Several edits that moved lines leave line numbers that no longer fit together.
    bool reliable() const { return edits <= 1 || !structural; }
};

// Owns the Hunspell session, the background load started at start-up and the per-editor marking
// state. Checks are driven by editor hooks, tab changes and commands.
class SpellingFeature : public Feature {
public:
    explicit SpellingFeature(FeatureHost& host) : host_(host)
    {
        // The dictionary is only loaded when the start-up hook fires, not in the constructor.
        host.startup.initSpelling += [this] { InitSpellChecker(); };
        host.documents.hooks.checkSpelling += [this](int index) { documentChanged(index); };
        host.window.editorCreated += [this](ScintillaEditor* e) { prepareEditor(e); };
        host.window.currentTabChanged += [this] {
            // While tabs are being restored, checks are skipped; the tab in front is checked once
            // they are all open.
            if (spell().ACTIVATED && !host_.documents.restoringTabs)
                CheckFile(true, true);
        };

        status_ = new ClickableLabel(host.parent);
        status_->setObjectName(QStringLiteral("spellLanguage"));
        status_->setProperty("fixedCaptions", true);  // language names are written in their own language
        status_->setCursor(Qt::PointingHandCursor);
        status_->setContentsMargins(6, 0, 6, 0);
        status_->clicked = [this] { showLanguagePopup(); };
        // The language label is placed in the status bar only when the host offers a status field.
        if (host.addStatusField)
            host.addStatusField(status_);

        // The suggestions submenu is refilled each time its parent context menu is about to show,
        // so it always matches the word under the mouse.
        if (QMenu* suggestions = host.menu ? host.menu(QStringLiteral("ctx.spellcheck")) : nullptr) {
            suggestions_ = suggestions;
            if (auto* contextMenu = qobject_cast<QMenu*>(suggestions->parent()))
                QObject::connect(contextMenu, &QMenu::aboutToShow, contextMenu, [this] { fillSuggestions(); });
        }
    }

    // Does the same as shutdown(): the pending load is dropped, then the personal list is written
    // if it changed.
    ~SpellingFeature() override
    {
        loading_.drop();
        savePersonalList();
    }

    CommandTable commands() override
    {
        // The automatic check reads what the settings choose; the "on settings" check is a manual
        // one over the same parts; the full method reads every part and marks the whole text.
        CommandTable table{
            {QStringLiteral("tools.spell.auto"), [this] { CheckFile(true); }},
            {QStringLiteral("tools.spell.on_settings"), [this] { CheckFile(false); }},
            {QStringLiteral("tools.spell.full_method"), [this] { CheckFileFull(false); }},
        };
        for (const OptionItem& o : kOptions)
            table.push_back({QString::fromLatin1(o.id), [this, o] { toggleOption(o); }});
        for (const LanguageItem& l : kLanguageItems)
            table.push_back({QString::fromLatin1(l.id), [this, l] { SpellLanguageChange(l.value, true); }});
        return table;
    }

    // The language is set without apply, so no dictionary is loaded here. The indicator styles are
    // then redone for every open editor.
    void applySettings(const TSettings& s) override
    {
        for (const OptionItem& o : kOptions)
            host_.setChecked(QString::fromLatin1(o.id), s.SPELLCHECK.*o.field);
        SpellLanguageChange(s.SPELLCHECK.LANGUAGE, false);
        CheckersAllSetTo(s.SPELLCHECK.SETSUPERGLOW);
    }

    void languageChanged() override
    {
        // Refreshes the label caption. Once start-up is done, Auto is reloaded, because its
        // dictionary follows the interface language.
        SpellLanguageChange(spell().LANGUAGE, false);
        // "Auto" follows the interface language: its dictionary changes with it.
        if (spell().LANGUAGE == SpellLanguages::Auto && started_)
            Init(SpellLanguages::Auto);
    }

    void shutdown() override
    {
        loading_.drop();
        savePersonalList();
    }

private:
    // The live settings: changes made through this reference are what applySavingRule later
    // stores.
    TSpellCheck& spell() { return host_.context.settings().SPELLCHECK; }
    int interfaceLanguage() { return host_.context.settings().LANGUAGE; }

    // ---------------------------------------------------------------- dictionary

    // At start the dictionary loads on a thread of its own: it takes longer than the rest of the window. The
    // tab in front is checked once it is there.
    void InitSpellChecker()
    {
        // Set before anything else, so languageChanged only reloads Auto after start-up has run.
        started_ = true;
        markUnavailableLanguages();
        SpellLanguageChange(spell().LANGUAGE, false);
        const SpellLanguage* language = SpellLanguages::find(spell().LANGUAGE, interfaceLanguage());
        // With no matching language, or a load already running, the dictionary is loaded at once
        // by Init (which first finishes the running load) instead of on a thread.
        if (!language || loading_.running()) {
            Init(spell().LANGUAGE);
            if (spell().ACTIVATED)
                CheckFile(true);
            return;
        }
        const QStringList folders = SpellLanguages::searchFolders(host_.context.APPLICATIONFOLDER);
        const QString personal = personalListPath(*language);
        // The language is captured as a copy along with the folder list and path, since the work
        // function runs apart from the window.
        loading_.start([language = *language, folders, personal] { return Load::of(language, folders, personal); },
                       [this] {
                           finishLoading();
                           // Tabs still being restored: the one in front is checked when they are all open.
                           if (spell().ACTIVATED && !host_.documents.restoringTabs)
                               CheckFile(true, true);
                       });
        // The label shows the loading state until finishLoading clears it.
        showLoading(true);
    }

    // A dictionary loaded apart from the window: the session, or why there is none.
    struct Load {
        // Null when the dictionary could not be opened; error then says why.
        std::unique_ptr<SpellLanguageSession> session;
        QString error;
        // Set when the personal word list failed to load even though the dictionary opened.
        QString listError;
        static Load of(const SpellLanguage& language, const QStringList& folders, const QString& personalList)
        {
            Load load;
            // The personal list is only loaded into a dictionary that opened.
            load.session = SpellLanguageSession::open(language, folders, &load.error);
            if (load.session)
                load.session->dictionary().loadPersonal(personalList, &load.listError);
            return load;
        }
    };

    // Waits for the dictionary loading at start and takes it into use.
    void finishLoading()
    {
        // When take() gives nothing, there is no load to finish and the loading state is left as
        // it is.
        std::optional<Load> load = loading_.take();
        if (!load)
            return;
        showLoading(false);
        // A failed load leaves any current session in place, and the notice says so.
        if (!load->session) {
            host_.showNotice(QStringLiteral("Spelling: ") + load->error +
                             (session_ ? QStringLiteral(" The previous dictionary stays in use.")
                                       : QStringLiteral(" Spelling is off.")));
            return;
        }
        if (!load->listError.isEmpty())
            host_.showNotice(QStringLiteral("Spelling: ") + load->listError);
        // A session already in place is kept, and the loaded one is discarded with the Load.
        if (!session_)
            session_ = std::move(load->session);
    }

    void showLoading(bool loading)
    {
        // A dynamic property, so a style sheet can show the loading state.
        status_->setProperty("loading", loading);
        status_->setToolTip(loading ? QStringLiteral("Spelling language (loading its dictionary)")
                                    : QStringLiteral("Spelling language"));
    }

    // Languages without a dictionary anywhere are greyed out in the menu, with the reason as tip.
    void markUnavailableLanguages()
    {
        const QStringList folders = SpellLanguages::searchFolders(host_.context.APPLICATIONFOLDER);
        for (const LanguageItem& l : kLanguageItems) {
            const SpellLanguage* language = SpellLanguages::find(l.value, interfaceLanguage());
            QAction* a = host_.action(QString::fromLatin1(l.id));
            // Auto has no dictionary of its own, and actions or languages that are not found are
            // left untouched.
            if (!a || l.value == SpellLanguages::Auto || !language)
                continue;
            const bool found = SpellLanguages::locate(language->dictionary, folders).found();
            a->setEnabled(found);
            a->setToolTip(found ? QString()
                                : QStringLiteral("No %1 dictionary: put %1.aff and %1.dic into dict/Hunspell/")
                                      .arg(language->dictionary));
        }
    }

    // Loads the language's dictionary; the one in use stays when the new one cannot be loaded.
    bool Init(int value)
    {
        // Finishes any pending load first, so the comparison below sees the session it delivers.
        finishLoading();
        const SpellLanguage* language = SpellLanguages::find(value, interfaceLanguage());
        if (!language) {
            host_.showNotice(QStringLiteral("Spelling: no dictionary for this language."));
            return false;
        }
        // Choosing the language already in use loads nothing.
        if (session_ && session_->language().value == language->value)
            return true;
        QString error;
        auto session = SpellLanguageSession::open(
            *language, SpellLanguages::searchFolders(host_.context.APPLICATIONFOLDER), &error);
        if (!session) {
            host_.showNotice(QStringLiteral("Spelling: ") + error +
                             (session_ ? QStringLiteral(" The previous dictionary stays in use.")
                                       : QStringLiteral(" Spelling is off.")));
            return false;
        }
        // The old session's list is written before it is replaced, because savePersonalList takes
        // its path from session_'s language.
        savePersonalList();
        QString listError;
        if (!session->dictionary().loadPersonal(personalListPath(*language), &listError))
            host_.showNotice(QStringLiteral("Spelling: ") + listError);
        session_ = std::move(session);
        return true;
    }

    QString personalListPath(const SpellLanguage& language) const
    {
        // The data folder plus "words_", the dictionary name and ".txt"; a dictionary named xx
        // gives words_xx.txt.
        return host_.context.folder(QStringLiteral("data")) + QStringLiteral("words_") + language.dictionary +
               QStringLiteral(".txt");
    }

    void savePersonalList()
    {
        if (!session_ || !personalChanged_)
            return;
        const QString path = personalListPath(session_->language());
        // Creates the data folder when it is missing, so the first save does not fail.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QString error = session_->dictionary().savePersonal(path);
        if (!error.isEmpty())
            host_.showError(error);
        // Cleared even after an error, so the same failed save is not tried again on shutdown.
        personalChanged_ = false;
    }

    void SpellLanguageChange(int value, bool apply)
    {
        // Updates the setting, the radio-style check marks and the label; only apply = true loads
        // the dictionary, stores the settings and checks again.
        spell().LANGUAGE = value;
        for (const LanguageItem& l : kLanguageItems)
            host_.setChecked(QString::fromLatin1(l.id), l.value == value);
        const SpellLanguage* language = SpellLanguages::find(value, interfaceLanguage());
        status_->setText(language ? language->caption : QString());
        showLoading(loading_.running());
        if (!apply)
            return;
        Init(value);
        host_.context.store->applySavingRule();
        if (spell().ACTIVATED)
            CheckFile(true);
    }

    void showLanguagePopup()
    {
        QMenu popup(status_);
        for (const LanguageItem& l : kLanguageItems) {
            if (QAction* a = host_.action(QString::fromLatin1(l.id)))
                popup.addAction(a);
        }
        // Places the popup so that its bottom edge meets the label's top edge, opening upward from
        // the status bar.
        popup.exec(status_->mapToGlobal(QPoint(0, 0)) - QPoint(0, popup.sizeHint().height()));
    }

    void toggleOption(const OptionItem& o)
    {
        QAction* a = host_.action(QString::fromLatin1(o.id));
        // The action's own check state is taken when it exists; otherwise the setting is flipped.
        spell().*o.field = a ? a->isChecked() : !(spell().*o.field);
        host_.context.store->applySavingRule();
        if (o.field == &TSpellCheck::SETSUPERGLOW)
            CheckersAllSetTo(spell().SETSUPERGLOW);
    }

    // ---------------------------------------------------------------- the check

    ScintillaEditor* editorOf(int index)
    {
        // Out-of-range indexes and editors that are not ScintillaEditor give null.
        if (index < 0 || index >= host_.documents.EDITS.size())
            return nullptr;
        return dynamic_cast<ScintillaEditor*>(host_.documents.EDITS[index].EDIT);
    }

    void documentChanged(int index)
    {
        // Only the document in front is checked, and nothing is checked while tabs are restored.
        if (!spell().ACTIVATED || index != host_.documents.current() || host_.documents.restoringTabs)
            return;
        CheckFile(true);
    }

    SpellRegions settingsRegions()
    {
        const TSpellCheck& s = spell();
        // The order matches SpellRegions: code body, strings, line comments, block comments.
        return {s.SETBODYOFFILESCHECK, s.SETSTRINGSCHECK, s.SETSHORTCOMMENTSCHECK, s.SETLONGCOMMENTSCHECK};
    }

    void CheckFile(bool automatic, bool fullMarking = false)
    {
        const TEdit* edit = host_.documents.currentEdit();
        if (!edit)
            return;
        // contains('.') is needed because section('.', -1) of a name without a dot is the whole
        // name, so a file named "d" would count. "B_test.d" gives "D" after AsciiUpper.
        const bool dFile = AsciiUpper(edit->FILENAME.section(u'.', -1)) == u"D" && edit->FILENAME.contains(u'.');
        SpellRegions regions = settingsRegions();
        // With the option on, files other than .d are read in full, whatever parts are chosen.
        if (!dFile && spell().SETNONEDFILESFULLCHECK)
            regions = SpellRegions::everything();
        CheckActualFile(automatic, regions, spell().SET50LINESONLYCHECK, fullMarking);
    }

    void CheckFileFull(bool automatic)
    {
        CheckActualFile(automatic, SpellRegions::everything(), spell().SET50LINESONLYCHECK, true);
    }

    void CheckActualFile(bool automatic, const SpellRegions& regions, bool fiftyLines, bool fullMarking)
    {
        ScintillaEditor* editor = editorOf(host_.documents.current());
        if (!editor)
            return;
        // While the dictionary loads, the automatic check leaves the marks as they are (the tab in front is
        // checked when it is there); a check the user asked for waits for it.
        if (loading_.running()) {
            if (automatic)
                return;
            finishLoading();
        }
        // The text and the lines to read.
        QString text;
        // The line range passed to checkSpelling; first = 0 and last = INT_MAX read every line.
        int first = 0, last = INT_MAX;
        if (!automatic) {
            text = editor->text();
            if (fiftyLines) {
                int line = 0, index = 0;
                editor->getCursorPosition(&line, &index);
                first = line;
                last = line + 50;
            }
        } else if (spell().SETFULLFILEWHILEAUTO) {
            text = editor->text();
        } else {
            const int firstVisible = int(editor->SendScintilla(
                QsciScintilla::SCI_DOCLINEFROMVISIBLE, editor->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE)));
            const int count = int(editor->SendScintilla(QsciScintilla::SCI_LINESONSCREEN)) + 2;
            const int end = std::min(editor->lines(), firstVisible + count);
            for (int l = firstVisible; l < end; ++l)
                text += editor->text(l);
        }
        SpellCheckResult result;
        // Without a session the result stays empty, so applyMarks clears the marks.
        if (session_) {
            result = checkSpelling(text, regions, first, last,
                                   [this](const QString& w) { return session_->IsKnownWord(w); });
        }
        // Marking starts again from the whole document when asked for, and for every manual check.
        applyMarks(editor, result.terms, fullMarking || !automatic);
    }

    // The marks are every whole-word occurrence of each term. When the terms are those of the last check and
    // only some lines changed, only those lines are marked again: the rest of the marks moved with the text.
    void applyMarks(ScintillaEditor* editor, const QStringList& terms, bool full)
    {
        // The dirty lines are taken and reset before anything else, so each edit is counted by one
        // check only.
        EditorState& state = states_[editor];
        DirtyLines dirty = state.dirty;
        state.dirty = DirtyLines{};
        const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        // Same terms and no edits since the last marking: the marks are already right.
        if (!full && state.marked && terms == state.terms && !dirty.any())
            return;
        // Only a partial marking keeps state.terms, which already equal terms here.
        if (!full && state.marked && terms == state.terms && dirty.reliable()) {
            const int firstLine = std::max(0, dirty.first);
            const int lastLine = std::min(editor->lines() - 1, dirty.last);
            const long from = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine);
            const long to = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, lastLine);
            markRange(editor, terms, from, std::min(to, length));
            return;
        }
        // Reached on a full marking, on new terms, on the first check of an editor, or after
        // several edits that moved lines.
        markRange(editor, terms, 0, length);
        state.terms = terms;
        state.marked = true;
    }

    static void markRange(ScintillaEditor* editor, const QStringList& terms, long from, long to)
    {
        // The range is cleared first, so words that are now known lose their marks.
        for (int indicator : {kIndicatorMark, kIndicatorMarkText, kIndicatorMarkFrame}) {
            editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
            editor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, from, to - from);
        }
        const QList<TextRange> matches = wholeWordMatches(editor, terms, from, to);
        for (int indicator : {kIndicatorMark, kIndicatorMarkText, kIndicatorMarkFrame}) {
            editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
            for (const TextRange& r : matches)
                editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, r.offset, r.length);
        }
    }

    // The places the editor's whole-word, case-sensitive search finds for each term. A UTF-8 document is read
    // once for all terms; another one is searched by the editor term by term.
    static QList<TextRange> wholeWordMatches(ScintillaEditor* editor, const QStringList& terms, long from, long to)
    {
        // The UTF-8 path reads the editor's own buffer through its character pointer instead of
        // copying the text.
        if (editor->isUtf8()) {
            const long length = editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
            const auto* text =
                reinterpret_cast<const char*>(editor->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
            return editorWholeWordMatches(QByteArrayView(text, length), from, to, terms, asciiClassesOf(editor));
        }
        QList<TextRange> found;
        // Whole-word, case-sensitive search, matching how the UTF-8 path marks terms.
        editor->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                              QsciScintilla::SCFIND_WHOLEWORD | QsciScintilla::SCFIND_MATCHCASE);
        for (const QString& term : terms) {
            const QByteArray word = term.toUtf8();
            long start = from;
            while (start < to) {
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
                const long at =
                    editor->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET, uintptr_t(word.size()), word.constData());
                if (at < 0)
                    break;
                const long end = editor->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
                found.append({at, end - at});
                // After an empty match, the search starts one position on; otherwise it would find
                // the same place again without end.
                start = end > at ? end : at + 1;
            }
        }
        return found;
    }

    // The editor's classes of the ASCII characters (a highlighter may have set its own word characters).
    static EditorAsciiClasses asciiClassesOf(ScintillaEditor* editor)
    {
        EditorAsciiClasses classes = defaultEditorAsciiClasses();
        const std::pair<unsigned int, EditorCharClass> lists[] = {
            {QsciScintilla::SCI_GETWORDCHARS, EditorCharClass::Word},
            {QsciScintilla::SCI_GETWHITESPACECHARS, EditorCharClass::Space},
            {QsciScintilla::SCI_GETPUNCTUATIONCHARS, EditorCharClass::Punctuation},
        };
        for (const auto& [message, cls] : lists) {
            // n is the count the editor reports, and the loop never reads past the buffer's size.
            QByteArray chars(257, '\0');
            const qsizetype n = editor->SendScintilla(message, 0UL, static_cast<void*>(chars.data()));
            for (qsizetype i = 0; i < std::min(n, chars.size()); ++i) {
                const auto c = uchar(chars.at(i));
                // Only ASCII characters 1..127 other than CR and LF take the editor's class; all
                // other characters keep the defaults.
                if (c > 0 && c < 128 && c != '\r' && c != '\n')
                    classes[c] = cls;
            }
        }
        return classes;
    }

    // ---------------------------------------------------------------- editors and styles

    struct EditorState {
        // The terms marked by the last full marking of this editor.
        QStringList terms;
        bool marked = false;
        // Lines edited since the last check; filled by the SCN_MODIFIED handler set up in
        // prepareEditor.
        DirtyLines dirty;
    };

    void prepareEditor(ScintillaEditor* editor)
    {
        // Each new editor gets the indicator style that is currently set.
        CheckerSetTo(editor, spell().SETSUPERGLOW);
        QObject::connect(
            editor, &QsciScintillaBase::SCN_MODIFIED, &guard_,
            [this, editor](int position, int type, const char*, int length, int linesAdded, int, int, int, int, int) {
                // Only inserts and deletes change the text; style and other changes are ignored.
                if (!(type & (QsciScintilla::SC_MOD_INSERTTEXT | QsciScintilla::SC_MOD_DELETETEXT)))
                    return;
                const int line = int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position));
                const int span = (type & QsciScintilla::SC_MOD_INSERTTEXT) ? std::max(0, linesAdded) : 0;
                states_[editor].dirty.add(line, line + span, linesAdded != 0);
                Q_UNUSED(length);
            });
        // Forgets the editor's state when it is destroyed; guard_ is the context, so these
        // connections also end with the feature.
        QObject::connect(editor, &QObject::destroyed, &guard_, [this, editor] { states_.remove(editor); });
    }

    void CheckerSetTo(ScintillaEditor* editor, bool superGlow)
    {
        auto rgb = [](int r, int g, int b) { return QColor(r, g, b); };
        if (superGlow) {
            // Super Glow: an opaque dark red box drawn under the text, light grey text and a grey
            // frame.
            editor->indicatorDefine(QsciScintilla::FullBoxIndicator, kIndicatorMark);
            editor->setIndicatorForegroundColor(rgb(200, 10, 0), kIndicatorMark);
            editor->SendScintilla(QsciScintilla::SCI_INDICSETALPHA, kIndicatorMark, 255);
            editor->setIndicatorDrawUnder(true, kIndicatorMark);
            editor->indicatorDefine(QsciScintilla::TextColorIndicator, kIndicatorMarkText);
            editor->setIndicatorForegroundColor(rgb(200, 200, 200), kIndicatorMarkText);
            editor->indicatorDefine(QsciScintilla::BoxIndicator, kIndicatorMarkFrame);
            editor->setIndicatorForegroundColor(rgb(100, 100, 100), kIndicatorMarkFrame);
        } else {
            // Normal: a red wave under the word; the other two indicators are hidden.
            editor->indicatorDefine(QsciScintilla::SquiggleIndicator, kIndicatorMark);
            editor->setIndicatorForegroundColor(rgb(255, 0, 0), kIndicatorMark);
            editor->setIndicatorDrawUnder(false, kIndicatorMark);
            editor->indicatorDefine(QsciScintilla::HiddenIndicator, kIndicatorMarkText);
            editor->indicatorDefine(QsciScintilla::HiddenIndicator, kIndicatorMarkFrame);
        }
    }

    // Applies the style to every open ScintillaEditor, so a change shows in all tabs at once.
    void CheckersAllSetTo(bool superGlow)
    {
        for (int i = 0; i < host_.documents.EDITS.size(); ++i) {
            if (ScintillaEditor* e = editorOf(i))
                CheckerSetTo(e, superGlow);
        }
    }

    // ---------------------------------------------------------------- suggestions

    struct WordAt {
        // -1 means no word was found at the position.
        int line = -1;
        int start = 0;  // character index in the line, the apostrophe-joined parts included
        int end = 0;
        QString word;
    };

    static WordAt wordAt(ScintillaEditor* editor, int line, int index)
    {
        WordAt w;
        const QString text = editor->text(line);
        // An index outside the line leaves line at -1.
        if (index < 0 || index > text.size())
            return w;
        // Grows left and right from the index over word characters; an index between two non-word
        // characters gives no word.
        int s = index, e = index;
        while (s > 0 && isSpellWordChar(text[s - 1]))
            --s;
        while (e < text.size() && isSpellWordChar(text[e]))
            ++e;
        if (s == e)
            return w;
        // Parts joined by an apostrophe belong to the word: "don't" is one word.
        while (s >= 2 && text[s - 1] == u'\'' && isSpellWordChar(text[s - 2])) {
            s -= 1;
            while (s > 0 && isSpellWordChar(text[s - 1]))
                --s;
        }
        while (e + 1 < text.size() && text[e] == u'\'' && isSpellWordChar(text[e + 1])) {
            e += 1;
            while (e < text.size() && isSpellWordChar(text[e]))
                ++e;
        }
        w.line = line;
        w.start = s;
        w.end = e;
        w.word = text.mid(s, e - s);
        return w;
    }

    void fillSuggestions()
    {
        if (!suggestions_)
            return;
        // Finishes a pending load first, so suggestions come from the loaded dictionary.
        finishLoading();
        suggestions_->clear();
        // The title comes from the interface language's text list, so it follows the interface
        // language.
        const QString title = host_.context.language.GetLangString(kSuggestionsLine);
        QAction* menuAction = suggestions_->menuAction();
        menuAction->setText(title);
        // The entry stays disabled until a word is found under the mouse.
        menuAction->setEnabled(false);
        ScintillaEditor* editor = host_.currentEditor ? host_.currentEditor() : nullptr;
        if (!editor)
            return;
        const QPoint at = editor->viewport()->mapFromGlobal(QCursor::pos());
        // Uses the character under the mouse, or the cursor when the mouse is not close to any
        // character; the cursor is moved there so the click and the edit agree.
        const long position = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
        int line = 0, index = 0;
        if (position >= 0) {
            editor->lineIndexFromPosition(int(position), &line, &index);
            editor->setCursorPosition(line, index);
        } else {
            editor->getCursorPosition(&line, &index);
        }
        const WordAt w = wordAt(editor, line, index);
        if (w.line < 0)
            return;
        menuAction->setText(title + QStringLiteral(" (") + w.word + QStringLiteral(")"));
        menuAction->setEnabled(true);
        if (!session_)
            return;
        const QStringList list = session_->Suggest(w.word);
        // The actions can fire after the editor is gone; the QPointer then becomes null and the
        // replacement is skipped.
        QPointer<ScintillaEditor> target(editor);
        for (const QString& s : list) {
            QAction* a = suggestions_->addAction(host_.icons.icon(kSuggestionIcon), s);
            QObject::connect(a, &QAction::triggered, a, [this, target, w, s] {
                if (target)
                    MenuItemSpell(target, w, s);
            });
        }
        if (!list.isEmpty())
            suggestions_->addSeparator();
        QAction* add = suggestions_->addAction(QStringLiteral("Add to dictionary"));
        add->setObjectName(QStringLiteral("spell.add_word"));
        QObject::connect(add, &QAction::triggered, add, [this, w] {
            // For a pseudo language the word goes through RuneshiftConvertTo with false before it
            // is stored. The list is saved at once, and the whole text is marked again so the word
            // loses its marks everywhere.
            session_->dictionary().addWord(session_->language().pseudo ? RuneshiftConvertTo(w.word, false) : w.word);
            personalChanged_ = true;
            savePersonalList();
            CheckFile(true, true);
        });
        QAction* ignore = suggestions_->addAction(QStringLiteral("Ignore all"));
        ignore->setObjectName(QStringLiteral("spell.ignore_word"));
        QObject::connect(ignore, &QAction::triggered, ignore, [this, w] {
            // Ignored words do not set personalChanged_, so they are not written to the personal
            // list.
            session_->dictionary().ignoreWord(session_->language().pseudo ? RuneshiftConvertTo(w.word, false) : w.word);
            CheckFile(true, true);
        });
    }

    // Replaces the whole word, apostrophe-joined parts included, with the chosen suggestion.
    void MenuItemSpell(ScintillaEditor* editor, const WordAt& w, const QString& suggestion)
    {
        // Replaces only when the stored word is still at that place.
        if (editor->text(w.line).mid(w.start, w.end - w.start) != w.word)
            return;  // the text changed since the menu opened
        editor->setSelection(w.line, w.start, w.line, w.end);
        editor->replaceSelectedText(suggestion);
    }

    FeatureHost& host_;
    // Context object of the editor connections, destroyed with the feature.
    QObject guard_;  // connections to the editors end with the feature
    ClickableLabel* status_ = nullptr;
    QMenu* suggestions_ = nullptr;
    // Null while no dictionary is in use; checks then find no terms.
    std::unique_ptr<SpellLanguageSession> session_;
    BackgroundLoad<Load> loading_;
    // One entry per editor that was modified or checked, removed when the editor is destroyed.
    QHash<ScintillaEditor*, EditorState> states_;
    // Set by "Add to dictionary"; savePersonalList writes only when it is set.
    bool personalChanged_ = false;
    bool started_ = false;
};

}  // namespace

std::unique_ptr<Feature> makeSpellingFeature(FeatureHost& host)
{
    return std::make_unique<SpellingFeature>(host);
}
