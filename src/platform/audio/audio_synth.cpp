#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;
constexpr double kPi = kTau / 2;

// A xorshift generator. The state must not be 0, because shifts and exclusive-ors would then keep
// it at 0 for good.
struct Noise {
    uint32_t state = 0x12345678u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 to just under 1.
        return static_cast<float>(state & 0xffffffu) / 8388608.0f - 1.0f;
    }
};

std::vector<float> buffer(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A plucked or struck tone: a few harmonics under an attack and an exponential decay.
void note(std::vector<float>& out, double start, double length, double hz, float gain, double decay,
          std::initializer_list<float> harmonics) {
    auto first = static_cast<size_t>(start * kRate);
    auto count = static_cast<size_t>(length * kRate);
    // A note that runs past the end of the buffer is cut there.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Rises over 5 ms, decays, and falls to 0 over the last 10 ms, so a note neither starts
        // nor ends with a click.
        double env = std::min(1.0, t / 0.005) * std::exp(-t * decay) * std::min(1.0, (length - t) / 0.01);
        double v = 0;
        int k = 1;
        for (float h : harmonics) {
            // The list gives the strength of the 1st, 2nd, 3rd multiple of hz and so on; a 0
            // leaves that one out.
            v += h * std::sin(kTau * hz * k * t);
            ++k;
        }
        // Adds to what is there, so overlapping notes sound together.
        out[first + i] += static_cast<float>(v * env * gain);
    }
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) {
        m = std::max(m, std::fabs(v));
    }
    // Silence stays as it is; dividing by its zero maximum would give NaN.
    if (m > 0) {
        for (float& v : s) {
            // The loudest sample lands exactly on peak, while quieter ones are lifted by the
            // curve: half the maximum comes out at about 0.64 of peak.
            v = std::tanh(v / m * 1.2f) / std::tanh(1.2f) * peak;
        }
    }
}

// Cross-fades the last twentieth of a second into the start, so a noise loops without a click.
void loopWithoutSeam(std::vector<float>& s) {
    size_t fade = kRate / 20;
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        size_t j = s.size() - fade + i;
        s[i] = s[i] * w + s[j] * (1 - w);
    }
    s.resize(s.size() - fade);
}

std::vector<float> engine() {
    // 1 s holds a whole number of cycles of every partial, so the loop has no seam.
    std::vector<float> s = buffer(1.0);
    Noise n;
    float rumble = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Swings between 0 and 1 thirty times a second, which moves the loudness of the tone
        // between 0.7 and 1.
        double firing = 0.5 + 0.5 * std::sin(kTau * 30 * t);
        double v = 0.6 * std::sin(kTau * 60 * t) + 0.3 * std::sin(kTau * 120 * t + 0.5) +
                   0.15 * std::sin(kTau * 180 * t + 1.1) + 0.08 * std::sin(kTau * 240 * t);
        // A low-pass filter: the value goes 5% of the way to each new noise sample, so only the
        // slow movement remains.
        rumble += (n.next() - rumble) * 0.05f;
        s[i] = static_cast<float>(v * (0.7 + 0.3 * firing)) + rumble * 0.3f;
    }
    return s;
}

std::vector<float> skid() {
    std::vector<float> s = buffer(1.0);
    Noise n;
    float low = 0;
    float band = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float white = n.next();
        low += (white - low) * 0.35f;
        band += ((white - low) - band) * 0.5f;
        double squeal = std::sin(kTau * 880 * t + 3 * std::sin(kTau * 6 * t));
        s[i] = band * 0.6f + static_cast<float>(squeal * 0.35);
    }
    loopWithoutSeam(s);
    return s;
}

// A crash: a low thump under a burst of filtered noise, with a metallic ring as it dies away.
std::vector<float> crash() {
    std::vector<float> s = buffer(0.7);
    Noise n;
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        low += (n.next() - low) * 0.25f;
        double burst = std::exp(-t * 9) * std::min(1.0, t / 0.002);
        // The falling factor makes the pitch slide from 70 Hz to 28 Hz over the 0.7 s.
        double thump = std::sin(kTau * (70 - 30 * t) * t) * std::exp(-t * 12);
        // The product of two sines sounds as their difference and sum, 680 and 4140 Hz.
        double ring = std::sin(kTau * 1730 * t) * std::sin(kTau * 2410 * t) * std::exp(-t * 7);
        s[i] = static_cast<float>(low * burst * 1.4 + thump * 0.9 + ring * 0.2);
    }
    return s;
}

