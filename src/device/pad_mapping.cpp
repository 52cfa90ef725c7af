#include "device/pad_mapping.h"

#include "game/key_codes.h"

namespace kb {
namespace {

PadAction Key(bool down, int code, unsigned source) {
    return {down ? PadAction::Kind::KeyDown : PadAction::Kind::KeyUp, code, PanelButton::GameA,
            source};
}

PadAction Panel(bool down, PanelButton button, unsigned source) {
    return {down ? PadAction::Kind::PanelDown : PadAction::Kind::PanelUp, 0, button, source};
}

// What a button of the pad is: a key, or a front-panel button.
PadAction ButtonAction(PadControl control, bool down, unsigned source) {
    switch (control) {
    case PadControl::DpadLeft:
        return Key(down, vk::Left, source);
    case PadControl::DpadRight:
        return Key(down, vk::Right, source);
    case PadControl::South:
    case PadControl::East:
        return Key(down, vk::Control, source);
    case PadControl::Start:
        return Panel(down, PanelButton::GameA, source);
    case PadControl::Back:
        return Panel(down, PanelButton::GameB, source);
    case PadControl::RightShoulder:
    case PadControl::LeftStickX: // the stick is no button; Set reads it apart
        break;
    }
    return Panel(down, PanelButton::Time, source);
}

int ArrowOf(int side) {
    return side < 0 ? vk::Left : vk::Right;
}

} // namespace

PadMapping::Actions PadMapping::Set(int pad, PadControl control, int value) {
    Actions actions;
    PadState& state = pads_[pad];
    const unsigned source = PadSource(pad, control);
    if (control == PadControl::LeftStickX) {
        int side = state.stick;
        if (value <= -kStickPresses)
            side = -1;
        else if (value >= kStickPresses)
            side = 1;
        else if (value > -kStickReleases && value < kStickReleases)
            side = 0;
        else if ((side < 0) != (value < 0))
            side = 0; // past the centre, but not yet far enough to press the other side
        if (side == state.stick) return actions;
        if (state.stick != 0)
            actions.at[actions.count++] = Key(false, ArrowOf(state.stick), source);
        if (side != 0) actions.at[actions.count++] = Key(true, ArrowOf(side), source);
        state.stick = side;
        return actions;
    }
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(control));
    const bool down = value != 0;
    if (((state.buttons & bit) != 0) == down) return actions;
    state.buttons = down ? state.buttons | bit : state.buttons & ~bit;
    actions.at[actions.count++] = ButtonAction(control, down, source);
    return actions;
}

} // namespace kb
