#pragma once

#include "screen/geometry.h"

#include <array>
#include <vector>

namespace kb {

// The part of the screen to draw again after some boxes changed, gathered in time linear in
// the boxes. The screen is cut into a fixed number of horizontal strips, and each strip keeps
// the bounding box of what changed in it; the area is those few boxes. It covers every changed
// pixel and a little more, which costs nothing to draw again since the screen is drawn from a
// picture that is always whole. A union of the boxes themselves grows with each box it takes,
// which made the thousand-box changes (a reset, every segment lit) quadratic.
class ChangedArea {
public:
    static constexpr int kMostStrips = 32;
    // At most kMostStrips strips: the area is gathered for each repaint, with no allocation.
    ChangedArea(int width, int height, int strips);

    // The part of the box on the screen; an empty box adds nothing.
    void Add(const Rect& box);
    // Nothing changed: no box that is not empty was added, on the screen or off it.
    bool Empty() const { return !changed_; }
    // One box for each strip that something changed in, top to bottom; no two overlap.
    std::vector<Rect> Boxes() const;

private:
    Rect screen_;
    int stripHeight_;
    int stripCount_;
    bool changed_ = false;
    int touched_ = 0;
    std::array<Rect, kMostStrips> strips_{};
};

} // namespace kb
