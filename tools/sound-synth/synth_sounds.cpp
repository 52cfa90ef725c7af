// synth-sounds: renders every sound effect and note of the Kerno simulator.
//
// Usage: synth-sounds OUTDIR
//
// All sounds are generated here from scratch: band-limited pulse waves,
// filtered noise and simple envelopes, voiced to resemble the small piezo
// speaker of the handheld.  Output is 16-bit mono PCM WAV at 22050 Hz and is
// byte-for-byte reproducible (no clocks, no unseeded randomness).
//
// Levels.  Every sound is brought to one loudness, so that no effect stands out
// or gets lost against the melody.  Loudness here is the K-weighted RMS of the
// sound's non-silent part: the signal goes through the K filter of broadcast
// loudness meters (a +4 dB shelf above about 1.7 kHz, then a high-pass near
// 38 Hz), is cut into 10 ms frames, and the frames within 30 dB of the loudest
// one make up the sound; their mean square in dB relative to full scale is its
// loudness (a full-scale sine would read -3 dB).  Gaps inside a tune fall below
// the gate and do not count.  The target is kLoudness, -17 dB, for every sound
// except the swing that meets nothing (Hammer1): it sits kSwingBelowHit lower,
// a light lead-in to the hit.  At that level every peak stays at or below
// kPeakLimit, -6 dBFS, so two sounds playing at once cannot clip; a sound that
// would go over is reported as an error rather than limited.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kLoudness = -17.0;    // dB, K-weighted RMS of the non-silent part
constexpr double kSwingBelowHit = 4.0; // dB under kLoudness for Hammer1
constexpr double kPeakLimit = -6.0;    // dBFS

using Buffer = std::vector<double>;
using FreqFn = std::function<double(double)>; // Hz at time t (s) into a tone

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Raised-cosine ramp, 0 at x<=0, 1 at x>=1.
double smoothStep(double x) {
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// ---------------------------------------------------------------------------
// Speaker voicing.  Each harmonic of a tone is weighted by how the little
// piezo disc would pass it: weak low end, a broad resonance near 3 kHz and
// a soft roll-off well below Nyquist so nothing aliases.
double speakerGain(double hz) {
    if (hz >= 8600.0) return 0.0;
    const double lowCut = hz / std::sqrt(hz * hz + 320.0 * 320.0);
    const double octFromRes = std::log2(hz / 3000.0);
    const double resonance = 1.0 + 0.55 * std::exp(-octFromRes * octFromRes / (2.0 * 0.55 * 0.55));
    const double topTaper = hz <= 5200.0 ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (hz - 5200.0) / 3400.0);
    return lowCut * resonance * topTaper;
}

// ---------------------------------------------------------------------------
// Envelope: raised-cosine attack, exponential decay towards a floor level,
// raised-cosine release that reaches exactly zero on the tone's last sample.
struct Env {
    double attack = 0.003;
    double tau = 0.0;   // decay time constant in seconds; 0 = no decay
    double floor = 1.0; // level the decay settles at
    double release = 0.012;
};

double envAt(const Env& e, double t, double dur) {
    double a = e.attack > 0.0 ? smoothStep(t / e.attack) : 1.0;
    double d = e.tau > 0.0 ? e.floor + (1.0 - e.floor) * std::exp(-t / e.tau) : 1.0;
    double r = e.release > 0.0 ? smoothStep((dur - t) / e.release) : 1.0;
    return a * d * r;
}

// ---------------------------------------------------------------------------
// Additive band-limited pulse oscillator.  The pulse wave with duty d has
// harmonic k = 2/(k*pi) * [sin(2 pi k d) cos(k phi) + (1 - cos(2 pi k d)) sin(k phi)]
// (DC removed); each harmonic is weighted by speakerGain so the tone colour
// changes smoothly even while the pitch sweeps.
struct Tone {
    double start = 0.0; // seconds into the buffer
    double dur = 0.1;   // seconds
    FreqFn freq;
    double duty = 0.5;
    double gain = 1.0;
    Env env;
    std::function<double(double)> ampMod; // optional extra gain over time
    double topHz = 0.0; // optional extra softening: harmonics fade out towards this
};

