/*
 * Loads SDL2 at run time on the first Library call, keeps the outcome for every later one, and
 * supplies the one lock shared by users of its subsystems.
 */
#include "sound/sdl_library.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>

namespace kb::sdl {

namespace {
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";
}

void* Library() {
    static void* const loaded = []() -> void* {
        void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        decltype(&SDL_SetHint) setHint = nullptr;
        if (library != nullptr)
            setHint = reinterpret_cast<decltype(setHint)>(dlsym(library, "SDL_SetHint"));
        // A library without SDL_SetHint counts as not loaded, since SDL's signal handlers could
        // not be turned off; dlerror then describes whichever step failed.
        if (setHint != nullptr) {
            setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            return library;
        }
        const char* why = dlerror();
        std::fprintf(stderr, "%s: %s could not be loaded: %s; there is no sound and no gamepad\n",
                     program_invocation_short_name, kSdlLibrary,
                     why != nullptr ? why : "no reason given");
        return nullptr;
    }();
    return loaded;
}

std::mutex& SubsystemLock() {
    static std::mutex lock;
    return lock;
}

} // namespace kb::sdl
