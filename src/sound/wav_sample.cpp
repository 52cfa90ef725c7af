/*
 * Turns a WAV file into 16-bit PCM at the output's rate, or gives nothing when the file fails a
 * check. LoadWavSample reads up to kWavHeadBytes from the start, and ParseWavHeader walks the
 * chunks in those bytes to find the format and the place of the sound. The sound then takes one of
 * three ways: copied as it stands, widened sample by sample, or resampled. The arithmetic on that
 * data has no checks of its own and rests on what ParseWavHeader has already refused.
 */
#include "sound/wav_sample.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace kb {

namespace {

// Little-endian whatever the machine: the bytes 22 56 00 00 (hex) give 0x5622, or 22050. Nothing
// here checks the range, so the caller must know that four bytes lie at `at`.
std::uint32_t U32(const std::string& bytes, std::uint64_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at) + i]);
    return value;
}

std::uint16_t U16(const std::string& bytes, std::uint64_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint64_t kChunkHeader = 8;

// 8-bit WAV samples are unsigned with silence at 128, while 16-bit ones are signed. Shifting the
// midpoint before scaling maps 0 to -32768, 128 to 0 and 255 to 32512.
std::int16_t Sample16(const std::string& data, std::size_t at, int bits) {
    if (bits == 8)
        return static_cast<std::int16_t>((static_cast<unsigned char>(data[at]) - 128) * 256);
    return static_cast<std::int16_t>(U16(data, at));
}

// Reads `size` bytes from `at`, all of them or fails.
bool ReadAt(int file, char* into, std::size_t size, std::uint64_t at) {
    std::size_t done = 0;
    while (done < size) {
        // pread may return fewer bytes than asked, so each turn goes on from what is done; it
        // takes its own offset and leaves the file position alone.
        const ssize_t n = pread(file, into + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early, for instance because it shrank after its size was
        // taken.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Owns the descriptor, so that every early return in LoadWavSample closes it. Copying is barred
// because two owners would close the same number twice.
class File {
public:
    explicit File(const std::string& path)
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<WavFormat> ParseWavHeader(const std::string& head, std::uint64_t fileSize) {
    if (head.size() < 12 || head.size() > fileSize) return std::nullopt;
    if (head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) return std::nullopt;
    std::optional<WavFormat> format;
    // Chunks follow one another, each padded to an even size, until the data chunk; the format
    // chunk comes before it.
    for (std::uint64_t at = 12; at + kChunkHeader <= head.size();) {
        const std::uint64_t size = U32(head, at + 4);
        const std::uint64_t body = at + kChunkHeader;
        if (head.compare(at, 4, "fmt ") == 0) {
            // A second format chunk is refused. A chunk longer than 16 bytes is accepted, but only
            // its first 16 are read.
            if (format || size < 16 || body + 16 > head.size()) return std::nullopt;
            WavFormat f;
            const std::uint16_t tag = U16(head, body);
            f.channels = U16(head, body + 2);
            const std::uint32_t rate = U32(head, body + 4);
            const std::uint16_t blockAlign = U16(head, body + 12);
            f.bits = U16(head, body + 14);
            // The block size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
            // Later divisions use channels and bits, which are limited here to values that cannot
            // give zero.
            if (tag != kFormatPcm || (f.channels != 1 && f.channels != 2) ||
                (f.bits != 8 && f.bits != 16) || rate < WavLimits::kMinRate ||
                rate > WavLimits::kMaxRate || blockAlign != f.channels * f.bits / 8)
                return std::nullopt;
            f.rate = static_cast<int>(rate);
            format = f;
        } else if (head.compare(at, 4, "data") == 0) {
            if (!format) return std::nullopt;
            const std::uint64_t block =
                static_cast<std::uint64_t>(format->channels * format->bits / 8);
            const std::uint64_t frames = size / block;
            // Measured against the file, not `head`, as the sound may run on past the bytes read
            // so far. Refusing an empty chunk guarantees at least one frame, which the `frames -
            // 1` in LoadWavSample needs. At 22050 Hz the longest sample is 220500 frames.
            if (size == 0 || size % block != 0 || body + size > fileSize ||
                frames > static_cast<std::uint64_t>(format->rate) * WavLimits::kMaxSeconds)
                return std::nullopt;
            format->dataOffset = body;
            format->dataBytes = size;
            return format;
        }
        // Chunks with other names are stepped over here. One of 5 bytes at offset 12 has its body
        // at 20, and the next header is at 26. The sum is 64-bit, so a size near 4 GB cannot wrap
        // back to an earlier chunk.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<PcmSample> LoadWavSample(const std::string& path, int outputRate) {
    // Only a regular file can be a sample: a pipe or a device would wait for a writer, which is
    // why it is opened without waiting and then looked at.
    const File file(path);
    struct stat info {};
    if (file.fd() < 0 || fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kWavHeadBytes)),
                     '\0');
    if (!ReadAt(file.fd(), head.data(), head.size(), 0)) return std::nullopt;
    const std::optional<WavFormat> format = ParseWavHeader(head, fileSize);
    if (!format) return std::nullopt;

    // The game's own samples are 16-bit at the output's rate: on this byte order their data are
    // the sample as it is kept, and are read straight into it (PLAY waits for all 38).
    if constexpr (std::endian::native == std::endian::little) {
        if (format->bits == 16 && format->rate == outputRate) {
            PcmSample sample;
            sample.channels = format->channels;
            const auto bytes = static_cast<std::size_t>(format->dataBytes);
            sample.data.resize(bytes / sizeof(std::int16_t));
            auto* into = reinterpret_cast<char*>(sample.data.data());
            // A short file is already whole in `head`, which saves a second read.
            if (format->dataOffset + format->dataBytes <= head.size())
                std::memcpy(into, head.data() + format->dataOffset, bytes);
            else if (!ReadAt(file.fd(), into, bytes, format->dataOffset))
                return std::nullopt;
            return sample;
        }
    }
    std::string data;
    if (format->dataOffset + format->dataBytes <= head.size()) {
        data = head.substr(static_cast<std::size_t>(format->dataOffset),
                           static_cast<std::size_t>(format->dataBytes));
    } else {
        data.resize(static_cast<std::size_t>(format->dataBytes));
        if (!ReadAt(file.fd(), data.data(), data.size(), format->dataOffset)) return std::nullopt;
    }

    PcmSample sample;
    sample.channels = format->channels;
    const std::size_t bytesPerSample = static_cast<std::size_t>(format->bits / 8);
    const std::size_t channels = static_cast<std::size_t>(format->channels);
    const std::size_t frames = data.size() / bytesPerSample / channels;
    // Frames are interleaved, so in 16-bit stereo frame 3, channel 1 starts at byte (3 * 2 + 1) *
    // 2 = 14.
    const auto at = [&](std::size_t frame, std::size_t channel) {
        return Sample16(data, (frame * channels + channel) * bytesPerSample, format->bits);
    };
    if (format->rate == outputRate) {
        sample.data.reserve(frames * channels);
        for (std::size_t f = 0; f < frames; ++f)
            for (std::size_t c = 0; c < channels; ++c) sample.data.push_back(at(f, c));
        return sample;
    }
    // Another rate is brought to the output's by straight lines between neighbouring frames:
    // enough for the short effects of a handheld game.
    const double step = static_cast<double>(format->rate) / outputRate;
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / step));
    sample.data.reserve(outFrames * channels);
    for (std::size_t o = 0; o < outFrames; ++o) {
        const double position = static_cast<double>(o) * step;
        // Both indexes stop at the last frame, so output positions beyond it repeat that frame
        // instead of reading past the data.
        const auto first = std::min(static_cast<std::size_t>(position), frames - 1);
        const std::size_t second = std::min(first + 1, frames - 1);
        const double weight = position - static_cast<double>(first);
        for (std::size_t c = 0; c < channels; ++c) {
            // A weighted mean of two 16-bit values lies between them, so the rounded result fits
            // 16 bits.
            const double value = at(first, c) * (1 - weight) + at(second, c) * weight;
            sample.data.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    }
    return sample;
}

} // namespace kb