// Extra low-pass taper for softened tones (1 up to 45% of top, 0 at top).
double softTaper(double hz, double top) {
    if (top <= 0.0) return 1.0;
    if (hz >= top) return 0.0;
    const double knee = 0.45 * top;
    return hz <= knee ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (hz - knee) / (top - knee));
}

void renderTone(Buffer& out, const Tone& tone) {
    const int first = samplesFor(tone.start);
    const int count = samplesFor(tone.dur);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0);

    constexpr int kMaxHarm = 128;
    std::array<double, kMaxHarm + 1> cosCoef{};
    std::array<double, kMaxHarm + 1> sinCoef{};
    for (int k = 1; k <= kMaxHarm; ++k) {
        const double w = kTwoPi * k * tone.duty;
        cosCoef[k] = 2.0 / (k * kPi) * std::sin(w);
        sinCoef[k] = 2.0 / (k * kPi) * (1.0 - std::cos(w));
    }

    double phase = 0.0; // cycles
    for (int n = 0; n < count; ++n) {
        // Sample times are offset by one so the very first sample is already
        // inside the attack ramp rather than at silence.
        const double t = static_cast<double>(n + 1) / kRate;
        const double f = tone.freq(t);
        phase += f / kRate;
        phase -= std::floor(phase);
        const double phi = kTwoPi * phase;
        double s = 0.0;
        for (int k = 1; k <= kMaxHarm; ++k) {
            const double hk = k * f;
            const double g = speakerGain(hk) * softTaper(hk, tone.topHz);
            if (g == 0.0) break;
            if (cosCoef[k] == 0.0 && std::fabs(sinCoef[k]) < 1e-12) continue;
            s += g * (cosCoef[k] * std::cos(k * phi) + sinCoef[k] * std::sin(k * phi));
        }
        double amp = tone.gain * envAt(tone.env, t, tone.dur);
        if (tone.ampMod) amp *= tone.ampMod(t);
        out[first + n] += amp * s;
    }
}

