#pragma once

#include "core/Language.h"
#include "core/TextFile.h"

// The English language file of the source tree, so the tests see the texts the program shows.
inline const LanguageText& EnglishLines()
{
    static const LanguageText lang = [] {
        LanguageText l;
        const auto read = TextFile::readText(QStringLiteral(MERVALIND_DATA_TREE "/data/lng_eng.dat"));
        if (read.ok()) {
            QString text = read.value.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            l.setLines(text.split(u'\n'));
        }
        return l;
    }();
    return lang;
}

#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
