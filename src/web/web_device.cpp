// The one file of the page that reaches the game: it owns a run as the desktop's main window
// and launcher do (the timers, the core, the keys and their repeats, the front panel's routing
// with the mouse's capture, the sample bank, the store) and offers it as a C interface.
#include "web/web_device.h"

#include "app/game_keys.h"
#include "app/virtual_keys.h"
#include "game/game_core.h"
#include "screen/compositor.h"
#include "screen/hotspots.h"
#include "settings/setting_names.h"
#include "sound/recording_sound_library.h"
#include "web/picture_pack.h"
#include "web/web_clock.h"
#include "web/web_sound.h"
#include "web/web_store.h"

#include <emscripten/emscripten.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>

namespace kb {

// The desktop reads this from its key table, which is the toolkit's; the game keys are the same.
bool IsGameKey(int virtualKey) {
    return virtualKey == vk::Control || virtualKey == vk::Left || virtualKey == vk::Right;
}

namespace {

constexpr int kWidth = 329;
constexpr int kHeight = 580;
constexpr double kMiddle = -1e9;

// The sound library's output types for the two sound entries.
constexpr int kOutputWindowsMM = 1;
constexpr int kOutputDirectSound = 2;

// The front panel's controls by KbControl, with the core's handlers of those that act.
struct Control {
    const char* hotspot; // null: the device picture
    void (GameCore::*press)(MouseButton);
    void (GameCore::*release)(MouseButton);
};
constexpr std::array<Control, KB_BASE + 1> kControls = {{
    {"Puls_GameA", &GameCore::Puls_GameAMouseDown, &GameCore::Puls_GameAMouseUp},
    {"Puls_GameB", &GameCore::Puls_GameBMouseDown, &GameCore::Puls_GameBMouseUp},
    {"Puls_Time", &GameCore::Puls_TimeMouseDown, &GameCore::Puls_TimeMouseUp},
    {"Sh_ACL", &GameCore::Sh_ACLMouseDown, &GameCore::Sh_ACLMouseUp},
    {"Sh_Alarm", nullptr, nullptr},
    {"Sh_Movement", nullptr, nullptr},
    {"Puls_Hit", nullptr, nullptr},
    {"Sh_screen", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
}};

Rect BoxOf(int control) {
    const char* name = kControls[static_cast<std::size_t>(control)].hotspot;
    if (name)
        for (const HotspotSpec& spot : Hotspots())
            if (spot.name == name) return spot.box;
    return {0, 0, kWidth, kHeight};
}

MouseButton ButtonOf(int button) {
    return button == KB_LEFT ? MouseButton::Left
                             : (button == KB_RIGHT ? MouseButton::Right : MouseButton::Middle);
}

struct Device {
    explicit Device(PicturePack pack)
        : pictures(std::move(pack)),
          sound(webSound,
                [this](const std::string& call) {
                    if (tracing) Trace("sound @" + std::to_string(timers.Now()) + " " + call);
                }),
          core(
              [this](std::string_view name) -> PicturePtr {
                  const auto it = pictures.pictures.find(name);
                  return it == pictures.pictures.end() ? nullptr : it->second;
              },
              sound, clock, timers),
          keys(
              timers, [this](int code) { core.FormKeyDown(code); },
              [this](int code) { core.FormKeyUp(code); }) {
        timers.onRun = [this](const Timer& t) {
            if (!tracing) return;
            for (const Timer* g : core.GameTimers())
                if (g == &t)
                    Trace("timer @" + std::to_string(timers.Now()) + " " + g->Name().data());
        };
        keys.SetRepeat(std::nullopt);
        core.FormCreate(store);
        // The page shows the launcher as the desktop's first activation does.
        core.SplashPending = false;
        core.Segments.TakeChanges();
        BuildMask();
        composite = Picture(kWidth, kHeight);
        Composite(core.Segments, composite);
        Convert({0, 0, kWidth, kHeight});
    }

    void BuildMask() {
        mask.assign(static_cast<std::size_t>(kWidth) * kHeight, pictures.outline.empty());
        for (const Rect& band : pictures.outline) {
            const Rect r = band.Intersected({0, 0, kWidth, kHeight});
            for (int y = r.y; y < r.Bottom(); ++y)
                for (int x = r.x; x < r.Right(); ++x)
                    mask[static_cast<std::size_t>(y) * kWidth + x] = true;
        }
    }

    // The composite's 0xAARRGGBB words into the canvas's RGBA bytes, cut to the outline.
    void Convert(const Rect& r) {
        for (int y = r.y; y < r.Bottom(); ++y)
            for (int x = r.x; x < r.Right(); ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                const std::uint32_t v = composite.pixels[at];
                std::uint8_t* out = &rgba[at * 4];
                out[0] = static_cast<std::uint8_t>(v >> 16);
                out[1] = static_cast<std::uint8_t>(v >> 8);
                out[2] = static_cast<std::uint8_t>(v);
                out[3] = mask[at] ? 255 : 0;
            }
    }

    void Trace(const std::string& line) { trace += line + '\n'; }

    PicturePack pictures;
    Scheduler timers;
    web::WebWallClock clock{timers};
    web::WebSoundLibrary webSound;
    RecordingSoundLibrary sound;
    web::WebStore store;
    GameCore core;
    GameKeys keys;
    bool tracing = false;
    std::string trace;
    Picture composite;
    std::vector<bool> mask;
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4);
    std::vector<Rect> changed;
    std::vector<web::WebSoundLibrary::Call> calls;
    // The mouse as the desktop's toolkit captures it.
    int held = 0;
    int capture = -1;
    bool menuOnRelease = false;
    bool played = false;
    std::string printed;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> panels;
};

std::unique_ptr<Device> device;

} // namespace
} // namespace kb

