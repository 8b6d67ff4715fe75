/*
 * Composes the background tune note by note and encodes it to MP3 in memory. The chord and lead
 * tables drive one pass over the bars, which mixes lead, arpeggio, bass and drums into a single
 * Synth buffer. That buffer becomes 16-bit mono samples, which LAME compresses before the result
 * is added to the asset set. Synthesis and encoder share kRate, so pitch and tempo depend on both
 * using the same value.
 */
#include <lame/lame.h>

#include <stdexcept>
#include <vector>

#include "Audio.h"
#include "Synth.h"

namespace assetgen {
namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr int kBars = 16;      // 32 seconds, then it loops

enum Chord { Am, F, C, G, E };

const Chord kChords[kBars] = {Am, F, C, G, Am, F, G, E, F, G, Am, Am, F, G, C, E};

// Eighth notes of the lead: a MIDI note, 0 for a rest, -1 to hold the previous note.
const int kLead[kBars][8] = {
    {69, -1, 72, -1, 76, -1, 74, 72}, {72, -1, 69, -1, 65, -1, 67, 69}, {67, -1, 72, -1, 76, -1, 79, 76},
    {74, -1, -1, 71, 67, -1, 0, 0},   {69, -1, 72, -1, 76, -1, 81, 79}, {77, -1, 76, 74, 72, -1, 69, -1},
    {71, -1, 74, -1, 79, -1, 77, 74}, {76, -1, -1, -1, 71, -1, 68, -1}, {81, -1, 79, -1, 77, -1, 76, -1},
    {79, -1, 77, -1, 74, -1, 71, -1}, {72, 74, 76, -1, 81, -1, 76, -1}, {84, -1, 83, 81, 79, -1, 76, -1},
    {77, -1, 81, -1, 84, -1, 81, 77}, {79, -1, 83, -1, 86, -1, 83, 79}, {84, -1, -1, 79, 76, -1, 72, -1},
    {76, -1, 80, -1, 83, -1, 80, -1},
};

struct ChordNotes {
    int bass;
    int tones[3];
};

// The chord tones are voiced to stay between MIDI notes 53 and 64, so C is stacked as G, C, E (55,
// 60, 64) and the arpeggio doesn't leap between bars. The return after the switch covers a value
// outside the enum.
ChordNotes notesOf(Chord c) {
    switch (c) {
        case Am:
            return {45, {57, 60, 64}};
        case F:
            return {41, {53, 57, 60}};
        case C:
            return {48, {55, 60, 64}};
        case G:
            return {43, {55, 59, 62}};
        case E:
            return {40, {56, 59, 64}};
    }
    return {45, {57, 60, 64}};
}

std::vector<std::int16_t> composeLoop() {
    // Four beats of 0.5 s make a 2 s bar, so 16 bars fill the 32 s buffer exactly.
    const double barLen = 4 * kBeat;
    Synth s(kRate, kBars * barLen);
    const Envelope lead{0.004, 0.2, 0.55, 0.04};
    const Envelope pluck{0.002, 0.07, 0.15, 0.02};
    const Envelope bass{0.003, 0.15, 0.6, 0.03};
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * barLen;
        const ChordNotes ch = notesOf(kChords[bar]);
        // lead
        for (int i = 0; i < 8; ++i) {
            const int n = kLead[bar][i];
            // Holds are skipped here because the note before them has already counted them into
            // its length. The count stops at the bar line, so a -1 opening a bar would be silent.
            if (n <= 0) continue;
            int len = 1;
            while (i + len < 8 && kLead[bar][i + len] == -1) ++len;
            // A note plus one hold lasts 2 * 0.5 / 2 - 0.02 = 0.48 s; the 20 ms gap separates
            // repeated notes.
            const double dur = len * kBeat / 2 - 0.02;
            // The second half of the tune switches to a narrower pulse, and only notes of three
            // eighths or more get vibrato.
            s.tone(t0 + i * kBeat / 2, dur, midiHz(n), midiHz(n), Wave::Square, 0.16, lead,
                   bar >= 8 ? 0.25 : 0.5, len >= 3 ? 5.5 : 0, 0.006);
        }
        // arpeggio in sixteenths
        for (int i = 0; i < 16; ++i) {
            // Every second group of three plays an octave higher: A minor runs 57, 60, 64, 69, 72,
            // 76 and starts again. Sixteen steps don't divide by six, so the bar ends on 69.
            const int n = ch.tones[i % 3] + ((i / 3) % 2 ? 12 : 0);
            s.tone(t0 + i * kBeat / 4, kBeat / 4 - 0.01, midiHz(n), midiHz(n), Wave::Square, 0.05, pluck,
                   0.125);
        }
        // bass in eighths, octave jumps on the off-beats
        for (int i = 0; i < 8; ++i) {
            const int n = ch.bass + (i % 2 ? 12 : 0);
            s.tone(t0 + i * kBeat / 2, kBeat / 2 - 0.03, midiHz(n), midiHz(n), Wave::Triangle, 0.32, bass);
        }
        // drums
        for (int beat = 0; beat < 4; ++beat) {
            const double tb = t0 + beat * kBeat;
            if (beat % 2 == 0) {
                s.tone(tb, 0.14, 130, 42, Wave::Sine, 0.55, {0.001, 0.07, 0.0, 0.02});
                s.noise(tb, 0.03, 4000, 1000, 0.08, {0.001, 0.02, 0.0, 0.01});
            } else {
                s.noise(tb, 0.13, 5000, 2500, 0.22, {0.001, 0.06, 0.0, 0.03});
                s.tone(tb, 0.08, 220, 160, Wave::Triangle, 0.15, {0.001, 0.04, 0.0, 0.02});
            }
            for (int h = 0; h < 2; ++h)
                s.noise(tb + h * kBeat / 2, 0.025, 11000, 9000, h ? 0.05 : 0.07, {0.001, 0.012, 0.0, 0.005});
            // a fill at the end of every fourth bar
            if (bar % 4 == 3 && beat == 3)
                for (int k = 0; k < 4; ++k)
                    s.noise(tb + k * kBeat / 4, 0.06, 3000 + k * 500, 1500, 0.14, {0.001, 0.04, 0.0, 0.02});
        }
    }
    // The gain drives the mix into the tanh curve of pcm16, so stacked voices are squeezed rather
    // than clipped.
    return s.pcm16(1.4);
}

std::vector<unsigned char> encodeMp3(const std::vector<std::int16_t>& pcm) {
    lame_global_flags* gf = lame_init();
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 5);
    // Without the info frame and ID3 tags, the output is just what the encode and flush calls
    // return.
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_init_params failed");
    }
    // LAME's documented worst case is 1.25 bytes per sample plus 7200, here 1,771,200 bytes for
    // 1,411,200 samples.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200);
    std::vector<short> left(pcm.begin(), pcm.end());
    const int n = lame_encode_buffer(gf, left.data(), left.data(), static_cast<int>(left.size()), out.data(),
                                     static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_encode_buffer failed");
    }
    // Flushing writes the frames LAME still holds, right after the first n bytes. The encoder is
    // closed before m is checked, so the failure path releases it too.
    const int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(gf);
    if (m < 0) throw std::runtime_error("lame_encode_flush failed");
    out.resize(static_cast<size_t>(n + m));
    return out;
}

}  // namespace

void makeMusic(AssetSet& out) {
    out.addFile("GamePlay_Background_BGM.mp3", encodeMp3(composeLoop()));
}

}  // namespace assetgen
