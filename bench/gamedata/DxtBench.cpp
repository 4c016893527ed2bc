// DXT1 decoding and encoding of a 2048 x 2048 texture, ours against libsquish.
#include "gamedata/tex/TexCodec.h"

#include <squish.h>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark reports Side * Side items per iteration, so one iteration counts 2048 * 2048 =
// 4,194,304 pixels.
constexpr int Side = 2048;

// Builds the same test pattern on every call, with each channel masked into 0..255; for x = 40, y
// = 3 the pixel is red (283 & 255) = 27, green 9 and blue (40 ^ 3) * 5 = 215.
QImage picture()
{
    QImage image(Side, Side, QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y) {
        // In Format_ARGB32 a scan line holds one QRgb per pixel, so each row is written in place;
        // qRgb sets alpha to 255.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Side; ++x)
            line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    return image;
}

const Tex::TexFile& dxt1()
{
    // The function-local static encodes the texture once, on first call, and both decode
    // benchmarks share it, which keeps encoding out of their timing.
    static const Tex::TexFile tex = encodeTex(picture(), Tex::EncodeOptions{Tex::ZTEXFMT_DXT1, 1, {}}).value;
    return tex;
}

void BM_Dxt1Decode(benchmark::State& state)
{
    const Tex::TexFile& tex = dxt1();
    for (auto _ : state) {
        // Decodes level 0 (the only level, since one mip level was asked for) into a new image on
        // each iteration.
        auto image = Tex::DrawTexPictureFromMemory(tex, 0);
        benchmark::DoNotOptimize(image.value.constBits());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_Dxt1Decode)->Unit(benchmark::kMillisecond);

void BM_Dxt1DecodeSquish(benchmark::State& state)
{
    const Tex::TexFile& tex = dxt1();
    // The RGBA output buffer of 4 bytes per pixel is allocated once, outside the timed loop.
    std::vector<squish::u8> rgba(size_t(Side) * Side * 4);
    for (auto _ : state) {
        // libsquish reads the raw block bytes of level 0 straight from the encoded texture.
        squish::DecompressImage(rgba.data(), Side, Side, tex.levels[0].DATA.constData(), squish::kDxt1);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_Dxt1DecodeSquish)->Unit(benchmark::kMillisecond);

void BM_Dxt1Encode(benchmark::State& state)
{
    const QImage image = picture();
    for (auto _ : state) {
        // Each iteration encodes the whole picture afresh, including the result's allocation.
        auto tex = Tex::encodeTex(image, Tex::EncodeOptions{Tex::ZTEXFMT_DXT1, 1, {}});
        benchmark::DoNotOptimize(tex.value.levels[0].DATA.constData());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_Dxt1Encode)->Unit(benchmark::kMillisecond);

// The "best" quality: libsquish's cluster fit, block by block.
void BM_Dxt1EncodeBest(benchmark::State& state)
{
    const QImage image = picture();
    for (auto _ : state) {
        auto tex = Tex::encodeTex(image, Tex::EncodeOptions{Tex::ZTEXFMT_DXT1, 1, {}, Tex::Quality::Best});
        benchmark::DoNotOptimize(tex.value.levels[0].DATA.constData());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_Dxt1EncodeBest)->Unit(benchmark::kMillisecond);

// libsquish's fastest encoder (range fit), for scale.
void BM_Dxt1EncodeSquishRangeFit(benchmark::State& state)
{
    // On a little-endian machine ARGB32 pixels lie in memory as B, G, R, A, so swapping red and
    // blue gives the byte order libsquish reads.
    const QImage image = picture().rgbSwapped();  // squish wants R, G, B, A bytes
    std::vector<squish::u8> rgba(size_t(Side) * Side * 4);
    // One flat copy works because a 2048-pixel ARGB32 row is 8,192 bytes, so rows follow each
    // other with no padding.
    memcpy(rgba.data(), image.constBits(), rgba.size());
    // DXT1 stores 8 bytes per 4 x 4 block, here 512 * 512 * 8 = 2,097,152 bytes.
    std::vector<squish::u8> blocks(size_t(squish::GetStorageRequirements(Side, Side, squish::kDxt1)));
    for (auto _ : state) {
        squish::CompressImage(rgba.data(), Side, Side, blocks.data(), squish::kDxt1 | squish::kColourRangeFit);
        benchmark::DoNotOptimize(blocks.data());
    }
    state.SetItemsProcessed(state.iterations() * Side * Side);
}
BENCHMARK(BM_Dxt1EncodeSquishRangeFit)->Unit(benchmark::kMillisecond);

}  // namespace
