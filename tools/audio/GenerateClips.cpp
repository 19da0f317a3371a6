// Synthesises the game's sound clips (16-bit mono 22050 Hz WAVs) so no recorded audio has to ship.
//
//   GenerateClips <folder>           writes every clip into the folder
//   GenerateClips --check <folder>   exits 1 when a clip there differs from what this program makes
//
// Everything is computed from fixed seeds, so the output is the same on every run and the committed
// clips can be checked against this source.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/common/GeneratedFiles.h"

namespace {

constexpr int kRate = 22050;
constexpr float kPi = std::numbers::pi_v<float>;

// A clip being built, as floating-point samples.
using Samples = std::vector<float>;

// A small deterministic noise source; std's distributions differ between standard libraries.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    // White noise in [-1, 1].
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state >> 8) / 8388608.0f - 1.0f;
    }
    // Uniform in [0, 1).
    float Unit() { return (Next() + 1.0f) * 0.5f; }

  private:
    std::uint32_t _state;
};

int SampleCount(float seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

float TimeOf(int i) {
    return static_cast<float>(i) / kRate;
}

// Adds fn(t) for t from 0 to seconds, starting at `start` seconds into the clip.
void Mix(Samples& clip, float start, float seconds, const std::function<float(float)>& fn) {
    const int first = SampleCount(start);
    const int count = SampleCount(seconds);
    if (static_cast<int>(clip.size()) < first + count)
        clip.resize(static_cast<std::size_t>(first + count), 0.0f);
    for (int i = 0; i < count; ++i) clip[static_cast<std::size_t>(first + i)] += fn(TimeOf(i));
}

// A note that starts at once (a few milliseconds of attack so it doesn't click) and dies away.
float Pluck(float t, float decay) {
    return std::min(1.0f, t / 0.003f) * std::exp(-t / decay);
}

// A sine whose pitch glides exponentially from one frequency to another over `glide` seconds.
float Sweep(float t, float from, float to, float glide) {
    const float k = std::log(to / from) / glide;
    const float tt = std::min(t, glide);
    float phase = from * (std::exp(k * tt) - 1.0f) / k;
    if (t > glide) phase += to * (t - glide);
    return std::sin(2.0f * kPi * phase);
}

float Triangle(float t, float frequency) {
    const float x = t * frequency;
    return 4.0f * std::abs(x - std::floor(x + 0.5f)) - 1.0f;
}

// One-pole low-pass filter, cut-off in Hz.
void LowPass(Samples& clip, float cutoff) {
    const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / kRate);
    float y = 0.0f;
    for (float& x : clip) {
        y += a * (x - y);
        x = y;
    }
}

// One-pole high-pass filter, cut-off in Hz.
void HighPass(Samples& clip, float cutoff) {
    Samples low = clip;
    LowPass(low, cutoff);
    for (std::size_t i = 0; i < clip.size(); ++i) clip[i] -= low[i];
}

// Filtered noise of the given length, for rustles, hisses and thumps.
Samples NoiseBurst(std::uint32_t seed, float seconds, float lowCut, float highCut) {
    Noise noise(seed);
    Samples s(static_cast<std::size_t>(SampleCount(seconds)));
    for (float& x : s) x = noise.Next();
    if (highCut > 0.0f) LowPass(s, highCut);
    if (lowCut > 0.0f) HighPass(s, lowCut);
    return s;
}

void MixSamples(Samples& clip, float start, const Samples& part, const std::function<float(float)>& gain) {
    Mix(clip, start, static_cast<float>(part.size()) / kRate, [&](float t) {
        const auto i = std::min(part.size() - 1, static_cast<std::size_t>(t * kRate));
        return part[i] * gain(t);
    });
}

