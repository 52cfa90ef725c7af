#pragma once

#include "game_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kb::test {

// What a timeline looks at: the names of the lit segments that start with one of `prefixes`,
// and, with `withReadout`, the readout as "readout _123".
class Watch {
public:
    Watch(std::initializer_list<std::string_view> prefixes, bool withReadout = false)
        : prefixes_(prefixes), withReadout_(withReadout) {}

    std::set<std::string> operator()(const GameRig& rig) const {
        std::set<std::string> seen;
        for (const std::string& name : rig.lit())
            for (std::string_view p : prefixes_)
                if (name.starts_with(p)) seen.insert(name);
        if (withReadout_) seen.insert("readout " + rig.readout());
        return seen;
    }

private:
    std::vector<std::string_view> prefixes_;
    bool withReadout_;
};

// One moment of a sequence, counted from the event that started it.
struct Frame {
    Millis at;
    // What the watch sees from this millisecond on.
    std::set<std::string> seen;
    // The sound calls made since the frame before, every one at exactly this millisecond.
    std::vector<std::string> sounds = {};
    // Done at this millisecond, after the timers due at it and before the watch looks.
    std::function<void(GameRig&)> act = {};
    // Further checks at this millisecond.
    std::function<void(GameRig&)> check = {};
};

// Lets time run through the frames from `origin` (a time not later than the first frame): at
// each frame's millisecond the watch sees exactly the frame's set and the sounds made since the
// frame before are its sounds, all made at that millisecond (unless `sounds` is false: then the
// sounds are not looked at); a millisecond earlier the watch still sees what the frame before
// showed, so nothing comes early.
inline void ExpectTimeline(GameRig& rig, Millis origin, const Watch& watch,
                           const std::vector<Frame>& frames, bool sounds = true) {
    const std::set<std::string>* before = nullptr;
    for (const Frame& f : frames) {
        const Millis at = origin + f.at;
        SCOPED_TRACE("at " + std::to_string(f.at) + " ms");
        if (before && at - 1 > rig.now()) {
            rig.advance(at - 1 - rig.now());
            EXPECT_EQ(watch(rig), *before) << "a millisecond before";
        }
        if (at > rig.now()) rig.advance(at - rig.now());
        if (f.act) f.act(rig);
        std::vector<std::string> made;
        const std::string stamp = "sound @" + std::to_string(at) + " ";
        for (const std::string& line : rig.takeTrace()) {
            if (!sounds || !line.starts_with("sound @")) continue;
            if (line.starts_with(stamp))
                made.push_back(line.substr(stamp.size()));
            else
                ADD_FAILURE() << "sound off its millisecond: " << line;
        }
        EXPECT_EQ(watch(rig), f.seen);
        if (sounds) {
            EXPECT_EQ(made, f.sounds);
        }
        if (f.check) f.check(rig);
        before = &f.seen;
    }
}

// The union of two sets of segment names.
inline std::set<std::string> With(std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Small hands on the rig for reaching a case.
inline void ShowMisses(GameRig& rig, int misses) {
    rig.core.MissCount = misses;
    rig.core.MostraMiss();
}

// Puts a note in row 4 of the dog's column, where the next stroke reaches it.
inline void NoteUnderHammer(GameRig& rig) {
    rig.core.Segments.NoteSeg[rig.core.KernoPos][4]->Show();
}

// The dog, standing on platform 2 at the start of play, hops to `platform` and lands.
inline void HopTo(GameRig& rig, int platform) {
    while (rig.core.KernoPos != platform) {
        rig.tap(platform < rig.core.KernoPos ? vk::Left : vk::Right);
        rig.advance(rig.core.TimerJump->Interval());
    }
}

} // namespace kb::test
