#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QImage>

// Targa (.tga / .tpic) pictures: true-colour, 24 or 32 bits, uncompressed (type 2) or run-length encoded
// (type 10), either origin. Written by us because the platform's image library reads only some of them and
// writes none.
namespace Targa {

// A header whose picture needs more pixels than the data can describe is refused before allocation.
TextFile::Result<QImage> read(const QByteArray& bytes);
TextFile::Result<QImage> readFile(const QString& path);

struct WriteOptions {
    bool rle = false;
    // 32 bits keep the alpha channel; with `automatic`, 32 bits only when the picture has alpha.
    enum class Depth { Automatic, Bits24, Bits32 } depth = Depth::Automatic;
};

// Top-left origin, no image ID, no colour map.
QByteArray write(const QImage& picture, const WriteOptions& options = {});
// Written atomically; empty on success, else the reason.
QString writeFile(const QString& path, const QImage& picture, const WriteOptions& options = {});

}  // namespace Targa
