// Writes the program's own music and ambience tracks: "0.wav" (start music), "1.wav".."11.wav" (music) and
// "A1.wav".."A3.wav" (ambience), 16-bit mono WAV at 22,050 Hz. Everything is synthesised here from a fixed seed
// per track, so every build makes the same files and nothing is taken from anywhere else.
//
//   mervalind_musicgen <output folder>
//
// Music: a modal chord progression on a soft pad, a plucked-string melody (Karplus-Strong), a triangle bass and
// a frame drum. Ambience: wind (filtered noise), a forest with bird calls, a cave with a drone and water drops.
// The build runs this into build/bin/snd/; a user's own "N.mp3" files of the same names are played instead.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator (xorshift32), so the tracks do not depend on the standard library's.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) { next(); }
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }  // 0..1
    double signedUnit() { return unit() * 2.0 - 1.0; }
    int below(int n) { return int(next() % uint32_t(n)); }
};

double noteFrequency(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

using Buffer = std::vector<double>;

void addSine(Buffer& out, double start, double length, double freq, double gain, double attack, double release,
             double detune = 0.0)
{
    const int from = int(start * kRate);
    const int n = int(length * kRate);
    for (int i = 0; i < n && from + i < int(out.size()); ++i) {
        const double t = double(i) / kRate;
        double env = 1.0;
        if (t < attack)
            env = t / attack;
        if (t > length - release)
            env *= std::max(0.0, (length - t) / release);
        const double v = std::sin(2 * kPi * freq * t) + 0.5 * std::sin(2 * kPi * freq * (1.0 + detune) * t) +
                         0.2 * std::sin(4 * kPi * freq * t);
        out[size_t(from + i)] += gain * env * v / 1.7;
    }
}

// A plucked string: a burst of noise through a delay line that loses its highs on every pass.
void addPluck(Buffer& out, Random& rnd, double start, double length, double freq, double gain)
{
    const int period = std::max(2, int(kRate / freq));
    std::vector<double> line(static_cast<size_t>(period));
    for (double& v : line)
        v = rnd.signedUnit();
    const int from = int(start * kRate);
    const int n = int(length * kRate);
    size_t at = 0;
    double previous = 0.0;
    for (int i = 0; i < n && from + i < int(out.size()); ++i) {
        const double v = line[at];
        const double next = 0.996 * 0.5 * (v + previous);
        previous = v;
        line[at] = next;
        at = (at + 1) % line.size();
        double env = 1.0;
        if (i > n - kRate / 20)
            env = double(n - i) / (kRate / 20.0);
        out[size_t(from + i)] += gain * env * v;
    }
}

void addTriangle(Buffer& out, double start, double length, double freq, double gain)
{
    const int from = int(start * kRate);
    const int n = int(length * kRate);
    for (int i = 0; i < n && from + i < int(out.size()); ++i) {
        const double t = double(i) / kRate;
        const double phase = std::fmod(freq * t, 1.0);
        const double v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        const double env = std::exp(-t * 3.0) * std::min(1.0, t * 200.0);
        out[size_t(from + i)] += gain * env * v;
    }
}

void addDrum(Buffer& out, Random& rnd, double start, double gain, bool low)
{
    const int from = int(start * kRate);
    const int n = kRate / 3;
    double phase = 0.0;
    for (int i = 0; i < n && from + i < int(out.size()); ++i) {
        const double t = double(i) / kRate;
        const double freq = low ? 60.0 + 80.0 * std::exp(-t * 30.0) : 180.0;
        phase += freq / kRate;
        const double body = std::sin(2 * kPi * phase) * std::exp(-t * (low ? 9.0 : 25.0));
        const double skin = rnd.signedUnit() * std::exp(-t * 60.0) * (low ? 0.2 : 0.5);
        out[size_t(from + i)] += gain * (body + skin);
    }
}

// One pole low-pass over a buffer.
void lowPass(Buffer& b, double cutoff)
{
    const double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
    double y = 0.0;
    for (double& v : b) {
        y += a * (v - y);
        v = y;
    }
}

// A feedback echo: a little room around the dry sound.
void echo(Buffer& b, double seconds, double feedback)
{
    const size_t d = size_t(seconds * kRate);
    for (size_t i = d; i < b.size(); ++i)
        b[i] += feedback * b[i - d];
}

void fade(Buffer& b, double in, double out)
{
    const size_t nIn = size_t(in * kRate);
    const size_t nOut = size_t(out * kRate);
    for (size_t i = 0; i < nIn && i < b.size(); ++i)
        b[i] *= double(i) / double(nIn);
    for (size_t i = 0; i < nOut && i < b.size(); ++i)
        b[b.size() - 1 - i] *= double(i) / double(nOut);
}

bool writeWav(const std::string& path, const Buffer& b)
{
    double peak = 1e-9;
    for (double v : b)
        peak = std::max(peak, std::fabs(v));
    const double scale = 0.8 / peak;
    std::vector<int16_t> samples(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        samples[i] = int16_t(std::lround(std::tanh(b[i] * scale) * 32767.0 * 0.95));

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto u32 = [f](uint32_t v) {
        const unsigned char c[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        const unsigned char c[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (int16_t s : samples)
        u16(uint16_t(s));
    const bool ok = std::fclose(f) == 0;
    return ok;
}

// The modes the tracks use, as semitone steps from the root.
const std::array<std::array<int, 7>, 4> kModes = {{
    {0, 2, 3, 5, 7, 8, 10},  // aeolian
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 1, 3, 5, 7, 8, 10},  // phrygian
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
}};

Buffer musicTrack(int n)
{
    Random rnd(uint32_t(n) * 7919u);
    const auto& mode = kModes[size_t(rnd.below(int(kModes.size())))];
    const int root = 45 + rnd.below(8);  // A2 .. E3
    const double bpm = 72 + rnd.below(40);
    const double beat = 60.0 / bpm;
    const int bars = 8;
    const double length = bars * 4 * beat + 2.0;
    Buffer out(size_t(length * kRate), 0.0);

    // A progression of scale degrees, one chord per bar, repeated after four.
    std::array<int, 4> degrees = {0, 0, 0, 0};
    for (int i = 1; i < 4; ++i)
        degrees[size_t(i)] = std::array<int, 5>{3, 4, 5, 6, 2}[size_t(rnd.below(5))];
    auto note = [&](int degree, int octave) {
        const int d = ((degree % 7) + 7) % 7;
        return root + 12 * octave + mode[size_t(d)] + 12 * (degree / 7);
    };
    int melody = 7 + rnd.below(5);
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const int degree = degrees[size_t(bar % 4)];
        for (int k : {0, 2, 4})
            addSine(out, t0, 4 * beat + 0.3, noteFrequency(note(degree + k, 1)), 0.10, 0.6, 0.8, 0.003);
        addTriangle(out, t0, 2 * beat, noteFrequency(note(degree, 0)), 0.30);
        addTriangle(out, t0 + 2 * beat, 2 * beat, noteFrequency(note(degree, 0)), 0.22);
        addDrum(out, rnd, t0, 0.35, true);
        addDrum(out, rnd, t0 + 2 * beat, 0.12, false);
        if (bar % 2 == 1)
            addDrum(out, rnd, t0 + 3.5 * beat, 0.08, false);
        // The melody walks the scale near the chord, in quarters and eighths, with a rest now and then.
        double t = 0.0;
        while (t < 4 * beat - 1e-9) {
            const double step = rnd.below(3) == 0 ? beat / 2 : beat;
            if (rnd.below(6) != 0) {
                melody += rnd.below(5) - 2;
                melody = std::clamp(melody, 5, 14);
                addPluck(out, rnd, t0 + t, step * 1.8, noteFrequency(note(melody, 1)), 0.28);
            }
            t += step;
        }
    }
    // The last chord rings out.
    for (int k : {0, 2, 4})
        addSine(out, bars * 4 * beat, 2.0, noteFrequency(note(k, 1)), 0.10, 0.05, 1.5, 0.003);
    echo(out, beat * 0.75, 0.25);
    fade(out, 0.5, 1.5);
    return out;
}

Buffer startMusic()
{
    Random rnd(1);
    const double length = 7.0;
    Buffer out(size_t(length * kRate), 0.0);
    const int root = 50;  // D3
    const int chords[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
    for (int c = 0; c < 4; ++c) {
        const double t0 = c * 1.4;
        for (int k = 0; k < 3; ++k) {
            const double f = noteFrequency(root + 12 + chords[c][k]);
            addSine(out, t0 + k * 0.12, c == 3 ? 2.6 : 1.4, f, 0.18, 0.04, 0.5, 0.004);
            addPluck(out, rnd, t0 + k * 0.12, 1.0, f * 2, 0.15);
        }
        addTriangle(out, t0, 1.4, noteFrequency(root + chords[c][0]), 0.35);
        addDrum(out, rnd, t0, 0.4, true);
    }
    echo(out, 0.31, 0.3);
    fade(out, 0.05, 1.2);
    return out;
}

Buffer ambience(int n)
{
    Random rnd(uint32_t(100 + n));
    const double length = 24.0;
    Buffer out(size_t(length * kRate), 0.0);
    if (n == 1) {
        // Wind: brown noise whose brightness and strength drift slowly.
        double brown = 0.0, y = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            brown = 0.995 * brown + 0.05 * rnd.signedUnit();
            const double gust = 0.55 + 0.45 * std::sin(2 * kPi * t / 7.3) * std::sin(2 * kPi * t / 3.1 + 1.0);
            const double a = 1.0 - std::exp(-2 * kPi * (200.0 + 500.0 * gust) / kRate);
            y += a * (brown - y);
            out[i] = y * gust;
        }
    } else if (n == 2) {
        // A forest: a quiet rustle and birds calling now and then.
        for (double& v : out)
            v = 0.04 * rnd.signedUnit();
        lowPass(out, 1500.0);
        double t = 0.5;
        while (t < length - 1.0) {
            const double base = 2200.0 + 1500.0 * rnd.unit();
            const int notes = 2 + rnd.below(4);
            for (int k = 0; k < notes; ++k) {
                const int from = int((t + k * 0.13) * kRate);
                const int len = int(0.09 * kRate);
                double phase = 0.0;
                for (int i = 0; i < len && from + i < int(out.size()); ++i) {
                    const double u = double(i) / len;
                    const double f = base * (1.0 + 0.25 * std::sin(kPi * u)) * (k % 2 ? 1.1 : 1.0);
                    phase += f / kRate;
                    out[size_t(from + i)] += 0.25 * std::sin(2 * kPi * phase) * std::sin(kPi * u);
                }
            }
            t += 1.0 + 3.0 * rnd.unit();
        }
    } else {
        // A cave: a low drone and water dropping into a pool, with a long echo.
        addSine(out, 0.0, length, 55.0, 0.25, 3.0, 3.0, 0.01);
        addSine(out, 0.0, length, 82.4, 0.12, 4.0, 3.0, 0.007);
        double t = 0.7;
        while (t < length - 1.0) {
            const int from = int(t * kRate);
            const double f0 = 900.0 + 700.0 * rnd.unit();
            double phase = 0.0;
            for (int i = 0; i < kRate / 4 && from + i < int(out.size()); ++i) {
                const double u = double(i) / kRate;
                phase += f0 * (1.0 + 1.5 * std::exp(-u * 60.0)) / kRate;
                out[size_t(from + i)] += 0.3 * std::sin(2 * kPi * phase) * std::exp(-u * 18.0);
            }
            t += 0.6 + 2.2 * rnd.unit();
        }
        echo(out, 0.23, 0.45);
    }
    fade(out, 1.5, 1.5);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mervalind_musicgen <output folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = writeWav(folder + "0.wav", startMusic());
    for (int n = 1; n <= 11; ++n)
        ok = writeWav(folder + std::to_string(n) + ".wav", musicTrack(n)) && ok;
    for (int n = 1; n <= 3; ++n)
        ok = writeWav(folder + "A" + std::to_string(n) + ".wav", ambience(n)) && ok;
    if (!ok) {
        std::fprintf(stderr, "mervalind_musicgen: could not write the tracks into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
