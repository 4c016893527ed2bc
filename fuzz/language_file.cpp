// The interface language file reader: a file of any bytes in the data folder gives lines or a message,
// and every line can be asked for.
#include "core/Language.h"
#include "settings/LanguageFiles.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    {
        QFile file(folder + LanguageFiles::fileName(LanguageFiles::kEnglish));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // German is asked for and missing: English stands in with a notice.
    const LanguageFiles::Loaded loaded = LanguageFiles::load(folder, 1, QStringLiteral("%1 is missing"));
    LanguageText text;
    text.setLines(loaded.lines);
    for (int line = 0; line < 1000; ++line)
        (void)text.GetLangString(line);
    return 0;
}
