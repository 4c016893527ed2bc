// The project file reader (.mvf): any bytes decode to a list of lines, and the list writes and reads back to the
// same lines.
#include "core/TextFile.h"
#include "gamedata/translation/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString list = TextFile::decode(bytes, 1252).text;
    const QStringList lines = Project::listLines(list);
    // A lone surrogate has no UTF-8 form, and a mark at the very start of the list is taken for the file's own:
    // neither can be a file name the list was made of.
    if (!QStringView(list).isValidUtf16() || list.startsWith(QChar(0xFEFF)))
        return 0;
    const QByteArray written = Project::projectBytes(list);
    if (Project::listLines(TextFile::decode(written, 1252).text) != lines)
        __builtin_trap();  // a saved project must list the same files
    return 0;
}
