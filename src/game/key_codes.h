#pragma once

#include <optional>
#include <string_view>

namespace kb {

// The virtual-key codes of the keys the program knows: the game's three, which the device reads
// (every other code is ignored), and the menu's shortcuts. Letters and digits are their own
// codes ('A', '0').
namespace vk {
constexpr int Control = 17;
constexpr int Escape = 27;
constexpr int Left = 37;
constexpr int Right = 39;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
} // namespace vk

// CTRL and the arrows: the keys whose repeats the program makes itself.
constexpr bool IsGameKey(int code) {
    return code == vk::Control || code == vk::Left || code == vk::Right;
}

// The code of a key a script names: ctrl, left, right, esc, f1 ... f4; none for another name.
constexpr std::optional<int> KeyCodeNamed(std::string_view name) {
    constexpr struct {
        std::string_view name;
        int code;
    } kNamed[] = {{"ctrl", vk::Control}, {"left", vk::Left}, {"right", vk::Right},
                  {"f1", vk::F1},        {"f2", vk::F2},     {"f3", vk::F3},
                  {"f4", vk::F4},        {"esc", vk::Escape}};
    for (const auto& k : kNamed)
        if (k.name == name) return k.code;
    return std::nullopt;
}

} // namespace kb
