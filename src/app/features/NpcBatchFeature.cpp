// The NPC tools around the generator pages: the Campsite window (a camp's waypoint lists, ".cmp" files), the
// batch NPC creator and the NPC appearance updater.

#include "app/AppContext.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "generators/pages/BatchNpcWindow.h"
#include "generators/pages/CampsiteWindow.h"
#include "generators/pages/NpcAppearanceWindow.h"
#include "widgets/ToolWindow.h"

namespace {

// Makes three NPC tool windows, each only when its command first asks for it. Later calls reuse
// the same window, and the window pointers stay null until then.
class NpcBatchFeature : public Feature {
public:
    // Only the host reference is kept, so the host must outlive this feature. All window building
    // is put off until a command runs.
    explicit NpcBatchFeature(FeatureHost& host) : host_(host) {}

    CommandTable commands() override
    {
        return {
            {QStringLiteral("tools.define_camp"), [this] { ToolWindows::bringUp(campsite()); }},
            {QStringLiteral("dialog.more_npcs"), [this] { ToolWindows::bringUp(batch()); }},
            {QStringLiteral("dialog.npc_appearance"), [this] { ToolWindows::bringUp(appearance()); }},
        };
    }
    // A window made later takes the settings when it shows.
    void applySettings(const TSettings&) override
    {
        // The casts give the braced list one element type, ToolWindow*, so a single loop can go
        // over three different window classes. Null entries are windows not made yet.
        for (ToolWindow* w : {static_cast<ToolWindow*>(campsite_), static_cast<ToolWindow*>(batch_),
                              static_cast<ToolWindow*>(appearance_)}) {
            if (w)
                w->applySettings();
        }
    }

private:
    // The windows are made when first asked for: most sessions never open them, and making them took a
    // noticeable part of the program's start.
    CampsiteWindow* campsite()
    {
        if (!campsite_) {
            AppContext& c = host_.context;
            campsite_ = new CampsiteWindow(*c.store, c.captions, c.language, c.APPLICATIONFOLDER, host_.parent);
        }
        return campsite_;
    }

    BatchNpcWindow* batch()
    {
        // Once made, the window and the callbacks it was given are reused for the rest of the
        // session.
        if (batch_)
            return batch_;
        FeatureHost& host = host_;
        DocumentTabs& documents = host.documents;
        BatchNpcHost batchHost;
        // The lambda outlives this method, so it takes the tab set by reference (the host's
        // object, not a local) and refreshLabels by copy. The host must therefore stay alive as
        // long as the window does.
        batchHost.newDocument = [&documents, refresh = host.refreshLabels](
                                    const QString& folder, const QString& fileName, const TDialog& dialog,
                                    const QStringList& lines) {
            // The dialog data is put on whatever tab is current right after NewFileAuto. If there
            // is no current edit, the new file gets no dialog data.
            documents.NewFileAuto(folder, fileName);
            if (TEdit* e = documents.currentEdit())
                e->DIALOG = dialog;
            // One insertion: the lines arrive in order, as one edit.
            if (!lines.isEmpty())
                documents.InsertText(lines.join(QLatin1Char('\n')));
            // refreshLabels may be an empty function object; calling it empty would throw, hence
            // the check.
            if (refresh)
                refresh();
        };
        batchHost.saveAll = [&documents] { documents.saveAll(); };
        batchHost.areYouSure = [&documents] { return documents.AreYouSure(0); };
        batchHost.showError = host.showError;
        // Opens the Campsite window modally through exec(), making it first if no command has made
        // it yet.
        batchHost.defineCamp = [this] { campsite()->exec(); };
        // campsite() is called before the constructor runs, so the Campsite window always exists
        // before the batch window. The batch window also gets it directly as a pointer.
        batch_ = new BatchNpcWindow(*host.context.store, host.context.captions, host.context.language,
                                    host.context.APPLICATIONFOLDER, host.context.identity, campsite(),
                                    std::move(batchHost), host.parent);
        return batch_;
    }

    NpcAppearanceWindow* appearance()
    {
        if (appearance_)
            return appearance_;
        FeatureHost& host = host_;
        DocumentTabs& documents = host.documents;
        NpcAppearanceHost appearanceHost;
        // Gives an empty string when no tab is open, so the window always receives a text.
        appearanceHost.currentText = [&documents] {
            const TEdit* e = documents.currentEdit();
            return e ? e->EDIT->text() : QString();
        };
        // The words change in the editor as one undo step; Scintilla counts in UTF-8 bytes.
        appearanceHost.replace = [currentEditor = host.currentEditor](const std::vector<TextReplacement>& edits) {
            ScintillaEditor* editor = currentEditor ? currentEditor() : nullptr;
            if (!editor)
                return;
            // One snapshot serves all edits. Each edit's start and length are QString (UTF-16)
            // positions in this snapshot, and they are turned into byte offsets for Scintilla.
            const QString text = editor->text();
            editor->beginUndoAction();
            for (const TextReplacement& r : edits) {
                // For example, with text "äb c" and start 3, left(3) is "äb " and takes 4 UTF-8
                // bytes, so from is 4. With length 1, to becomes 5.
                const auto from = static_cast<unsigned long>(text.left(r.start).toUtf8().size());
                const auto to = from + static_cast<unsigned long>(text.mid(r.start, r.length).toUtf8().size());
                const QByteArray bytes = r.text.toUtf8();
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, from);
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
                // The byte count is passed explicitly, so the replacement text needs no
                // terminating zero and may hold any bytes.
                editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                                      bytes.constData());
            }
            // Closes the group opened above, so one undo reverts every replacement of this call.
            editor->endUndoAction();
        };
        appearance_ = new NpcAppearanceWindow(*host.context.store, host.context.captions, host.context.language,
                                              host.context.APPLICATIONFOLDER, std::move(appearanceHost), host.parent);
        return appearance_;
    }

    FeatureHost& host_;
    CampsiteWindow* campsite_ = nullptr;
    BatchNpcWindow* batch_ = nullptr;
    NpcAppearanceWindow* appearance_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeNpcBatchFeature(FeatureHost& host)
{
    return std::make_unique<NpcBatchFeature>(host);
}