std::vector<float> coin() {
    std::vector<float> s = buffer(0.4);
    note(s, 0.0, 0.08, midiHz(83), 0.6f, 10, {1.0f, 0.0f, 0.3f, 0.0f, 0.15f});
    // Starts at 0.07 s, just as the first note enters its closing 10 ms fade.
    note(s, 0.07, 0.33, midiHz(88), 0.7f, 9, {1.0f, 0.0f, 0.3f, 0.0f, 0.15f});
    return s;
}

std::vector<float> checkpoint() {
    std::vector<float> s = buffer(0.7);
    int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // Each note starts 0.09 s later and is that much shorter, so all four end together at 0.7
        // s.
        note(s, i * 0.09, 0.7 - i * 0.09, midiHz(notes[i]), 0.5f, 6, {1.0f, 0.4f, 0.15f});
    }
    return s;
}

std::vector<float> click() {
    std::vector<float> s = buffer(0.03);
    Noise n;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The decay leaves about 0.1% at the end of the 0.03 s, so the cut is not heard.
        s[i] = static_cast<float>((std::sin(kTau * 2000 * t) * 0.7 + n.next() * 0.3) * std::exp(-t * 220));
    }
    return s;
}

// One tick at the start of a short loop, so a looping source ticks about sixteen times a second.
std::vector<float> tick() {
    std::vector<float> s = buffer(0.06);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // After 10 ms the tone is down to about 2%; the rest of the buffer is the gap between
        // ticks.
        s[i] = static_cast<float>(std::sin(kTau * 3200 * t) * std::exp(-t * 400));
    }
    return s;
}

// Air rushing past: noise swelling and fading, low to high.
std::vector<float> swoosh() {
    std::vector<float> s = buffer(0.3);
    Noise n;
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double along = t / 0.3;
        // The filter opens from 0.05 to 0.45 along the sound, letting in more highs.
        low += (n.next() - low) * static_cast<float>(0.05 + 0.4 * along);
        // Half a sine wave brings the level to 0 at the start and, within a sample, at the end.
        s[i] = low * static_cast<float>(std::sin(kPi * along));
    }
    return s;
}

// The boost's roar: a deep rumble under rushing noise, looped.
std::vector<float> boost() {
    std::vector<float> s = buffer(1.0);
    Noise n;
    float low = 0;
    float rush = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float white = n.next();
        low += (white - low) * 0.02f;
        rush += (white - rush) * 0.25f;
        double rumble = std::sin(kTau * 45 * t) * (0.6 + 0.4 * std::sin(kTau * 9 * t));
        s[i] = low * 2.5f + (white - rush) * 0.25f + static_cast<float>(rumble * 0.3);
    }
    loopWithoutSeam(s);
    return s;
}

std::vector<float> jingle() {
    std::vector<float> s = buffer(1.6);
    int melody[] = {72, 76, 79, 76, 79, 84};
    double at[] = {0.0, 0.15, 0.3, 0.45, 0.6, 0.8};
    for (int i = 0; i < 6; ++i) {
        note(s, at[i], i == 5 ? 0.8 : 0.3, midiHz(melody[i]), 0.5f, i == 5 ? 3 : 7,
             {1.0f, 0.0f, 0.25f, 0.0f, 0.1f});
    }
    note(s, 0.8, 0.8, midiHz(60), 0.3f, 2.5, {1.0f, 0.5f});
    note(s, 0.8, 0.8, midiHz(67), 0.25f, 2.5, {1.0f, 0.5f});
    return s;
}

// A win: three quick rising notes, then a held high one over a major chord and a bright splash.
std::vector<float> fanfare() {
    std::vector<float> s = buffer(1.6);
    std::initializer_list<float> brass = {1.0f, 0.7f, 0.5f, 0.35f, 0.22f, 0.12f};
    int call[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        note(s, i * 0.11, 0.1, midiHz(call[i]), 0.45f, 6, brass);
    }
    note(s, 0.36, 1.2, midiHz(79), 0.55f, 1.6, brass);
    for (int k : {60, 64, 67}) {
        note(s, 0.36, 1.2, midiHz(k), 0.18f, 1.8, {1.0f, 0.5f, 0.25f});
    }
    Noise n;
    float high = 0;
    auto first = static_cast<size_t>(0.36 * kRate);
    for (size_t i = first; i < s.size(); ++i) {
        double t = static_cast<double>(i - first) / kRate;
        float white = n.next();
        // Subtracting part of the previous output favours quick changes, which brightens the
        // noise.
        high = white - high * 0.6f;
        s[i] += static_cast<float>(high * 0.12 * std::exp(-t * 5));
    }
    return s;
}