// Peaks at `peak` (0.707 is -3 dBFS), with short fades so no clip starts or stops with a click.
void Finish(Samples& clip, float peak) {
    float highest = 0.0f;
    for (float x : clip) highest = std::max(highest, std::abs(x));
    if (highest > 0.0f) {
        for (float& x : clip) x *= peak / highest;
    }
    const int fadeIn = SampleCount(0.002f);
    const int fadeOut = SampleCount(0.012f);
    const int n = static_cast<int>(clip.size());
    for (int i = 0; i < std::min(fadeIn, n); ++i)
        clip[static_cast<std::size_t>(i)] *= static_cast<float>(i) / fadeIn;
    for (int i = 0; i < std::min(fadeOut, n); ++i) {
        clip[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fadeOut;
    }
}

// A picked-up coin: two bright blips, the second a fourth higher.
Samples Coin() {
    Samples c;
    auto blip = [](float f, float decay) {
        return [f, decay](float t) {
            return Pluck(t, decay) * (std::sin(2 * kPi * f * t) + 0.3f * std::sin(6 * kPi * f * t));
        };
    };
    Mix(c, 0.0f, 0.07f, blip(988.0f, 0.05f));
    Mix(c, 0.07f, 0.25f, blip(1319.0f, 0.08f));
    return c;
}

// The till: a drawer clunk and a bright inharmonic bell.
Samples Cash() {
    Samples c;
    Mix(c, 0.0f, 0.08f, [](float t) { return 0.8f * Pluck(t, 0.02f) * Sweep(t, 180.0f, 90.0f, 0.08f); });
    MixSamples(c, 0.0f, NoiseBurst(11, 0.09f, 2500.0f, 9000.0f),
               [](float t) { return 0.5f * std::exp(-t / 0.025f); });
    Mix(c, 0.06f, 0.54f, [](float t) {
        const float base = 2093.0f;
        return Pluck(t, 0.16f) * (std::sin(2 * kPi * base * t) + 0.5f * std::sin(2 * kPi * base * 1.51f * t) +
                                  0.3f * std::exp(-t / 0.05f) * std::sin(2 * kPi * base * 2.76f * t));
    });
    return c;
}

// A UI click: a tick of noise and a very short high blip.
Samples Click() {
    Samples c;
    MixSamples(c, 0.0f, NoiseBurst(21, 0.01f, 1500.0f, 0.0f), [](float t) { return std::exp(-t / 0.0015f); });
    Mix(c, 0.0f, 0.035f, [](float t) { return 0.6f * Pluck(t, 0.006f) * std::sin(2 * kPi * 2200.0f * t); });
    return c;
}

// A door: a hinge creak that rises in pitch, then the thud of it closing.
Samples Door() {
    Samples c;
    Mix(c, 0.0f, 0.48f, [](float t) {
        const float f = 230.0f + 70.0f * t / 0.48f + 12.0f * std::sin(2 * kPi * 5.0f * t);
        const float saw = 2.0f * (f * t - std::floor(f * t + 0.5f));
        // Stick-slip: the hinge catches in short pulses, which is what makes a creak.
        const float grip = 0.55f + 0.45f * std::sin(2 * kPi * 31.0f * t);
        const float swell = std::sin(kPi * t / 0.48f);
        return 0.5f * saw * grip * grip * swell;
    });
    LowPass(c, 2200.0f);
    Mix(c, 0.5f, 0.2f, [](float t) { return Pluck(t, 0.05f) * Sweep(t, 95.0f, 55.0f, 0.1f); });
    MixSamples(c, 0.5f, NoiseBurst(31, 0.06f, 0.0f, 600.0f),
               [](float t) { return 1.4f * std::exp(-t / 0.015f); });
    return c;
}

// A burning computer: a low roar with crackles.
Samples Fire() {
    Samples c = NoiseBurst(41, 0.8f, 60.0f, 500.0f);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        c[i] *= 0.6f * std::min(1.0f, t / 0.08f) * std::min(1.0f, (0.8f - t) / 0.15f);
    }
    Noise when(42);
    for (int k = 0; k < 22; ++k) {
        const float at = 0.02f + when.Unit() * 0.7f;
        const float loud = 0.4f + 0.6f * when.Unit();
        MixSamples(c, at, NoiseBurst(100 + static_cast<std::uint32_t>(k), 0.012f, 1800.0f, 0.0f),
                   [loud](float t) { return loud * std::exp(-t / 0.0025f); });
    }
    return c;
}

// Water from a tap: a band of hiss with bubbles rising through it.
Samples Water() {
    Samples c = NoiseBurst(51, 0.7f, 350.0f, 1400.0f);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const float t = TimeOf(static_cast<int>(i));
        c[i] *= 0.9f * std::min(1.0f, t / 0.05f) * std::min(1.0f, (0.7f - t) / 0.2f);
    }
    Noise when(52);
    for (int k = 0; k < 16; ++k) {
        const float at = 0.02f + when.Unit() * 0.6f;
        const float f = 450.0f + 500.0f * when.Unit();
        Mix(c, at, 0.04f, [f](float t) { return 0.35f * Pluck(t, 0.012f) * Sweep(t, f, f * 2.2f, 0.04f); });
    }
    return c;
}

