/*
 * Carries gamepad actions from the module's thread to the device. Told queues them under the lock
 * and posts Deliver, which runs on this object's thread, plays them in order and then settles the
 * window once for the whole batch.
 */
#include "app/pad_link.h"

#include "device/device.h"
#include "pads/pad_module.h"

#include <dlfcn.h>

#include <cstdio>

namespace kb {

PadLink::PadLink(Device& device, std::function<void()> settle, std::function<bool()> accepts)
    : device_(device), settle_(std::move(settle)), accepts_(std::move(accepts)) {}

PadLink::~PadLink() {
    // Joins the pads' thread: nothing is told after this.
    if (pads_) stop_(pads_);
}

bool PadLink::Start(const std::string& modulePath) {
    // A module that loaded but lacked a function is not tried again; one that did not load is.
    if (pads_ || module_) return pads_ != nullptr;
    // The sound's own module: loaded once, whoever comes first, and kept to the end.
    module_ = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    auto start = module_
                     ? reinterpret_cast<pad_module::Start>(dlsym(module_, pad_module::kStartSymbol))
                     : nullptr;
    wake_ = module_ ? reinterpret_cast<pad_module::Wake>(dlsym(module_, pad_module::kWakeSymbol))
                    : nullptr;
    stop_ = module_ ? reinterpret_cast<pad_module::Stop>(dlsym(module_, pad_module::kStopSymbol))
                    : nullptr;
    if (!start || !wake_ || !stop_) {
        const char* why = dlerror();
        std::fprintf(stderr, "kernobrevo: gamepads cannot be read: the module %s: %s\n",
                     modulePath.c_str(), why != nullptr ? why : "it has no pads");
        return false;
    }
    pads_ = start(&PadLink::Told, this);
    return true;
}

void PadLink::Wake() {
    if (pads_) wake_(pads_);
}

void PadLink::Told(void* self, const PadAction& action) {
    auto& link = *static_cast<PadLink*>(self);
    const std::lock_guard waiting(link.lock_);
    link.waiting_.push_back(action);
    // One posted call serves all the actions that arrive before it runs.
    if (link.posted_) return;
    link.posted_ = true;
    QMetaObject::invokeMethod(&link, &PadLink::Deliver, Qt::QueuedConnection);
}

void PadLink::Deliver() {
    std::vector<PadAction> actions;
    {
        const std::lock_guard waiting(lock_);
        // Swapped out so that the device runs without the lock and the pads' thread need not wait
        // for it. posted_ is cleared under the same lock, so an action arriving later posts a new
        // call.
        actions.swap(waiting_);
        posted_ = false;
    }
    // The batch has already left the queue: what is refused here is dropped, not kept for later.
    if (!accepts_()) return;
    for (const PadAction& a : actions) device_.Pad(a);
    settle_();
}

} // namespace kb
