/*
 * Turns the sound calls into a queue of Op records and keeps the decoded samples in a map by
 * handle. Loads, plays and stops do nothing until Init has opened the library. Close empties the
 * map but not the queue, so whatever was queued before it is still taken, with Close last.
 */
#include "web/web_sound.h"

namespace kb::web {

void WebSoundLibrary::Init(int, int maxSoftwareChannels, unsigned) {
    if (open_) return;
    open_ = true;
    calls_.push_back({Op::Open, maxSoftwareChannels});
}

void WebSoundLibrary::SetOutput(int) {
    // Both output types are the page's one audio output.
}

SampleHandle WebSoundLibrary::Sample_Load(int, const std::string& path, unsigned, int) {
    if (!open_) return 0;
    // A failed load returns before last_ moves and queues nothing: a good, a bad and a good file
    // give 1, 0 and 2.
    auto sample = LoadWavSample(path, kMixRate);
    if (!sample) return 0;
    const SampleHandle handle = ++last_;
    samples_.emplace(handle, std::move(*sample));
    calls_.push_back({Op::Load, static_cast<int>(handle)});
    return handle;
}

void WebSoundLibrary::PlaySound(int, SampleHandle sample) {
    if (open_ && samples_.contains(sample)) calls_.push_back({Op::Play, static_cast<int>(sample)});
}

void WebSoundLibrary::StopSound(int channel) {
    if (open_) calls_.push_back({Op::Stop, channel});
}

void WebSoundLibrary::Sample_Free(SampleHandle sample) {
    if (samples_.erase(sample) != 0) calls_.push_back({Op::Free, static_cast<int>(sample)});
}

void WebSoundLibrary::Close() {
    if (!open_) return;
    open_ = false;
    samples_.clear();
    calls_.push_back({Op::Close, 0});
}

std::vector<WebSoundLibrary::Call> WebSoundLibrary::TakeCalls() {
    std::vector<Call> taken;
    taken.swap(calls_);
    return taken;
}

const PcmSample* WebSoundLibrary::Sample(SampleHandle sample) const {
    const auto it = samples_.find(sample);
    return it == samples_.end() ? nullptr : &it->second;
}

} // namespace kb::web
