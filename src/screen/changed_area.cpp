/*
 * Gathers changed boxes into one bounding box per horizontal strip: Add cuts each box at the strip
 * borders, and Boxes returns the strips that hold something.
 */
#include "screen/changed_area.h"

#include <algorithm>

namespace kb {
namespace {

int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

// Rounding the strip height up keeps the count within strips_: height 100 in 32 strips gives 25
// strips of 4.
ChangedArea::ChangedArea(int width, int height, int strips)
    : screen_{0, 0, width, height},
      stripHeight_(std::max(1, CeilDiv(height, std::clamp(strips, 1, kMostStrips)))),
      stripCount_(CeilDiv(std::max(0, height), stripHeight_)) {}

void ChangedArea::Add(const Rect& box) {
    if (box.Empty()) return;
    // Set before clipping, so a box wholly off the screen makes Empty() false while Boxes() stays
    // empty.
    changed_ = true;
    const Rect on = box.Intersected(screen_);
    if (on.Empty()) return;
    // With strips of 4, a box over rows 6 to 10 falls in strips 1 and 2.
    for (int s = on.y / stripHeight_; s * stripHeight_ < on.Bottom(); ++s) {
        const Rect strip{0, s * stripHeight_, screen_.w, stripHeight_};
        const Rect part = on.Intersected(strip);
        Rect& kept = strips_[static_cast<std::size_t>(s)];
        if (kept.Empty()) {
            kept = part;
            ++touched_;
            continue;
        }
        const int l = std::min(kept.x, part.x), t = std::min(kept.y, part.y);
        const int r = std::max(kept.Right(), part.Right());
        const int b = std::max(kept.Bottom(), part.Bottom());
        kept = {l, t, r - l, b - t};
    }
}

std::vector<Rect> ChangedArea::Boxes() const {
    std::vector<Rect> boxes;
    boxes.reserve(static_cast<std::size_t>(touched_));
    for (int s = 0; s < stripCount_; ++s)
        if (!strips_[static_cast<std::size_t>(s)].Empty())
            boxes.push_back(strips_[static_cast<std::size_t>(s)]);
    return boxes;
}

} // namespace kb
