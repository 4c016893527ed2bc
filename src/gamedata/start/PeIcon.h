#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The icon of a Windows program (PE file): the first icon group of its resources and that group's largest
// picture. Every offset and size is checked against the bytes at hand before it is used, so any file, however
// damaged, gives either the icon or nothing.
namespace PeIcon {

struct Extracted {
    QByteArray ico;  // a one-picture ".ico" file (header, entry, picture), or empty
    QString error;   // why there is none
};

// The first icon group's largest picture, wrapped as an ".ico" file.
Extracted firstIconAsIco(const QByteArray& exe);

// The picture itself; a null image when the file has no readable icon. The ".ico" reader of Qt decodes it
// (or the PNG reader, for the PNG pictures of newer programs).
QImage firstIcon(const QByteArray& exe);

// An ".ico" file or a program, by its content; a null image when neither gives a picture.
QImage iconOfFile(const QString& path);

}  // namespace PeIcon
