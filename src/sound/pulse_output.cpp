#include "sound/pulse_output.h"

#include "sound/pulse_library.h"

#include <algorithm>
#include <cstring>

namespace kb {

namespace {

constexpr int kChannels = 2;
constexpr std::size_t kFrameBytes = kChannels * sizeof(std::int16_t);

} // namespace

PulseOutput::~PulseOutput() {
    const pulse::Library* pa = pulse::Loaded();
    if (pa == nullptr) return;
    if (stream_ != nullptr) {
        pa->stream_set_write_callback(stream_, nullptr, nullptr);
        pa->stream_disconnect(stream_);
        pa->stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa->context_disconnect(context_);
        pa->context_unref(context_);
    }
    if (loop_ != nullptr) pa->mainloop_free(loop_);
}

PulseOutput::Result PulseOutput::Open(std::string& error) {
    const pulse::Library* pa = pulse::Loaded();
    if (pa == nullptr) {
        error = "no libpulse.so.0";
        return Result::NoServer;
    }
    const auto deadline = Clock::now() + kAnswerWithin;
    loop_ = pa->mainloop_new();
    if (loop_ != nullptr) context_ = pa->context_new(pa->mainloop_get_api(loop_), "Kerno Brevo");
    if (context_ == nullptr) {
        error = "the sound server's library would not start";
        return Result::NoServer;
    }
    // A server that is not running stays so: starting one is the desktop's business.
    if (pa->context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = ContextError();
        return Result::NoServer;
    }
    const auto contextSettled = [&] {
        const pa_context_state_t state = pa->context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    };
    if (!RunUntil(contextSettled, deadline)) return Result::NoAnswer;
    if (pa->context_get_state(context_) != PA_CONTEXT_READY) {
        error = ContextError();
        return Result::NoServer;
    }

    if (pa_operation* asked = pa->context_get_server_info(context_, &OnServerInfo, this))
        pa->operation_unref(asked);
    const bool answered =
        RunUntil([&] { return rate_ != 0 || pa->context_get_state(context_) != PA_CONTEXT_READY; },
                 deadline);
    if (!answered) return Result::NoAnswer;
    if (rate_ == 0) {
        error = ContextError();
        return Result::NoServer;
    }

    silenceLeft_ = static_cast<int>(rate_ * kStartSilence.count() / 1000);
    const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(rate_), kChannels};
    stream_ = pa->stream_new(context_, "Kerno Brevo", &spec, nullptr);
    if (stream_ == nullptr) {
        error = ContextError();
        return Result::NoServer;
    }
    pa->stream_set_write_callback(stream_, &OnWrite, this);
    pa->stream_set_underflow_callback(stream_, &OnUnderflow, this);
    const auto latencyFrames = static_cast<std::uint32_t>(rate_ * kLatency.count() / 1000);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = latencyFrames * kFrameBytes;
    // Never held back for a fill: a stream that runs dry plays silence and goes on, rather than
    // waiting for more than is ever kept queued.
    buffer.prebuf = 0;
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
    if (pa->stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        error = ContextError();
        return Result::NoServer;
    }
    lastRequest_ = Clock::now();
    const auto streamSettled = [&] {
        const pa_stream_state_t state = pa->stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    };
    if (!RunUntil(streamSettled, deadline)) return Result::NoAnswer;
    if (pa->stream_get_state(stream_) != PA_STREAM_READY) {
        error = ContextError();
        return Result::NoServer;
    }
    TakeGrantedBuffer();
    lastRequest_ = Clock::now();
    return Result::Open;
}

void PulseOutput::TakeGrantedBuffer() {
    if (target_ != 0) return;
    const pa_buffer_attr* granted = pulse::Loaded()->stream_get_buffer_attr(stream_);
    if (granted == nullptr) return;
    granted_ = granted->tlength;
    const auto headroom = static_cast<std::size_t>(rate_ * headroom_.count() / 1'000'000);
    minreq_ = granted->minreq;
    target_ = std::min<std::size_t>(granted_, minreq_ + headroom * kFrameBytes);
}

