// The output-unit scanner over any bytes: the search over the undecoded bytes (Windows-1252 and UTF-8, as the
// update reads the game's scripts) must find exactly the units the search over the decoded text finds, and both
// halves of FindOutputsA must add up to it.
#include "core/CodePage.h"
#include "core/TextFile.h"
#include "gamedata/ou/OuScanner.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool same(const Ou::FoundUnits& a, const Ou::FoundUnits& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].nameUp != b[i].nameUp || a[i].text != b[i].text || a[i].line != b[i].line ||
            a[i].closed != b[i].closed)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (Ou::FileKind kind : {Ou::FileKind::Calls, Ou::FileKind::Svm}) {
        check(same(Ou::findUnits(kind, bytes, 1252), Ou::findUnits(kind, CodePage::toUnicode(bytes, 1252))));
        if (TextFile::isValidUtf8(bytes))
            check(same(Ou::findUnits(kind, bytes, 65001), Ou::findUnits(kind, QString::fromUtf8(bytes))));
    }
    const QString text = TextFile::decode(bytes, 1252).text;
    const LanguageText lang;
    Ou::Report report;
    Ou::OuScanner whole(lang, report), parts(lang, report);
    whole.FindOutputsA(QStringLiteral("/g/DIA.d"), text, true);
    parts.addUnits(QStringLiteral("/g/DIA.d"), Ou::findUnits(Ou::FileKind::Calls, text), true);
    check(whole.OUData().size() == parts.OUData().size());
    for (size_t i = 0; i < whole.OUData().size(); ++i) {
        const Ou::TOUDataItem& a = whole.OUData()[i];
        const Ou::TOUDataItem& b = parts.OUData()[i];
        check(a.NAME == b.NAME && a.NAMEUP == b.NAMEUP && a.TEXT == b.TEXT && a.LINE == b.LINE);
    }
    return 0;
}
