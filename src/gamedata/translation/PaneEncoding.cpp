#include "gamedata/translation/PaneEncoding.h"

#include "core/CodePage.h"
#include "documents/Encodings.h"

namespace PaneEncoding {

QString apply(const QString& paneText, int code, int direction, int ansiCodePage)
{
    const QByteArray bytes = direction == 0 ? CodePage::fromUnicode(paneText, ansiCodePage) : paneText.toUtf8();
    QString converted =
        Encodings::convert(bytes, code, direction == 0 ? Encodings::ToUtf8 : Encodings::FromUtf8, ansiCodePage);
    // The conversion joins lines with CR LF and drops the last break; the pane keeps its own lines, and an empty
    // last line stays a line.
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (paneText.endsWith(u'\n') || paneText.endsWith(u'\r'))
        converted += u'\n';
    return converted;
}

}  // namespace PaneEncoding
