/*
 * A small software synthesiser that mixes into one fixed-length mono buffer. Tones and noise
 * bursts add their samples to what is already there, so layers can be laid down in any time order.
 * Converting to 16-bit samples comes last, as it reads only what has been mixed so far. A separate
 * function wraps such samples in a WAV header.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Synth::Synth(int sampleRate, double seconds)
    : rate_(sampleRate), buf_(static_cast<size_t>(seconds * sampleRate)) {}

namespace {

// Rises linearly through the attack, then decays exponentially towards sustain. The release is a
// multiplier counted back from the end of the note, so it also shortens an attack it overlaps:
// with a 0.01 s release, 5 ms before the end the level is halved.
double envelopeAt(const Envelope& e, double t, double dur) {
    double a = 1.0;
    if (t < e.attack) {
        a = t / e.attack;
    } else {
        const double d = t - e.attack;
        a = e.sustain + (1.0 - e.sustain) * std::exp(-d / std::max(1e-4, e.decay));
    }
    const double rel = dur - t;
    if (rel < e.release) a *= std::max(0.0, rel / e.release);
    return a;
}

}  // namespace

void Synth::tone(double start, double dur, double f0, double f1, Wave wave, double volume, Envelope env,
                 double duty, double vibratoHz, double vibratoDepth) {
    const size_t s0 = static_cast<size_t>(start * rate_);
    const size_t n = static_cast<size_t>(dur * rate_);
    double phase = 0;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double k = dur > 0 ? t / dur : 0;
        // Equal times give equal pitch ratios. Both frequencies must be positive, since the ratio
        // divides by f0.
        double f = f0 * std::pow(f1 / f0, k);
        if (vibratoHz > 0) f *= 1.0 + vibratoDepth * std::sin(2 * M_PI * vibratoHz * t);
        // Accumulating phase instead of computing it from t keeps the wave continuous while the
        // frequency changes.
        phase += f / rate_;
        phase -= std::floor(phase);
        double v = 0;
        switch (wave) {
            case Wave::Square:
                v = phase < duty ? 1.0 : -1.0;
                break;
            case Wave::Triangle:
                v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                break;
            case Wave::Sine:
                v = std::sin(2 * M_PI * phase);
                break;
            case Wave::Noise:
                v = 0;
                break;
        }
        buf_[s0 + i] += static_cast<float>(v * volume * envelopeAt(env, t, dur));
    }
}

void Synth::noise(double start, double dur, double f0, double f1, double volume, Envelope env) {
    const size_t s0 = static_cast<size_t>(start * rate_);
    const size_t n = static_cast<size_t>(dur * rate_);
    double phase = 0;
    double value = 0;
    for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double k = dur > 0 ? t / dur : 0;
        const double f = f0 * std::pow(f1 / f0, k);
        phase += f / rate_;
        // The frequency is the shift register's clock, and the output holds its value between
        // steps. The loop allows several steps per sample. The register carries over between
        // calls, and it must never be zero or it would stay zero.
        while (phase >= 1.0) {
            phase -= 1.0;
            // 15-bit LFSR, the classic console noise channel
            const std::uint32_t bit = (lfsr_ ^ (lfsr_ >> 1)) & 1u;
            lfsr_ = (lfsr_ >> 1) | (bit << 14);
            value = (lfsr_ & 1u) ? 1.0 : -1.0;
        }
        buf_[s0 + i] += static_cast<float>(value * volume * envelopeAt(env, t, dur));
    }
}

std::vector<std::int16_t> Synth::pcm16(double gain) const {
    std::vector<std::int16_t> out(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i) {
        // tanh stays within -1 to 1, so no mix can overflow 16 bits: a sum of 1.0 becomes 22848.
        const double v = std::tanh(buf_[i] * gain);
        out[i] = static_cast<std::int16_t>(std::lround(v * 30000));
    }
    return out;
}

std::vector<unsigned char> wavFile(const std::vector<std::int16_t>& pcm, int sampleRate) {
    std::vector<unsigned char> out;
    // Shifting out bytes lowest first gives WAV's little-endian order on any host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // The RIFF size omits its own tag and size field: 44 header bytes minus 8.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace assetgen
