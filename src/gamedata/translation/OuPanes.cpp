/*
 * Turns an OU archive's names and subtitles into two pane texts, each line ending in a break,
 * where line i of each pane belongs to unit i. It also turns edited panes back into TOUData. Panes
 * with unequal or zero line counts are refused, and lines the ANSI code page cannot hold are
 * listed.
 */
#include "gamedata/translation/OuPanes.h"

#include "core/CodePage.h"
#include "core/TextFile.h"

namespace OuPanes {

namespace {

// A line break inside a string would part the panes; it becomes a blank and is counted.
QString oneLine(QString s, bool* replaced)
{
    if (s.contains(u'\n') || s.contains(u'\r')) {
        *replaced = true;
        // CR LF is replaced first so it becomes one blank, not two.
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(u'\r', u' ');
        s.replace(u'\n', u' ');
    }
    return s;
}

}  // namespace

Panes fromArchive(const Ou::ArchiveContent& content)
{
    Panes panes;
    // When the lists differ in length, the shorter pane just gets fewer lines. The flag is shared
    // by name and subtitle, so a unit counts once.
    const qsizetype n = std::max(content.names.size(), content.texts.size());
    for (qsizetype i = 0; i < n; ++i) {
        bool replaced = false;
        if (i < content.names.size())
            panes.names += oneLine(content.names[i], &replaced) + u'\n';
        if (i < content.texts.size())
            panes.texts += oneLine(content.texts[i], &replaced) + u'\n';
        panes.lineBreaksReplaced += replaced ? 1 : 0;
    }
    return panes;
}

Units toUnits(const QString& names, const QString& texts, int ansiCodePage)
{
    Units units;
    const QStringList nameLines = TextFile::splitLines(names);
    const QStringList textLines = TextFile::splitLines(texts);
    // The counts are filled before any refusal, so the caller can show both.
    units.nameLines = int(nameLines.size());
    units.textLines = int(textLines.size());
    if (nameLines.size() != textLines.size()) {
        units.refusal = Refusal::DifferentLineCounts;
        return units;
    }
    if (nameLines.isEmpty()) {
        units.refusal = Refusal::NothingToWrite;
        return units;
    }
    units.data.reserve(size_t(nameLines.size()));
    for (qsizetype i = 0; i < nameLines.size(); ++i) {
        Ou::TOUDataItem item;
        item.NAME = nameLines[i];
        item.NAMEUP = item.NAME.toUpper();
        item.TEXT = textLines[i];
        int lost = 0;
        // The encoded bytes are discarded; the call only counts letters the code page lacks.
        CodePage::fromUnicode(item.NAME, ansiCodePage, &lost);
        int lostText = 0;
        CodePage::fromUnicode(item.TEXT, ansiCodePage, &lostText);
        if (lost + lostText > 0)
            units.unrepresentable << QStringLiteral("line %1: %2").arg(i + 1).arg(item.NAME);
        units.data.push_back(std::move(item));
    }
    return units;
}

}  // namespace OuPanes