// ---------------------------------------------------------------------------
// Filtered noise (xorshift source, state-variable band-pass).
struct Rng {
    std::uint32_t s;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

struct Noise {
    double start = 0.0;
    double dur = 0.1;
    FreqFn center; // band-pass centre in Hz over time
    double q = 1.5;
    double gain = 1.0;
    Env env;
    std::uint32_t seed = 0x1234567u;
    int stages = 1; // cascaded band-pass sections (steeper skirts)
};

void renderNoise(Buffer& out, const Noise& nz) {
    const int first = samplesFor(nz.start);
    const int count = samplesFor(nz.dur);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0);
    Rng rng{nz.seed};
    std::array<double, 4> ic1{}, ic2{};
    const int stages = std::clamp(nz.stages, 1, 4);
    const double k = 1.0 / nz.q;
    for (int n = 0; n < count; ++n) {
        const double t = static_cast<double>(n + 1) / kRate;
        const double fc = std::clamp(nz.center(t), 40.0, 9000.0);
        const double g = std::tan(kPi * fc / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        double v = rng.next();
        for (int st = 0; st < stages; ++st) {
            const double v3 = v - ic2[st];
            const double v1 = a1 * ic1[st] + a2 * v3;
            const double v2 = ic2[st] + a2 * ic1[st] + a3 * v3;
            ic1[st] = 2.0 * v1 - ic1[st];
            ic2[st] = 2.0 * v2 - ic2[st];
            v = v1 * k; // unity gain at the centre frequency
        }
        out[first + n] += nz.gain * envAt(nz.env, t, nz.dur) * v;
    }
}

// ---------------------------------------------------------------------------
// Finishing: DC block and a guaranteed end fade; the level is set afterwards.
void finish(Buffer& buf, double fadeOut = 0.010) {
    // One-pole DC blocker (~12 Hz).
    const double r = 1.0 - kTwoPi * 12.0 / kRate;
    double xPrev = 0.0, yPrev = 0.0;
    for (double& x : buf) {
        const double y = x - xPrev + r * yPrev;
        xPrev = x;
        yPrev = y;
        x = y;
    }
    const int fadeN = std::min<int>(samplesFor(fadeOut), static_cast<int>(buf.size()));
    for (int i = 0; i < fadeN; ++i) {
        const std::size_t idx = buf.size() - 1 - static_cast<std::size_t>(i);
        buf[idx] *= smoothStep(static_cast<double>(i) / fadeN);
    }
}

// ---------------------------------------------------------------------------
// Loudness (see the top of the file).

// One biquad section, direct form I.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K filter's two stages, designed for kRate from their analogue prototypes.
Buffer kWeighted(const Buffer& in) {
    const double shelfHz = 1681.974450955533, shelfDb = 3.999843853973347;
    const double shelfQ = 0.7071752369554196;
    double k = std::tan(kPi * shelfHz / kRate);
    const double vh = std::pow(10.0, shelfDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    Biquad shelf{(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0,
                 (vh - vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                 (1.0 - k / shelfQ + k * k) / a0};
    const double highPassHz = 38.13547087602444, highPassQ = 0.5003270373238773;
    k = std::tan(kPi * highPassHz / kRate);
    a0 = 1.0 + k / highPassQ + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / highPassQ + k * k) / a0};
    Buffer out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = highPass(shelf(in[i]));
    return out;
}

// Loudness in dB; -inf for silence.
double loudnessDb(const Buffer& buf) {
    const Buffer w = kWeighted(buf);
    const std::size_t frame = kRate / 100;
    std::vector<double> meanSquares;
    for (std::size_t at = 0; at + frame <= w.size(); at += frame) {
        double sum = 0.0;
        for (std::size_t i = at; i < at + frame; ++i) sum += w[i] * w[i];
        meanSquares.push_back(sum / static_cast<double>(frame));
    }
    const double loudest =
        meanSquares.empty() ? 0.0 : *std::max_element(meanSquares.begin(), meanSquares.end());
    if (loudest <= 0.0) return -HUGE_VAL;
    double sum = 0.0;
    int kept = 0;
    for (double ms : meanSquares) {
        if (ms >= loudest * 1e-3) { // within 30 dB of the loudest frame
            sum += ms;
            ++kept;
        }
    }
    return 10.0 * std::log10(sum / kept);
}

double peakDb(const Buffer& buf) {
    double peak = 0.0;
    for (double x : buf) peak = std::max(peak, std::fabs(x));
    return 20.0 * std::log10(peak);
}

// Scales the sound to `targetDb`; false when its peak would then exceed kPeakLimit.
bool setLoudness(Buffer& buf, double targetDb) {
    const double loudness = loudnessDb(buf);
    if (!std::isfinite(loudness)) return true; // silence stays silence
    const double gain = std::pow(10.0, (targetDb - loudness) / 20.0);
    for (double& x : buf) x *= gain;
    return peakDb(buf) <= kPeakLimit;
}

void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xffff));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& path, const Buffer& buf) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(buf.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVE";
    bytes += "fmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, kRate);
    put32(bytes, kRate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (double x : buf) {
        const long v = std::clamp(std::lround(x * 32767.0), -32767L, 32767L);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

FreqFn constant(double hz) {
    return [hz](double) { return hz; };
}

// Exponential glide from a to b over `time` seconds, then holds b.
FreqFn glide(double a, double b, double time) {
    return [a, b, time](double t) {
        const double x = std::min(t / time, 1.0);
        return a * std::pow(b / a, x);
    };
}

// ---------------------------------------------------------------------------
// Melody helper: a monophonic line of notes given in MIDI numbers (0 = rest)
// and lengths in beats.
struct Step {
    int note;
    double beats;
};

struct LineStyle {
    double beat = 0.2;    // seconds per beat
    double legato = 0.86; // fraction of the slot that sounds
    double duty = 0.5;
    double gain = 1.0;
    Env env{0.003, 0.30, 0.55, 0.014};
};

// Renders the line; returns the end time of the last slot.
double renderLine(Buffer& out, double start, const std::vector<Step>& steps, const LineStyle& st) {
    double t = start;
    for (const Step& s : steps) {
        const double slot = s.beats * st.beat;
        if (s.note > 0) {
            Tone tone;
            tone.start = t;
            tone.dur = slot * st.legato;
            tone.freq = constant(midiHz(s.note));
            tone.duty = st.duty;
            tone.gain = st.gain;
            tone.env = st.env;
            renderTone(out, tone);
        }
        t += slot;
    }
    return t;
}

// Note names used by the tunes below.
enum : int {
    G3 = 55,
    C4 = 60,
    E4 = 64,
    F4 = 65,
    G4 = 67,
    A4 = 69,
    B4 = 71,
    C5 = 72,
    D5 = 74,
    E5 = 76,
    F5 = 77,
    G5 = 79,
    A5 = 81,
    B5 = 83,
    C6 = 84,
    D6 = 86,
    E6 = 88,
    F6 = 89,
    G6 = 91,
    A6 = 93,
    B6 = 95,
    C7 = 96,
};

// ---------------------------------------------------------------------------
// The column notes.  Seven bands of four; in play a band is heard in the
// order Note(b+2), Note(b+3), Note(b+4), Note(b+1), so each figure below is
// listed in that playing order.  Bands climb with the score.
struct Band {
    int root;
    std::array<int, 4> figure; // semitones above root, in playing order
};

constexpr std::array<Band, 7> kBands{{
    {C5, {0, 4, 7, 4}},  // C E G E      rocking triad
    {D5, {0, 7, 4, 7}},  // D A F# A     wider rock
    {E5, {0, 2, 4, 7}},  // E F# G# B    little run up
    {F5, {0, 4, 7, 9}},  // F A C D      run with a sixth on top
    {G5, {0, 7, 9, 7}},  // G D E D      fifth-and-sixth bounce
    {A5, {0, 4, 7, 12}}, // A C# E A     arpeggio to the octave
    {C6, {12, 7, 4, 7}}, // C G E G      sparkling descent from the top
}};

Buffer columnNote(int band, int midi) {
    Buffer buf;
    Tone t;
    t.start = 0.0;
    t.dur = 0.200 - 0.008 * band; // higher bands are a touch shorter (faster play)
    t.freq = constant(midiHz(midi));
    t.duty = 0.5;
    t.env = Env{0.003, 0.075, 0.18, 0.030};
    renderTone(buf, t);
    finish(buf, 0.004);
    return buf;
}

// ---------------------------------------------------------------------------
// Tunes.

// Intro theme, four bars in C major with a sparse bass on each downbeat.
Buffer startTune() {
    Buffer buf;
    const std::vector<Step> melody{
        {C5, 2}, {E5, 1}, {G5, 1}, {C6, 2}, {G5, 1}, {E5, 1}, {F5, 2}, {A5, 1},
        {F5, 1}, {E5, 1}, {D5, 1}, {C5, 1}, {D5, 1}, {E5, 2}, {G5, 1}, {E5, 1},
        {D5, 2}, {G4, 1}, {B4, 1}, {D5, 1}, {F5, 1}, {E5, 1}, {D5, 1},
    };
    LineStyle st;
    st.beat = 0.2;
    const double end = renderLine(buf, 0.0, melody, st);

    // Final note rings out to the end of the theme.
    const double total = 6.7;
    Tone last;
    last.start = end;
    last.dur = total - end;
    last.freq = constant(midiHz(C5));
    last.env = Env{0.003, 0.35, 0.25, 0.12};
    renderTone(buf, last);

    // Bass: one short pluck per bar, plus the closing note under the last C.
    const std::array<int, 5> bass{C4, F4, E4, G3, C4};
    const std::array<double, 5> bassAt{0.0, 1.6, 3.2, 4.8, end};
    for (int i = 0; i < 5; ++i) {
        Tone b;
        b.start = bassAt[i];
        b.dur = i == 4 ? total - b.start : 0.34;
        b.freq = constant(midiHz(bass[i]));
        b.gain = 0.45;
        b.env = i == 4 ? Env{0.003, 0.3, 0.2, 0.12} : Env{0.003, 0.12, 0.3, 0.03};
        renderTone(buf, b);
    }
    buf.resize(samplesFor(total), 0.0);
    finish(buf, 0.02);
    return buf;
}

// First stage celebration: a quick fanfare with triplet pickups.
Buffer jingle1() {
    Buffer buf;
    LineStyle st;
    st.beat = 0.09;
    st.legato = 0.82;
    st.env = Env{0.003, 0.25, 0.6, 0.012};
    const std::vector<Step> line{
        {G5, 1}, {C6, 1}, {E6, 1}, {G6, 4}, {E6, 2}, {G6, 2}, {A6, 1}, {G6, 1}, {F6, 1},
        {E6, 1}, {D6, 4}, {B5, 1}, {C6, 1}, {D6, 1}, {E6, 2}, {C6, 2}, {D6, 2},
    };
    const double end = renderLine(buf, 0.0, line, st);
    const double total = end + 0.95;
    Tone top;
    top.start = end;
    top.dur = total - end;
    top.freq = constant(midiHz(C6));
    top.env = Env{0.003, 0.3, 0.3, 0.15};
    renderTone(buf, top);
    // The one place a second voice joins: a fifth under the last note.
    Tone under = top;
    under.freq = constant(midiHz(G5));
    under.gain = 0.5;
    renderTone(buf, under);
    buf.resize(samplesFor(total), 0.0);
    finish(buf, 0.02);
    return buf;
}

// Second stage celebration: steady bouncing eighths in a narrower pulse.
Buffer jingle2() {
    Buffer buf;
    LineStyle st;
    st.beat = 0.15;
    st.legato = 0.7;
    st.duty = 0.25;
    st.env = Env{0.003, 0.08, 0.35, 0.012};
    const std::vector<Step> line{
        {E5, 1}, {G5, 1}, {C6, 2}, {B5, 1}, {C6, 1}, {D6, 2}, {C6, 1},
        {D6, 1}, {E6, 2}, {G6, 1}, {E6, 1}, {C6, 2}, {D6, 1}, {B5, 1},
    };
    const double end = renderLine(buf, 0.0, line, st);
    const double total = end + 0.85;
    Tone top;
    top.start = end;
    top.dur = total - end;
    top.freq = constant(midiHz(C6));
    top.duty = 0.25;
    top.env = Env{0.003, 0.25, 0.3, 0.15};
    renderTone(buf, top);
    Tone low = top;
    low.freq = constant(midiHz(C5));
    low.duty = 0.5;
    low.gain = 0.5;
    renderTone(buf, low);
    buf.resize(samplesFor(total), 0.0);
    finish(buf, 0.02);
    return buf;
}

// Game over: a falling minor arpeggio, then a drooping, wobbling long note.
Buffer gameOver() {
    Buffer buf;
    LineStyle st;
    st.beat = 0.15;
    st.legato = 0.8;
    st.env = Env{0.003, 0.2, 0.6, 0.012};
    const std::vector<Step> line{{G5, 1}, {D5 + 1, 1}, {C5, 1}};
    const double end = renderLine(buf, 0.0, line, st) + 0.03;
    Tone droop;
    droop.start = end;
    droop.dur = 1.62 - end;
    const double a = midiHz(B4), b = midiHz(G4 - 1);
    droop.freq = [a, b](double t) {
        const double slide = a * std::pow(b / a, smoothStep((t - 0.12) / 0.75));
        const double depth = 0.025 * smoothStep(t / 0.4);
        return slide * (1.0 + depth * std::sin(kTwoPi * 6.5 * t));
    };
    droop.env = Env{0.004, 0.5, 0.35, 0.2};
    renderTone(buf, droop);
    buf.resize(samplesFor(1.62), 0.0);
    finish(buf, 0.02);
    return buf;
}

// Bird woken: a quick alarmed trill of rising chirps.
Buffer birdAlarm() {
    Buffer buf;
    const double total = 0.5;
    const int chirps = 6;
    const double slot = total / chirps;
    for (int i = 0; i < chirps; ++i) {
        Tone c;
        c.start = i * slot;
        c.dur = slot * 0.8;
        const double base = (i % 2 == 0) ? 2050.0 : 2450.0;
        c.freq = [base](double t) {
            // Fast rise then a little flick down: a chirp.
            const double up = base * (0.78 + 0.32 * smoothStep(t / 0.03));
            return up * (1.0 - 0.07 * smoothStep((t - 0.045) / 0.02));
        };
        c.duty = 0.3;
        c.env = Env{0.003, 0.04, 0.4, 0.012};
        renderTone(buf, c);
    }
    buf.resize(samplesFor(total), 0.0);
    finish(buf, 0.008);
    return buf;
}

// A fall: a falling sweep with a slight tumble.
Buffer fall() {
    Buffer buf;
    Tone t;
    t.dur = 0.37;
    t.freq = [](double x) {
        const double base = 1500.0 * std::pow(170.0 / 1500.0, std::pow(x / 0.37, 0.8));
        return base * (1.0 + 0.035 * std::sin(kTwoPi * 22.0 * x));
    };
    t.env = Env{0.003, 0.0, 1.0, 0.05};
    t.ampMod = [](double x) { return 1.0 - 0.35 * (x / 0.37); };
    renderTone(buf, t);
    finish(buf, 0.006);
    return buf;
}

// Reward blink: a bright two-step blip.
Buffer chance() {
    Buffer buf;
    Tone a;
    a.dur = 0.045;
    a.freq = constant(midiHz(E6));
    a.duty = 0.25;
    a.env = Env{0.002, 0.0, 1.0, 0.006};
    renderTone(buf, a);
    Tone b;
    b.start = 0.045;
    b.dur = 0.135;
    b.freq = constant(midiHz(B6));
    b.duty = 0.25;
    b.env = Env{0.002, 0.045, 0.2, 0.03};
    renderTone(buf, b);
    finish(buf, 0.005);
    return buf;
}

// Hop: a quick rising square sweep.
Buffer jump() {
    Buffer buf;
    Tone t;
    t.dur = 0.11;
    t.freq = glide(520.0, 1400.0, 0.08);
    t.env = Env{0.003, 0.06, 0.5, 0.025};
    renderTone(buf, t);
    finish(buf, 0.004);
    return buf;
}

// Hammer swing that meets nothing: a light, airy swish and no more, so that
// the hit it usually leads into stays the stronger sound.
Buffer hammerSwing() {
    Buffer buf;
    Noise w;
    w.dur = 0.13;
    w.center = glide(4200.0, 1900.0, 0.13);
    w.q = 1.8;
    w.stages = 2;
    w.env = Env{0.03, 0.0, 1.0, 0.085};
    w.seed = 0x2545F491u;
    renderNoise(buf, w);
    finish(buf, 0.004);
    return buf;
}

// Hammer hit: a bright, hard, short knock.  Its body decays slowly enough, and
// its click is mild enough, for it to reach the common loudness within the peak
// limit.
Buffer hammerHit() {
    Buffer buf;
    Tone t;
    t.dur = 0.085;
    t.freq = glide(1760.0, 880.0, 0.025);
    t.duty = 0.3;
    t.env = Env{0.0015, 0.035, 0.2, 0.02};
    renderTone(buf, t);
    Noise click;
    click.dur = 0.03;
    click.center = constant(3200.0);
    click.q = 1.2;
    click.gain = 0.5;
    click.env = Env{0.0008, 0.006, 0.0, 0.01};
    click.seed = 0x9E3779B9u;
    renderNoise(buf, click);
    finish(buf, 0.004);
    return buf;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth-sounds OUTDIR\n";
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "synth-sounds: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }

    std::vector<std::pair<std::string, Buffer>> files;
    files.emplace_back("Chance.wav", chance());
    files.emplace_back("Hammer1.wav", hammerSwing());
    files.emplace_back("Hammer2.wav", hammerHit());
    files.emplace_back("Jingle1.wav", jingle1());
    files.emplace_back("Jingle2.wav", jingle2());
    files.emplace_back("Jump.wav", jump());
    files.emplace_back("Miss1.wav", birdAlarm());
    files.emplace_back("Miss2.wav", fall());
    files.emplace_back("Over.wav", gameOver());
    files.emplace_back("Start.wav", startTune());

    // Note(b+1) is the last of the band's playing order, Note(b+2..b+4) the first three.
    for (int band = 0; band < static_cast<int>(kBands.size()); ++band) {
        const Band& bd = kBands[band];
        for (int col = 0; col < 4; ++col) {
            const int playPos = (col + 3) % 4; // col 0 -> 3, col 1 -> 0, ...
            const int midi = bd.root + bd.figure[playPos];
            files.emplace_back("Note" + std::to_string(band * 4 + col + 1) + ".wav",
                               columnNote(band, midi));
        }
    }

    for (auto& [name, buf] : files) {
        const double target = name == "Hammer1.wav" ? kLoudness - kSwingBelowHit : kLoudness;
        if (!setLoudness(buf, target)) {
            std::cerr << "synth-sounds: " << name << " peaks at " << peakDb(buf) << " dBFS at "
                      << target << " dB loudness, over the " << kPeakLimit << " dBFS limit\n";
            return 1;
        }
        if (!writeWav(outDir / name, buf)) {
            std::cerr << "synth-sounds: cannot write " << (outDir / name) << "\n";
            return 1;
        }
    }
    return 0;
}
