#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "core/Version.h"

// Who this program is: version, release name, bitness, maker and web address.
struct AppIdentity {
    TVersion VERSION{4, 9, 0};
    QString VERSIONNAME = QStringLiteral("Emberfall");
    int BITAPPLICATION = int(sizeof(void*) * 8);
    QDate RELEASEDATE{2014, 8, 22};
    QString MAKER = QStringLiteral("Kestrovar");
    QString WEBADDRESS = QStringLiteral("https://mervalind.net");

    void SetVersion(int major, int minor, int patch, const QString& name);
    // "Mervalind 64bit v4.9.0 Emberfall by Kestrovar - https://mervalind.net"
    QString formCaption() const;
    // The answer of the version query: major, minor and bitness on three CR LF lines.
    QByteArray queryAnswer() const;
};