bool PulseOutput::Serve(Clock::time_point until) {
    const pulse::Library& pa = *pulse::Loaded();
    Iterate(std::min(until, lastRequest_ + kAnswerWithin));
    return pa.context_get_state(context_) == PA_CONTEXT_READY &&
           pa.stream_get_state(stream_) == PA_STREAM_READY &&
           Clock::now() - lastRequest_ <= kAnswerWithin;
}

void PulseOutput::Wake() {
    if (loop_ != nullptr) pulse::Loaded()->mainloop_wakeup(loop_);
}

void PulseOutput::OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
    // A rate the server could not really run at is taken as no answer at all.
    if (info != nullptr && info->sample_spec.rate > 0)
        static_cast<PulseOutput*>(self)->rate_ = static_cast<int>(info->sample_spec.rate);
}

void PulseOutput::OnWrite(pa_stream*, std::size_t bytes, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    output.lastRequest_ = Clock::now();
    // No more than keeps target_ queued, from the first request on: a new stream filled to all
    // the server grants loses the start of its first sound (PipeWire drops what is queued beyond
    // the latency it runs the stream at).
    output.TakeGrantedBuffer();
    if (output.target_ != 0) {
        const std::size_t queued = output.Queued();
        bytes = output.target_ > queued ? output.target_ - queued : 0;
    }
    output.Write(bytes);
}

void PulseOutput::WriteAhead() {
    // Once a quantum ahead, the next request asks for nothing, and the one after goes on as ever.
    if (stream_ == nullptr || target_ == 0 || Queued() > target_) return;
    Write(minreq_);
}

std::size_t PulseOutput::Queued() const {
    // What the server grants less what it asks for; as the server last told.
    const std::size_t writable = pulse::Loaded()->stream_writable_size(stream_);
    return granted_ > writable ? granted_ - writable : 0;
}

void PulseOutput::Write(std::size_t bytes) {
    const pulse::Library& pa = *pulse::Loaded();
    bytes = std::min(bytes, pa.stream_writable_size(stream_));
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa.stream_begin_write(stream_, &data, &size) < 0 || data == nullptr) return;
        const auto frames = static_cast<int>(std::min(size, bytes) / kFrameBytes);
        if (frames == 0) return;
        if (silenceLeft_ > 0) {
            // What a new stream has queued when the server links it to the sink is lost (on
            // PipeWire, 13 ms of a first sound whose stream was filled to 11 ms): silence goes
            // there, not the start of a sound.
            const int silent = std::min(frames, silenceLeft_);
            std::memset(data, 0, static_cast<std::size_t>(silent) * kFrameBytes);
            silenceLeft_ -= silent;
            if (silent < frames)
                render_(static_cast<std::int16_t*>(data) + silent * kChannels, frames - silent,
                        rate_);
        } else {
            render_(static_cast<std::int16_t*>(data), frames, rate_);
        }
        if (pa.stream_write(stream_, data, static_cast<std::size_t>(frames) * kFrameBytes, nullptr,
                            0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= static_cast<std::size_t>(frames) * kFrameBytes;
    }
}

void PulseOutput::OnUnderflow(pa_stream*, void* self) {
    auto& output = *static_cast<PulseOutput*>(self);
    ++output.underflows_;
    // This machine's thread came too late: it gets more time to answer from now on.
    if (output.headroom_ >= kMostHeadroom || output.target_ == 0) return;
    output.headroom_ += kHeadroomStep;
    const auto step = static_cast<std::size_t>(output.rate_ * kHeadroomStep.count() / 1'000'000);
    output.target_ = std::min(output.granted_, output.target_ + step * kFrameBytes);
}

void PulseOutput::Iterate(Clock::time_point until) {
    const pulse::Library& pa = *pulse::Loaded();
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
    const auto timeout = static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, 1'000'000));
    if (pa.mainloop_prepare(loop_, timeout) < 0) return;
    if (pa.mainloop_poll(loop_) < 0) return;
    pa.mainloop_dispatch(loop_);
}

template <typename Done> bool PulseOutput::RunUntil(Done done, Clock::time_point deadline) {
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        Iterate(deadline);
    }
    return true;
}

std::string PulseOutput::ContextError() const {
    const pulse::Library& pa = *pulse::Loaded();
    return pa.strerror(pa.context_errno(context_));
}

} // namespace kb
