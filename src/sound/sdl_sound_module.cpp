// The sound layer over SDL2 as a module the program loads when sound is first opened.
#include "sound/sdl_sound_library.h"

extern "C" __attribute__((visibility("default"))) kb::SoundLibrary* kb_create_sdl_sound_library() {
    return new kb::SdlSoundLibrary();
}

extern "C" __attribute__((visibility("default"))) kb::SoundLibrary*
kb_create_silent_sdl_sound_library() {
    return new kb::SdlSoundLibrary(kb::SdlSoundLibrary::Output::Silent);
}
