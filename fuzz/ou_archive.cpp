// The output-unit archive reader over OU.BIN (BIN_SAFE and BINARY) and OU.CSL, by both reading methods. Whatever
// it reads must keep names and subtitles line-parallel, and must write back into both archives and read again to
// the same units.
#include "core/CodePage.h"
#include "gamedata/ou/OuArchive.h"

#include <algorithm>

namespace {

constexpr int kCodePage = 1252;

// What a string becomes after a trip through the archives' code page.
QString throughCodePage(const QString& s)
{
    return CodePage::toUnicode(CodePage::fromUnicode(s, kCodePage), kCodePage);
}

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void writeAndReadAgain(const Ou::ArchiveContent& content)
{
    Ou::TOUData units;
    bool lineBreaks = false;
    for (qsizetype i = 0; i < content.names.size(); ++i) {
        const QString& name = content.names[i];
        const QString& text = content.texts[i];
        units.push_back({name, name.toUpper(), text, {}, 0});
        for (const QString* s : {&name, &text})
            lineBreaks = lineBreaks || s->contains(u'\n') || s->contains(u'\r');
    }
    const Ou::ArchiveStamp stamp{QStringLiteral("1.1.2026 00:00:00"), QStringLiteral("fuzz")};
    Ou::WriteResult written;
    const auto bin =
        Ou::readArchive(Ou::buildOUBin(units, stamp, kCodePage, &written), Ou::ReadMethod::Layout, kCodePage);
    check(bin.ok());
    check(bin.value.names.size() == written.written);
    qsizetype j = 0;
    for (qsizetype i = 0; i < content.names.size(); ++i) {
        if (std::find(written.skipped.begin(), written.skipped.end(), int(i)) != written.skipped.end())
            continue;
        check(bin.value.names[j] == throughCodePage(content.names[i]));
        check(bin.value.texts[j] == throughCodePage(content.texts[i]));
        ++j;
    }
    // A line break cannot stand inside a line of the text archive.
    if (lineBreaks)
        return;
    const auto csl = Ou::readArchive(Ou::buildOUCSL(units, stamp, kCodePage), Ou::ReadMethod::Layout, kCodePage);
    check(csl.ok());
    check(csl.value.names.size() == content.names.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (Ou::ReadMethod method : {Ou::ReadMethod::Layout, Ou::ReadMethod::MarkerScan}) {
        const auto read = Ou::readArchive(bytes, method, kCodePage);
        check(read.value.names.size() == read.value.texts.size());
        if (!read.ok())
            continue;
        check(quint64(read.value.names.size()) == read.value.blocks);
        writeAndReadAgain(read.value);
    }
    return 0;
}
