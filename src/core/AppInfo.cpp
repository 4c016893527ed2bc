/*
 * Sets the program's version and builds its window caption and its version query answer.
 */
#include "core/AppInfo.h"

void AppIdentity::SetVersion(int major, int minor, int patch, const QString& name)
{
    VERSION = {major, minor, patch};
    VERSIONNAME = name;
}

QString AppIdentity::formCaption() const
{
    return QStringLiteral("Mervalind %1bit v%2 %3 by %4 - %5")
        .arg(BITAPPLICATION)
        .arg(VersionToDottedStr(VERSION), VERSIONNAME, MAKER, WEBADDRESS);
}

QByteArray AppIdentity::queryAnswer() const
{
    // Each of the three numbers is followed by CR LF, so on 64 bits the answer ends with "64\r\n".
    return QByteArray::number(VERSION.VERSION) + "\r\n" + QByteArray::number(VERSION.SUBVERSION) + "\r\n" +
           QByteArray::number(BITAPPLICATION) + "\r\n";
}
