#pragma once

#include "device/game_keys.h"
#include "device/input_watcher.h"
#include "device/launcher_actions.h"
#include "device/pad_mapping.h"
#include "device/panel_keys.h"
#include "game/game_core.h"
#include "screen/geometry.h"
#include "script/names.h"
#include "settings/integer_store.h"
#include "sound/sample_bank.h"
#include "time/scheduler.h"
#include "time/wall_clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

namespace test {
struct DeviceAccess;
}

// The buttons held, as a set.
using MouseButtons = std::uint8_t;
constexpr MouseButtons ButtonBit(MouseButton b) {
    return static_cast<MouseButtons>(1u << static_cast<unsigned>(b));
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// One run of the handheld, with no toolkit: the scheduler and its timers, the game core, the
// keys with the program's own repeats, the front panel's mouse routing and capture over the
// hotspot table, the sample bank, and the store it is given. A frontend (the desktop windows,
// the simulator) paints and prints from its const view and feeds it input through its
// operations; nothing else changes it.
class Device final : public LauncherActions {
public:
    // The device picture beneath the hotspots, as a mouse target.
    static constexpr std::string_view kPicture = script::kPictureControl;

    Device(const SegmentModel::PictureLookup& pictures, SoundLibrary& soundLibrary,
           WallClock& wallClock, IntegerStore& settings);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- The const view ----------------------------------------------------------------------
    const GameCore& Core() const { return core_; }
    const GameKeys& Keys() const { return keys_; }
    const Scheduler& Timers() const { return timers_; }

    // ---- Time ----------------------------------------------------------------------------------
    // For whoever moves the device through time (the real-time driver, the simulator's wait),
    // and only for that.
    Scheduler& Clockwork() { return timers_; }
    // Real time: the clock reads `now`. Every overdue timer runs once, now, as a program stopped
    // and continued does; but while the run is recorded or replayed, every timer runs at its own
    // millisecond however late this comes, as the simulator's `wait` runs them, so that a
    // recorded game replays to the same state.
    void CatchUpTo(Millis now);
    // From now on (a recording has started, or a replay) CatchUpTo runs each timer on time.
    void RunEachAtItsMillisecond() { eachAtItsMillisecond_ = true; }
    bool RunsEachAtItsMillisecond() const { return eachAtItsMillisecond_; }
    // The trace's line of a run of one of the game's timers (`timer @T NAME`); none for another
    // timer (a frontend's own).
    std::optional<std::string> TraceLine(const Timer& run) const;

    // ---- Input ---------------------------------------------------------------------------------
    // A key by its virtual-key code (-1: a key the device does not know) and its physical key;
    // see GameKeys.
    void KeyDown(int code, unsigned physical);
    void KeyUp(int code, unsigned physical);
    void KeyRepeat(int code);
    // The keyboard went elsewhere: every held key is released.
    void ReleaseKeys();
    void SetKeyRepeat(std::optional<GameKeys::Repeat> repeat);

    // What a mouse event asks of the window beyond the device, which moves no window and opens
    // no menu.
    struct MouseOutcome {
        // The press went to the device picture or the screen area: a drag of the window may
        // start from here.
        bool grabsPicture = false;
        // A move with the left button held over the grabbed picture: the window follows.
        bool dragsPicture = false;
        // The release of a right press that began the capture: the pop-up menu opens.
        bool opensMenu = false;
    };
    // A press, release or move over `control` (a hotspot's name, or kPicture) at `at` in its
    // coordinates; `held` is the set of buttons held after the event. While any button is held,
    // everything goes to the control that took the first press, in its coordinates, as the
    // toolkit's capture does; a release or move with no press taken goes nowhere.
    MouseOutcome MouseDown(std::string_view control, MouseButton button, Point at,
                           MouseButtons held);
    MouseOutcome MouseUp(std::string_view control, MouseButton button, MouseButtons held);
    MouseOutcome MouseMove(std::string_view control, MouseButtons held);
    // The mouse's buttons held now, as the last press or release said. A press of a button
    // already held is one no mouse can make: a frontend that makes presses of its own (a script)
    // refuses it.
    MouseButtons MouseHeld() const { return mouseHeld_; }
    bool MouseButtonHeld(MouseButton button) const { return (mouseHeld_ & ButtonBit(button)) != 0; }

    // Whether a menu key (the menu key, Shift+F10: OpensMenu) may open the pop-up menu now: as a
    // right click opens nothing while a front-panel button is held, not while a key, a pad or
    // the mouse holds one, nor while a mouse button is held (`mouseHeld`, as the frontend's
    // pointer says).
    bool MenuKeyMayOpen(MouseButtons mouseHeld) const;

    // From now on every input operation is told to `watcher` (a Recorder).
    void Watch(InputWatcher* watcher) { watcher_ = watcher; }

    // A front-panel button pressed and released by its key (panel_keys.h). The keys, the pads
    // and the mouse share the front panel: as with the mouse alone, one button at a time is
    // held, and a release acts only if its own press was taken. Losing the keyboard releases it.
    void PanelKeyDown(PanelButton button) { PanelDown(button, kKeyboardSource); }
    void PanelKeyUp(PanelButton button) { PanelUp(button, kKeyboardSource); }
    // A key or a pad holds a front-panel button down.
    bool PanelKeyHeld() const { return panelHeld_ && panelHeld_->source != kMouseSource; }

    // What a pad asks (see PadMapping): its keys are held keys like the keyboard's, with a
    // physical key each, and its buttons hold the front panel as the keys do.
    void Pad(const PadAction& action);

    // The window was activated; true only the first time, when the launcher is to be shown.
    bool FirstActivation();
    // The window has closed: the sample bank is released.
    void Close();
    // Told when the launcher's Exit ends the run: the frontend closes its window.
    std::function<void()> onExit;

    // The zoom kept in the store, for the next start (see zoom.h).
    double StoredZoom();
    void StoreZoom(double factor);

    // The boxes of the screen whose look changed since the last call, for the painter.
    std::vector<Rect> TakeChanges() { return core_.Segments.TakeChanges(); }
    // A picture that was left out when the device was made, given once it is decoded.
    void GivePicture(std::string_view segment, PicturePtr picture) {
        core_.Segments[segment].SetPicture(std::move(picture));
    }

    // ---- LauncherActions
    // -------------------------------------------------------------------------
    int StoredSoundMode() override;
    bool Play(SoundChoice choice, const std::function<void()>& tellUser) override;
    void ResetHiscores() override;
    void Exit() override;

private:
    friend struct test::DeviceAccess;
    // Where a control lies on the device picture.
    static Point Origin(std::string_view control);
    // Input brings a real-time clock to the present before it acts.
    void Enter() { timers_.BringToPresent(); }
    // Whether the front panel takes a press of `control` (the mouse's, or a key's), and whether
    // a release of it acts. Only the left button works the front panel: the others pass as
    // they come, for the core to ignore.
    static constexpr unsigned kMouseSource = 0;
    static constexpr unsigned kKeyboardSource = 1;
    bool TakePanel(std::string_view control, unsigned source, MouseButton button);
    bool LetGoPanel(std::string_view control, unsigned source, MouseButton button);
    // A front-panel button by a key's or a pad's hand; `source` tells whose.
    void PanelDown(PanelButton button, unsigned source);
    void PanelUp(PanelButton button, unsigned source);

    IntegerStore& settings_;
    Scheduler timers_;
    SampleBank sound_;
    GameCore core_;
    GameKeys keys_;
    // The control that took the first press of the buttons now held, if any.
    std::optional<std::string_view> capture_;
    bool menuOnRelease_ = false;
    MouseButtons mouseHeld_ = 0;
    bool eachAtItsMillisecond_ = false;
    InputWatcher* watcher_ = nullptr;
    // The front-panel button whose press was taken and is still held, and by what: the mouse,
    // the keyboard or a pad's control (PadSource).
    struct PanelHold {
        std::string_view control;
        unsigned source = kMouseSource;
    };
    std::optional<PanelHold> panelHeld_;
};

} // namespace kb
