/*
 * Turns presses of physical keys into key-downs and key-ups by code, keeping for each code the set
 * of physical keys that hold it. A code stays in the map only while its set is not empty, which
 * Held and RepeatOnce rely on.
 */
#include "device/game_keys.h"

#include "game/key_codes.h"

namespace kb {

GameKeys::GameKeys(Scheduler& timers, std::function<void(int)> keyDown,
                   std::function<void(int)> keyUp)
    : keyDown_(std::move(keyDown)), keyUp_(std::move(keyUp)),
      repeatTimer_(timers.Add("KeyRepeat", 1, [this] { RepeatDue(); })) {}

bool GameKeys::Press(int code, unsigned physical) {
    if (code >= 0) {
        std::set<unsigned>& keys = held_[code];
        const bool another = !keys.empty() && !keys.contains(physical);
        keys.insert(physical);
        // The second key of a code already down is ignored: the code stays down, and repeats.
        if (another) return false;
    }
    // Code -1 gets here too, so an unknown key also silences the running repeat.
    repeatTimer_.SetEnabled(false);
    repeating_ = -1;
    if (code < 0) return true;
    keyDown_(code);
    if (IsGameKey(code) && repeat_) {
        repeating_ = code;
        // Copied now, so a SetRepeat during the hold leaves this repeat's pace alone.
        every_ = repeat_->every;
        repeatTimer_.SetInterval(repeat_->delay);
        repeatTimer_.SetEnabled(true);
    }
    return true;
}

bool GameKeys::Release(int code, unsigned physical) {
    const auto it = held_.find(code);
    if (it == held_.end() || it->second.erase(physical) == 0) return false; // released already
    if (!it->second.empty()) return false;
    held_.erase(it);
    if (code == repeating_) {
        repeatTimer_.SetEnabled(false);
        repeating_ = -1;
    }
    keyUp_(code);
    return true;
}

void GameKeys::RepeatOnce(int code) {
    if (held_.contains(code)) {
        keyDown_(code);
        return;
    }
    Press(code, 0);
}

void GameKeys::ReleaseAll() {
    repeatTimer_.SetEnabled(false);
    repeating_ = -1;
    // Emptied before the callbacks, so Held is already false for every code while keyUp_ runs.
    const auto held = std::move(held_);
    held_.clear();
    for (const auto& [code, keys] : held) keyUp_(code);
}

void GameKeys::RepeatDue() {
    // The first run came after the delay; from here the gap is the shorter one, 500 ms then 33
    // with kUsualRepeat.
    repeatTimer_.SetInterval(every_);
    if (repeating_ >= 0) keyDown_(repeating_);
}

} // namespace kb
