// The one file of the page that reaches the game: the page's run is the toolkit-free device, as
// the desktop's is, given the page's clock, sound and store; this file offers it as a C
// interface and keeps only what the page needs beside it: the picture cut to the outline as
// RGBA, the sound calls queued for WebAudio, the script driver's trace, the game controllers'
// state, the readout last announced and the recording.
#include "web/web_device.h"

#include "device/accessible_text.h"
#include "device/device.h"
#include "device/device_geometry.h"
#include "device/pad_mapping.h"
#include "device/panel_keys.h"
#include "device/recorder.h"
#include "device/report.h"
#include "device/zoom.h"
#include "device/zoom_steps.h"
#include "screen/compositor.h"
#include "script/names.h"
#include "settings/setting_names.h"
#include "sound/recording_sound_library.h"
#include "web/picture_pack.h"
#include "web/web_clock.h"
#include "web/web_hooks.h"
#include "web/web_sound.h"
#include "web/web_store.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace kb {
namespace {

constexpr int kWidth = device_geometry::kWidth;
constexpr int kHeight = device_geometry::kHeight;
// An x at or below this asks for the control's middle instead of a point. An int holds the value
// exactly, so the comparison in kb_mouse is exact.
constexpr double kMiddle = -1e9;

// The controls by KbControl, as the device names them: the script's table is in that order.
std::string_view ControlOf(int control) {
    // The index is not checked here, so callers keep `control` within 0 to KB_BASE: kb_mouse turns
    // other numbers away, kb_control_box replaces them and kb_control_at counts within the range.
    // The enum and the script's table must keep the same order.
    return script::Controls()[static_cast<std::size_t>(control)].hotspot;
}

Rect BoxOf(int control) {
    return device_geometry::BoxOf(ControlOf(control));
}

MouseButton ButtonOf(int button) {
    return button == KB_LEFT ? MouseButton::Left
                             : (button == KB_RIGHT ? MouseButton::Right : MouseButton::Middle);
}

// One run of the device with all that the page keeps beside it. Members are built in the order
// they are declared, so the pictures, the sound, the recorder and the store must stay above
// `device`, which is constructed from them. The callbacks hold `this`, so a Run must stay at one
// address; it lives behind a unique_ptr for that.
struct Run {
    explicit Run(PicturePack pack)
        : pictures(std::move(pack)),
          sound(webSound,
                [this](const std::string& call) {
                    if (tracing)
                        Trace("sound @" + std::to_string(device.Timers().Now()) + " " + call);
                }),
          device(
              [this](std::string_view name) -> PicturePtr {
                  // The map's transparent comparison lets a string_view be looked up without
                  // building a string. An unknown name gives a null picture.
                  const auto it = pictures.pictures.find(name);
                  return it == pictures.pictures.end() ? nullptr : it->second;
              },
              sound, recorder.Clock(), store) {
        // The virtual clock follows the device's timers, which exist only once the device is
        // built. It is attached even when the browser's clock is used, so that kb_start can choose
        // either one afterwards.
        clock.Attach(device.Clockwork());
        // Runs of timers for which TraceLine gives nothing leave no line, even while tracing.
        device.Clockwork().onRun = [this](const Timer& t) {
            if (!tracing) return;
            if (const auto line = device.TraceLine(t)) Trace(*line);
        };
        device.SetKeyRepeat(std::nullopt);
        // The page shows the launcher itself, as the desktop's first activation does.
        device.FirstActivation();
        // The order matters: Convert reads both the mask and the composite. The whole picture is
        // drawn once here, because kb_settle later redraws only the boxes that changed.
        BuildMask();
        composite = Picture(kWidth, kHeight);
        Composite(device.Core().Segments, composite);
        Convert({0, 0, kWidth, kHeight});
    }

    void BuildMask() {
        // With no outline every pixel starts as inside, so the picture stays a full rectangle.
        // With one, every pixel starts outside and the bands switch theirs on.
        mask.assign(static_cast<std::size_t>(kWidth) * kHeight, pictures.outline.empty());
        for (const Rect& band : pictures.outline) {
            // A band may reach past the picture. Unclipped, an x beyond the right edge would land
            // in the next row of the mask, and a y beyond the bottom would index past its end.
            const Rect r = band.Intersected({0, 0, kWidth, kHeight});
            for (int y = r.y; y < r.Bottom(); ++y)
                for (int x = r.x; x < r.Right(); ++x)
                    mask[static_cast<std::size_t>(y) * kWidth + x] = true;
        }
    }

