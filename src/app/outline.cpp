/*
 * Reads and writes the window's outline as bytes, and trusts no count or coordinate it reads.
 * ParseOutline checks the sizes against one another before it reads the rectangles, and one bad
 * value gives up the whole outline. EncodeOutline writes the same layout, with the small helpers
 * fixing the byte order whatever the machine's own is.
 */
#include "app/outline.h"

#include <cstdint>
#include <cstring>

namespace kb {
namespace {

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kRectangles = 1; // the only region type there is
constexpr std::uint32_t kRectSize = 16;
// Far more bands than any window has rows; a larger count is damage, not an outline.
constexpr std::uint32_t kMaxRects = 65536;
// Coordinates beyond this are no window's.
constexpr std::int32_t kMaxCoordinate = 1 << 16;

// Starts at the highest byte, so 40 00 00 00 (hex) reads as 64. The caller sees to it that four
// bytes lie at `at`.
std::uint32_t U32(std::span<const std::byte> s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::to_integer<std::uint32_t>(s[at + i]);
    return v;
}

std::int32_t I32(std::span<const std::byte> s, std::size_t at) {
    return static_cast<std::int32_t>(U32(s, at));
}

void Put(std::vector<std::byte>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}

// Stored are the four edges, not a size: 10, 20, 110, 50 becomes x 10, y 20, width 100, height 30.
// The range check comes first, so the subtractions cannot overflow.
Rect ReadRect(std::span<const std::byte> s, std::size_t at) {
    const std::int32_t l = I32(s, at), t = I32(s, at + 4), r = I32(s, at + 8), b = I32(s, at + 12);
    const auto sane = [](std::int32_t v) { return v > -kMaxCoordinate && v < kMaxCoordinate; };
    if (!sane(l) || !sane(t) || !sane(r) || !sane(b)) return {};
    return {l, t, r - l, b - t};
}

} // namespace

std::optional<std::vector<Rect>> ParseOutline(std::span<const std::byte> stored) {
    if (stored.size() < 4) return std::nullopt;
    const std::uint32_t length = U32(stored, 0);
    // The length leaves out its own four bytes. At least a header's worth must follow, or the
    // reads below would run past the end.
    if (length == 0 || length != stored.size() - 4 || length < kHeaderSize) return std::nullopt;
    const auto region = stored.subspan(4);
    const std::uint32_t count = U32(region, 8);
    // The cap on the count is tested before the products: 65536 * 16 still fits 32 bits. Two bands
    // need a length of 32 + 2 * 16 = 64.
    if (U32(region, 0) != kHeaderSize || U32(region, 4) != kRectangles || count == 0 ||
        count > kMaxRects || U32(region, 12) != count * kRectSize ||
        count * kRectSize != length - kHeaderSize)
        return std::nullopt;
    const Rect bound = ReadRect(region, 16);
    if (bound.Empty()) return std::nullopt;
    std::vector<Rect> bands;
    bands.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Rect r = ReadRect(region, kHeaderSize + i * kRectSize);
        // A band reaching outside the bound is refused, not clipped.
        if (r.Empty() || r.Intersected(bound) != r) return std::nullopt;
        bands.push_back(r);
    }
    return bands;
}

std::vector<std::byte> EncodeOutline(const std::vector<Rect>& bands, const Rect& bound) {
    std::vector<std::byte> out;
    const auto count = static_cast<std::uint32_t>(bands.size());
    Put(out, kHeaderSize + count * kRectSize);
    for (std::uint32_t v : {kHeaderSize, kRectangles, count, count * kRectSize}) Put(out, v);
    // Negative edges go out as two's complement, which I32 turns back.
    for (int v : {bound.x, bound.y, bound.Right(), bound.Bottom()})
        Put(out, static_cast<std::uint32_t>(v));
    for (const Rect& r : bands)
        for (int v : {r.x, r.y, r.Right(), r.Bottom()}) Put(out, static_cast<std::uint32_t>(v));
    return out;
}

} // namespace kb
