#pragma once

#include "screen/picture.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace kb {

// Decodes a JPEG into opaque pixels. Anything libjpeg only warns about (a truncated or damaged
// stream) fails too, so a broken asset never shows as a half-grey picture.
std::optional<Picture> DecodeJpeg(std::span<const std::byte> data, std::string* error = nullptr);

} // namespace kb
