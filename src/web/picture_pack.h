#pragma once

#include "screen/geometry.h"
#include "screen/picture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kb {

// Every picture the page shows, as the desktop program decodes them (its JPEG decoder, the
// toolkit's XPM reader), and the window's outline, in one file made at build time: the page
// draws the same pixels without decoding a picture itself. Little-endian throughout:
//   "KBPICS01", u32 count, then per picture: u16 name length, the name, u16 width, u16 height,
//   width × height u32 pixels (0xAARRGGBB); then u32 outline bands (0: no outline), and per
//   band i32 x, y, w, h.
struct PicturePack {
    std::map<std::string, PicturePtr, std::less<>> pictures;
    std::vector<Rect> outline; // empty: the window stays rectangular

    // None for anything that does not check out whole.
    static std::optional<PicturePack> Parse(std::span<const std::byte> bytes);
    std::vector<std::byte> Encode() const;
};

} // namespace kb
