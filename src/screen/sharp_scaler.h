#pragma once

#include "screen/geometry.h"
#include "screen/picture.h"

#include <vector>

namespace kb {

// A picture of pixel art at a larger (or smaller) size that stays sharp: each pixel made a
// square of the whole multiple just above the size (nearest neighbour), and that reduced to the
// size by a tent filter as wide as the reduction, so that only the edges between the art's
// pixels are blended, over at most one pixel of the result. At a whole multiple this is exactly
// the nearest-neighbour picture. Below 1x there is nothing to sharpen: the picture itself is
// reduced, the filter wide enough that no pixel of it is dropped.
class SharpScaler {
public:
    SharpScaler(int fromWidth, int fromHeight, int toWidth, int toHeight);

    int Width() const { return static_cast<int>(across_.size()); }
    int Height() const { return static_cast<int>(down_.size()); }

    // The pixels of the result that `changed`, a box of the picture, reaches.
    Rect Reach(const Rect& changed) const;
    // Draws `within` (a box of the result) of `from` at the size into `to` (Width x Height).
    void Draw(const Picture& from, Picture& to, const Rect& within) const;

private:
    // One pixel of the picture and its share of a pixel of the result.
    struct Tap {
        int from;
        float weight;
    };
    // The taps of one pixel of the result along one axis, and the first and last pixel of the
    // picture they reach.
    struct Sample {
        std::vector<Tap> taps;
        int first;
        int last;
    };
    static std::vector<Sample> Axis(int from, int to);
    // The results whose taps reach [from, to) of the picture.
    static std::pair<int, int> Reached(const std::vector<Sample>& axis, int from, int to);

    std::vector<Sample> across_;
    std::vector<Sample> down_;
    bool whole_;
};

} // namespace kb
