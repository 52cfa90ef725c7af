#pragma once

#include <cstdint>
#include <string>

namespace kb {

// SDL2's audio output, pulling stereo 16-bit frames at the mixing rate in buffers of kFrames from
// SDL's own audio thread; SDL converts to whatever the device takes. Not locked: one thread
// opens and closes it.
class SdlOutput {
public:
    static constexpr int kFrames = 256;
    using Mix = void (*)(void* user, std::int16_t* frames, int count);
    // Default is the driver SDL picks (or SDL_AUDIODRIVER names); Silent its "dummy" driver,
    // which paces like a card and plays nowhere.
    enum class Driver { Default, Silent };

    SdlOutput() = default;
    ~SdlOutput() { Close(); }
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // False, with SDL's reason in `error`, if it would not open.
    bool Open(Driver driver, int rate, Mix mix, void* user, std::string& error);
    // Waits for SDL's audio thread to end.
    void Close();
    bool IsOpen() const { return device_ != 0; }
    std::string DriverName() const;

private:
    static void Callback(void* self, std::uint8_t* stream, int length);
    unsigned OpenDevice(int rate, std::string& error);

    unsigned device_ = 0;
    Mix mix_ = nullptr;
    void* user_ = nullptr;
};

} // namespace kb
