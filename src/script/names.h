#pragma once

#include "game/game_core.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kb::script {

// The device picture beneath the hotspots, as the device names it.
inline constexpr std::string_view kPictureControl = "Im_Base";

// A control the mouse reaches: its name in a script (`gamea`, `time`, `base`...), and the hotspot
// (or the device picture) it stands for.
struct ControlName {
    std::string_view script;
    std::string_view hotspot;
};
// In the order of the page's control numbers: the front panel, then the screen, then the base.
std::span<const ControlName> Controls();
std::string_view ScriptNameOfControl(std::string_view hotspot);
std::optional<std::string_view> ControlOfScriptName(std::string_view name);

std::optional<MouseButton> MouseButtonNamed(std::string_view name);
std::string_view NameOfMouseButton(MouseButton button);

// The code of a key a script names: ctrl, left, right, esc, f1 ... f4, or a virtual-key code
// from 1 to 254; none for anything else.
std::optional<int> KeyCodeOf(const std::string& name);
// How a recording names a key the device handled: the game's keys by name, any other as a code
// of no key the program knows (a press of it stops a held key's repeat and does nothing else).
std::string NameOfKey(int code);

// The launcher's sound list, in the order of the stored sound mode.
enum class SoundEntry { WindowsMM, DirectSound, NoSound };
std::optional<SoundEntry> SoundEntryNamed(std::string_view text);
std::string_view NameOfSoundEntry(SoundEntry entry);

// The pop-up menu's items.
enum class MenuItem { About, Readme, Whatsnew, Manual, Hiscore, Exit };
std::optional<MenuItem> MenuItemNamed(std::string_view name);
std::string_view NameOfMenuItem(MenuItem item);

// What `print` prints: the device's reports, then the desktop's own two.
bool IsPrintable(std::string_view what);
// The desktop's own: the stored settings and the windows.
bool IsDesktopPrint(std::string_view what);

} // namespace kb::script
