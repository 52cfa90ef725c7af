#pragma once

#include <cstdint>
#include <string>

namespace kb::test {

constexpr int kWavRate = 22050;

// A 16-bit mono 22050 Hz PCM WAV file holding a square wave of the given length, as its bytes.
inline std::string MakeWav(int frames, std::int16_t amplitude = 8000) {
    std::string bytes;
    const auto u32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    bytes += "RIFF";
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kWavRate);
    u32(kWavRate * 2); // bytes a second
    u16(2);            // bytes a frame
    u16(16);           // bits a sample
    bytes += "data";
    u32(dataBytes);
    for (int i = 0; i < frames; ++i) {
        // 441 Hz: 25 frames up, 25 down.
        const std::int16_t sample =
            (i / 25) % 2 == 0 ? amplitude : static_cast<std::int16_t>(-amplitude);
        u16(static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

} // namespace kb::test
