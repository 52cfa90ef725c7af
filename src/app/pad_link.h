#pragma once

#include "device/pad_mapping.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kb {

class Device;
class SdlPads;

// The game controllers, read by the SDL module on a thread of its own, handed to the device on
// the main thread as the window's keys are: each action brings the device to the present, and
// the window then paints what changed. Until `accepts` says so (the device is on screen, and no
// recorded game is playing) the actions go nowhere, as the window's input does.
class PadLink final : public QObject {
    Q_OBJECT
public:
    PadLink(Device& device, std::function<void()> settle, std::function<bool()> accepts);
    ~PadLink() override;
    PadLink(const PadLink&) = delete;
    PadLink& operator=(const PadLink&) = delete;

    // Loads the module at `modulePath` (SDL2 with it) and starts reading the pads: false, and
    // why on standard error, when it cannot. Once only.
    bool Start(const std::string& modulePath);
    bool Started() const { return pads_ != nullptr; }
    // The pads' thread looks at the controllers now (for SDL's virtual ones, which nothing
    // else wakes it for).
    void Wake();

private:
    static void Told(void* self, const PadAction& action);
    void Deliver();

    Device& device_;
    std::function<void()> settle_;
    std::function<bool()> accepts_;
    void* module_ = nullptr;
    SdlPads* pads_ = nullptr;
    void (*wake_)(SdlPads*) = nullptr;
    void (*stop_)(SdlPads*) = nullptr;
    // From the pads' thread to the main thread.
    std::mutex lock_;
    std::vector<PadAction> waiting_;
    bool posted_ = false;
};

} // namespace kb
