// The VDFS header and table reader, the tree built from it, and the checks that guard extraction.
#include "gamedata/vdfs/VdfsArchive.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The header's claims are what is fuzzed; the claimed file size may exceed the bytes only by a little.
    auto archive = Vdfs::readArchive(buffer, bytes.size());
    if (!archive.ok())
        return 0;
    const Vdfs::Tree& tree = archive.value.tree;
    for (int i = 0; i < tree.size(); ++i) {
        (void)tree.GetNumberOfChildren(i);
        (void)tree.path(i);
    }
    (void)Vdfs::audioNames(archive.value);
    if (tree.size() > 0)
        (void)tree.find(tree.path(tree.size() - 1));
    return 0;
}
