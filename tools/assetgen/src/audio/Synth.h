#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// Envelope of one voice: linear attack, exponential-style decay to the sustain level, release.
struct Envelope {
    double attack = 0.002;
    double decay = 0.08;
    double sustain = 0.6;
    double release = 0.05;
};

// A tiny chiptune synthesiser writing into a mono float buffer.
class Synth {
public:
    explicit Synth(int sampleRate, double seconds);

    int sampleRate() const { return rate_; }
    double length() const { return static_cast<double>(buf_.size()) / rate_; }

    // A voice from `start` for `dur` seconds, pitch gliding from f0 to f1 (exponentially).
    void tone(double start, double dur, double f0, double f1, Wave wave, double volume, Envelope env = {},
              double duty = 0.5, double vibratoHz = 0, double vibratoDepth = 0);
    // Noise whose "pitch" (how often the generator steps) glides from f0 to f1.
    void noise(double start, double dur, double f0, double f1, double volume, Envelope env = {});

    // Soft limiter and 16-bit PCM samples.
    std::vector<std::int16_t> pcm16(double gain = 1.0) const;
    const std::vector<float>& samples() const { return buf_; }

private:
    int rate_;
    std::vector<float> buf_;
    std::uint32_t lfsr_ = 0xACE1u;
};

// A RIFF/WAVE file of 16-bit mono PCM.
std::vector<unsigned char> wavFile(const std::vector<std::int16_t>& pcm, int sampleRate);

}  // namespace assetgen
