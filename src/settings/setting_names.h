#pragma once

#include <string_view>

// Every value the program keeps across runs, with the default each read falls back to. The best
// scores are read under a lower-case "s" and written under a capital one; the store treats both
// spellings as one value, and the spellings are kept as they are so that the stored names stay
// exactly those of earlier releases.
namespace kb::setting {

// Where the values live: HKCU\Software\Orvane\KernoBrevo on Windows,
// ~/.config/Orvane/KernoBrevo.conf on Linux.
constexpr std::string_view Organization = "Orvane";
constexpr std::string_view Application = "KernoBrevo";

// The launcher's sound choice, as the index of its list entry; any other number shows no choice.
constexpr std::string_view SoundMode = "SoundMode";
constexpr int SoundModeNone = -1;
constexpr int SoundModeWindowsMM = 0;
constexpr int SoundModeDirectSound = 1;
constexpr int SoundModeNoSound = 2;
constexpr int SoundModeDefault = SoundModeNone;

// The best scores default to the score held in memory, which is 0 when they are read at start-up.
constexpr std::string_view HiScoreARead = "HiscoreA";
constexpr std::string_view HiScoreAWrite = "HiScoreA";
constexpr std::string_view HiScoreBRead = "HiscoreB";
constexpr std::string_view HiScoreBWrite = "HiScoreB";
constexpr int HiScoreDefault = 0;

// The device's zoom: a whole factor 1 to 4, or another from 0.5 to 4 in percent (175 for 1.75x;
// see device/zoom.h); anything else reads as 1.
constexpr std::string_view Zoom = "Zoom";
constexpr int ZoomDefault = 1;

} // namespace kb::setting
