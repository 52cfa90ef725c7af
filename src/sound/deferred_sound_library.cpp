#include "sound/deferred_sound_library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace kb {

DeferredSoundLibrary::DeferredSoundLibrary(std::string modulePath, Output output)
    : modulePath_(std::move(modulePath)), output_(output) {}

DeferredSoundLibrary::~DeferredSoundLibrary() {
    // The library's own code lives in the module, so it goes first.
    library_.reset();
    if (module_) dlclose(module_);
}

void DeferredSoundLibrary::Init(int mixRate, int maxSoftwareChannels, unsigned flags) {
    if (!library_ && !triedModule_) {
        triedModule_ = true;
        // Kept loaded to the end: what SDL still holds then stays reachable, as it does in a
        // program linked with SDL.
        module_ = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        using Factory = SoundLibrary* (*)();
        const char* symbol = output_ == Output::Silent ? kSilentFactorySymbol : kFactorySymbol;
        auto create = module_ ? reinterpret_cast<Factory>(dlsym(module_, symbol)) : nullptr;
        if (create) {
            library_.reset(create());
        } else {
            // The player is told of a broken sound folder, as every sample stays unloaded; the
            // cause is for whoever started the program.
            const char* why = dlerror();
            std::fprintf(stderr, "%s: the sound module %s could not be loaded: %s\n",
                         program_invocation_short_name, modulePath_.c_str(),
                         why != nullptr ? why : "no reason given");
        }
    }
    if (library_) library_->Init(mixRate, maxSoftwareChannels, flags);
}

void DeferredSoundLibrary::SetOutput(int outputType) {
    if (library_) library_->SetOutput(outputType);
}

SampleHandle DeferredSoundLibrary::Sample_Load(int slot, const std::string& path, unsigned mode,
                                               int length) {
    return library_ ? library_->Sample_Load(slot, path, mode, length) : 0;
}

void DeferredSoundLibrary::PlaySound(int channel, SampleHandle sample) {
    if (library_) library_->PlaySound(channel, sample);
}

void DeferredSoundLibrary::StopSound(int channel) {
    if (library_) library_->StopSound(channel);
}

void DeferredSoundLibrary::Sample_Free(SampleHandle sample) {
    if (library_) library_->Sample_Free(sample);
}

void DeferredSoundLibrary::Close() {
    if (library_) library_->Close();
}

} // namespace kb
