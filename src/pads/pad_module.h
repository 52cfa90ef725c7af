#pragma once

#include "device/pad_mapping.h"

namespace kb {

class SdlPads;

// The SDL module's entry points for the pads (see SdlPads), which the program finds by name.
namespace pad_module {
// Called on the pads' thread with each action and the context given at the start.
using Sink = void (*)(void* context, const PadAction& action);
using Start = SdlPads* (*)(Sink sink, void* context);
using Wake = void (*)(SdlPads* pads);
using Stop = void (*)(SdlPads* pads);
constexpr const char* kStartSymbol = "kb_start_sdl_pads";
constexpr const char* kWakeSymbol = "kb_wake_sdl_pads";
constexpr const char* kStopSymbol = "kb_stop_sdl_pads";
} // namespace pad_module

} // namespace kb
