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

class NpcBatchFeature : public Feature {
public:
    explicit NpcBatchFeature(FeatureHost& host)
        : campsite_(new CampsiteWindow(*host.context.store, host.context.captions, host.context.language,
                                       host.context.APPLICATIONFOLDER, host.parent))
    {
        DocumentTabs& documents = host.documents;
        BatchNpcHost batchHost;
        batchHost.newDocument = [&documents, refresh = host.refreshLabels](
                                    const QString& folder, const QString& fileName, const TDialog& dialog,
                                    const QStringList& lines) {
            documents.NewFileAuto(folder, fileName);
            if (TEdit* e = documents.currentEdit())
                e->DIALOG = dialog;
            // One insertion: the lines arrive in order, as one edit.
            if (!lines.isEmpty())
                documents.InsertText(lines.join(QLatin1Char('\n')));
            if (refresh)
                refresh();
        };
        batchHost.saveAll = [&documents] { documents.saveAll(); };
        batchHost.areYouSure = [&documents] { return documents.AreYouSure(0); };
        batchHost.showError = host.showError;
        batchHost.defineCamp = [this] { campsite_->exec(); };
        batch_ = new BatchNpcWindow(*host.context.store, host.context.captions, host.context.language,
                                    host.context.APPLICATIONFOLDER, host.context.identity, campsite_,
                                    std::move(batchHost), host.parent);

        NpcAppearanceHost appearanceHost;
        appearanceHost.currentText = [&documents] {
            const TEdit* e = documents.currentEdit();
            return e ? e->EDIT->text() : QString();
        };
        // The words change in the editor as one undo step; Scintilla counts in UTF-8 bytes.
        appearanceHost.replace = [currentEditor = host.currentEditor](const std::vector<TextReplacement>& edits) {
            ScintillaEditor* editor = currentEditor ? currentEditor() : nullptr;
            if (!editor)
                return;
            const QString text = editor->text();
            editor->beginUndoAction();
            for (const TextReplacement& r : edits) {
                const auto from = static_cast<unsigned long>(text.left(r.start).toUtf8().size());
                const auto to = from + static_cast<unsigned long>(text.mid(r.start, r.length).toUtf8().size());
                const QByteArray bytes = r.text.toUtf8();
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, from);
                editor->SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
                editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()),
                                      bytes.constData());
            }
            editor->endUndoAction();
        };
        appearance_ = new NpcAppearanceWindow(*host.context.store, host.context.captions, host.context.language,
                                              host.context.APPLICATIONFOLDER, std::move(appearanceHost), host.parent);
    }

    CommandTable commands() override
    {
        return {
            {QStringLiteral("tools.define_camp"), [this] { ToolWindows::bringUp(campsite_); }},
            {QStringLiteral("dialog.more_npcs"), [this] { ToolWindows::bringUp(batch_); }},
            {QStringLiteral("dialog.npc_appearance"), [this] { ToolWindows::bringUp(appearance_); }},
        };
    }
    void applySettings(const TSettings&) override
    {
        campsite_->applySettings();
        batch_->applySettings();
        appearance_->applySettings();
    }

private:
    CampsiteWindow* campsite_;
    BatchNpcWindow* batch_ = nullptr;
    NpcAppearanceWindow* appearance_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeNpcBatchFeature(FeatureHost& host)
{
    return std::make_unique<NpcBatchFeature>(host);
}
