#pragma once

#include "device/panel_keys.h"

#include <cstdint>
#include <map>

namespace kb {

// The controls of a game controller that play, as SDL's game-controller API and the browser's
// standard gamepad layout both name them.
enum class PadControl : std::uint8_t {
    DpadLeft,
    DpadRight,
    South, // A
    East,  // B
    Start,
    Back,
    RightShoulder,
    LeftStickX,
};

// What a pad asks of the device: a game key or a front-panel button pressed or released.
struct PadAction {
    enum class Kind : std::uint8_t { KeyDown, KeyUp, PanelDown, PanelUp };
    Kind kind = Kind::KeyDown;
    int code = 0;                            // KeyDown, KeyUp: the key's virtual-key code
    PanelButton button = PanelButton::GameA; // PanelDown, PanelUp
    // The pad's control that did it: to the keys a physical key of its own, to the front panel
    // the holder of the button, so that a release acts only on its own press.
    unsigned source = 0;
    friend bool operator==(const PadAction&, const PadAction&) = default;
};

// The physical key of a pad's control: apart from every keyboard's and from one another's.
constexpr unsigned PadSource(int pad, PadControl control) {
    return 0x80000000u | (static_cast<unsigned>(pad) & 0xffffu) << 8 |
           static_cast<unsigned>(control);
}
constexpr bool IsPadSource(unsigned source) {
    return (source & 0x80000000u) != 0;
}

// Controllers as the game's keys and front panel: the d-pad and the left stick's left and right
// are the arrows, A and B (south and east) are CTRL, Start is GAME A, Back is GAME B, the right
// shoulder is TIME. A pad reports the state of a control; only a change of what it means is an
// action, so a held control is one press, which the keys repeat as they repeat a held key, and
// one release. The stick presses past half its travel and lets go only below 30 %, so a stick
// resting near the threshold never chatters, and it cannot hold left and right at once.
class PadMapping {
public:
    static constexpr int kAxisMax = 32767;
    static constexpr int kStickPresses = kAxisMax / 2;
    static constexpr int kStickReleases = kAxisMax * 3 / 10;

    // Up to two actions, a release before a press (a stick thrown from one side to the other).
    struct Actions {
        PadAction at[2];
        int count = 0;
        const PadAction* begin() const { return at; }
        const PadAction* end() const { return at + count; }
    };

    // The state of `control` on pad `pad` (any number that tells pads apart): a button's 0 or
    // 1, the stick's -32768 to 32767 (negative is left).
    Actions Set(int pad, PadControl control, int value);
    // The pad has gone: the releases of everything it held, in an order of its controls.
    template <typename Sink> void Remove(int pad, Sink&& sink) {
        const auto found = pads_.find(pad);
        if (found == pads_.end()) return;
        for (int c = 0; c <= static_cast<int>(PadControl::LeftStickX); ++c)
            for (const PadAction& a : Set(pad, static_cast<PadControl>(c), 0)) sink(a);
        pads_.erase(pad);
    }

private:
    struct PadState {
        std::uint8_t buttons = 0; // a bit for each control but the stick
        int stick = 0;            // the arrow it holds: -1, 0, 1
    };
    std::map<int, PadState> pads_;
};

} // namespace kb
