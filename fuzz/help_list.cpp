// The help list (hlp_lst.dat) and description (dsc_lst.dat) readers: any bytes are either refused with a
// message or read, and what was read writes and reads back to the same items.
#include "language/HelpList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<THelpItem> items;
    if (HelpListFromBytes(bytes, &items).isEmpty()) {
        THelpList list;
        for (THelpItem& item : items)
            list.HelpListItemNew(std::move(item));
        list.HelpListIdsRebuild();
        if (!list.ITEMS.empty())
            (void)list.GetHelpListItemIndex(list.ITEMS.back().THIRD);
        std::vector<THelpItem> again;
        if (!HelpListFromBytes(HelpListToBytes(list), &again).isEmpty() || again.size() != list.ITEMS.size())
            __builtin_trap();  // a written list must read back
    }
    std::vector<TDescription> descriptions;
    if (DescriptionsFromBytes(bytes, &descriptions).isEmpty()) {
        TDescriptions table;
        table.ITEMS = descriptions;
        std::vector<TDescription> again;
        if (!DescriptionsFromBytes(DescriptionsToBytes(table), &again).isEmpty() || again.size() != descriptions.size())
            __builtin_trap();
    }
    return 0;
}
