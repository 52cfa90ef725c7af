#pragma once

#include "screen/picture.h"
#include "screen/segment_inventory.h"
#include "screen/segment_model.h"

#include <map>
#include <memory>
#include <string>

namespace kb::test {

// Plain pictures for every segment that has its own: each filled with one colour of its own
// on a black bottom-left pixel, so a test can tell which segment drew a pixel.
inline SegmentModel::PictureLookup SyntheticPictures() {
    auto pictures = std::make_shared<std::map<std::string, PicturePtr, std::less<>>>();
    std::uint32_t colour = 0xFF010101u;
    for (const SegmentSpec& spec : SegmentInventory()) {
        const bool own = spec.picture.kind == PictureSource::Kind::Own;
        const int w = own ? spec.picture.width : spec.box.w;
        const int h = own ? spec.picture.height : spec.box.h;
        auto p = std::make_shared<Picture>(w, h, colour);
        p->At(0, h - 1) = 0xFF000000u;
        colour += 0x00010203u;
        (*pictures)[std::string(spec.name)] = p;
    }
    return [pictures](std::string_view name) -> PicturePtr {
        const auto it = pictures->find(name);
        return it == pictures->end() ? nullptr : it->second;
    };
}

} // namespace kb::test
