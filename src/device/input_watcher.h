#pragma once

#include "device/game_keys.h"
#include "device/launcher_actions.h"
#include "game/game_core.h"

#include <optional>
#include <string_view>

namespace kb {

// Told of the input a device takes, as it takes it (see Recorder). Each input operation begins,
// once it has brought the clock to the present, says what reached the game, and is done.
class InputWatcher {
public:
    virtual ~InputWatcher() = default;

    virtual void Begin() = 0;
    virtual void Done() = 0;
    // A press that did something (a second key of a code already down does nothing), a
    // release that gave a key-up, a repeat asked for by hand.
    virtual void KeyDown(int code) = 0;
    virtual void KeyUp(int code) = 0;
    virtual void KeyRepeat(int code) = 0;
    // `held`: the buttons held after the event, as bits of MouseButton.
    virtual void MouseDown(std::string_view control, MouseButton button, int x, int y,
                           unsigned held) = 0;
    virtual void MouseUp(std::string_view control, MouseButton button) = 0;
    virtual void Play(LauncherActions::SoundChoice choice) = 0;
    virtual void ResetHiscores() = 0;

    // Outside any operation: the key repeat for presses from now on; the run's end.
    virtual void KeyRepeatSet(std::optional<GameKeys::Repeat> repeat) = 0;
    virtual void Closing() = 0;
};

} // namespace kb
