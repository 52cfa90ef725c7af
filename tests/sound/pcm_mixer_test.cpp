/*
 * Checks how the mixer sums playing samples, when an instance ends and when a request is refused.
 * The tests start samples with Play and read interleaved left and right values back through the
 * Mix helper. Each such read also moves the playing instances on, so later expectations depend on
 * the frames already taken.
 */
#include "sound/pcm_mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using kb::PcmMixer;
using kb::PcmSample;

PcmSample Mono(std::vector<std::int16_t> data) {
    return PcmSample{1, std::move(data)};
}

std::vector<std::int16_t> Mix(PcmMixer& mixer, int frames) {
    // Prefilled with -1 so that a frame the mixer leaves unwritten cannot pass for silence.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, -1);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(PcmMixer, MonoGoesToBothSidesStereoStaysAndSilenceFollowsTheEnd) {
    PcmMixer mixer(4);
    const PcmSample mono = Mono({100, 200});
    const PcmSample stereo{2, {1, -1, 2, -2, 3, -3}};
    ASSERT_TRUE(mixer.Play(-1, mono));
    ASSERT_TRUE(mixer.Play(-1, stereo));
    // In the first frame the mono 100 meets 1 and -1, giving 101 and 99; by the third the mono
    // sample has ended.
    EXPECT_EQ(Mix(mixer, 4), (std::vector<std::int16_t>{101, 99, 202, 198, 3, -3, 0, 0}));
    EXPECT_EQ(mixer.Playing(), 0);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<std::int16_t>{0, 0}));
}

TEST(PcmMixer, InstancesOfOneSampleOverlapAndTheSumIsClipped) {
    PcmMixer mixer(4);
    const PcmSample loud = Mono({30000, -30000, 5});
    mixer.Play(-1, loud);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<std::int16_t>{30000, 30000}));
    mixer.Play(-1, loud);
    // The first instance is one frame on.
    EXPECT_EQ(Mix(mixer, 2), (std::vector<std::int16_t>{0, 0, -30000 + 5, -30000 + 5}));
    mixer.Play(-1, loud);
    mixer.Play(-1, loud);
    EXPECT_EQ(mixer.Playing(), 3);
    // The second instance is at its last value, 5, and two new ones start at 30000: 60005 is
    // clipped to 32767.
    EXPECT_EQ(Mix(mixer, 1), (std::vector<std::int16_t>{32767, 32767}));
}

TEST(PcmMixer, RequestsBeyondTheChannelsAreDroppedAndStopsFreeChannels) {
    PcmMixer mixer(64);
    const PcmSample note = Mono(std::vector<std::int16_t>(1000, 1));
    const PcmSample other = Mono(std::vector<std::int16_t>(1000, 2));
    for (int i = 0; i < 63; ++i) EXPECT_TRUE(mixer.Play(-1, note));
    EXPECT_TRUE(mixer.Play(-1, other));
    EXPECT_FALSE(mixer.Play(-1, note));
    EXPECT_EQ(mixer.Playing(), 64);
    mixer.Forget(other);
    EXPECT_EQ(mixer.Playing(), 63);
    mixer.Stop(5);
    EXPECT_EQ(mixer.Playing(), 62);
    // A given channel is taken over.
    EXPECT_TRUE(mixer.Play(0, other));
    EXPECT_EQ(mixer.Playing(), 62);
    // With 64 channels the last valid number is 63.
    EXPECT_FALSE(mixer.Play(64, other));
    mixer.Stop(-1);
    EXPECT_EQ(mixer.Playing(), 0);
    EXPECT_FALSE(mixer.Play(-1, Mono({})));
}

} // namespace
