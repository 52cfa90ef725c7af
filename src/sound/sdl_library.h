#pragma once

#include <dlfcn.h>

#include <mutex>

namespace kb::sdl {

// SDL2 is loaded by its first user rather than with this module: it brings some forty libraries
// (PulseAudio, ALSA, the codecs PulseAudio links, Wayland, DRM), over 2 MB resident, and a
// program whose player never hears a sound, nor plugs in a pad, need not hold them.
//
// The library's handle once it has been loaded, nothing if it cannot be, which is said once on
// standard error. Kept loaded to the end: what SDL still holds then stays reachable, as it does
// in a program linked with SDL. SDL's own signal handlers are turned off before anything starts
// its event subsystem, which would otherwise take SIGINT and SIGTERM for itself and turn them
// into events nobody here reads: the program could then no longer be interrupted or ended by
// the session.
void* Library();

// The sound and the pads start and end SDL's subsystems from their own threads; SDL counts its
// subsystems' users without a lock, so every SDL_InitSubSystem and SDL_QuitSubSystem is made
// holding this.
std::mutex& SubsystemLock();

// Binds `function` to SDL's symbol `name`; false if there is no SDL or no such symbol.
template <typename F> bool Bind(const char* name, F& function) {
    void* library = Library();
    function = library != nullptr ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    return function != nullptr;
}

} // namespace kb::sdl
