#pragma once

#include "screen/geometry.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kb {

// The window's outline as stored: a little-endian length, then a region block of a 32-byte
// header and its rectangles. Anything that does not check out gives no outline at all, and so
// does a length of 0: the window then stays rectangular.
std::optional<std::vector<Rect>> ParseOutline(std::span<const std::byte> stored);

// The stored form of an outline, for the tool that writes the asset.
std::vector<std::byte> EncodeOutline(const std::vector<Rect>& bands, const Rect& bound);

} // namespace kb
