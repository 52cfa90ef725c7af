// The sound layer over SDL2 as a module the program loads when sound is first opened.
#include "sound/mixing_sound_library.h"

extern "C" __attribute__((visibility("default"))) kb::SoundLibrary*
kb_create_mixing_sound_library() {
    return new kb::MixingSoundLibrary();
}

extern "C" __attribute__((visibility("default"))) kb::SoundLibrary*
kb_create_silent_mixing_sound_library() {
    return new kb::MixingSoundLibrary(kb::MixingSoundLibrary::Output::Silent);
}
