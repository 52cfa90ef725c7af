#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kb {

// A sample ready to mix: 16-bit frames at the output's rate, one or two channels interleaved.
struct PcmSample {
    int channels = 1;
    std::vector<std::int16_t> data;

    std::size_t Frames() const { return data.size() / static_cast<std::size_t>(channels); }
};

// What a sample file may be. Anything else is a damaged or foreign file, refused before a byte
// of its sound is read: a header can claim any rate and any size, and a file that claims 1 Hz or
// hours of sound would otherwise cost memory without bound when converted.
struct WavLimits {
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 96000;
    static constexpr int kMaxSeconds = 10;
};

// The PCM format a WAV file's header declares, once it has been found to be one we play.
struct WavFormat {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0;
};

// Reads the RIFF header and the chunk list of a WAV file of fileSize bytes, whose first bytes are
// `head` (as many as the caller read, at most fileSize): the format chunk must say PCM, 8 or 16
// bits, one or two channels and a rate the limits allow, with a consistent block size; the data
// chunk must lie wholly inside the file, hold whole frames, at least one, and last no longer than
// the limits allow. The RIFF size is not looked at, as many tools write it wrong.
std::optional<WavFormat> ParseWavHeader(const std::string& head, std::uint64_t fileSize);

// How many bytes of a file ParseWavHeader needs to see: the headers of a file with a few extra
// chunks before its data (a LIST of tags, say) fit in this.
inline constexpr std::size_t kWavHeadBytes = 65536;

// Loads a regular file that ParseWavHeader accepts, converted to 16 bits at outputRate; nothing
// for any other file, or one that cannot be read whole.
std::optional<PcmSample> LoadWavSample(const std::string& path, int outputRate);

} // namespace kb
