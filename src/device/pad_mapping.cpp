/*
 * Turns the reported state of a pad's controls into presses and releases by comparing it with what
 * was last kept for that pad. Buttons go through a table and a bit mask, the stick through two
 * thresholds, and Remove feeds zeros through the same path to let go of whatever is held.
 */
#include "device/pad_mapping.h"

#include "game/key_codes.h"

#include <optional>

namespace kb {
namespace {

// The panel button is only a filler here; a fixed one keeps equal key actions comparing equal.
PadAction Key(bool down, int code, unsigned source) {
    return {down ? PadAction::Kind::KeyDown : PadAction::Kind::KeyUp, code, PanelButton::GameA,
            source};
}

PadAction Panel(bool down, PanelButton button, unsigned source) {
    return {down ? PadAction::Kind::PanelDown : PadAction::Kind::PanelUp, 0, button, source};
}

// What each button of the pad means: a game key, or a front-panel button. (The stick is no
// button: Set reads it apart.)
struct ButtonMeaning {
    PadControl control;
    std::optional<int> key;
    PanelButton panel = PanelButton::GameA;
};
constexpr ButtonMeaning kButtons[] = {
    {PadControl::DpadLeft, vk::Left},
    {PadControl::DpadRight, vk::Right},
    {PadControl::South, vk::Control},
    {PadControl::East, vk::Control},
    {PadControl::Start, std::nullopt, PanelButton::GameA},
    {PadControl::Back, std::nullopt, PanelButton::GameB},
    {PadControl::RightShoulder, std::nullopt, PanelButton::Time},
};

std::optional<PadAction> ButtonAction(PadControl control, bool down, unsigned source) {
    // An entry with a key is a game key; without one, its panel button counts.
    for (const ButtonMeaning& b : kButtons)
        if (b.control == control)
            return b.key ? Key(down, *b.key, source) : Panel(down, b.panel, source);
    return std::nullopt;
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
        // With thresholds of 16383 and 9830, a stick at 12000 presses nothing coming from rest,
        // but keeps right held after 17000; 9829 lets go.
        if (value <= -kStickPresses)
            side = -1;
        else if (value >= kStickPresses)
            side = 1;
        else if (value > -kStickReleases && value < kStickReleases)
            side = 0;
        else if ((side < 0) != (value < 0))
            side = 0; // past the centre, but not yet far enough to press the other side
        if (side == state.stick) return actions;
        // Going from -20000 to 20000 in one report gives left up, then right down, which fills
        // both places in Actions.
        if (state.stick != 0)
            actions.at[actions.count++] = Key(false, ArrowOf(state.stick), source);
        if (side != 0) actions.at[actions.count++] = Key(true, ArrowOf(side), source);
        state.stick = side;
        return actions;
    }
    // The button controls number 0 to 6, so each has its own bit in the eight.
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(control));
    const bool down = value != 0;
    const auto action = ButtonAction(control, down, source);
    // A repeated report of the same state ends here, so a held button gives one press.
    if (!action || ((state.buttons & bit) != 0) == down) return actions;
    state.buttons = down ? state.buttons | bit : state.buttons & ~bit;
    actions.at[actions.count++] = *action;
    return actions;
}

} // namespace kb
