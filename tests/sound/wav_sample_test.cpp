#include "sound/wav_sample.h"

#include "../settings/temp_folder.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using kb::LoadWavSample;
using kb::PcmSample;
using kb::test::MakeWavFile;
using kb::test::WavSpec;

struct Conversion {
    const char* label;
    WavSpec spec;
    int channels;
    std::size_t frames; // at 22050 Hz
    std::int16_t first; // the first sample, as mixed
};

WavSpec Spec(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, int frames) {
    WavSpec spec;
    spec.channels = channels;
    spec.rate = rate;
    spec.bits = bits;
    spec.frames = frames;
    return spec;
}

// The game's own format passes unchanged; others come to 16 bits at the mixing rate, with their
// length in time kept.
const Conversion kConversions[] = {
    {"GameFormat", Spec(1, 22050, 16, 2205), 1, 2205, 8000},
    // Read past the first block of the file, as Start.wav is.
    {"GameFormatLong", Spec(1, 22050, 16, 150000), 1, 150000, 8000},
    {"StereoLong", Spec(2, 22050, 16, 40000), 2, 40000, 8000},
    {"Stereo", Spec(2, 22050, 16, 100), 2, 100, 8000},
    // 8-bit samples are unsigned around 128: 128 + 31 is 31 steps of 256 above silence.
    {"EightBits", Spec(1, 22050, 8, 100), 1, 100, 31 * 256},
    {"Rate44100", Spec(1, 44100, 16, 4410), 1, 2205, 8000},
    {"Rate11025", Spec(1, 11025, 16, 1000), 1, 2000, 8000},
    {"Rate8000", Spec(1, 8000, 16, 8000), 1, 22050, 8000},
};

class WavConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(WavConversion, GivesSixteenBitFramesAtTheMixingRate) {
    const Conversion& c = GetParam();
    kb::test::TempFolder folder;
    const auto file = folder / "sample.wav";
    kb::test::WriteBytes(file, MakeWavFile(c.spec));
    const std::optional<PcmSample> sample = LoadWavSample(file.string(), 22050);
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->channels, c.channels);
    EXPECT_EQ(sample->Frames(), c.frames);
    ASSERT_FALSE(sample->data.empty());
    EXPECT_EQ(sample->data.front(), c.first);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.label); });

// A valid file far larger than any sample is refused from its header, before its sound is read.
TEST(WavHeader, ALongSoundIsRefusedFromItsHeaderAlone) {
    WavSpec spec;
    spec.frames = 100;
    std::string head = MakeWavFile(spec);
    // 200 MiB of data, said but never written.
    const std::uint32_t claimed = 200u << 20;
    for (int i = 0; i < 4; ++i) head[40 + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
    EXPECT_FALSE(kb::ParseWavHeader(head, 44 + std::uint64_t{claimed}).has_value());
    EXPECT_TRUE(kb::ParseWavHeader(MakeWavFile(spec), MakeWavFile(spec).size()).has_value());
}

} // namespace
