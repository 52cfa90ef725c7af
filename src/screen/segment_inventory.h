#pragma once

#include "screen/geometry.h"

#include <span>
#include <string_view>

namespace kb {

// Where a segment's picture comes from when the window is built.
struct PictureSource {
    enum class Kind { Own, CopyOf, None, Jpeg };
    Kind kind = Kind::None;
    int width = 0; // Own: the bitmap's size, which may exceed the box
    int height = 0;
    int bitsPerPixel = 0;  // Own: 1 (two colours) or 4 (up to sixteen)
    std::string_view from; // CopyOf: the segment whose picture is copied at creation
};

struct SegmentSpec {
    int stack; // drawing order, lowest first
    std::string_view name;
    Rect box;
    bool transparent;
    bool autoSize; // no visible effect: those pictures are exactly their box's size
    bool initiallyVisible;
    PictureSource picture;
};

struct PictureCopy {
    std::string_view target;
    std::string_view source;
};

// Every picture control of the main window, by stacking number: the device picture, the 99
// screen segments, the four digit places, the ten digit holders and the four button pictures.
std::span<const SegmentSpec> SegmentInventory();

// The pictures shared when the window is created, in the order they are copied.
std::span<const PictureCopy> PictureCopies();

} // namespace kb
