#pragma once

#include "screen/picture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kb {

// Where a decoded picture goes: room for width × height opaque pixels (0xAARRGGBB words, rows
// top to bottom, no padding) for a picture of that size, or null to give up.
using JpegTarget = std::function<std::uint32_t*(int width, int height)>;

// Decodes a JPEG straight into the pixels the target gives, with no copy between. Anything
// libjpeg only warns about (a truncated or damaged stream) fails too, so a broken asset never
// shows as a half-grey picture.
bool DecodeJpegInto(std::span<const std::byte> data, const JpegTarget& target,
                    std::string* error = nullptr);

// Decodes a JPEG into opaque pixels.
std::optional<Picture> DecodeJpeg(std::span<const std::byte> data, std::string* error = nullptr);

} // namespace kb
