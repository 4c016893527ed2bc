// The Text Ex-Importer's list file: the bytes as a list file would be read, split at form feeds into script
// documents and the list (the last part). Importing any list into any documents either refuses with nothing
// changed or changes exactly the places it reports; a list exported from the documents imports without a change.
#include "core/TextFile.h"
#include "gamedata/translation/TextTransport.h"

#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList parts = TextFile::decode(bytes, 1252).text.split(u'\f');
    const QStringList list = TextFile::splitLines(parts.takeLast());
    const std::vector<QString> documents(parts.begin(), parts.end());
    for (Texts::Transport transport :
         {Texts::Transport::Full, Texts::Transport::CommentsOnly, Texts::Transport::KeywordsOnly}) {
        const Texts::ImportResult imported = Texts::importTexts(documents, list, transport);
        if (imported.ok()) {
            check(imported.texts.size() == documents.size() && imported.edits.size() == documents.size());
            for (size_t d = 0; d < documents.size(); ++d) {
                // The reported edits, put into the original, give the imported text.
                QString text;
                qsizetype at = 0;
                for (const Texts::Edit& edit : imported.edits[d]) {
                    check(edit.start >= at && edit.end >= edit.start && edit.end <= documents[d].size());
                    text += QStringView(documents[d]).mid(at, edit.start - at);
                    text += edit.text;
                    at = edit.end;
                }
                text += QStringView(documents[d]).mid(at);
                check(text == imported.texts[d]);
                const Texts::LineIndex index(imported.texts[d]);
                for (const Texts::Edit& edit : imported.edits[d])
                    (void)index.at(edit.start);
            }
        }
        const QStringList exported = Texts::exportTexts(documents, transport);
        const Texts::ImportResult back =
            Texts::importTexts(documents, TextFile::splitLines(Texts::joinList(exported)), transport);
        // Only a keyword string that reaches into a dialogue comment can overlap, and only both kinds at once.
        check(back.ok() || (transport == Texts::Transport::Full && back.error.contains(QStringLiteral("overlap"))));
        if (back.ok())
            check(back.changedPlaces == 0 && back.texts == documents);
    }
    for (const QString& line : list)
        (void)Texts::GetSpecialSubstring(line, QStringLiteral("x"), false);
    return 0;
}
