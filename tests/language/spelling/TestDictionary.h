#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Small dictionaries made by the tests: a German one in ISO-8859-1 (so words go through the conversion to
// the dictionary's encoding) and a Czech one in UTF-8.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline void writeTestDictionaries(const QString& folder)
{
    writeBytes(folder + "/de_DE.aff",
               "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\nWORDCHARS '\n");
    // "Grüße" and "Straße" in ISO-8859-1.
    writeBytes(folder + "/de_DE.dic",
               "10\nHallo\nWelt\nGr\xFC\xDF"
               "e\nStra\xDF"
               "e\nMann\nkomm\nher\nwie\ngeht\nes\n");
    writeBytes(folder + "/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz'\nWORDCHARS '\n");
    writeBytes(folder + "/en_US.dic", "5\ndon't\nhello\nworld\nit's\nquoted\n");
    writeBytes(folder + "/cs_CZ.aff", "SET UTF-8\nTRY aeiouyrktnlsvdmpzchbjgf\n");
    writeBytes(folder + "/cs_CZ.dic", QString::fromUtf8("3\nřeka\nděkuji\nloď\n").toUtf8());
}
