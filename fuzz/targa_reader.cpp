// The Targa reader, and the writer on whatever it read.
#include "gamedata/tex/Targa.h"

// Any bytes are read as a Targa image. The size guard below keeps huge claimed images out of the
// write-and-read-back step.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto image = Targa::read(bytes);
    // Only images that read without error and have under 1,048,576 pixels are written back with
    // run-length packing. They must then read back equal.
    if (image.ok() && qint64(image.value.width()) * image.value.height() < (1 << 20)) {
        Targa::WriteOptions rle;
        rle.rle = true;
        const auto again = Targa::read(Targa::write(image.value, rle));
        if (!again.ok() || again.value != image.value)
            __builtin_trap();
    }
    return 0;
}
