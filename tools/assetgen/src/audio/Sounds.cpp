/*
 * Synthesises the game's sound effects as short recipes of tones and noise bursts. For each
 * effect, add creates a fresh Synth of the stated length, lets the recipe mix its layers into it,
 * and stores the result as a WAV file in the asset set. Layers overlap freely because Synth sums
 * them, and the arpeggio and explosion helpers cover shapes that several recipes share. Times are
 * in seconds from the start of the effect, and pitches are in hertz or converted from MIDI notes.
 */
#include <functional>
#include <string>

#include "Audio.h"
#include "Synth.h"

namespace assetgen {
namespace {

constexpr int kRate = 22050;

// The presets differ mainly in the level they settle at after the attack: kBlip and kBoom fade
// towards silence, kPluck drops to 0.2 and kHold stays near 0.8. The last value is the fade at the
// end of the note.
const Envelope kBlip{0.002, 0.05, 0.0, 0.01};
const Envelope kPluck{0.002, 0.12, 0.2, 0.03};
const Envelope kHold{0.005, 0.3, 0.8, 0.05};
const Envelope kBoom{0.002, 0.25, 0.0, 0.05};

using Recipe = std::function<void(Synth&)>;

// Rendering and the WAV header must use the same kRate, or the effect would play at the wrong
// pitch and speed. The recipe runs before add returns, so it may safely capture by reference.
void add(AssetSet& out, const std::string& name, double seconds, const Recipe& recipe, double gain = 1.0) {
    Synth s(kRate, seconds);
    recipe(s);
    out.addFile(name, wavFile(s.pcm16(gain), kRate));
}

// Notes start every step seconds and ring for 1.1 steps, so each slightly overlaps the next. A
// positive last gives the final note its own length and the sustained envelope; otherwise it is
// plucked like the rest.
void arpeggio(Synth& s, double start, double step, std::initializer_list<int> notes, Wave w, double vol,
              double duty = 0.5, double last = 0) {
    double t = start;
    size_t i = 0;
    for (int n : notes) {
        const bool final = ++i == notes.size();
        const double d = final && last > 0 ? last : step * 1.1;
        s.tone(t, d, midiHz(n), midiHz(n), w, vol, final && last > 0 ? kHold : kPluck, duty);
        t += step;
    }
}

// A falling noise rumble over a sine dropping from 110 to 35 Hz. Decay times scale with dur, so a
// longer blast fades more slowly: 0.45 s gives the noise a decay of about 0.16 s.
void explosion(Synth& s, double start, double dur, double vol) {
    s.noise(start, dur, 3000, 200, vol, {0.002, dur * 0.35, 0.0, 0.05});
    s.tone(start, dur * 0.8, 110, 35, Wave::Sine, vol * 0.9, {0.002, dur * 0.3, 0.0, 0.05});
}

}  // namespace

// The seconds passed to add must cover the latest start plus duration in the recipe, because Synth
// drops whatever falls beyond its buffer. Lengthening a layer may therefore mean lengthening the
// effect.
void makeSounds(AssetSet& out) {
    // interface
    add(out, "Sound_Button.wav", 0.07,
        [](Synth& s) { s.tone(0, 0.06, 880, 880, Wave::Square, 0.35, kBlip, 0.25); });
    add(out, "Sound_BackButton.wav", 0.12, [](Synth& s) {
        s.tone(0, 0.05, 784, 784, Wave::Square, 0.3, kBlip, 0.25);
        s.tone(0.05, 0.06, 523, 523, Wave::Square, 0.3, kBlip, 0.25);
    });
    add(out, "Sound_ChSelectButton.wav", 0.2, [](Synth& s) {
        arpeggio(s, 0, 0.05, {72, 76, 79, 84}, Wave::Square, 0.28, 0.25);
    });
    add(out, "Sound_StartButton.wav", 0.45, [](Synth& s) {
        s.tone(0, 0.15, 300, 1200, Wave::Square, 0.25, kPluck, 0.5);
        // Starts 30 ms before the sweep ends so the two join. The last note begins at 0.24 s and
        // holds 0.2 s, ending just inside the 0.45 s buffer.
        arpeggio(s, 0.12, 0.06, {72, 79, 84}, Wave::Square, 0.3, 0.25, 0.2);
    });
    add(out, "Sound_Title.wav", 0.9, [](Synth& s) {
        arpeggio(s, 0, 0.09, {60, 64, 67, 72, 76}, Wave::Square, 0.28, 0.5, 0.45);
        // The same run an octave lower, kept in step by using the same timing. Both final notes
        // start at 0.36 s and end at 0.81 s.
        arpeggio(s, 0, 0.09, {48, 52, 55, 60, 64}, Wave::Triangle, 0.35, 0.5, 0.45);
    });
    add(out, "Sound_NoPurchase.wav", 0.3, [](Synth& s) {
        s.tone(0, 0.1, 196, 196, Wave::Square, 0.35, kPluck, 0.5);
        s.tone(0.14, 0.14, 147, 147, Wave::Square, 0.35, kPluck, 0.5);
    });
    add(out, "Sound_Coin.wav", 0.25, [](Synth& s) {
        s.tone(0, 0.06, midiHz(83), midiHz(83), Wave::Square, 0.3, kBlip, 0.5);
        // A fourth above the first note, starting exactly when that one stops.
        s.tone(0.06, 0.17, midiHz(88), midiHz(88), Wave::Square, 0.3, {0.002, 0.1, 0.0, 0.02}, 0.5);
    });
    add(out, "Sound_ChPopEf.wav", 0.12,
        [](Synth& s) { s.tone(0, 0.1, 350, 1400, Wave::Square, 0.3, kPluck, 0.25); });
    add(out, "Sound_GatherGage.wav", 0.9, [](Synth& s) {
        // With a sustain of 1 the decay time has no effect: the level stays full from the end of
        // the attack until the 0.1 s release. The noise below uses a 0.3 s attack, so it swells in
        // behind the tone.
        s.tone(0, 0.85, 180, 1400, Wave::Square, 0.18, {0.05, 1.0, 1.0, 0.1}, 0.125, 14, 0.03);
        s.noise(0, 0.85, 800, 6000, 0.12, {0.3, 1.0, 1.0, 0.1});
    });
    add(out, "Sound_Specialp.wav", 0.5, [](Synth& s) {
        arpeggio(s, 0, 0.04, {72, 76, 79, 84, 88, 91, 96}, Wave::Square, 0.22, 0.25, 0.2);
        s.noise(0, 0.4, 4000, 9000, 0.06, {0.01, 0.2, 0.0, 0.1});
    });
    add(out, "Sound_NotCapsule.wav", 0.3, [](Synth& s) {
        // The vibrato swings the pitch 8 percent either way, 30 times a second, which makes a
        // rough buzz. The saw below stays 3 Hz above the unmodulated glide and has no vibrato.
        s.tone(0, 0.28, 160, 120, Wave::Square, 0.35, kHold, 0.5, 30, 0.08);
        s.tone(0, 0.28, 163, 123, Wave::Saw, 0.15, kHold);
    });

    // intro
    add(out, "Sound_IntroText.wav", 0.04, [](Synth& s) {
        s.noise(0, 0.025, 6000, 3000, 0.25, kBlip);
        s.tone(0, 0.02, 1800, 1800, Wave::Square, 0.08, kBlip, 0.25);
    });
    add(out, "Sound_IntroBlock.wav", 0.45, [](Synth& s) {
        s.tone(0, 0.35, 130, 45, Wave::Sine, 0.8, kBoom);
        s.noise(0, 0.3, 2000, 300, 0.35, kBoom);
        s.tone(0.02, 0.12, 880, 700, Wave::Square, 0.06, kBlip, 0.125);
    });
    add(out, "Sound_IntroBottom.wav", 0.8, [](Synth& s) {
        s.noise(0, 0.75, 500, 150, 0.4, {0.02, 0.5, 0.3, 0.2});
        s.tone(0, 0.7, 60, 40, Wave::Triangle, 0.5, {0.02, 0.5, 0.3, 0.2});
    });

    // play
    add(out, "Sound_BloackStart.wav", 0.4, [](Synth& s) {
        s.tone(0, 0.3, 150, 50, Wave::Sine, 0.7, kBoom);
        s.noise(0, 0.15, 3000, 800, 0.25, kBoom);
        s.tone(0.01, 0.2, 1240, 1180, Wave::Square, 0.08, kPluck, 0.125);
    });
    add(out, "Sound_BlockMove.wav", 0.12, [](Synth& s) {
        s.tone(0, 0.1, 110, 70, Wave::Triangle, 0.45, kBlip);
        s.noise(0, 0.05, 1500, 600, 0.12, kBlip);
    });
    add(out, "Sound_StartTime.wav", 0.2,
        [](Synth& s) { s.tone(0, 0.18, 880, 880, Wave::Square, 0.3, kPluck, 0.5); });
    add(out, "Sound_CapsuleChange.wav", 0.15, [](Synth& s) {
        // Two clicks 60 ms apart, the second joined by a short rising tone.
        s.noise(0, 0.02, 8000, 5000, 0.3, kBlip);
        s.noise(0.06, 0.03, 6000, 3000, 0.3, kBlip);
        s.tone(0.06, 0.06, 1320, 1500, Wave::Square, 0.12, kBlip, 0.25);
    });
    add(out, "Sound_Shoot.wav", 0.16, [](Synth& s) {
        s.tone(0, 0.12, 1400, 260, Wave::Square, 0.3, kPluck, 0.25);
        s.noise(0, 0.06, 9000, 2000, 0.18, kBlip);
    });
    add(out, "Sound_Break.wav", 0.35, [](Synth& s) {
        s.noise(0, 0.32, 5000, 400, 0.45, {0.001, 0.12, 0.0, 0.05});
        s.tone(0, 0.18, 220, 90, Wave::Square, 0.2, kPluck, 0.5);
        s.tone(0.03, 0.1, 1600, 1900, Wave::Square, 0.08, kBlip, 0.125);
    });
    add(out, "Sound_Die.wav", 0.9, [](Synth& s) {
        // Glides are geometric, so halfway through, at 0.4 s, the pitch is about 269 Hz rather
        // than the arithmetic middle of 385.
        s.tone(0, 0.8, 660, 110, Wave::Square, 0.3, {0.005, 0.6, 0.4, 0.1}, 0.5, 9, 0.04);
        s.noise(0, 0.2, 2000, 500, 0.2, kBoom);
    });
    add(out, "Sound_GameOver.wav", 1.9, [](Synth& s) {
        const int melody[] = {67, 66, 65, 64, 60};
        for (int i = 0; i < 5; ++i) {
            // Notes start 0.24 s apart and last 0.22 s, leaving a 20 ms gap. The fifth starts at
            // 0.96 s and holds until 1.76 s, within the 1.9 s buffer.
            const double d = i == 4 ? 0.8 : 0.22;
            s.tone(i * 0.24, d, midiHz(melody[i]), midiHz(melody[i]), Wave::Square, 0.28,
                   i == 4 ? kHold : kPluck, 0.5, i == 4 ? 6 : 0, 0.01);
            s.tone(i * 0.24, d, midiHz(melody[i] - 12), midiHz(melody[i] - 12), Wave::Triangle, 0.35,
                   i == 4 ? kHold : kPluck);
        }
    });

    // specials
    add(out, "Sound_Ch0_0.wav", 0.7, [](Synth& s) {
        s.tone(0, 0.65, 200, 1100, Wave::Square, 0.22, {0.02, 1, 1, 0.05}, 0.25, 18, 0.04);
    });
    add(out, "Sound_Ch0_1.wav", 0.5, [](Synth& s) {
        s.tone(0, 0.3, 1200, 150, Wave::Square, 0.3, kPluck, 0.5);
        explosion(s, 0, 0.45, 0.4);
    });
    add(out, "Sound_Ch1_0.wav", 0.8, [](Synth& s) {
        s.tone(0, 0.75, 400, 2000, Wave::Sine, 0.3, {0.05, 1, 1, 0.05}, 0.5, 22, 0.05);
        // Both glides rise fivefold, so the square stays 0.5 percent above the sine's centre pitch
        // all the way.
        s.tone(0, 0.75, 402, 2010, Wave::Square, 0.08, {0.05, 1, 1, 0.05}, 0.125);
    });
    add(out, "Sound_Ch1_1.wav", 0.9, [](Synth& s) {
        s.tone(0, 0.85, 110, 90, Wave::Saw, 0.35, {0.01, 0.5, 0.8, 0.2}, 0.5, 40, 0.05);
        // Exactly an octave above the saw, with the same vibrato and envelope, so the two layers
        // move as one.
        s.tone(0, 0.85, 220, 180, Wave::Square, 0.15, {0.01, 0.5, 0.8, 0.2}, 0.25, 40, 0.05);
        s.noise(0, 0.85, 3000, 2000, 0.1, {0.01, 0.5, 0.8, 0.2});
    });
    add(out, "Sound_Ch2_0.wav", 0.3, [](Synth& s) {
        s.noise(0, 0.03, 7000, 5000, 0.3, kBlip);
        s.tone(0.06, 0.2, 1000, 1000, Wave::Sine, 0.3, kPluck);
    });
    add(out, "Sound_Ch2_1.wav", 0.12,
        [](Synth& s) { s.tone(0, 0.1, 1760, 1760, Wave::Square, 0.22, kBlip, 0.25); });
    add(out, "Sound_Ch2_2.wav", 0.5, [](Synth& s) {
        s.noise(0, 0.4, 10000, 800, 0.5, {0.001, 0.08, 0.0, 0.05});
        s.tone(0, 0.2, 900, 200, Wave::Square, 0.2, kPluck, 0.5);
    });
    add(out, "Sound_Ch3_0.wav", 0.8, [](Synth& s) {
        s.noise(0, 0.75, 600, 2500, 0.35, {0.2, 1, 1, 0.1});
        s.tone(0, 0.75, 80, 160, Wave::Triangle, 0.3, {0.2, 1, 1, 0.1});
    });
    add(out, "Sound_Ch3_1.wav", 0.8, [](Synth& s) {
        s.noise(0, 0.75, 2500, 300, 0.45, {0.005, 0.3, 0.2, 0.2});
        s.tone(0, 0.5, 300, 60, Wave::Square, 0.2, kPluck, 0.5);
    });
    add(out, "Sound_Ch4_0.wav", 0.7, [](Synth& s) {
        // Four back-to-back notes of 0.16 s alternate between 660 and 880 Hz, ending at 0.64 s.
        for (int i = 0; i < 2; ++i) {
            s.tone(i * 0.32, 0.16, 660, 660, Wave::Square, 0.25, kHold, 0.5);
            s.tone(i * 0.32 + 0.16, 0.16, 880, 880, Wave::Square, 0.25, kHold, 0.5);
        }
    });
    add(out, "Sound_Ch4_1.wav", 0.7, [](Synth& s) {
        explosion(s, 0, 0.65, 0.6);
        s.noise(0, 0.05, 9000, 4000, 0.3, kBlip);
    });
    add(out, "Sound_Ch5_0.wav", 0.2, [](Synth& s) {
        s.tone(0, 0.08, 1200, 1800, Wave::Square, 0.2, kBlip, 0.25);
        s.tone(0.09, 0.08, 1800, 1800, Wave::Square, 0.18, kBlip, 0.25);
    });
    add(out, "Sound_Ch5_1.wav", 0.5, [](Synth& s) { explosion(s, 0, 0.45, 0.55); });
    add(out, "Sound_Ch6_0.wav", 0.5, [](Synth& s) {
        s.noise(0, 0.45, 800, 3000, 0.3, {0.05, 1, 1, 0.1});
        s.tone(0, 0.45, 90, 140, Wave::Square, 0.15, {0.05, 1, 1, 0.1}, 0.5);
    });
    add(out, "Sound_Ch6_1.wav", 1.0, [](Synth& s) {
        s.noise(0, 0.95, 400, 700, 0.4, {0.05, 1, 1, 0.2});
        s.tone(0, 0.95, 50, 55, Wave::Triangle, 0.5, {0.05, 1, 1, 0.2});
    });
    add(out, "Sound_Ch6_2.wav", 1.0, [](Synth& s) {
        s.noise(0, 0.95, 3000, 500, 0.45, {0.005, 0.5, 0.3, 0.3});
        // The tone rises while the noise falls, so the layers cross instead of sweeping together.
        s.tone(0, 0.7, 200, 900, Wave::Square, 0.12, {0.005, 0.5, 0.3, 0.2}, 0.125);
    });
    add(out, "Sound_Ch7_0.wav", 0.15, [](Synth& s) {
        s.tone(0, 0.12, 2000, 2000, Wave::Sine, 0.3, kPluck);
        s.tone(0, 0.12, 3000, 3000, Wave::Sine, 0.1, kPluck);
    });
    add(out, "Sound_Ch7_1.wav", 1.1, [](Synth& s) {
        s.noise(0, 1.05, 1200, 4000, 0.35, {0.02, 0.8, 0.6, 0.3});
        s.tone(0, 1.0, 150, 600, Wave::Square, 0.12, {0.02, 0.8, 0.6, 0.3}, 0.25);
    });
    add(out, "Sound_Ch7_2.wav", 0.12,
        [](Synth& s) { s.tone(0, 0.1, 1500, 1300, Wave::Square, 0.25, kBlip, 0.5); });
    add(out, "Sound_Ch7_3.wav", 1.2, [](Synth& s) {
        // The noise and sine of this blast alone can add up to 0.7 + 0.63 = 1.33. Sums above 1 are
        // fine here because pcm16 compresses them; the second, quieter blast follows 0.12 s later.
        explosion(s, 0, 1.1, 0.7);
        explosion(s, 0.12, 0.9, 0.4);
    });
    add(out, "Sound_Ch8_0.wav", 0.1, [](Synth& s) {
        s.noise(0, 0.08, 9000, 1500, 0.45, kBlip);
        s.tone(0, 0.05, 300, 120, Wave::Square, 0.2, kBlip, 0.5);
    });
    add(out, "Sound_Ch9_0.wav", 0.4, [](Synth& s) {
        s.noise(0, 0.35, 1500, 5000, 0.25, {0.05, 0.2, 0.3, 0.1});
        s.tone(0, 0.3, 400, 700, Wave::Triangle, 0.15, kPluck);
    });
    add(out, "Sound_Ch9_1.wav", 0.35, [](Synth& s) { explosion(s, 0, 0.32, 0.5); });
    add(out, "Sound_Ch10_0.wav", 0.4, [](Synth& s) {
        // The last note starts at 0.15 s and holds 0.2 s, so it ends together with the faint
        // vibrato layer below.
        arpeggio(s, 0, 0.05, {84, 88, 91, 96}, Wave::Sine, 0.3, 0.5, 0.2);
        s.tone(0, 0.35, 1200, 1600, Wave::Square, 0.05, kHold, 0.125, 12, 0.03);
    });
    add(out, "Sound_Ch10_1.wav", 0.7, [](Synth& s) {
        s.tone(0, 0.6, 1500, 300, Wave::Sine, 0.35, kPluck, 0.5, 20, 0.05);
        s.noise(0, 0.5, 6000, 1500, 0.15, kPluck);
    });
    add(out, "Sound_Ch11_0.wav", 0.3, [](Synth& s) {
        s.noise(0, 0.25, 8000, 1000, 0.5, {0.001, 0.06, 0.0, 0.05});
        s.tone(0, 0.1, 700, 150, Wave::Square, 0.2, kBlip, 0.5);
    });
    add(out, "Sound_Ch12_0.wav", 0.7, [](Synth& s) {
        s.tone(0, 0.65, 100, 400, Wave::Saw, 0.25, {0.05, 1, 1, 0.1}, 0.5, 30, 0.02);
        // No final length is given, so the last note is a pluck that starts at 0.44 s and ends
        // before the saw does.
        arpeggio(s, 0.2, 0.08, {76, 79, 83, 88}, Wave::Square, 0.12, 0.125);
    });
    add(out, "Sound_Ch12_1.wav", 0.7, [](Synth& s) {
        s.tone(0, 0.65, 2400, 300, Wave::Square, 0.25, {0.002, 0.4, 0.4, 0.1}, 0.5, 60, 0.1);
        s.noise(0, 0.65, 6000, 2000, 0.15, {0.002, 0.4, 0.3, 0.1});
    });
    add(out, "Sound_Ch13_0.wav", 0.8, [](Synth& s) {
        arpeggio(s, 0, 0.05, {60, 67, 72, 79, 84, 79, 84, 91}, Wave::Square, 0.2, 0.25);
        // Enters at 0.4 s, just as the eighth arpeggio note, started at 0.35 s, is running out.
        s.tone(0.4, 0.35, 200, 1200, Wave::Saw, 0.12, kHold);
    });
    add(out, "Sound_Ch14_0.wav", 0.35, [](Synth& s) {
        s.tone(0, 0.25, 2400, 600, Wave::Square, 0.28, kPluck, 0.125);
        // Both layers fall by two octaves over the same time, so this one stays an octave below
        // the square.
        s.tone(0, 0.25, 1200, 300, Wave::Triangle, 0.2, kPluck);
    });
}

}  // namespace assetgen
