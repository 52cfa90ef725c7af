/*
 * Resamples stereo 16-bit audio with integer arithmetic only. The constructor divides both rates
 * by their greatest common divisor, so Fill can step through the input in exact fractions. Fill
 * pulls the input it lacks, interpolates, and leaves unpassed frames and its position for the next
 * call.
 */
#include "sound/rate_converter.h"

#include <numeric>

namespace kb {

namespace {

// Rounds num / den to the nearest whole number, halves up, for a positive den.
std::int64_t RoundedQuotient(std::int64_t num, std::int64_t den) {
    const std::int64_t shifted = num + den / 2;
    std::int64_t quotient = shifted / den;
    // Division truncates towards zero, so a negative inexact quotient is lowered to the floor: -5
    // / 3 gives shifted -4, quotient -1, then -2.
    if (shifted % den != 0 && shifted < 0) --quotient;
    return quotient;
}

} // namespace

RateConverter::RateConverter(int fromRate, int toRate) {
    const int common = std::gcd(fromRate, toRate);
    from_ = fromRate / common;
    to_ = toRate / common;
}

int RateConverter::Fill(std::int16_t* out, int frames, const Source& source) {
    if (frames <= 0) return 0;
    const std::int64_t p = from_, q = to_;
    // The last frame made needs input frames k and k + 1 of its own.
    const auto needed = static_cast<std::size_t>((phase_ + (frames - 1) * p) / q + 2);
    const std::size_t have = pending_.size() / 2;
    int reported = 0;
    if (have < needed) {
        pending_.resize(needed * 2);
        reported = source(pending_.data() + have * 2, static_cast<int>(needed - have));
    }
    std::int64_t phase = phase_;
    std::size_t k = 0;
    for (int n = 0; n < frames; ++n) {
        const std::int16_t* at = pending_.data() + k * 2;
        for (int c = 0; c < 2; ++c) {
            // The two weights add up to q, so the rounded quotient lies between the two samples
            // and fits 16 bits.
            const std::int64_t mixed = at[c] * (q - phase) + at[c + 2] * phase;
            out[2 * n + c] = static_cast<std::int16_t>(RoundedQuotient(mixed, q));
        }
        phase += p;
        k += static_cast<std::size_t>(phase / q);
        phase %= q;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(k * 2));
    phase_ = phase;
    return reported;
}

} // namespace kb
