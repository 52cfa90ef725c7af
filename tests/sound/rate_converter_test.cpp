#include "sound/rate_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using kb::RateConverter;

// The whole signal at once, by the definition, with nothing of the converter's: output frame n
// at input position n * from / to, between its two neighbours, rounded to the nearest with
// halves up. The signal is held past its end by its last frame's copies so every position has
// two neighbours.
std::vector<std::int16_t> Reference(const std::vector<std::int16_t>& in, long long from,
                                    long long to, std::size_t outFrames) {
    std::vector<std::int16_t> out;
    const std::size_t inFrames = in.size() / 2;
    const auto at = [&](std::size_t frame, int c) {
        return static_cast<long long>(in[std::min(frame, inFrames - 1) * 2 + c]);
    };
    for (std::size_t n = 0; n < outFrames; ++n) {
        const long long position = static_cast<long long>(n) * from;
        const auto k = static_cast<std::size_t>(position / to);
        const long long r = position % to;
        for (int c = 0; c < 2; ++c) {
            const long long twice = 2 * (at(k, c) * (to - r) + at(k + 1, c) * r) + to;
            long long value = twice / (2 * to);
            if (twice % (2 * to) != 0 && twice < 0) --value;
            out.push_back(static_cast<std::int16_t>(value));
        }
    }
    return out;
}

// A source over a fixed signal, its frames handed out in order, silence after its end.
struct Signal {
    std::vector<std::int16_t> frames;
    std::size_t next = 0;
    int calls = 0;

    int operator()(std::int16_t* into, int count) {
        ++calls;
        for (int f = 0; f < count; ++f, ++next)
            for (int c = 0; c < 2; ++c)
                into[2 * f + c] = next < frames.size() / 2 ? frames[next * 2 + c] : 0;
        return 1;
    }
};

std::vector<std::int16_t> Noise(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(INT16_MIN, INT16_MAX);
    std::vector<std::int16_t> signal(frames * 2);
    for (std::int16_t& s : signal) s = static_cast<std::int16_t>(value(random));
    // The extremes, side by side, where a sum or a rounding would overflow first.
    signal[0] = INT16_MIN, signal[1] = INT16_MAX, signal[2] = INT16_MAX, signal[3] = INT16_MIN;
    return signal;
}

// Converts in pieces of the given sizes, in turn, and gives what came out.
std::vector<std::int16_t> InPieces(RateConverter& converter, Signal& source,
                                   const std::vector<int>& pieces, std::size_t outFrames) {
    std::vector<std::int16_t> out(outFrames * 2);
    std::size_t done = 0;
    for (std::size_t i = 0; done < outFrames; ++i) {
        const int piece =
            static_cast<int>(std::min<std::size_t>(pieces[i % pieces.size()], outFrames - done));
        converter.Fill(out.data() + done * 2, piece, std::ref(source));
        done += static_cast<std::size_t>(piece);
    }
    return out;
}

struct RateCase {
    const char* label;
    int from, to;
};

const RateCase kRates[] = {
    {"ToThePipeWireRate", 22050, 48000}, {"ToTheCompactDiscRate", 22050, 44100},
    {"ToAnOddRate", 22050, 96001},       {"DownToAnotherRate", 22050, 16000},
    {"AtTheSameRate", 22050, 22050},
};

class RateConverterCase : public ::testing::TestWithParam<RateCase> {};

// The frames a server asks for come in pieces of every size; joined, they are the whole signal's
// conversion, to the last bit.
TEST_P(RateConverterCase, PiecesOfAnySizeJoinIntoTheReferenceConversion) {
    const RateCase& rates = GetParam();
    const std::vector<std::int16_t> signal = Noise(4000, 28);
    const std::size_t outFrames = 3900ull * rates.to / rates.from;
    const std::vector<std::int16_t> expected = Reference(signal, rates.from, rates.to, outFrames);
    for (const std::vector<int>& pieces : {std::vector<int>{1},
                                           {7, 1, 300, 2},
                                           {441},
                                           {480, 479, 1},
                                           {static_cast<int>(outFrames)}}) {
        RateConverter converter(rates.from, rates.to);
        Signal source{signal};
        EXPECT_EQ(InPieces(converter, source, pieces, outFrames), expected)
            << "pieces from " << pieces.front();
        // Asked for at most once a piece, however long the piece.
        EXPECT_LE(source.calls, static_cast<int>(outFrames));
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, RateConverterCase, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.label); });

// Where the definition can be read off by hand: at twice the rate every other frame is an input
// frame and those between are midpoints, halves rounded up; at the same rate the input itself.
TEST(RateConverter, DoubleRateGivesTheFramesAndTheirMidpoints) {
    Signal source{{0, 0, 3, -3, 10, -10, -1, 1}};
    RateConverter converter(22050, 44100);
    std::vector<std::int16_t> out(6 * 2);
    converter.Fill(out.data(), 6, std::ref(source));
    EXPECT_EQ(out, (std::vector<std::int16_t>{0, 0, 2, -1, 3, -3, 7, -6, 10, -10, 5, -4}));
}

TEST(RateConverter, SameRateGivesTheInputBack) {
    const std::vector<std::int16_t> signal = Noise(1000, 3);
    Signal source{signal};
    RateConverter converter(22050, 22050);
    std::vector<std::int16_t> out(1000 * 2);
    converter.Fill(out.data(), 300, std::ref(source));
    converter.Fill(out.data() + 600, 700, std::ref(source));
    EXPECT_EQ(out, signal);
}

// What the source reports of the piece it filled (the mixer: how many sounds played in it) is
// passed on, and nothing is asked where the frames already held suffice.
TEST(RateConverter, PassesOnTheSourcesReportAndAsksOnlyForWhatItLacks) {
    Signal source{Noise(100, 5)};
    RateConverter converter(22050, 96000);
    std::int16_t out[2 * 2];
    EXPECT_EQ(converter.Fill(out, 2, std::ref(source)), 1);
    EXPECT_EQ(converter.Fill(out, 1, std::ref(source)), 0);
    EXPECT_EQ(source.calls, 1);
}

} // namespace
