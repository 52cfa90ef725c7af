#pragma once

#include <optional>
#include <string_view>

namespace kb {

// The front panel's four working buttons, as keys press them.
enum class PanelButton { GameA, GameB, Time, Acl };

// The virtual-key codes of the keys that stand for the front panel and the menu, beside those of
// game/key_codes.h. A browser's key codes are the same numbers.
namespace vk {
constexpr int Apps = 93; // the menu key
constexpr int F10 = 121;
} // namespace vk

// The keyboard's way to the front panel, for a player with no mouse: a key pressed and released
// is the button pressed and released, with the mouse's state table. None is a key the game reads
// (CTRL, the arrows) nor a menu shortcut (F1 to F4, Esc).
struct PanelKey {
    int code;
    PanelButton button;
};
inline constexpr PanelKey kPanelKeys[] = {
    {'A', PanelButton::GameA},
    {'B', PanelButton::GameB},
    {'T', PanelButton::Time},
    {'R', PanelButton::Acl},
};

constexpr std::optional<PanelButton> PanelButtonOfKey(int code) {
    for (const PanelKey& k : kPanelKeys)
        if (k.code == code) return k.button;
    return std::nullopt;
}

// The menu key, and Shift+F10, open the pop-up menu, as they open a context menu elsewhere on the
// desktop.
constexpr bool OpensMenu(int code, bool shift) {
    return code == vk::Apps || (code == vk::F10 && shift);
}

// The hotspot a button is, as the mouse reaches it.
constexpr std::string_view HotspotOf(PanelButton button) {
    switch (button) {
    case PanelButton::GameA:
        return "Puls_GameA";
    case PanelButton::GameB:
        return "Puls_GameB";
    case PanelButton::Time:
        return "Puls_Time";
    case PanelButton::Acl:
        return "Sh_ACL";
    }
    return {};
}

} // namespace kb
