#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kb {

// Brings a stream of stereo 16-bit frames from one rate to another by straight lines between
// neighbouring frames, in whole numbers only, so that every output frame is defined exactly:
// with the rates reduced to from/to = p/q, output frame n lies at input position n * p / q, that
// is at frame k = floor(n * p / q) and r = (n * p) mod q q-ths of the way to frame k + 1, and is
//     floor((x[k] * (q - r) + x[k + 1] * r + floor(q / 2)) / q)
// for each channel: the nearest whole value, halves rounded up. The same rates give the input
// back unchanged. The stream may be asked for in pieces of any size: the pieces join into the
// output the whole signal would give at once, as the state carries the position and the frames
// not yet passed.
class RateConverter {
public:
    // Fills `frames` stereo frames of input into `into`; gives what it reports (passed through).
    using Source = std::function<int(std::int16_t* into, int frames)>;

    RateConverter(int fromRate, int toRate);

    int From() const { return from_; }
    int To() const { return to_; }
    // Fills `frames` output frames, taking the input it needs from `source` in one call at most.
    // Gives what that call gave, or 0 when none was needed.
    int Fill(std::int16_t* out, int frames, const Source& source);

private:
    int from_ = 1;
    int to_ = 1;
    // The input from frame k on, stereo interleaved; and r, as above.
    std::vector<std::int16_t> pending_;
    std::int64_t phase_ = 0;
};

} // namespace kb