// A task done: a quick rising major arpeggio.
Samples Task() {
    Samples c;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int n = 0; n < 4; ++n) {
        const float f = notes[n];
        const float length = n == 3 ? 0.32f : 0.2f;
        Mix(c, 0.085f * static_cast<float>(n), length, [f, n](float t) {
            return Pluck(t, n == 3 ? 0.14f : 0.07f) * (Triangle(t, f) + 0.25f * std::sin(4 * kPi * f * t));
        });
    }
    return c;
}

// Something hit: a falling low thump with a slap of noise.
Samples Hit() {
    Samples c;
    Mix(c, 0.0f, 0.25f, [](float t) { return Pluck(t, 0.06f) * Sweep(t, 170.0f, 45.0f, 0.12f); });
    MixSamples(c, 0.0f, NoiseBurst(61, 0.05f, 0.0f, 2500.0f),
               [](float t) { return 0.8f * std::exp(-t / 0.012f); });
    return c;
}

// A pop: a quick upward sweep.
Samples Pop() {
    Samples c;
    Mix(c, 0.0f, 0.11f, [](float t) { return Pluck(t, 0.028f) * Sweep(t, 320.0f, 1400.0f, 0.05f); });
    return c;
}

// Not allowed: two low buzzes, the second lower.
Samples Error() {
    Samples c;
    auto buzz = [](float f, float length) {
        return [f, length](float t) {
            float v = 0.0f;
            for (int h = 1; h <= 7; h += 2)
                v += std::sin(2 * kPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
            return v * std::min(1.0f, t / 0.005f) * std::min(1.0f, (length - t) / 0.03f);
        };
    };
    Mix(c, 0.0f, 0.17f, buzz(196.0f, 0.17f));
    Mix(c, 0.22f, 0.22f, buzz(147.0f, 0.22f));
    LowPass(c, 1800.0f);
    return c;
}

// A footstep on a tiled floor: a soft scuff and a thump.
Samples Footstep() {
    Samples c;
    MixSamples(c, 0.0f, NoiseBurst(71, 0.14f, 200.0f, 1800.0f), [](float t) { return std::exp(-t / 0.03f); });
    Mix(c, 0.0f, 0.12f, [](float t) { return 0.8f * Pluck(t, 0.03f) * Sweep(t, 110.0f, 70.0f, 0.06f); });
    return c;
}

// An advert starting on the cafe's screens: a two-note chime.
Samples Ad() {
    Samples c;
    auto chime = [](float f) {
        return [f](float t) {
            return Pluck(t, 0.22f) * (std::sin(2 * kPi * f * t) + 0.35f * std::sin(4 * kPi * f * t) +
                                      0.15f * std::exp(-t / 0.04f) * std::sin(2 * kPi * f * 3.0f * t));
        };
    };
    Mix(c, 0.0f, 0.32f, chime(783.99f));
    Mix(c, 0.25f, 0.45f, chime(659.25f));
    return c;
}

std::vector<std::uint8_t> EncodeWav(const Samples& clip) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + clip.size() * 2);
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(t[k]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(clip.size() * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (float x : clip) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        put16(static_cast<std::uint16_t>(v));
    }
    return out;
}

// A clip's file name, how to make it and its peak level. Dense sounds (the buzz) peak lower so
// they don't sound louder than the sparse ones.
struct ClipRecipe {
    const char* name;
    Samples (*make)();
    float peak;
};

constexpr ClipRecipe kClips[] = {
    {"coin", Coin, 0.707f}, {"cash", Cash, 0.707f}, {"click", Click, 0.6f},       {"door", Door, 0.707f},
    {"fire", Fire, 0.6f},   {"water", Water, 0.6f}, {"task", Task, 0.707f},       {"hit", Hit, 0.707f},
    {"pop", Pop, 0.6f},     {"error", Error, 0.4f}, {"footstep", Footstep, 0.5f}, {"ad", Ad, 0.707f},
};

}  // namespace

int main(int argc, char** argv) {
    generated::Run run;
    if (!generated::ParseRun(argc, argv, run)) return 2;
    int problems = 0;
    std::size_t total = 0;
    for (const ClipRecipe& recipe : kClips) {
        Samples clip = recipe.make();
        Finish(clip, recipe.peak);
        const std::vector<std::uint8_t> wav = EncodeWav(clip);
        total += wav.size();
        const std::string_view bytes(reinterpret_cast<const char*>(wav.data()), wav.size());
        if (!generated::WriteOrCheck(run, std::string(recipe.name) + ".wav", bytes, "GenerateClips"))
            ++problems;
    }
    std::printf("%s %zu clips, %zu bytes\n", run.check ? "checked" : "wrote", std::size(kClips), total);
    return problems == 0 ? 0 : 1;
}
