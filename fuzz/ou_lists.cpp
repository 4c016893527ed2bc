// The OU Im/Exporter's pane files: the bytes as a pane file would be read, split at the first form feed into the
// names pane and the subtitles pane. Panes either are refused or become units that write into OU.BIN and read
// back to the same lines, and the panes made from that archive become the same units again.
#include "core/CodePage.h"
#include "core/TextFile.h"
#include "gamedata/translation/OuPanes.h"
#include "gamedata/translation/PaneEncoding.h"

namespace {

constexpr int kCodePage = 1252;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QString throughCodePage(const QString& s)
{
    return CodePage::toUnicode(CodePage::fromUnicode(s, kCodePage), kCodePage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the encoding box's code and direction.
    const int code = data[0] % 27;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    const QString text = TextFile::decode(bytes, kCodePage).text;
    const qsizetype cut = text.indexOf(u'\f');
    QString names = cut < 0 ? text : text.left(cut);
    QString texts = cut < 0 ? QString() : text.mid(cut + 1);
    texts = PaneEncoding::apply(texts, code, (data[0] / 27) % 2, kCodePage);

    const OuPanes::Units units = OuPanes::toUnits(names, texts, kCodePage);
    check(units.nameLines == TextFile::splitLines(names).size() &&
          units.textLines == TextFile::splitLines(texts).size());
    if (units.refusal != OuPanes::Refusal::None) {
        check(units.data.empty());
        return 0;
    }
    check(int(units.data.size()) == units.nameLines && units.nameLines == units.textLines);

    Ou::WriteResult written;
    const Ou::ArchiveStamp stamp{QStringLiteral("1.1.2026 00:00:00"), QStringLiteral("fuzz")};
    const auto read =
        Ou::readArchive(Ou::buildOUBin(units.data, stamp, kCodePage, &written), Ou::ReadMethod::Layout, kCodePage);
    check(read.ok() && read.value.names.size() == written.written);
    const OuPanes::Panes panes = OuPanes::fromArchive(read.value);
    check(panes.lineBreaksReplaced == 0);  // pane lines hold no line break
    const OuPanes::Units again = OuPanes::toUnits(panes.names, panes.texts, kCodePage);
    check(int(again.data.size()) == written.written || (written.written == 0 && again.data.empty()));
    size_t j = 0;
    for (size_t i = 0; i < units.data.size(); ++i) {
        if (std::find(written.skipped.begin(), written.skipped.end(), int(i)) != written.skipped.end())
            continue;
        check(again.data[j].NAME == throughCodePage(units.data[i].NAME));
        check(again.data[j].TEXT == throughCodePage(units.data[i].TEXT));
        ++j;
    }
    return 0;
}