    // The composite's 0xAARRGGBB words into the canvas's RGBA bytes, cut to the outline.
    void Convert(const Rect& r) {
        // The rectangle must already lie inside the picture, since nothing is clipped here;
        // kb_settle clips its boxes before calling.
        for (int y = r.y; y < r.Bottom(); ++y)
            for (int x = r.x; x < r.Right(); ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
                const std::uint32_t v = composite.pixels[at];
                std::uint8_t* out = &rgba[at * 4];
                // The word 0xFF102030 becomes the bytes 0x10, 0x20, 0x30. The fourth byte comes
                // from the mask alone: 255 inside the outline, 0 outside, whatever alpha the word
                // carries.
                out[0] = static_cast<std::uint8_t>(v >> 16);
                out[1] = static_cast<std::uint8_t>(v >> 8);
                out[2] = static_cast<std::uint8_t>(v);
                out[3] = mask[at] ? 255 : 0;
            }
    }

    void Trace(const std::string& line) { trace += line + '\n'; }

    PicturePack pictures;
    web::WebWallClock clock;
    web::WebSoundLibrary webSound;
    RecordingSoundLibrary sound;
    web::WebStore store;
    // The device reads the time of day through the recorder, which passes the page's clock on
    // as it is until it is started.
    std::string recording;
    Recorder recorder{clock, [this](const std::string& line) { recording += line + '\n'; }};
    bool recordingStarted = false;
    Device device;
    bool tracing = false;
    std::string trace;
    Picture composite;
    std::vector<bool> mask;
    // Sized once and never resized, so the address kb_frame gives holds as long as this run does.
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4);
    // The boxes of the last kb_settle, kept so that kb_box can be asked about them one by one.
    std::vector<Rect> changed;
    std::vector<web::WebSoundLibrary::Call> calls;
    bool played = false;
    PadMapping pads;
    std::string readout;
    std::string printed;
    // Pictures already converted by kb_picture_rgba, by name. Adding to a map does not move its
    // other entries, so pointers given out earlier stay good.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> panels;
};

// Null until kb_start first succeeds. Functions that use it without a test must be called after
// that; kb_stored_sound_mode is the one that tests for it.
std::unique_ptr<Run> run;

} // namespace
} // namespace kb

using kb::run;

