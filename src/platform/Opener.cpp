/*
 * Sends every open request, including files and folders as file URLs, to the desktop's default
 * handler.
 */
#include "platform/Opener.h"

#include <QDesktopServices>

bool DesktopOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
