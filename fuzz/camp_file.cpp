// The camp file reader (.cmp): any bytes are either refused with a message naming the line or read into a camp,
// and a camp that was read writes and reads back to the same camp, in the ANSI code page and behind a UTF-8 mark.
#include "generators/Campsite.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool oneLine(const QString& s)
{
    return !s.contains(u'\n') && !s.contains(u'\r');
}

// A lone surrogate (from a damaged UTF-16 file) has no UTF-8 form: such a camp cannot come back unchanged.
bool writable(const TCampsite& camp)
{
    bool valid = QStringView(camp.name).isValidUtf16();
    for (const QStringList& list : camp.lists)
        for (const QString& wp : list)
            valid = valid && QStringView(wp).isValidUtf16();
    return valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int codePage : {1252, 1251}) {
        const CampParse read = decodeCampFile(bytes, codePage);
        if (!read.ok()) {
            check(read.error.startsWith(QStringLiteral("Line ")));
            continue;
        }
        const TCampsite& camp = read.camp;
        bool lines = oneLine(camp.name);
        for (const QStringList& list : camp.lists)
            for (const QString& wp : list)
                lines = lines && oneLine(wp);
        check(lines);  // the reader splits at every line break
        (void)camp.isSet();
        (void)canSleep(int(camp.lists[Campsite::Sleep].size()), int(camp.lists[Campsite::Guard].size()));
        if (!writable(camp))
            continue;
        const CampParse again = decodeCampFile(encodeCampFile(camp, codePage), codePage);
        check(again.ok() && again.camp == camp);
    }
    return 0;
}
