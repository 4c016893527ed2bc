// The program icon reader over any bytes: either an icon or nothing, never a read outside the input. What it
// extracts is a complete one-picture ".ico" file.
#include "gamedata/start/PeIcon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PeIcon::Extracted e = PeIcon::firstIconAsIco(bytes);
    if (!e.ico.isEmpty() && (e.ico.size() < 22 || !e.error.isEmpty()))
        __builtin_trap();  // an icon without its header, or an icon and an error at once
    (void)PeIcon::firstIcon(bytes);
    return 0;
}
