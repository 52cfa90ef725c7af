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
#include <vector>

namespace {

using kb::script::Number;
using kb::script::Rest;
using kb::script::Words;

constexpr long long kMaxWait = 1'000'000'000'000LL;      // 10^12 ms
constexpr long long kMaxClock = 1'000'000'000'000'000LL; // 10^15 ms
constexpr long long kMaxCoordinate = 1'000'000'000LL;
// The device's virtual-key code of a key named as the simulator names it; -1 for a code of no
// key the device reads (the desktop's key table knows the letters, the digits and these).
std::optional<int> KeyNamed(const std::string& name, bool& menuKey) {
    const auto named = kb::KeyCodeNamed(name);
    const auto code = named ? std::optional<long long>(*named) : Number(name, 1, 254);
    if (!code) return std::nullopt;
    const int c = static_cast<int>(*code);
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
};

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
    } else {
        return "unknown command " + cmd;
    }
    Flush();
    return error;
}

std::optional<std::string> Driver::Mouse(const std::vector<std::string>& w) {
    if (w.size() < 3) return "mouse takes down, up or move and a control";
    static const std::map<std::string, int> controls = {
        {"gamea", KB_GAMEA}, {"gameb", KB_GAMEB},   {"time", KB_TIME},
        {"acl", KB_ACL},     {"alarm", KB_ALARM},   {"movement", KB_MOVEMENT},
        {"hit", KB_HIT},     {"screen", KB_SCREEN}, {"base", KB_BASE}};
    const auto c = controls.find(w[2]);
    if (c == controls.end()) return "no control " + w[2];
    const std::string& action = w[1];
    int x = -2'000'000'000, y = 0;
    const auto point = [&](const std::string& px,
                           const std::string& py) -> std::optional<std::string> {
        const auto vx = Number(px, -kMaxCoordinate, kMaxCoordinate);
        const auto vy = Number(py, -kMaxCoordinate, kMaxCoordinate);
        if (!vx || !vy) return "not a point: " + px + " " + py;
        x = static_cast<int>(*vx);
        y = static_cast<int>(*vy);
        return std::nullopt;
    };
    if (action == "down" || action == "up") {
        if (w.size() != 3 && w.size() != 4 && w.size() != 6)
            return "mouse " + action + " takes a control, a button and a point";
        const std::string buttonName = w.size() >= 4 ? w[3] : "left";
        const auto button = ButtonNamed(buttonName);
        if (!button) return "no mouse button " + buttonName;
        if (w.size() == 6)
            if (auto bad = point(w[4], w[5])) return bad;
        const int answer =
            kb_mouse(action == "down" ? KB_MOUSE_DOWN : KB_MOUSE_UP, c->second, *button, x, y, 0);
        if (answer == KB_MOUSE_HELD_ALREADY) return "the " + buttonName + " button is held already";
        return std::nullopt;
    }
    if (action == "move") {
        if (w.size() < 5) return "mouse move takes a control and a point";
        if (auto bad = point(w[3], w[4])) return bad;
        for (std::size_t i = 5; i < w.size(); ++i)
            if (!ButtonNamed(w[i])) return "no mouse button " + w[i];
        kb_mouse(KB_MOUSE_MOVE, c->second, KB_LEFT, x, y, 0);
        return std::nullopt;
    }
    return "mouse takes down, up or move";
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
