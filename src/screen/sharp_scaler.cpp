/*
 * Resamples a picture through two tables, one per axis, which the constructor builds and the other
 * methods only read. Axis lists, for each pixel of the result, the source pixels it draws from and
 * their weights, which add up to one. Draw multiplies a row's weights by a column's to blend a
 * block of source pixels, or copies single pixels when both sides grow by the same whole factor.
 * Reach searches the same tables the other way, from a changed source box to the result pixels
 * that depend on it.
 */
#include "screen/sharp_scaler.h"

#include <algorithm>
#include <cmath>

namespace kb {
namespace {

// The tent's weight at `distance` pixels of its width from its middle.
float Tent(double distance) {
    return static_cast<float>(std::max(0.0, 1.0 - std::fabs(distance)));
}

// The half rounds to nearest, so 99.6 becomes 100. The clamp has to come before the shift: a sum
// that float rounding carried to 256 would spill into the next channel.
std::uint32_t Channel(float value, int shift) {
    return static_cast<std::uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)) << shift;
}

} // namespace

// The source sizes must be above zero, since they divide here and in Axis.
SharpScaler::SharpScaler(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : across_(Axis(fromWidth, toWidth)), down_(Axis(fromHeight, toHeight)),
      whole_(toWidth % fromWidth == 0 && toHeight % fromHeight == 0 &&
             toWidth / fromWidth == toHeight / fromHeight) {}

std::vector<SharpScaler::Sample> SharpScaler::Axis(int from, int to) {
    // Rounded up: from 100 to 250 the multiple is 3, so 300 pixels shrink to 250 and the tent's
    // half-width is 1.2. From 100 to 40 it is 1 and the half-width 2.5.
    const int multiple = std::max(1, (to + from - 1) / from);
    const int prescaled = from * multiple;
    const double scale = static_cast<double>(to) / prescaled;
    // A reduction widens the tent by as much, so that it covers every pixel it takes from.
    const double width = std::max(1.0, 1.0 / scale);
    std::vector<Sample> samples(static_cast<std::size_t>(to));
    for (int x = 0; x < to; ++x) {
        // In prescaled pixels. From 100 to 250, result pixel 2 has its middle at 3.0 and takes
        // prescaled pixels 2 and 3, copies of source pixels 0 and 1, at half each.
        const double middle = (x + 0.5) / scale;
        const int start = std::max(0, static_cast<int>(middle - width + 0.5));
        const int stop = std::min(prescaled, static_cast<int>(middle + width + 0.5));
        Sample& s = samples[static_cast<std::size_t>(x)];
        float total = 0;
        for (int n = start; n < stop; ++n) {
            const float w = Tent((n + 0.5 - middle) / width);
            if (w <= 0) continue;
            total += w;
            // The copies of one pixel of the picture are one tap.
            const int pixel = n / multiple;
            // Comparing with the last tap is enough because n only rises.
            if (!s.taps.empty() && s.taps.back().from == pixel)
                s.taps.back().weight += w;
            else
                s.taps.push_back({pixel, w});
        }
        // The tent is cut off at the picture's border; dividing by the sum keeps the brightness
        // there.
        for (Tap& t : s.taps) t.weight /= total;
        s.first = s.taps.front().from;
        s.last = s.taps.back().from;
    }
    return samples;
}

std::pair<int, int> SharpScaler::Reached(const std::vector<Sample>& axis, int from, int to) {
    // The taps move on with the result's pixels: the reached ones are a run.
    const auto first = std::partition_point(axis.begin(), axis.end(),
                                            [from](const Sample& s) { return s.last < from; });
    // Searching on from `first` keeps the end from falling before the start, so Reach gets no
    // negative size.
    const auto end =
        std::partition_point(first, axis.end(), [to](const Sample& s) { return s.first < to; });
    return {static_cast<int>(first - axis.begin()), static_cast<int>(end - axis.begin())};
}

Rect SharpScaler::Reach(const Rect& changed) const {
    if (changed.Empty()) return {};
    const auto [left, right] = Reached(across_, changed.x, changed.Right());
    const auto [top, bottom] = Reached(down_, changed.y, changed.Bottom());
    return Rect{left, top, right - left, bottom - top};
}

void SharpScaler::Draw(const Picture& from, Picture& to, const Rect& within) const {
    const Rect area = within.Intersected({0, 0, Width(), Height()});
    if (area.Empty()) return;
    if (whole_) {
        // Nothing to blend: each pixel is the one of the picture it lies in.
        for (int y = area.y; y < area.Bottom(); ++y) {
            const std::uint32_t* row = from.Row(down_[static_cast<std::size_t>(y)].first);
            std::uint32_t* out = to.Row(y);
            for (int x = area.x; x < area.Right(); ++x)
                out[x] = row[across_[static_cast<std::size_t>(x)].first];
        }
        return;
    }
    for (int y = area.y; y < area.Bottom(); ++y) {
        const Sample& vertical = down_[static_cast<std::size_t>(y)];
        std::uint32_t* out = to.Row(y);
        for (int x = area.x; x < area.Right(); ++x) {
            const Sample& horizontal = across_[static_cast<std::size_t>(x)];
            float a = 0, r = 0, g = 0, b = 0;
            for (const Tap& ty : vertical.taps) {
                const std::uint32_t* row = from.Row(ty.from);
                for (const Tap& tx : horizontal.taps) {
                    // Both sets of weights add up to one, so their products do too and an area of
                    // one colour keeps it.
                    const float w = ty.weight * tx.weight;
                    const std::uint32_t p = row[tx.from];
                    a += w * static_cast<float>(p >> 24);
                    r += w * static_cast<float>((p >> 16) & 0xFF);
                    g += w * static_cast<float>((p >> 8) & 0xFF);
                    b += w * static_cast<float>(p & 0xFF);
                }
            }
            out[x] = Channel(a, 24) | Channel(r, 16) | Channel(g, 8) | Channel(b, 0);
        }
    }
}

} // namespace kb
