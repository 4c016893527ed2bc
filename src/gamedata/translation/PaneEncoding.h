#pragma once

#include <QString>

// "Apply" of the encoding boxes beside the text panes (Text Ex-Importer, OU Im/Exporter).
namespace PaneEncoding {

// Direction 0 ("---> UTF8"): the pane shows bytes of the chosen encoding as the ANSI code page showed them;
// they are taken back to those bytes and read in the chosen encoding. Direction 1 ("UTF8 --->"): the pane's
// UTF-8 bytes are converted to the chosen encoding and shown as the ANSI code page shows them, so that no
// letter is lost on the way in.
QString apply(const QString& paneText, int code, int direction, int ansiCodePage);

}  // namespace PaneEncoding
