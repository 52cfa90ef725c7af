/*
 * Gives the half-open pixel box that the painting code clips with.
 */
#pragma once

#include <algorithm>

namespace kb {

// A box in window pixels; right and bottom are exclusive.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(int px, int py) const {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }

    // Boxes that only touch do not overlap, and every miss gives the same all-zero box: x 0 to 10
    // against x 10 to 15 gives l = 10 and r = 10, hence {}.
    Rect Intersected(const Rect& o) const {
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace kb
