// The synthesized sounds, measured as a listener's meter would: every sound at one loudness (the
// empty swing a little under the hit it leads into), every peak low enough for two sounds at once
// not to clip, and every length as designed.
#include "../settings/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace kb::test {
namespace {

constexpr int kRate = 22050;

// The samples of a 16-bit mono 22050 Hz PCM WAV file, scaled to [-1, 1); empty if it is not one.
std::vector<double> ReadWav(const std::filesystem::path& file) {
    const std::string bytes = ReadBytes(file);
    const auto u16 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const auto u32 = [&u16](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return {};
    bool pcm16Mono = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return {};
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16) {
            pcm16Mono = u16(body) == 1 && u16(body + 2) == 1 && u32(body + 4) == kRate &&
                        u16(body + 14) == 16;
        } else if (bytes.compare(at, 4, "data") == 0 && pcm16Mono) {
            std::vector<double> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(u16(body + 2 * i)) / 32768.0;
            return samples;
        }
        at = body + size + (size & 1);
    }
    return {};
}

double PeakDbfs(const std::vector<double>& x) {
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    return 20.0 * std::log10(peak);
}

// Loudness: the mean square, in dB, of the K-weighted signal over the 10 ms frames that lie within
// 30 dB of the loudest one (the K filter of loudness meters: a +4 dB shelf above about 1.7 kHz and
// a high-pass near 38 Hz, here made for 22050 Hz).
double LoudnessDb(const std::vector<double>& x) {
    struct Section {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double operator()(double in) {
            const double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = std::exchange(x1, in);
            y2 = std::exchange(y1, out);
            return out;
        }
    };
    const double pi = std::numbers::pi;
    double k = std::tan(pi * 1681.974450955533 / kRate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    Section shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0,
                  (vh - vb * k / q1 + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                  (1.0 - k / q1 + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / kRate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    Section highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};

    const std::size_t frame = kRate / 100;
    std::vector<double> frames;
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double w = highPass(shelf(x[i]));
        sum += w * w;
        if ((i + 1) % frame == 0) frames.push_back(std::exchange(sum, 0.0) / frame);
    }
    const double loudest = *std::max_element(frames.begin(), frames.end());
    double kept = 0.0;
    int count = 0;
    for (double ms : frames)
        if (ms >= loudest / 1000.0) kept += ms, ++count;
    return 10.0 * std::log10(kept / count);
}

// Zero crossings a second: a rough measure of how bright a sound is.
double CrossingsPerSecond(const std::vector<double>& x) {
    int crossings = 0;
    for (std::size_t i = 1; i < x.size(); ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
    return crossings * static_cast<double>(kRate) / static_cast<double>(x.size());
}

struct Expected {
    std::string name;
    int frames;
    double loudnessDb;
};

TEST(SynthesizedSounds, AllAtOneLoudnessWithHeadroomAndTheirLengths) {
    constexpr double kLoudness = -17.0, kSwing = -21.0, kTolerance = 0.5, kPeakLimit = -6.0;
    std::vector<Expected> table = {
        {"Chance", 3969, kLoudness},   {"Hammer1", 2867, kSwing},     {"Hammer2", 1874, kLoudness},
        {"Jingle1", 76514, kLoudness}, {"Jingle2", 78277, kLoudness}, {"Jump", 2426, kLoudness},
        {"Miss1", 11025, kLoudness},   {"Miss2", 8159, kLoudness},    {"Over", 35721, kLoudness},
        {"Start", 147735, kLoudness},
    };
    // The melody in seven bands of four; a higher band's notes are a little shorter.
    const int bandFrames[] = {4410, 4234, 4057, 3881, 3704, 3528, 3352};
    for (int note = 1; note <= 28; ++note)
        table.push_back({"Note" + std::to_string(note), bandFrames[(note - 1) / 4], kLoudness});

    TempFolder folder;
    const std::string command =
        std::string("\"") + KB_SYNTH_SOUNDS + "\" \"" + (folder / "SOUND").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const std::vector<double> x = ReadWav(folder / "SOUND" / (e.name + ".wav"));
        ASSERT_FALSE(x.empty()) << "not a 16-bit mono 22050 Hz WAV file";
        EXPECT_EQ(static_cast<int>(x.size()), e.frames);
        EXPECT_LE(PeakDbfs(x), kPeakLimit);
        EXPECT_NEAR(LoudnessDb(x), e.loudnessDb, kTolerance);
    }

    // The swing that meets nothing is the lighter sound of the two, not the bassier one.
    EXPECT_GT(CrossingsPerSecond(ReadWav(folder / "SOUND" / "Hammer1.wav")),
              CrossingsPerSecond(ReadWav(folder / "SOUND" / "Hammer2.wav")));
}

} // namespace
} // namespace kb::test
