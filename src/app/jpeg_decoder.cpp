/*
 * Decodes a JPEG with TurboJPEG in three steps: the header gives the size, the caller's target
 * gives memory for it, and the pixels are written there. DecodeJpeg takes the same path with a
 * Picture as the target.
 */
#include "app/jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>

namespace kb {

bool DecodeJpegInto(std::span<const std::byte> data, const JpegTarget& target, std::string* error) {
    const auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // The text from tjGetErrorStr2 belongs to this handle; fail copies it before the handle is
    // destroyed on return.
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) return fail("cannot start the JPEG decoder");
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj.get(), bytes, size, &width, &height, &subsampling, &colourspace) !=
        0)
        return fail(tjGetErrorStr2(tj.get()));
    // Checked before the target is asked, so no request exceeds 4096 × 4096 pixels of 4 bytes, 64
    // MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return fail("picture size out of range");
    std::uint32_t* pixels = target(width, height);
    if (pixels == nullptr) return fail("no room for the picture");
    // BGRA in memory is 0xAARRGGBB as a little-endian word, with alpha set to opaque.
    if (tjDecompress2(tj.get(), bytes, size, reinterpret_cast<unsigned char*>(pixels), width,
                      width * 4, height, TJPF_BGRA, TJFLAG_STOPONWARNING) != 0)
        return fail(tjGetErrorStr2(tj.get()));
    return true;
}

std::optional<Picture> DecodeJpeg(std::span<const std::byte> data, std::string* error) {
    Picture picture;
    const bool decoded = DecodeJpegInto(
        data,
        [&picture](int width, int height) {
            picture = Picture(width, height);
            return picture.pixels.data();
        },
        error);
    // A decode that fails midway may leave some pixels written; they are dropped with the picture.
    if (!decoded) return std::nullopt;
    return picture;
}

} // namespace kb
