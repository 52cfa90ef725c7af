/*
 * Reads and writes a pack of named pictures and outline rectangles as one run of bytes. The layout
 * is the magic, a picture count, each picture's name, size and pixels, then a rectangle count and
 * the rectangles, with every number little-endian. Parse takes it through a Reader that remembers
 * its first failure, and Encode writes the same order through Put, so a change to one needs the
 * same change in the other.
 */
#include "web/picture_pack.h"

#include <cstring>
#include <string_view>

namespace kb {
namespace {

constexpr std::string_view kMagic = "KBPICS01";
constexpr std::uint32_t kMaxBands = 65536;
constexpr int kMaxSide = 4096;

// A cursor whose failure sticks: after one short read, every later read gives zero or an empty
// span. Callers can therefore make several reads and check Ok once, before using the values.
class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}
    // Subtracting is safe because at_ never passes the end, whereas at_ + n could wrap for a huge
    // n.
    bool Has(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }
    std::uint32_t Unsigned(int size) {
        if (!Has(static_cast<std::size_t>(size))) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | std::to_integer<std::uint32_t>(bytes_[at_ + i]);
        at_ += static_cast<std::size_t>(size);
        return v;
    }
    std::span<const std::byte> Take(std::size_t n) {
        if (!Has(n)) {
            ok_ = false;
            return {};
        }
        const auto taken = bytes_.subspan(at_, n);
        at_ += n;
        return taken;
    }
    bool Done() const { return ok_ && at_ == bytes_.size(); }
    bool Ok() const { return ok_; }

private:
    std::span<const std::byte> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Writes the low `size` bytes, lowest first: 0x1234 in two bytes goes out as 34 12.
void Put(std::vector<std::byte>& out, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}

} // namespace

std::optional<PicturePack> PicturePack::Parse(std::span<const std::byte> bytes) {
    Reader in(bytes);
    const auto magic = in.Take(kMagic.size());
    if (!in.Ok() || std::memcmp(magic.data(), kMagic.data(), kMagic.size()) != 0)
        return std::nullopt;
    PicturePack pack;
    const std::uint32_t count = in.Unsigned(4);
    // The count is not trusted to size anything; a false one ends at the first read that runs
    // short.
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        const auto name = in.Take(in.Unsigned(2));
        const int width = static_cast<int>(in.Unsigned(2));
        const int height = static_cast<int>(in.Unsigned(2));
        if (!in.Ok() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
            return std::nullopt;
        // Taken before the Picture is made, so a header claiming 4096 by 4096 allocates nothing
        // unless its 67108864 bytes are really there.
        const auto pixels = in.Take(static_cast<std::size_t>(width) * height * 4);
        if (!in.Ok()) return std::nullopt;
        auto picture = std::make_shared<Picture>(width, height);
        for (std::size_t p = 0; p < picture->pixels.size(); ++p) {
            std::uint32_t v = 0;
            for (int b = 3; b >= 0; --b)
                v = (v << 8) | std::to_integer<std::uint32_t>(pixels[p * 4 + b]);
            picture->pixels[p] = v;
        }
        pack.pictures.emplace(std::string(reinterpret_cast<const char*>(name.data()), name.size()),
                              std::move(picture));
    }
    const std::uint32_t bands = in.Unsigned(4);
    if (!in.Ok() || bands > kMaxBands) return std::nullopt;
    for (std::uint32_t i = 0; i < bands; ++i) {
        Rect r;
        // The order x, y, w, h matches Encode. Passing through int32_t restores the sign, so
        // FFFFFFFF reads as -1.
        for (int* v : {&r.x, &r.y, &r.w, &r.h}) *v = static_cast<std::int32_t>(in.Unsigned(4));
        if (!in.Ok() || r.Empty()) return std::nullopt;
        pack.outline.push_back(r);
    }
    // Bytes left over after the last rectangle make the whole pack invalid.
    if (!in.Done()) return std::nullopt;
    return pack;
}

std::vector<std::byte> PicturePack::Encode() const {
    std::vector<std::byte> out;
    for (char c : kMagic) out.push_back(static_cast<std::byte>(c));
    Put(out, static_cast<std::uint32_t>(pictures.size()), 4);
    for (const auto& [name, picture] : pictures) {
        Put(out, static_cast<std::uint32_t>(name.size()), 2);
        for (char c : name) out.push_back(static_cast<std::byte>(c));
        Put(out, static_cast<std::uint32_t>(picture->width), 2);
        Put(out, static_cast<std::uint32_t>(picture->height), 2);
        for (std::uint32_t v : picture->pixels) Put(out, v, 4);
    }
    Put(out, static_cast<std::uint32_t>(outline.size()), 4);
    for (const Rect& r : outline)
        for (int v : {r.x, r.y, r.w, r.h}) Put(out, static_cast<std::uint32_t>(v), 4);
    return out;
}

} // namespace kb
