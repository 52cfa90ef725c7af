#pragma once

#include <functional>

namespace kb {

// What the launcher and its menu may do to the device, and all they may: the game's state is
// not theirs to read or change.
class LauncherActions {
public:
    // The entries of the launcher's sound list, in the order of the stored SoundMode numbers.
    enum class SoundChoice { WindowsMM, DirectSound, NoSound };

    // The stored SoundMode: the index of the list entry to show, or any other number for none.
    virtual int StoredSoundMode() = 0;
    // PLAY: stores the choice, then opens the sound for it. Gives false when the sound folder is
    // broken: `tellUser` has been called then, and the next start asks for the choice again.
    virtual bool Play(SoundChoice choice, const std::function<void()>& tellUser) = 0;
    // Both best scores to 0, held and stored.
    virtual void ResetHiscores() = 0;
    // Ends the run, as the menu's Exit.
    virtual void Exit() = 0;

protected:
    ~LauncherActions() = default;
};

} // namespace kb
