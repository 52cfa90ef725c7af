/*
 * Translates between the words of a script and the program's controls, mouse buttons, keys, sound
 * entries and menu items. Apart from the keys, each kind has one constant table that is searched
 * in both directions, so a word that is written can be read back. These tables match a word
 * exactly, case included, and give none for an unknown one, while a search by value falls back to
 * a fixed word.
 */
#include "script/names.h"

#include "game/key_codes.h"
#include "script/numbers.h"

#include <utility>

namespace kb::script {
namespace {

// The views refer to string literals, so those handed out stay valid for the whole run.
constexpr ControlName kControls[] = {
    {"gamea", "Puls_GameA"}, {"gameb", "Puls_GameB"}, {"time", "Puls_Time"},
    {"acl", "Sh_ACL"},       {"alarm", "Sh_Alarm"},   {"movement", "Sh_Movement"},
    {"hit", "Puls_Hit"},     {"screen", "Sh_screen"}, {"base", kPictureControl}};

constexpr std::pair<MouseButton, std::string_view> kButtons[] = {
    {MouseButton::Left, "left"}, {MouseButton::Right, "right"}, {MouseButton::Middle, "middle"}};

// The text must match in full, so the last entry needs its parentheses.
constexpr std::pair<SoundEntry, std::string_view> kSoundEntries[] = {
    {SoundEntry::WindowsMM, "Windows MM"},
    {SoundEntry::DirectSound, "DirectSound"},
    {SoundEntry::NoSound, "(no sound)"}};

constexpr std::pair<MenuItem, std::string_view> kMenuItems[] = {
    {MenuItem::About, "about"},   {MenuItem::Readme, "readme"},   {MenuItem::Whatsnew, "whatsnew"},
    {MenuItem::Manual, "manual"}, {MenuItem::Hiscore, "hiscore"}, {MenuItem::Exit, "exit"}};

constexpr std::string_view kDeviceReports[] = {"state", "lit", "buttons", "readout", "timers"};
constexpr std::string_view kDesktopReports[] = {"settings", "window"};

// A code of no key the program knows.
constexpr int kUnreadKey = 254;

// N is deduced from the table, so a new row needs no count changed.
template <typename Value, std::size_t N>
std::optional<Value> Named(const std::pair<Value, std::string_view> (&table)[N],
                           std::string_view name) {
    for (const auto& [value, n] : table)
        if (n == name) return value;
    return std::nullopt;
}

template <typename Value, std::size_t N>
std::string_view NameOf(const std::pair<Value, std::string_view> (&table)[N], Value value) {
    for (const auto& [v, n] : table)
        if (v == value) return n;
    // A value without a row gets the first row's name, so a new enum value needs its row or it is
    // written as another one.
    return table[0].second;
}

template <std::size_t N> bool Among(const std::string_view (&names)[N], std::string_view name) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

} // namespace

std::span<const ControlName> Controls() {
    return kControls;
}

std::string_view ScriptNameOfControl(std::string_view hotspot) {
    for (const ControlName& c : kControls)
        if (c.hotspot == hotspot) return c.script;
    // Covers the device picture and any hotspot the table lacks; the latter therefore reads back
    // as the picture.
    return "base";
}

std::optional<std::string_view> ControlOfScriptName(std::string_view name) {
    for (const ControlName& c : kControls)
        if (c.script == name) return c.hotspot;
    return std::nullopt;
}

std::optional<MouseButton> MouseButtonNamed(std::string_view name) {
    return Named(kButtons, name);
}

std::string_view NameOfMouseButton(MouseButton button) {
    return NameOf(kButtons, button);
}

// Names are tried before numbers. A number must lie within 1 to 254, so "0" and "255" give none.
std::optional<int> KeyCodeOf(const std::string& name) {
    if (const auto named = KeyCodeNamed(name)) return *named;
    const auto code = Number(name, 1, 254);
    if (!code) return std::nullopt;
    return static_cast<int>(*code);
}

// Only three keys keep their identity; the code of any other key is lost, as each is written as
// "254".
std::string NameOfKey(int code) {
    switch (code) {
    case vk::Control:
        return "ctrl";
    case vk::Left:
        return "left";
    case vk::Right:
        return "right";
    default:
        return std::to_string(kUnreadKey);
    }
}

std::optional<SoundEntry> SoundEntryNamed(std::string_view text) {
    return Named(kSoundEntries, text);
}

std::string_view NameOfSoundEntry(SoundEntry entry) {
    return NameOf(kSoundEntries, entry);
}

std::optional<MenuItem> MenuItemNamed(std::string_view name) {
    return Named(kMenuItems, name);
}

std::string_view NameOfMenuItem(MenuItem item) {
    return NameOf(kMenuItems, item);
}

// Accepts both groups, so a caller that must tell them apart asks IsDesktopPrint as well.
bool IsPrintable(std::string_view what) {
    return Among(kDeviceReports, what) || IsDesktopPrint(what);
}

bool IsDesktopPrint(std::string_view what) {
    return Among(kDesktopReports, what);
}

} // namespace kb::script
