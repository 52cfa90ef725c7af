/*
 * Turns keyboard, pad and mouse input into calls of the game core's handlers, and reports it to a
 * watcher if one is set. Keys pass through keys_, whose callbacks lead to the core's FormKeyDown
 * and FormKeyUp. Front-panel presses from mouse and keys share one hold, panelHeld_, which
 * TakePanel and LetGoPanel guard. The mouse also has a capture, which sends later presses and
 * releases to the spot first pressed. Input that reaches the core first calls Enter and opens a
 * Watching scope.
 */
#include "device/device.h"

#include "device/device_geometry.h"
#include "device/zoom.h"
#include "game/key_codes.h"
#include "settings/setting_names.h"

#include <algorithm>

namespace kb {
namespace {

// The sound library's output types for the two sound entries.
constexpr int kOutputWindowsMM = 1;
constexpr int kOutputDirectSound = 2;

// The front panel's working buttons: each hotspot with the core's press and release handlers.
struct FrontPanelControl {
    std::string_view hotspot;
    void (GameCore::*press)(MouseButton);
    void (GameCore::*release)(MouseButton);
};
constexpr FrontPanelControl kFrontPanel[] = {
    {"Puls_GameA", &GameCore::Puls_GameAMouseDown, &GameCore::Puls_GameAMouseUp},
    {"Puls_GameB", &GameCore::Puls_GameBMouseDown, &GameCore::Puls_GameBMouseUp},
    {"Puls_Time", &GameCore::Puls_TimeMouseDown, &GameCore::Puls_TimeMouseUp},
    {"Sh_ACL", &GameCore::Sh_ACLMouseDown, &GameCore::Sh_ACLMouseUp},
};

// PanelDown, PanelUp and ReleaseKeys dereference the result unchecked, so every hotspot HotspotOf
// returns must have a row in kFrontPanel.
const FrontPanelControl* FrontPanelNamed(std::string_view name) {
    for (const FrontPanelControl& c : kFrontPanel)
        if (c.hotspot == name) return &c;
    return nullptr;
}

// The device picture and the screen area drag the window.
bool Grabs(std::string_view control) {
    return control == Device::kPicture || control == "Sh_screen";
}

// One input operation, for the watcher: from here to the end of the scope.
class Watching {
public:
    explicit Watching(InputWatcher* watcher) : watcher_(watcher) {
        if (watcher_) watcher_->Begin();
    }
    // Runs on early returns too, so each Begin gets its Done.
    ~Watching() {
        if (watcher_) watcher_->Done();
    }
    // A copy would call Done a second time for one Begin.
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    InputWatcher* watcher_;
};

} // namespace

Device::Device(const SegmentModel::PictureLookup& pictures, SoundLibrary& soundLibrary,
               WallClock& wallClock, IntegerStore& settings)
    : settings_(settings), sound_(soundLibrary), core_(pictures, sound_, wallClock, timers_),
      keys_(
          timers_, [this](int code) { core_.FormKeyDown(code); },
          [this](int code) { core_.FormKeyUp(code); }) {
    core_.FormCreate(settings_);
    // The reset state is the first picture: nothing to repaint yet.
    core_.Segments.TakeChanges();
}

void Device::KeyDown(int code, unsigned physical) {
    Enter();
    const Watching input(watcher_);
    // The watcher hears of the key only if Press accepts it, and after Press has run.
    if (keys_.Press(code, physical) && watcher_) watcher_->KeyDown(code);
}

void Device::KeyUp(int code, unsigned physical) {
    Enter();
    const Watching input(watcher_);
    if (keys_.Release(code, physical) && watcher_) watcher_->KeyUp(code);
}

void Device::KeyRepeat(int code) {
    Enter();
    const Watching input(watcher_);
    if (watcher_) watcher_->KeyRepeat(code);
    keys_.RepeatOnce(code);
}

// Lets go of the game keys and of a front-panel button held by a key, as if each had been
// released. The watcher is told of the keys before ReleaseAll, while Held can still tell which are
// down.
void Device::ReleaseKeys() {
    Enter();
    const Watching input(watcher_);
    for (const int code : {vk::Control, vk::Left, vk::Right})
        if (keys_.Held(code) && watcher_) watcher_->KeyUp(code);
    keys_.ReleaseAll();
    if (PanelKeyHeld()) {
        // The reference is into the static table, not into panelHeld_, so it stays valid after the
        // reset below. The hold is cleared before the core's handler runs.
        const FrontPanelControl& c = *FrontPanelNamed(panelHeld_->control);
        if (watcher_) watcher_->MouseUp(c.hotspot, MouseButton::Left);
        panelHeld_.reset();
        (core_.*c.release)(MouseButton::Left);
    }
}

void Device::SetKeyRepeat(std::optional<GameKeys::Repeat> repeat) {
    keys_.SetRepeat(repeat);
    if (watcher_) watcher_->KeyRepeatSet(repeat);
}

Point Device::Origin(std::string_view control) {
    const Rect box = device_geometry::BoxOf(control);
    return {box.x, box.y};
}

// The press goes to the captured spot, which differs from `control` when another button is already
// down elsewhere.
Device::MouseOutcome Device::MouseDown(std::string_view control, MouseButton button, Point at,
                                       MouseButtons held) {
    Enter();
    const Watching input(watcher_);
    if (watcher_) watcher_->MouseDown(control, button, at.x, at.y, held);
    mouseHeld_ = held;
    // With left held on GAME A, a right press has left in `others`: it goes to GAME A as well and
    // will open no menu.
    const MouseButtons others = held & ~ButtonBit(button);
    // The first button down takes the capture, whatever an earlier capture left behind (a drag
    // the desktop took over ends with no release reaching the window).
    if (!others || !capture_) capture_ = control;
    const std::string_view target = *capture_;
    const Point from = Origin(control), to = Origin(target);
    // Moves the point from the corner of `control` to that of the target: (5, 5) in a box at (100,
    // 50) becomes (75, 35) for a target at (30, 20).
    at = {at.x + from.x - to.x, at.y + from.y - to.y};
    // Set anew at every press, so a left press while right is down cancels the menu.
    menuOnRelease_ = button == MouseButton::Right && !others;
    // A left press while the mouse held a front-panel button is one whose release never came (a
    // grab that ended elsewhere): it holds nothing any more.
    if (button == MouseButton::Left && panelHeld_ && panelHeld_->source == kMouseSource)
        panelHeld_.reset();

    MouseOutcome outcome;
    if (const FrontPanelControl* c = FrontPanelNamed(target)) {
        // A left press is dropped while a key holds a front-panel button; other mouse buttons
        // reach the handler without touching the hold.
        if (TakePanel(target, kMouseSource, button)) (core_.*c->press)(button);
    } else if (Grabs(target)) {
        core_.DragX = at.x;
        core_.DragY = at.y;
        outcome.grabsPicture = true;
    }
    return outcome;
}

// The release goes to the captured spot, wherever the pointer is now, so a button pressed and then
// left still gets its release.
Device::MouseOutcome Device::MouseUp(std::string_view control, MouseButton button,
                                     MouseButtons held) {
    MouseOutcome outcome;
    mouseHeld_ = held;
    // No press of the window is held: the toolkit delivers no such release.
    if (!capture_) return outcome;
    Enter();
    const Watching input(watcher_);
    if (watcher_) watcher_->MouseUp(control, button);
    const std::string_view target = *capture_;
    // While another button is down the capture stays, so that button's release reaches the same
    // spot.
    if (!held) capture_.reset();
    if (const FrontPanelControl* c = FrontPanelNamed(target))
        if (LetGoPanel(target, kMouseSource, button)) (core_.*c->release)(button);
    if (button == MouseButton::Right) {
        outcome.opensMenu = menuOnRelease_;
        menuOnRelease_ = false;
    }
    return outcome;
}

void Device::PanelDown(PanelButton button, unsigned source) {
    Enter();
    const Watching input(watcher_);
    const std::string_view control = HotspotOf(button);
    // A refused press returns before the watcher hears of it, so no click is reported that the
    // core did not get.
    if (!TakePanel(control, source, MouseButton::Left)) return;
    // A script reaches the front panel with the mouse: the key's press is a click in the
    // button's middle.
    if (watcher_) {
        const device_geometry::Middle middle = device_geometry::MiddleOf(control);
        watcher_->MouseDown(control, MouseButton::Left, middle.x, middle.y,
                            ButtonBit(MouseButton::Left));
    }
    (core_.*FrontPanelNamed(control)->press)(MouseButton::Left);
}

// The hold is checked first: a release whose press was refused has no effect on the core or the
// watcher.
void Device::PanelUp(PanelButton button, unsigned source) {
    const std::string_view control = HotspotOf(button);
    if (!LetGoPanel(control, source, MouseButton::Left)) return;
    Enter();
    const Watching input(watcher_);
    if (watcher_) watcher_->MouseUp(control, MouseButton::Left);
    (core_.*FrontPanelNamed(control)->release)(MouseButton::Left);
}

// Allows one left-button hold on the whole front panel, whichever source asks. Other mouse buttons
// are let through unrecorded.
bool Device::TakePanel(std::string_view control, unsigned source, MouseButton button) {
    if (button != MouseButton::Left) return true;
    if (panelHeld_) return false;
    panelHeld_ = PanelHold{control, source};
    return true;
}

// Only the source that took the hold can end it, and on the same control. If the mouse holds GAME
// A and a key's TIME press was refused, the key's release finds another source and returns false.
bool Device::LetGoPanel(std::string_view control, unsigned source, MouseButton button) {
    if (button != MouseButton::Left) return true;
    if (!panelHeld_ || panelHeld_->source != source || panelHeld_->control != control) return false;
    panelHeld_.reset();
    return true;
}

void Device::Pad(const PadAction& action) {
    switch (action.kind) {
    case PadAction::Kind::KeyDown:
        KeyDown(action.code, action.source);
        break;
    case PadAction::Kind::KeyUp:
        KeyUp(action.code, action.source);
        break;
    case PadAction::Kind::PanelDown:
        PanelDown(action.button, action.source);
        break;
    case PadAction::Kind::PanelUp:
        PanelUp(action.button, action.source);
        break;
    }
}

// What counts is where the press began, not what is under the pointer, so a drag goes on when the
// pointer crosses a button.
Device::MouseOutcome Device::MouseMove(std::string_view, MouseButtons held) {
    MouseOutcome outcome;
    outcome.dragsPicture =
        capture_ && Grabs(*capture_) && (held & ButtonBit(MouseButton::Left)) != 0;
    return outcome;
}

bool Device::MenuKeyMayOpen(MouseButtons mouseHeld) const {
    return !PanelKeyHeld() && mouseHeld == 0;
}

void Device::CatchUpTo(Millis now) {
    // The maximum keeps time from running backwards: with the timers at 100, a `now` of 90
    // advances to 100.
    if (eachAtItsMillisecond_)
        timers_.AdvanceTo(std::max(now, timers_.Now()));
    else
        timers_.CatchUpTo(now);
}

// Matches by address, so a timer outside the core's list gives no line. A run at 1500 gives "timer
// @1500 " and the timer's name.
std::optional<std::string> Device::TraceLine(const Timer& run) const {
    for (const Timer* g : core_.GameTimers())
        if (g == &run)
            return "timer @" + std::to_string(timers_.Now()) + " " + std::string(g->Name());
    return std::nullopt;
}

// Reads and clears the flag, so only the first call after it is set returns true.
bool Device::FirstActivation() {
    if (!core_.SplashPending) return false;
    core_.SplashPending = false;
    return true;
}

void Device::Close() {
    Enter();
    if (watcher_) watcher_->Closing();
    sound_.LiberaSuoni();
}

int Device::StoredSoundMode() {
    return settings_.ReadInteger(setting::SoundMode, setting::SoundModeDefault);
}

bool Device::Play(SoundChoice choice, const std::function<void()>& tellUser) {
    Enter();
    const Watching input(watcher_);
    if (watcher_) watcher_->Play(choice);
    // The choice is stored before the sound is opened, so that a broken sound folder can put
    // its own value over it.
    int outputType = 0;
    switch (choice) {
    case SoundChoice::NoSound:
        sound_.SoundOn = false;
        settings_.WriteInteger(setting::SoundMode, setting::SoundModeNoSound);
        // Nothing has to be opened, so this choice succeeds without reaching CaricaSuoni.
        return true;
    case SoundChoice::WindowsMM:
        outputType = kOutputWindowsMM;
        settings_.WriteInteger(setting::SoundMode, setting::SoundModeWindowsMM);
        break;
    case SoundChoice::DirectSound:
        outputType = kOutputDirectSound;
        settings_.WriteInteger(setting::SoundMode, setting::SoundModeDirectSound);
        break;
    }
    sound_.SoundOn = true;
    // The callback captures by reference, so it must run before CaricaSuoni returns and must not
    // be kept.
    return sound_.CaricaSuoni(outputType, [&] {
        // Calling an empty std::function would throw.
        if (tellUser) tellUser();
        // The next start asks for the sound mode again.
        settings_.WriteInteger(setting::SoundMode, setting::SoundModeNone);
    });
}

int Device::StoredZoom() {
    return zoom::Stored(settings_);
}

void Device::StoreZoom(int factor) {
    zoom::Store(settings_, factor);
}

void Device::ResetHiscores() {
    Enter();
    const Watching input(watcher_);
    if (watcher_) watcher_->ResetHiscores();
    // Both the running game's scores and the stored ones are cleared; with the store alone, the
    // core would go on with the old scores.
    core_.HiScoreA = 0;
    core_.HiScoreB = 0;
    settings_.WriteInteger(setting::HiScoreAWrite, 0);
    settings_.WriteInteger(setting::HiScoreBWrite, 0);
}

void Device::Exit() {
    if (onExit) onExit();
}

} // namespace kb