extern "C" {

EMSCRIPTEN_KEEPALIVE bool kb_start(const std::uint8_t* pack, int size, bool virtualClock) {
    // A negative size is read as an empty pack; cast as it is, it would become an enormous length.
    auto pictures = kb::PicturePack::Parse(
        std::as_bytes(std::span(pack, static_cast<std::size_t>(size > 0 ? size : 0))));
    // A pack that does not parse leaves an earlier run in place and working.
    if (!pictures) return false;
    // The old run is destroyed before the new one is built, so two never exist together. Pointers
    // into the old run, such as those from kb_frame or kb_picture_rgba, end here.
    run.reset();
    run = std::make_unique<kb::Run>(std::move(*pictures));
    run->clock.UseVirtual(virtualClock);
    return true;
}

EMSCRIPTEN_KEEPALIVE void kb_set_clock(int hour, int minute, int second, int millisecond) {
    run->clock.VirtualClock().Set({hour, minute, second, millisecond});
}

EMSCRIPTEN_KEEPALIVE double kb_now() {
    return static_cast<double>(run->device.Timers().Now());
}

EMSCRIPTEN_KEEPALIVE double kb_next_due() {
    const auto due = run->device.Timers().NextDue();
    return due ? static_cast<double>(*due) : -1;
}

EMSCRIPTEN_KEEPALIVE void kb_catch_up(double now) {
    const auto ms = static_cast<kb::Millis>(now);
    // Time never goes back: a `now` at or before the timers' own time does nothing.
    if (ms <= run->device.Timers().Now()) return;
    run->device.CatchUpTo(ms);
}

EMSCRIPTEN_KEEPALIVE void kb_wait(double ms) {
    kb::Scheduler& timers = run->device.Clockwork();
    timers.AdvanceTo(timers.Now() + static_cast<kb::Millis>(ms));
}

EMSCRIPTEN_KEEPALIVE void kb_key(bool down, int code, unsigned physical) {
    // A press is passed on even with code -1, but a release of such a key stops here.
    if (down)
        run->device.KeyDown(code, physical);
    else if (code >= 0)
        run->device.KeyUp(code, physical);
}

EMSCRIPTEN_KEEPALIVE void kb_key_repeat(int code) {
    run->device.KeyRepeat(code);
}

EMSCRIPTEN_KEEPALIVE void kb_release_keys() {
    run->device.ReleaseKeys();
}

EMSCRIPTEN_KEEPALIVE void kb_set_repeat(int delay, int every) {
    // Either value at or below 0 turns the repeats off, so a delay without a period sends none.
    if (delay <= 0 || every <= 0)
        run->device.SetKeyRepeat(std::nullopt);
    else
        run->device.SetKeyRepeat(kb::GameKeys::Repeat{delay, every});
}

EMSCRIPTEN_KEEPALIVE int kb_usual_repeat(int field) {
    constexpr kb::GameKeys::Repeat usual = kb::GameKeys::kUsualRepeat;
    return field == 0 ? usual.delay : usual.every;
}

EMSCRIPTEN_KEEPALIVE void kb_pad(int pad, int control, int value) {
    // LeftStickX is the highest control number accepted; the check keeps the cast below from
    // making a control that does not exist.
    if (control < 0 || control > static_cast<int>(kb::PadControl::LeftStickX)) return;
    for (const kb::PadAction& a : run->pads.Set(pad, static_cast<kb::PadControl>(control), value))
        run->device.Pad(a);
}

EMSCRIPTEN_KEEPALIVE void kb_pad_removed(int pad) {
    run->pads.Remove(pad, [](const kb::PadAction& a) { run->device.Pad(a); });
}

EMSCRIPTEN_KEEPALIVE int kb_panel_button(int code) {
    const auto button = kb::PanelButtonOfKey(code);
    return button ? static_cast<int>(*button) : -1;
}

EMSCRIPTEN_KEEPALIVE void kb_panel_key(bool down, int button) {
    if (button < 0 || button > static_cast<int>(kb::PanelButton::Acl)) return;
    const auto b = static_cast<kb::PanelButton>(button);
    if (down)
        run->device.PanelKeyDown(b);
    else
        run->device.PanelKeyUp(b);
}

EMSCRIPTEN_KEEPALIVE bool kb_menu_from_keyboard(int code, bool shift) {
    return kb::OpensMenu(code, shift) && run->device.MenuKeyMayOpen(run->device.MouseHeld());
}

EMSCRIPTEN_KEEPALIVE double kb_stored_zoom() {
    // Asked first, so that a choice never made can be answered with 0 and not with a size.
    if (!kb::web::StoredText(kb::setting::Zoom)) return 0;
    // Kept as the desktop keeps it, and read by the same rule.
    kb::web::WebStore store;
    return kb::zoom::Stored(store);
}

EMSCRIPTEN_KEEPALIVE double kb_fitting_size(double width, double height) {
    return kb::zoom::LargestFittingSize(width, height);
}

EMSCRIPTEN_KEEPALIVE double kb_zoom_step(double shown, int step, double width, double height) {
    // A fit larger than the keys go (a very large window) is not shrunk by a step up, and a
    // step down goes to the largest they reach.
    double next = kb::zoom::Stepped(shown, step, kb::zoom::LargestFittingSize(width, height));
    // With a largest size of 4, a step down that comes to 5.75 gives 4. Steps up are left alone
    // here.
    if (step < 0) next = std::min(next, kb::zoom::kLargest);
    // Returns before the store is written, so a step that changes nothing also keeps nothing.
    if (next == shown) return 0;
    kb::web::WebStore store;
    kb::zoom::Store(store, next);
    return next;
}

EMSCRIPTEN_KEEPALIVE const char* kb_readout_change() {
    kb::Run& r = *run;
    // While the readout is unsettled the last text given is left untouched, so a readout that
    // settles back to that same text is not announced again.
    if (!kb::ReadoutSettled(r.device.Core())) return nullptr;
    std::string now = kb::ReadoutText(r.device.Core());
    if (now == r.readout) return nullptr;
    // The text is kept in the run, so the pointer holds until the next new text is given. It
    // starts empty, so an empty first readout counts as no change.
    r.readout = std::move(now);
    return r.readout.c_str();
}

EMSCRIPTEN_KEEPALIVE void kb_record() {
    kb::Run& r = *run;
    // A second call changes nothing; the first recording goes on.
    if (r.recordingStarted) return;
    r.recordingStarted = true;
    r.recorder.Start(r.device);
}

EMSCRIPTEN_KEEPALIVE const char* kb_recording() {
    kb::Run& r = *run;
    if (!r.recordingStarted) return nullptr;
    static std::string script;
    // The closing lines go onto a copy, so `recording` stays open and a later call gives a longer
    // script, closed afresh. The pointer holds until the next call that gives a script.
    script = r.recording;
    for (const std::string& line : r.recorder.ClosingLines()) script += line + '\n';
    return script.c_str();
}

EMSCRIPTEN_KEEPALIVE int kb_control_at(int x, int y) {
    // The hotspot made last lies on top, as a later child window does.
    for (int c = KB_SCREEN; c >= 0; --c)
        if (kb::BoxOf(c).Contains(x, y)) return c;
    // A point in no control's box counts as the picture, even one outside the device.
    return KB_BASE;
}

EMSCRIPTEN_KEEPALIVE int kb_control_box(int control, int field) {
    // A number out of range gets the whole picture's box.
    const kb::Rect r = kb::BoxOf(control >= 0 && control <= KB_BASE ? control : KB_BASE);
    const int fields[] = {r.x, r.y, r.w, r.h};
    // The mask keeps the index within the four fields: field 4 gives x again.
    return fields[field & 3];
}

// The point matters only to a press; moves and releases pass on just the control. `heldButtons` is
// read only for a move, while a press or a release works out the held set from what the device
// remembers.
EMSCRIPTEN_KEEPALIVE int kb_mouse(int action, int control, int button, int x, int y,
                                  int heldButtons) {
    if (control < 0 || control > KB_BASE) return KB_MOUSE_DONE;
    kb::Run& r = *run;
    const std::string_view name = kb::ControlOf(control);
    if (action == KB_MOUSE_MOVE) {
        kb::MouseButtons held = 0;
        // The page's bits are translated one by one, since the device has its own button bits: 5,
        // which is 1 << KB_LEFT with 1 << KB_MIDDLE, becomes the left and middle bits.
        for (int b : {KB_LEFT, KB_RIGHT, KB_MIDDLE})
            if (heldButtons & (1 << b)) held |= kb::ButtonBit(kb::ButtonOf(b));
        return r.device.MouseMove(name, held).dragsPicture ? KB_MOUSE_DRAGS : KB_MOUSE_DONE;
    }
    const kb::MouseButton pressed = kb::ButtonOf(button);
    const kb::MouseButtons bit = kb::ButtonBit(pressed);
    if (action == KB_MOUSE_DOWN) {
        // A second press of a held button is answered here and never reaches the device.
        if (r.device.MouseButtonHeld(pressed)) return KB_MOUSE_HELD_ALREADY;
        const auto middle = kb::device_geometry::MiddleOf(name);
        const kb::Point at = x <= kb::kMiddle ? kb::Point{middle.x, middle.y} : kb::Point{x, y};
        // The held set passed on already counts the button being pressed; at a release below it no
        // longer counts the one let go.
        const kb::MouseButtons held = r.device.MouseHeld() | bit;
        return r.device.MouseDown(name, pressed, at, held).grabsPicture ? KB_MOUSE_GRABS
                                                                        : KB_MOUSE_DONE;
    }
    // No release comes of a button the page saw no press of.
    if (!r.device.MouseButtonHeld(pressed)) return KB_MOUSE_DONE;
    const auto held = static_cast<kb::MouseButtons>(r.device.MouseHeld() & ~bit);
    return r.device.MouseUp(name, pressed, held).opensMenu ? KB_MOUSE_MENU : KB_MOUSE_DONE;
}

EMSCRIPTEN_KEEPALIVE int kb_settle() {
    kb::Run& r = *run;
    r.changed = r.device.TakeChanges();
    for (const kb::Rect& box : r.changed) {
        kb::Composite(r.device.Core().Segments, r.composite, box);
        // Convert indexes straight into the buffers, so a box that hangs over the edge must be cut
        // first. kb_box cuts in the same way, so the page copies exactly the part converted here.
        r.Convert(box.Intersected({0, 0, kb::kWidth, kb::kHeight}));
    }
    return static_cast<int>(r.changed.size());
}

EMSCRIPTEN_KEEPALIVE int kb_box(int i, int field) {
    const kb::Rect r =
        run->changed.at(static_cast<std::size_t>(i)).Intersected({0, 0, kb::kWidth, kb::kHeight});
    const int fields[] = {r.x, r.y, r.w, r.h};
    return fields[field & 3];
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kb_frame() {
    return run->rgba.data();
}

EMSCRIPTEN_KEEPALIVE int kb_take_sound_calls() {
    // Replaces the batch taken before, so the indexes of kb_sound_call belong to the latest take
    // only.
    run->calls = run->webSound.TakeCalls();
    return static_cast<int>(run->calls.size());
}

EMSCRIPTEN_KEEPALIVE int kb_sound_call(int i, int field) {
    const auto& call = run->calls.at(static_cast<std::size_t>(i));
    return field == 0 ? static_cast<int>(call.op) : call.value;
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* kb_sample_data(int handle) {
    const kb::PcmSample* s = run->webSound.Sample(static_cast<kb::SampleHandle>(handle));
    // Points into the library's own sample, not a copy. An unknown handle gives null here, and 0
    // frames and 0 channels from the two functions below.
    return s ? s->data.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int kb_sample_frames(int handle) {
    const kb::PcmSample* s = run->webSound.Sample(static_cast<kb::SampleHandle>(handle));
    return s ? static_cast<int>(s->Frames()) : 0;
}

EMSCRIPTEN_KEEPALIVE int kb_sample_channels(int handle) {
    const kb::PcmSample* s = run->webSound.Sample(static_cast<kb::SampleHandle>(handle));
    return s ? s->channels : 0;
}

EMSCRIPTEN_KEEPALIVE int kb_stored_sound_mode() {
    // The launcher may show before the device starts, while its pictures still arrive: the
    // store is then read as the device reads it.
    if (!run)
        return kb::web::WebStore().ReadInteger(kb::setting::SoundMode,
                                               kb::setting::SoundModeDefault);
    return run->device.StoredSoundMode();
}

EMSCRIPTEN_KEEPALIVE bool kb_play(int entry) {
    kb::Run& r = *run;
    // Only the first call reaches the device; later ones answer true without playing again,
    // whatever their entry.
    if (r.played) return true;
    r.played = true;
    using Choice = kb::LauncherActions::SoundChoice;
    // Indexed by KbSoundEntry, so the two orders must match.
    static constexpr Choice kChoices[] = {Choice::WindowsMM, Choice::DirectSound, Choice::NoSound};
    // An entry out of range, such as -1, plays without sound.
    const int e = entry >= KB_WINDOWS_MM && entry <= KB_NO_SOUND ? entry : KB_NO_SOUND;
    // The page tells the user itself when the sound folder is broken.
    return r.device.Play(kChoices[e], nullptr);
}

EMSCRIPTEN_KEEPALIVE const char* kb_sample_paths() {
    // The bank's own loads, made into a library that only notes where they look, so that the
    // page fetches exactly the files the bank will read.
    struct Paths final : kb::SoundLibrary {
        void Init(int, int, unsigned) override {}
        void SetOutput(int) override {}
        // Notes the path, one a line, and loads nothing.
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
    // The list is made on the first call and kept for later ones. It needs no run, so the page can
    // ask for it before kb_start.
    if (paths.text.empty()) kb::SampleBank(paths).CaricaSuoni(1, nullptr);
    return paths.text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kb_sound_folder_broken_message() {
    return kb::kSoundFolderBrokenMessage.data();
}

EMSCRIPTEN_KEEPALIVE void kb_reset_hiscores() {
    run->device.ResetHiscores();
}

EMSCRIPTEN_KEEPALIVE void kb_exit() {
    // The page ends the device as the desktop's window closes.
    run->device.Close();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* kb_picture_rgba(const char* name) {
    kb::Run& r = *run;
    const auto it = r.pictures.pictures.find(std::string_view(name));
    if (it == r.pictures.pictures.end()) return nullptr;
    // Makes an empty entry on the first request, which is filled below; later requests reuse the
    // bytes.
    auto& bytes = r.panels[name];
    if (bytes.empty())
        for (std::uint32_t v : it->second->pixels)
            for (int shift : {16, 8, 0, 24}) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE int kb_picture_width(const char* name) {
    const auto it = run->pictures.pictures.find(std::string_view(name));
    return it == run->pictures.pictures.end() ? 0 : it->second->width;
}

EMSCRIPTEN_KEEPALIVE int kb_picture_height(const char* name) {
    const auto it = run->pictures.pictures.find(std::string_view(name));
    return it == run->pictures.pictures.end() ? 0 : it->second->height;
}

EMSCRIPTEN_KEEPALIVE const char* kb_print(const char* what) {
    const auto report = kb::Report(run->device.Core(), what);
    if (!report) return nullptr;
    // Kept apart from the trace, so the script driver can take and print the trace first and still
    // use this text. It holds until the next print that succeeds.
    run->printed = *report;
    return run->printed.c_str();
}

EMSCRIPTEN_KEEPALIVE void kb_trace(bool on) {
    // Turning tracing off keeps the lines already gathered for the next take.
    run->tracing = on;
}

EMSCRIPTEN_KEEPALIVE const char* kb_take_trace() {
    static std::string taken;
    taken = std::move(run->trace);
    // A moved-from string may still hold something, so it is cleared, or lines could be given
    // twice. The text returned holds until the next take.
    run->trace.clear();
    return taken.c_str();
}
}
