// The TEX reader and the decoder of every level.
#include "gamedata/tex/TexCodec.h"
#include "gamedata/tex/TexFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto tex = Tex::readTex(bytes);
    // A file that does not parse ends the run, so only readTex is exercised on it.
    if (!tex.ok())
        return 0;
    Tex::DecodeOptions options;
    options.readAlpha = qRgb(255, 0, 255);
    // Odd levels decode with readAlpha set to magenta, even levels with default options, so both
    // option paths run over the levels of one file.
    for (int k = 0; k < int(tex.value.levels.size()); ++k)
        (void)Tex::DrawTexPictureFromMemory(tex.value, k, k % 2 ? options : Tex::DecodeOptions{});
    return 0;
}