// A looping tune of four bars over four chords: a bass on the beats (root and fifth, or the root
// in eighths), a held chord and an arpeggio above it. Every note ends inside the loop.
struct Tune {
    double bpm;
    int roots[4];   // MIDI notes of the chords' roots, an octave under the chord
    int thirds[4];  // 4 major, 3 minor
    bool drivingBass;
    int arp[4];   // steps above the root an octave up, played in eighths (0 the root, 1 the third, 2 the
                  // fifth)
    float pluck;  // the arpeggio's decay: higher is shorter
};

std::vector<float> tune(const Tune& t) {
    const double beat = 60.0 / t.bpm;
    std::vector<float> s = buffer(16 * beat);
    for (int bar = 0; bar < 4; ++bar) {
        double start = bar * 4 * beat;
        int r = t.roots[bar];
        int third = t.thirds[bar];
        if (t.drivingBass) {
            for (int e = 0; e < 8; ++e) {
                note(s, start + e * beat / 2, beat / 2 * 0.9, midiHz(r - 12), 0.3f, 6, {1.0f, 0.4f, 0.1f});
            }
        } else {
            for (int b = 0; b < 4; ++b) {
                note(s, start + b * beat, beat * 0.95, midiHz(r - 12 + (b % 2 == 1 ? 7 : 0)), 0.35f, 4,
                     {1.0f, 0.3f});
            }
        }
        for (int k : {12, 12 + third, 19}) {
            note(s, start, 4 * beat * 0.98, midiHz(r + k), 0.12f, 0.6, {1.0f, 0.2f, 0.05f});
        }
        const int steps[3] = {0, third, 7};
        for (int e = 0; e < 8; ++e) {
            note(s, start + e * beat / 2, beat / 2 * 0.9, midiHz(r + 24 + steps[t.arp[e % 4]]), 0.18f,
                 t.pluck, {1.0f, 0.0f, 0.2f});
        }
    }
    return s;
}

// The menus' tune: I–V–vi–IV in C at 120 beats a minute.
std::vector<float> music() {
    return tune({120, {48, 43, 45, 41}, {4, 4, 3, 4}, false, {0, 1, 2, 1}, 8});
}
// A tune for each look of the levels.
std::vector<float> musicRural() {  // G major, easy-going: I–IV–V–IV
    return tune({112, {43, 48, 50, 48}, {4, 4, 4, 4}, false, {0, 2, 1, 2}, 9});
}
std::vector<float> musicDesert() {  // A minor, dry and plucked: i–VI–VII–i
    return tune({100, {45, 41, 43, 45}, {3, 4, 4, 3}, false, {0, 2, 0, 1}, 12});
}
std::vector<float> musicCity() {  // D minor, driving eighths: i–VI–VII–v
    return tune({128, {50, 46, 48, 45}, {3, 4, 4, 3}, true, {0, 1, 2, 2}, 10});
}
std::vector<float> musicForest() {  // E minor, slow and ringing: i–VI–III–VII
    return tune({92, {40, 48, 43, 50}, {3, 4, 4, 4}, false, {0, 1, 2, 1}, 4});
}
std::vector<float> musicYard() {  // F major, bouncy: I–V–vi–IV
    return tune({124, {41, 48, 50, 46}, {4, 4, 3, 4}, true, {0, 2, 1, 2}, 9});
}

struct Sound {
    const char* name;
    std::vector<float> (*make)();
    float peak;
};

constexpr Sound kSounds[] = {{"engine", engine, 0.7f},
                             {"skid", skid, 0.6f},
                             {"coin", coin, 0.8f},
                             {"checkpoint", checkpoint, 0.8f},
                             {"click", click, 0.6f},
                             {"jingle", jingle, 0.8f},
                             {"music", music, 0.6f},
                             {"tick", tick, 0.5f},
                             {"swoosh", swoosh, 0.5f},
                             {"crash", crash, 0.9f},
                             {"fanfare", fanfare, 0.8f},
                             {"boost", boost, 0.7f},
                             {"music_rural", musicRural, 0.6f},
                             {"music_desert", musicDesert, 0.6f},
                             {"music_city", musicCity, 0.6f},
                             {"music_forest", musicForest, 0.6f},
                             {"music_yard", musicYard, 0.6f}};

}  // namespace

bool synthesizeSound(std::string_view name, AudioClip& out) {
    for (const Sound& s : kSounds) {
        if (name == s.name) {
            out.channels = 1;
            out.sampleRate = kRate;
            out.samples = s.make();
            normalize(out.samples, s.peak);
            return true;
        }
    }
    // An unknown name leaves the clip untouched.
    return false;
}

std::string generatedSoundNames() {
    std::string names;
    for (const Sound& s : kSounds) {
        names += (names.empty() ? "" : ", ") + std::string("generated:") + s.name;
    }
    return names;
}

}  // namespace platform
