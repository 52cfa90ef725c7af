// The pads' entry points in the SDL module.
#include "pads/pad_module.h"

#include "pads/sdl_pads.h"

// Wraps SdlPads in three functions with C linkage, so their names stay unmangled for lookup: start
// allocates, wake forwards, stop deletes.
#define KB_EXPORT extern "C" __attribute__((visibility("default")))

KB_EXPORT kb::SdlPads* kb_start_sdl_pads(kb::pad_module::Sink sink, void* context) {
    return new kb::SdlPads([sink, context](const kb::PadAction& action) { sink(context, action); });
}

KB_EXPORT void kb_wake_sdl_pads(kb::SdlPads* pads) {
    pads->Wake();
}

// Joins the pads' thread, so sink is not called afterwards.
KB_EXPORT void kb_stop_sdl_pads(kb::SdlPads* pads) {
    delete pads;
}
