// kernobrevo-sim.js: the device's commands of the simulator's script protocol under node, on the
// same virtual clock, through the device's C interface. The launcher's sound list and PLAY are
// taken as the simulator takes them; the menu, the windows, the stored settings' print, `shot`,
// `screen` and `zoom` are the desktop's alone, and are refused as the simulator refuses a
// command it does not know.
#include "game/key_codes.h"
#include "sim/script_words.h"
#include "web/web_device.h"

#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using kb::script::Number;
using kb::script::Rest;
using kb::script::Words;

using kb::script::kMaxClock;
using kb::script::kMaxWait;
// The device's virtual-key code of a key named as the simulator names it; -1 for a code of no
// key the device reads (the desktop's key table knows the letters, the digits and these).
std::optional<int> KeyNamed(const std::string& name, bool& menuKey) {
    const auto code = kb::script::KeyCodeOf(name);
    if (!code) return std::nullopt;
    const int c = *code;
    menuKey = c == kb::vk::Escape || (c >= kb::vk::F1 && c <= kb::vk::F4);
    const bool known = kb::IsGameKey(c) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    return known ? c : -1;
}

std::optional<int> ButtonNamed(const std::string& name) {
    if (name == "left") return KB_LEFT;
    if (name == "right") return KB_RIGHT;
    if (name == "middle") return KB_MIDDLE;
    return std::nullopt;
}

class Driver {
public:
    std::optional<std::string> Execute(const std::string& rawLine);

private:
    std::optional<std::string> Mouse(const std::vector<std::string>& w);
    std::optional<std::string> Key(const std::vector<std::string>& w);
    void Flush() { std::cout << kb_take_trace() << std::flush; }

    // The launcher shows the stored choice, if it is an entry's.
    int entry_ = kb_stored_sound_mode() >= KB_WINDOWS_MM && kb_stored_sound_mode() <= KB_NO_SOUND
                     ? kb_stored_sound_mode()
                     : -1;
    bool played_ = false;
    // Where the desktop's window stands, since the simulator refuses a point that would lie
    // outside the screen's coordinates: off the screen until PLAY, then in the middle of the
    // simulator's screen (its default size: `screen` is the desktop's alone), and wherever a
    // drag of the picture takes it.
    kb::script::Place window_{-400, 0};
    kb::script::Place dragOffset_;
};

constexpr kb::script::Place kPlayedWindow{(1024 - 329) / 2, (768 - 580) / 2};

std::optional<std::string> Driver::Execute(const std::string& rawLine) {
    const std::string line = rawLine.substr(0, rawLine.find_last_not_of(" \t\r\n\v\f") + 1);
    const auto w = Words(line);
    if (w.empty() || w[0][0] == '#') return std::nullopt;
    const std::string& cmd = w[0];
    const auto args = w.size() - 1;
    std::optional<std::string> error;
    if (cmd == "clock") {
        if (args != 1) return "clock takes HH:MM:SS.mmm";
        const auto t = kb::script::ParseTimeOfDay(w[1]);
        if (!t) return "not a time of day: " + w[1];
        kb_set_clock(t->hour, t->minute, t->second, t->millisecond);
    } else if (cmd == "wait") {
        const auto ms = args == 1 ? Number(w[1], 0, kMaxWait) : std::nullopt;
        if (!ms) return "wait takes a number of milliseconds from 0 to 10^12";
        if (static_cast<long long>(kb_now()) + *ms > kMaxClock)
            return "wait would carry the clock past 10^15 ms";
        kb_wait(static_cast<double>(*ms));
    } else if (cmd == "print") {
        if (args != 1)
            return "print takes one of state, lit, buttons, readout, timers, settings, window";
        const char* text = kb_print(w[1].c_str());
        if (!text) return "nothing to print called " + w[1];
        Flush();
        std::cout << text << '\n';
    } else if (cmd == "trace") {
        if (args != 1 || (w[1] != "on" && w[1] != "off")) return "trace takes on or off";
        kb_trace(w[1] == "on");
    } else if (cmd == "mouse") {
        error = Mouse(w);
    } else if (cmd == "key") {
        error = Key(w);
    } else if (cmd == "autorepeat") {
        if (args == 1 && w[1] == "off") {
            kb_set_repeat(0, 0);
        } else {
            constexpr long long kLongest = std::numeric_limits<int>::max();
            const auto delay = args == 2 ? Number(w[1], 1, kLongest) : std::nullopt;
            const auto every = args == 2 ? Number(w[2], 1, kLongest) : std::nullopt;
            if (!delay || !every) return "autorepeat takes a delay and a period in ms, or off";
            kb_set_repeat(static_cast<int>(*delay), static_cast<int>(*every));
        }
    } else if (cmd == "select") {
        static const std::map<std::string, int> entries = {{"Windows MM", KB_WINDOWS_MM},
                                                           {"DirectSound", KB_DIRECTSOUND},
                                                           {"(no sound)", KB_NO_SOUND}};
        const std::string text = Rest(line);
        if (text.empty()) return "select takes the text of an entry";
        const auto it = entries.find(text);
        if (it == entries.end()) return "no entry " + text + " in the sound list";
        entry_ = it->second;
    } else if (cmd == "play") {
        if (args != 0) return "play takes nothing";
        if (played_ || entry_ < 0) return std::nullopt;
        played_ = true;
        if (!kb_play(entry_)) {
            Flush();
            std::cout << "message @" << static_cast<long long>(kb_now()) << ' '
                      << kb_sound_folder_broken_message() << "\nexit @"
                      << static_cast<long long>(kb_now()) << '\n';
            std::exit(0);
        }
        window_ = kPlayedWindow;
    } else {
        return "unknown command " + cmd;
    }
    Flush();
    return error;
}

