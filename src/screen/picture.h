#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kb {

// An unscaled bitmap, one 0xAARRGGBB value a pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Picture() = default;
    Picture(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const std::uint32_t* Row(int y) const { return &pixels[static_cast<std::size_t>(y) * width]; }
    std::uint32_t* Row(int y) { return &pixels[static_cast<std::size_t>(y) * width]; }

    // A transparent segment leaves out the pixels of this colour.
    std::uint32_t TransparentColour() const { return Empty() ? 0u : At(0, height - 1); }
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace kb
