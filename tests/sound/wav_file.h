#pragma once

#include <cstdint>
#include <string>

namespace kb::test {

constexpr int kWavRate = 22050;

// What a crafted WAV file says of itself; by default a good 16-bit mono file at 22050 Hz. The
// header fields can be made to lie about the data that follows.
struct WavSpec {
    std::uint16_t format = 1; // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = kWavRate;
    std::uint16_t bits = 16;
    int frames = 2205;
    // The block size and the data size the header gives; -1: the true ones.
    int blockAlign = -1;
    std::int64_t dataBytes = -1;
    // A chunk of this many bytes (odd sizes padded, as the format wants) before the data.
    int extraChunkBytes = -1;
    bool dataBeforeFormat = false;
    std::int16_t amplitude = 8000;
};

// The file's bytes: a square wave of 441 Hz at 22050 Hz (25 frames up, 25 down), the same on
// every channel.
inline std::string MakeWavFile(const WavSpec& spec) {
    std::string bytes;
    const auto u32 = [](std::string& to, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) to.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [](std::string& to, std::uint16_t v) {
        to.push_back(static_cast<char>(v & 0xff));
        to.push_back(static_cast<char>(v >> 8));
    };
    const int bytesPerSample = spec.bits <= 8 ? 1 : spec.bits / 8;
    const int block = spec.blockAlign >= 0 ? spec.blockAlign : spec.channels * bytesPerSample;
    std::string data;
    for (int i = 0; i < spec.frames; ++i) {
        const bool up = (i / 25) % 2 == 0;
        for (int c = 0; c < spec.channels; ++c) {
            if (bytesPerSample == 1) {
                data.push_back(static_cast<char>(up ? 128 + spec.amplitude / 256
                                                    : 128 - spec.amplitude / 256));
            } else {
                const auto sample =
                    static_cast<std::int16_t>(up ? spec.amplitude : -spec.amplitude);
                u16(data, static_cast<std::uint16_t>(sample));
                for (int extra = 2; extra < bytesPerSample; ++extra)
                    data.insert(data.end() - 2, '\0');
            }
        }
    }
    std::string format = "fmt ";
    u32(format, 16);
    u16(format, spec.format);
    u16(format, spec.channels);
    u32(format, spec.rate);
    u32(format, spec.rate * static_cast<std::uint32_t>(block));
    u16(format, static_cast<std::uint16_t>(block));
    u16(format, spec.bits);
    std::string dataChunk = "data";
    u32(dataChunk,
        static_cast<std::uint32_t>(spec.dataBytes >= 0 ? spec.dataBytes
                                                       : static_cast<std::int64_t>(data.size())));
    dataChunk += data;
    std::string extra;
    if (spec.extraChunkBytes >= 0) {
        extra = "LIST";
        u32(extra, static_cast<std::uint32_t>(spec.extraChunkBytes));
        extra += std::string(static_cast<std::size_t>(spec.extraChunkBytes), 'x');
        if (spec.extraChunkBytes % 2 != 0) extra.push_back('\0');
    }
    const std::string body =
        spec.dataBeforeFormat ? dataChunk + format + extra : format + extra + dataChunk;
    bytes += "RIFF";
    u32(bytes, static_cast<std::uint32_t>(4 + body.size()));
    bytes += "WAVE";
    bytes += body;
    return bytes;
}

// A 16-bit mono 22050 Hz PCM WAV file holding a square wave of the given length, as its bytes.
inline std::string MakeWav(int frames, std::int16_t amplitude = 8000) {
    WavSpec spec;
    spec.frames = frames;
    spec.amplitude = amplitude;
    return MakeWavFile(spec);
}

} // namespace kb::test