std::optional<int> ControlNamed(const std::string& name) {
    static const std::map<std::string, int> controls = {
        {"gamea", KB_GAMEA}, {"gameb", KB_GAMEB},   {"time", KB_TIME},
        {"acl", KB_ACL},     {"alarm", KB_ALARM},   {"movement", KB_MOVEMENT},
        {"hit", KB_HIT},     {"screen", KB_SCREEN}, {"base", KB_BASE}};
    const auto c = controls.find(name);
    return c == controls.end() ? std::nullopt : std::optional<int>(c->second);
}

std::optional<std::string> Driver::Mouse(const std::vector<std::string>& w) {
    using kb::script::MouseLine;
    using kb::script::Place;
    const auto originOf = [this](int control) {
        return Place{window_.x + kb_control_box(control, 0),
                     window_.y + kb_control_box(control, 1)};
    };
    const auto read =
        kb::script::ReadMouseLine(w, [&](const std::string& name) -> std::optional<Place> {
            const auto control = ControlNamed(name);
            return control ? std::optional<Place>(originOf(*control)) : std::nullopt;
        });
    if (const auto* error = std::get_if<std::string>(&read)) return *error;
    const auto& mouse = std::get<MouseLine>(read);
    const int control = *ControlNamed(mouse.control);
    const Place at =
        mouse.point.value_or(Place{kb_control_box(control, 2) / 2, kb_control_box(control, 3) / 2});
    const Place origin = originOf(control);
    const Place onScreen{origin.x + at.x, origin.y + at.y};
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (mouse.action == MouseLine::Action::Move) {
        int held = 0;
        for (const std::string& b : mouse.held) held |= 1 << *ButtonNamed(b);
        if (kb_mouse(KB_MOUSE_MOVE, control, KB_LEFT, x, y, held) == KB_MOUSE_DRAGS)
            window_ = {onScreen.x - dragOffset_.x, onScreen.y - dragOffset_.y};
        return std::nullopt;
    }
    const bool down = mouse.action == MouseLine::Action::Down;
    const int answer =
        kb_mouse(down ? KB_MOUSE_DOWN : KB_MOUSE_UP, control, *ButtonNamed(mouse.button), x, y, 0);
    if (answer == KB_MOUSE_HELD_ALREADY) return "the " + mouse.button + " button is held already";
    if (answer == KB_MOUSE_GRABS) dragOffset_ = {onScreen.x - window_.x, onScreen.y - window_.y};
    return std::nullopt;
}

std::optional<std::string> Driver::Key(const std::vector<std::string>& w) {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "repeat"))
        return "key takes down, up or repeat and a key";
    bool menuKey = false;
    const auto code = KeyNamed(w[2], menuKey);
    if (!code) return "no key " + w[2];
    // The menu's keys act on the desktop's windows.
    if (menuKey && w[1] == "down") return "unknown command key down " + w[2];
    if (w[1] == "repeat")
        kb_key_repeat(*code);
    else
        kb_key(w[1] == "down", *code, 0);
    return std::nullopt;
}

// clang-format off
// The picture pack lies beside the script (sim_hooks.js finds it).
EM_JS(char*, kb_sim_pictures_path, (), { return allocateUTF8(Module.kbPicturesPath); });
// clang-format on

} // namespace

int main() {
    const std::unique_ptr<char, decltype(&std::free)> path(kb_sim_pictures_path(), &std::free);
    std::ifstream in(path.get(), std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    if (!kb_start(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                  static_cast<int>(bytes.size()), true)) {
        std::cerr << "kernobrevo-sim: the pictures cannot be read from " << path.get() << '\n';
        return 2;
    }
    kb_set_repeat(0, 0);
    // Built once the device is, since the launcher reads the store.
    Driver driver;
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        if (const auto error = driver.Execute(line)) {
            std::cout.flush();
            std::cerr << "kernobrevo-sim: line " << number << ": " << *error << '\n';
            return 2;
        }
    }
    return 0;
}
