// kernobrevo-sim.js: the device's commands of the simulator's script protocol under node, on the
// same virtual clock, through the device's C interface. The launcher's sound list and PLAY are
// taken as the simulator takes them; the menu, the windows, the stored settings' print, `shot`,
// `screen` and `zoom` are the desktop's alone, and are refused as the simulator refuses a
// command it does not know.
#include "device/device_geometry.h"
#include "game/key_codes.h"
#include "script/command.h"
#include "script/errors.h"
#include "script/numbers.h"
#include "web/web_device.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace script = kb::script;
using Error = std::optional<std::string>;

// The device's virtual-key code of a key as the device reads it; -1 for a code of no key the
// device reads (the desktop's key table knows the letters, the digits and these).
int DeviceCodeOf(int c) {
    const bool known = kb::IsGameKey(c) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    return known ? c : -1;
}

// The menu's keys act on the desktop's windows.
bool IsMenuKey(int c) {
    return c == kb::vk::Escape || (c >= kb::vk::F1 && c <= kb::vk::F4);
}

int ButtonOf(kb::MouseButton button) {
    switch (button) {
    case kb::MouseButton::Left:
        return KB_LEFT;
    case kb::MouseButton::Right:
        return KB_RIGHT;
    case kb::MouseButton::Middle:
        break;
    }
    return KB_MIDDLE;
}

// The page's number of a control: the script's table is in that order.
int ControlNumberOf(std::string_view hotspot) {
    const auto controls = script::Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].hotspot == hotspot) return static_cast<int>(i);
    return KB_BASE;
}

class Driver {
public:
    Error Execute(const std::string& rawLine);

    Error Run(const script::ClockCommand& c);
    Error Run(const script::WaitCommand& c);
    Error Run(const script::PrintCommand& c);
    Error Run(const script::TraceCommand& c);
    Error Run(const script::MouseCommand& c);
    Error Run(const script::KeyCommand& c);
    Error Run(const script::AutoRepeatCommand& c);
    Error Run(const script::SelectCommand& c);
    Error Run(const script::PlayCommand& c);
    // The desktop's alone (the screen, the menu, pictures, the zoom): refused as the simulator
    // refuses a command it does not know.
    template <typename Desktop> Error Run(const Desktop&) {
        return script::refusal::UnknownCommand(command_);
    }

private:
    void Flush() { std::cout << kb_take_trace() << std::flush; }

    std::string command_;
    // The launcher shows the stored choice, if it is an entry's.
    int entry_ = kb_stored_sound_mode() >= KB_WINDOWS_MM && kb_stored_sound_mode() <= KB_NO_SOUND
                     ? kb_stored_sound_mode()
                     : -1;
    bool played_ = false;
    // Where the desktop's window stands, since the simulator refuses a point that would lie
    // outside the screen's coordinates: off the screen until PLAY, then in the middle of the
    // simulator's screen (its default size: `screen` is the desktop's alone), and wherever a
    // drag of the picture takes it.
    script::Place window_{-400, 0};
    script::Place dragOffset_;
};

constexpr script::Place kPlayedWindow{(1024 - kb::device_geometry::kWidth) / 2,
                                      (768 - kb::device_geometry::kHeight) / 2};

Error Driver::Execute(const std::string& rawLine) {
    const auto line = script::ReadLine(rawLine);
    if (!line) return std::nullopt;
    const auto parsed = script::Parse(*line);
    if (const auto* refused = std::get_if<std::string>(&parsed)) return *refused;
    command_ = line->words[0];
    Error error = std::visit([this](const auto& command) { return Run(command); },
                             std::get<script::Command>(parsed));
    Flush();
    return error;
}

Error Driver::Run(const script::ClockCommand& c) {
    kb_set_clock(c.time.hour, c.time.minute, c.time.second, c.time.millisecond);
    return std::nullopt;
}

Error Driver::Run(const script::WaitCommand& c) {
    if (static_cast<long long>(kb_now()) + c.ms > script::kMaxClock)
        return script::refusal::WaitPastClock();
    kb_wait(static_cast<double>(c.ms));
    return std::nullopt;
}

Error Driver::Run(const script::PrintCommand& c) {
    // The stored settings and the windows are the desktop's.
    const char* text = kb_print(c.what.c_str());
    if (!text) return script::refusal::NoSuchPrint(c.what);
    Flush();
    std::cout << text << '\n';
    return std::nullopt;
}

Error Driver::Run(const script::TraceCommand& c) {
    kb_trace(c.on);
    return std::nullopt;
}

Error Driver::Run(const script::AutoRepeatCommand& c) {
    if (c.timing)
        kb_set_repeat(c.timing->delay, c.timing->every);
    else
        kb_set_repeat(0, 0);
    return std::nullopt;
}

Error Driver::Run(const script::SelectCommand& c) {
    entry_ = static_cast<int>(c.entry);
    return std::nullopt;
}

Error Driver::Run(const script::PlayCommand&) {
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
    return std::nullopt;
}

Error Driver::Run(const script::MouseCommand& mouse) {
    using script::MouseCommand;
    using script::Place;
    const int control = ControlNumberOf(mouse.hotspot);
    const Place origin{window_.x + kb_control_box(control, 0),
                       window_.y + kb_control_box(control, 1)};
    if (auto off = script::PointOffScreen(mouse, origin, 1)) return off;
    const Place at =
        mouse.point.value_or(Place{kb_control_box(control, 2) / 2, kb_control_box(control, 3) / 2});
    const Place onScreen{origin.x + at.x, origin.y + at.y};
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (mouse.action == MouseCommand::Action::Move) {
        int held = 0;
        for (const kb::MouseButton b : mouse.held) held |= 1 << ButtonOf(b);
        if (kb_mouse(KB_MOUSE_MOVE, control, KB_LEFT, x, y, held) == KB_MOUSE_DRAGS)
            window_ = {onScreen.x - dragOffset_.x, onScreen.y - dragOffset_.y};
        return std::nullopt;
    }
    const bool down = mouse.action == MouseCommand::Action::Down;
    const int answer =
        kb_mouse(down ? KB_MOUSE_DOWN : KB_MOUSE_UP, control, ButtonOf(mouse.button), x, y, 0);
    if (answer == KB_MOUSE_HELD_ALREADY)
        return script::refusal::ButtonHeldAlready(
            std::string(script::NameOfMouseButton(mouse.button)));
    if (answer == KB_MOUSE_GRABS) dragOffset_ = {onScreen.x - window_.x, onScreen.y - window_.y};
    return std::nullopt;
}

Error Driver::Run(const script::KeyCommand& c) {
    using Action = script::KeyCommand::Action;
    if (IsMenuKey(c.code) && c.action == Action::Down)
        return script::refusal::UnknownCommand("key down " + c.name);
    const int code = DeviceCodeOf(c.code);
    if (c.action == Action::Repeat)
        kb_key_repeat(code);
    else
        kb_key(c.action == Action::Down, code, 0);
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
    kb::script::LineSource lines;
    int number = 0;
    while (lines.Next(std::cin, line, number)) {
        if (const auto error = driver.Execute(line)) {
            std::cout.flush();
            std::cerr << "kernobrevo-sim: line " << number << ": " << *error << '\n';
            return 2;
        }
    }
    return 0;
}
