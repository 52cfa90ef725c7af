/*
 * Paints the segments that overlap one area of the window into a pixel buffer, from the back of
 * the stack to the front, so that a later segment overwrites an earlier one. Picture, box, area
 * and target are intersected before any row is touched, which keeps the row pointers within both
 * buffers. The form without an area passes the whole target.
 */
#include "screen/compositor.h"

#include <algorithm>
#include <cstring>

namespace kb {

void Composite(const SegmentModel& model, Picture& target, const Rect& area) {
    const Rect clip = area.Intersected({0, 0, target.width, target.height});
    if (clip.Empty()) return;
    // Beneath everything there is nothing: black, like an unlit screen. The device picture
    // usually covers it all, and then there is no need to clear first.
    const auto& segments = model.InStackingOrder();
    const bool covered =
        !segments.empty() && segments.front().Visible() && !segments.front().Transparent() &&
        segments.front().Picture() &&
        Rect{0, 0, segments.front().Picture()->width, segments.front().Picture()->height}
                .Intersected(segments.front().Box())
                .Intersected(clip) == clip;
    if (!covered)
        for (int y = clip.y; y < clip.Bottom(); ++y)
            std::fill_n(target.Row(y) + clip.x, clip.w, 0xFF000000u);

    for (const Segment& s : segments) {
        if (!s.Visible() || !s.Picture()) continue;
        const Picture& pic = *s.Picture();
        const Rect box = s.Box();
        // A picture larger than its box is cropped: Im_Pimbo3z2 has a 5x5 picture in a 3x2 box, so
        // its top left 3x2 pixels are drawn.
        const Rect drawn =
            Rect{box.x, box.y, std::min(box.w, pic.width), std::min(box.h, pic.height)}.Intersected(
                clip);
        if (drawn.Empty()) continue;
        // The area may begin inside the box: with the box at x 74 and the area from x 100, each
        // row is read from column 26 on.
        const int dx = drawn.x - box.x;
        for (int y = drawn.y; y < drawn.Bottom(); ++y) {
            const std::uint32_t* src = pic.Row(y - box.y) + dx;
            std::uint32_t* dst = target.Row(y) + drawn.x;
            if (!s.Transparent()) {
                std::memcpy(dst, src, static_cast<std::size_t>(drawn.w) * sizeof *dst);
                continue;
            }
            // The key is compared in all 32 bits, alpha included, and a matching pixel leaves what
            // lower segments drew.
            const std::uint32_t key = pic.TransparentColour();
            for (int x = 0; x < drawn.w; ++x)
                if (src[x] != key) dst[x] = src[x];
        }
    }
}

void Composite(const SegmentModel& model, Picture& target) {
    Composite(model, target, {0, 0, target.width, target.height});
}

} // namespace kb
