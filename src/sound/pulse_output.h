#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct pa_context;
struct pa_mainloop;
struct pa_stream;
struct pa_server_info;

namespace kb {

// One playback stream to the sound server (PulseAudio's protocol, which PipeWire serves too), at
// the server's own rate with a short buffer, served on the thread that opened it: no thread of
// the server's library runs here, and nothing waits on the server without a deadline. A server
// that accepts the connection and then says nothing, or stops asking for sound while the stream
// is open, is given up after kAnswerWithin.
class PulseOutput {
public:
    using Clock = std::chrono::steady_clock;
    // Fills `frames` stereo 16-bit frames at `rate`, on the serving thread.
    using Render = std::function<void(std::int16_t* into, int frames, int rate)>;
    enum class Result { Open, NoServer, NoAnswer };

    // The buffer asked of the server. It grants at least three of its quanta (5.3 ms each on
    // PipeWire), but only one quantum and kHeadroom are kept filled: the server asks again as it
    // takes each quantum, with kHeadroom left for this thread to answer, and a new sound is
    // written ahead at once (WriteAhead) behind no more than kHeadroom of what was queued.
    // The headroom starts at kHeadroom and grows by kHeadroomStep at each underflow, up to
    // kMostHeadroom: a busy machine trades a few milliseconds of delay for sounds heard whole.
    static constexpr std::chrono::milliseconds kLatency{6};
    static constexpr std::chrono::microseconds kHeadroom{6000};
    static constexpr std::chrono::microseconds kHeadroomStep{1000};
    static constexpr std::chrono::microseconds kMostHeadroom{12000};
    static constexpr std::chrono::milliseconds kAnswerWithin{1000};
    // What a new stream starts with before the first sound.
    static constexpr std::chrono::milliseconds kStartSilence{15};

    // `headroom`: what an earlier stream of this run had grown to.
    explicit PulseOutput(Render render, std::chrono::microseconds headroom = kHeadroom)
        : render_(std::move(render)), headroom_(headroom) {}
    // Leaves the server without waiting for its answer.
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects, asks the server's rate and opens the stream, for at most kAnswerWithin. NoServer
    // (with why in `error`) when nothing listens or the server refuses; NoAnswer when it accepts
    // and then does not answer in time.
    Result Open(std::string& error);
    int Rate() const { return rate_; }
    // How often the server has run out of sound to play since the stream opened.
    int Underflows() const { return underflows_; }
    std::chrono::microseconds Headroom() const { return headroom_; }
    // Answers the server's requests until `until` or a Wake. False once the server has failed or
    // has asked for nothing for kAnswerWithin.
    bool Serve(Clock::time_point until);
    // From any thread, while the output lives: Serve returns at once.
    void Wake();
    // On the serving thread, after a new sound: the next quantum is mixed and sent now rather than
    // when the server next asks, so that the sound is in the server's next take, not the one after.
    void WriteAhead();

private:
    static void OnServerInfo(pa_context*, const pa_server_info* info, void* self);
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    std::size_t Queued() const;
    // What the server granted, once it has said.
    void TakeGrantedBuffer();
    // Mixes and sends up to `bytes`, no more than the server takes.
    void Write(std::size_t bytes);
    // One round of the server's main loop, waiting until `until` at most.
    void Iterate(Clock::time_point until);
    // Runs the main loop until `done` or the deadline; false at the deadline.
    template <typename Done> bool RunUntil(Done done, Clock::time_point deadline);
    std::string ContextError() const;

    Render render_;
    std::chrono::microseconds headroom_;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    int rate_ = 0;
    std::size_t granted_ = 0;
    std::size_t minreq_ = 0;
    std::size_t target_ = 0;
    int underflows_ = 0;
    int silenceLeft_ = 0;
    Clock::time_point lastRequest_;
};

} // namespace kb