using kb::device;

extern "C" {

EMSCRIPTEN_KEEPALIVE bool kb_start(const std::uint8_t* pack, int size, bool virtualClock) {
    auto pictures = kb::PicturePack::Parse(
        std::as_bytes(std::span(pack, static_cast<std::size_t>(size > 0 ? size : 0))));
    if (!pictures) return false;
    device.reset();
    device = std::make_unique<kb::Device>(std::move(*pictures));
    device->clock.UseVirtual(virtualClock);
    return true;
}

EMSCRIPTEN_KEEPALIVE void kb_set_clock(int hour, int minute, int second, int millisecond) {
    device->clock.VirtualClock().Set({hour, minute, second, millisecond});
}

EMSCRIPTEN_KEEPALIVE double kb_now() {
    return static_cast<double>(device->timers.Now());
}

EMSCRIPTEN_KEEPALIVE double kb_next_due() {
    const auto due = device->timers.NextDue();
    return due ? static_cast<double>(*due) : -1;
}

EMSCRIPTEN_KEEPALIVE void kb_catch_up(double now) {
    const auto ms = static_cast<kb::Millis>(now);
    if (ms > device->timers.Now()) device->timers.CatchUpTo(ms);
}

EMSCRIPTEN_KEEPALIVE void kb_wait(double ms) {
    kb::Scheduler& timers = device->timers;
    timers.AdvanceTo(timers.Now() + static_cast<kb::Millis>(ms));
}

EMSCRIPTEN_KEEPALIVE void kb_key(bool down, int code, unsigned physical) {
    if (down)
        device->keys.Press(code, physical);
    else if (code >= 0)
        device->keys.Release(code, physical);
}

EMSCRIPTEN_KEEPALIVE void kb_key_repeat(int code) {
    device->keys.RepeatOnce(code);
}

EMSCRIPTEN_KEEPALIVE void kb_release_keys() {
    device->keys.ReleaseAll();
}

EMSCRIPTEN_KEEPALIVE void kb_set_repeat(int delay, int every) {
    if (delay <= 0 || every <= 0)
        device->keys.SetRepeat(std::nullopt);
    else
        device->keys.SetRepeat(kb::GameKeys::Repeat{delay, every});
}

EMSCRIPTEN_KEEPALIVE int kb_control_at(int x, int y) {
    // The hotspot made last lies on top, as a later child window does.
    for (int c = KB_SCREEN; c >= 0; --c)
        if (kb::BoxOf(c).Contains(x, y)) return c;
    return KB_BASE;
}

EMSCRIPTEN_KEEPALIVE int kb_control_box(int control, int field) {
    const kb::Rect r = kb::BoxOf(control >= 0 && control <= KB_BASE ? control : KB_BASE);
    const int fields[] = {r.x, r.y, r.w, r.h};
    return fields[field & 3];
}

EMSCRIPTEN_KEEPALIVE int kb_mouse(int action, int control, int button, int x, int y,
                                  int heldButtons) {
    kb::Device& d = *device;
    if (control < 0 || control > KB_BASE) return KB_MOUSE_DONE;
    const kb::Rect from = kb::BoxOf(control);
    int px = x <= kb::kMiddle ? from.w / 2 : x;
    int py = x <= kb::kMiddle ? from.h / 2 : y;
    const int bit = 1 << button;
    if (action == KB_MOUSE_MOVE) {
        // A drag of the picture moves nothing in a page, and a control reads no moves.
        (void)heldButtons;
        return KB_MOUSE_DONE;
    }
    if (action == KB_MOUSE_DOWN) {
        if (d.held & bit) return KB_MOUSE_HELD_ALREADY;
        if (d.capture < 0) d.capture = control;
    } else if (!(d.held & bit)) {
        // No release comes of a button the toolkit saw no press of.
        return KB_MOUSE_DONE;
    }
    const int target = d.capture;
    const kb::Rect to = kb::BoxOf(target);
    px += from.x - to.x;
    py += from.y - to.y;
    const kb::Control& c = kb::kControls[static_cast<std::size_t>(target)];
    int answer = KB_MOUSE_DONE;
    if (action == KB_MOUSE_DOWN) {
        d.held |= bit;
        d.menuOnRelease = button == KB_RIGHT && d.held == bit;
        if (c.press) (d.core.*c.press)(kb::ButtonOf(button));
        if (target == KB_SCREEN || target == KB_BASE) {
            d.core.DragX = px;
            d.core.DragY = py;
        }
    } else {
        d.held &= ~bit;
        if (c.release) (d.core.*c.release)(kb::ButtonOf(button));
        if (button == KB_RIGHT && d.menuOnRelease) answer = KB_MOUSE_MENU;
        if (button == KB_RIGHT) d.menuOnRelease = false;
        if (d.held == 0) d.capture = -1;
    }
    return answer;
}

EMSCRIPTEN_KEEPALIVE int kb_settle() {
    kb::Device& d = *device;
    d.changed = d.core.Segments.TakeChanges();
    for (const kb::Rect& r : d.changed) {
        kb::Composite(d.core.Segments, d.composite, r);
        d.Convert(r.Intersected({0, 0, kb::kWidth, kb::kHeight}));
    }
    return static_cast<int>(d.changed.size());
}

EMSCRIPTEN_KEEPALIVE int kb_box(int i, int field) {
    const kb::Rect r = device->changed.at(static_cast<std::size_t>(i))
                           .Intersected({0, 0, kb::kWidth, kb::kHeight});
    const int fields[] = {r.x, r.y, r.w, r.h};
    return fields[field & 3];
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kb_frame() {
    return device->rgba.data();
}

EMSCRIPTEN_KEEPALIVE int kb_take_sound_calls() {
    device->calls = device->webSound.TakeCalls();
    return static_cast<int>(device->calls.size());
}

EMSCRIPTEN_KEEPALIVE int kb_sound_call(int i, int field) {
    const auto& call = device->calls.at(static_cast<std::size_t>(i));
    return field == 0 ? static_cast<int>(call.op) : call.value;
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* kb_sample_data(int handle) {
    const kb::PcmSample* s = device->webSound.Sample(static_cast<kb::SampleHandle>(handle));
    return s ? s->data.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int kb_sample_frames(int handle) {
    const kb::PcmSample* s = device->webSound.Sample(static_cast<kb::SampleHandle>(handle));
    return s ? static_cast<int>(s->Frames()) : 0;
}

EMSCRIPTEN_KEEPALIVE int kb_sample_channels(int handle) {
    const kb::PcmSample* s = device->webSound.Sample(static_cast<kb::SampleHandle>(handle));
    return s ? s->channels : 0;
}

EMSCRIPTEN_KEEPALIVE int kb_stored_sound_mode() {
    return device->store.ReadInteger(kb::setting::SoundMode, kb::setting::SoundModeDefault);
}

EMSCRIPTEN_KEEPALIVE bool kb_play(int entry) {
    kb::Device& d = *device;
    if (d.played) return true;
    d.played = true;
    kb::SampleBank& sound = d.core.Sound;
    // The choice is stored before the sound opens, so that a broken folder can put its own
    // value over it.
    static constexpr int kModes[] = {kb::setting::SoundModeWindowsMM,
                                     kb::setting::SoundModeDirectSound,
                                     kb::setting::SoundModeNoSound};
    static constexpr int kOutputs[] = {kb::kOutputWindowsMM, kb::kOutputDirectSound, 0};
    const int e = entry >= KB_WINDOWS_MM && entry <= KB_NO_SOUND ? entry : KB_NO_SOUND;
    sound.SoundOn = e != KB_NO_SOUND;
    d.store.WriteInteger(kb::setting::SoundMode, kModes[e]);
    if (!sound.SoundOn) return true;
    return sound.CaricaSuoni(kOutputs[e], [&d] {
        // The next start asks for the sound mode again.
        d.store.WriteInteger(kb::setting::SoundMode, kb::setting::SoundModeNone);
    });
}

EMSCRIPTEN_KEEPALIVE const char* kb_sample_paths() {
    // The bank's own loads, made into a library that only notes where they look, so that the
    // page fetches exactly the files the bank will read.
    struct Paths final : kb::SoundLibrary {
        void Init(int, int, unsigned) override {}
        void SetOutput(int) override {}
        kb::SampleHandle Sample_Load(int, const std::string& path, unsigned, int) override {
            text += path + '\n';
            return 0;
        }
        void PlaySound(int, kb::SampleHandle) override {}
        void StopSound(int) override {}
        void Sample_Free(kb::SampleHandle) override {}
        void Close() override {}
        std::string text;
    };
    static Paths paths;
    if (paths.text.empty()) kb::SampleBank(paths).CaricaSuoni(1, nullptr);
    return paths.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kb_sound_folder_broken_message() {
    return kb::kSoundFolderBrokenMessage.data();
}

EMSCRIPTEN_KEEPALIVE void kb_reset_hiscores() {
    kb::GameCore& core = device->core;
    core.HiScoreA = 0;
    core.HiScoreB = 0;
    device->store.WriteInteger(kb::setting::HiScoreAWrite, 0);
    device->store.WriteInteger(kb::setting::HiScoreBWrite, 0);
}

EMSCRIPTEN_KEEPALIVE void kb_exit() {
    device->core.Sound.LiberaSuoni();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kb_picture_rgba(const char* name) {
    kb::Device& d = *device;
    const auto it = d.pictures.pictures.find(std::string_view(name));
    if (it == d.pictures.pictures.end()) return nullptr;
    auto& bytes = d.panels[name];
    if (bytes.empty())
        for (std::uint32_t v : it->second->pixels)
            for (int shift : {16, 8, 0, 24}) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE int kb_picture_width(const char* name) {
    const auto it = device->pictures.pictures.find(std::string_view(name));
    return it == device->pictures.pictures.end() ? 0 : it->second->width;
}

EMSCRIPTEN_KEEPALIVE int kb_picture_height(const char* name) {
    const auto it = device->pictures.pictures.find(std::string_view(name));
    return it == device->pictures.pictures.end() ? 0 : it->second->height;
}

EMSCRIPTEN_KEEPALIVE const char* kb_print(const char* what) {
    const kb::GameCore& c = device->core;
    const std::string_view w(what);
    std::ostringstream o;
    if (w == "state") {
        o << "state";
        for (const auto& [name, value] : c.StateVariables()) o << ' ' << name << '=' << value;
    } else if (w == "lit") {
        o << "lit";
        for (const kb::Segment& s : c.Segments.InStackingOrder())
            if (s.Visible() && kb::SegmentModel::OnScreen(s.Name())) o << ' ' << s.Name();
    } else if (w == "buttons") {
        o << "buttons";
        for (const char* name : {"Puls_Hit", "Puls_GameA", "Puls_GameB", "Puls_Time"})
            o << ' ' << name << '=' << (c.Segments[name].Visible() ? "shown" : "hidden");
    } else if (w == "readout") {
        o << "readout ";
        for (int p = 1; p <= 4; ++p) {
            const int d = c.Segments.DigitPos[p]->Visible() ? c.Segments.DigitAt(p) : -1;
            o << (d < 0 ? '_' : char('0' + d));
        }
    } else if (w == "timers") {
        o << "timers";
        for (const kb::Timer* t : c.GameTimers())
            o << ' ' << t->Name() << '=' << (t->Enabled() ? "on/" : "off/") << t->Interval();
    } else {
        return nullptr;
    }
    device->printed = o.str();
    return device->printed.c_str();
}

EMSCRIPTEN_KEEPALIVE void kb_trace(bool on) {
    device->tracing = on;
}

EMSCRIPTEN_KEEPALIVE const char* kb_take_trace() {
    static std::string taken;
    taken = std::move(device->trace);
    device->trace.clear();
    return taken.c_str();
}
}
