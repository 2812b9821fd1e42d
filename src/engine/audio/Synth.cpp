#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace nw {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// mt19937's output sequence is fixed by the standard, unlike the distributions, so
// clips sound the same whichever library built the game.
class WhiteNoise {
 public:
  explicit WhiteNoise(uint32_t seed) : gen_(seed) {}
  float next() { return float(double(gen_()) / 4294967295.0 * 2.0 - 1.0); }

 private:
  std::mt19937 gen_;
};

float wave(Waveform w, double phase) {
  switch (w) {
    case Waveform::Sine: return float(std::sin(kTwoPi * phase));
    case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Saw: return float(2.0 * phase - 1.0);
    case Waveform::Triangle: return float(1.0 - 4.0 * std::abs(phase - 0.5));
  }
  return 0;
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

void oscillate(const SynthVoice& v, int rate, std::vector<float>& out) {
  WhiteNoise noise(v.seed);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double f = v.frequency;
    if (v.kind == SynthKind::Sweep) f = v.frequency * std::pow(double(v.endFrequency) / v.frequency, t / v.duration);
    float white = noise.next();
    if (v.kind == SynthKind::Noise) {
      out[i] = white;
      continue;
    }
    out[i] = (1.0f - v.noise) * wave(v.waveform, phase) + v.noise * white;
    phase += f / rate;
    phase -= std::floor(phase);
  }
}

// Karplus-Strong: a burst of noise circulating in a delay line one period long,
// averaged on every trip, rings like a plucked string.
void pluck(const SynthVoice& v, int rate, std::vector<float>& out) {
  WhiteNoise noise(v.seed);
  size_t period = std::max<size_t>(2, size_t(std::lround(double(rate) / v.frequency)));
  std::vector<float> line(period);
  for (float& x : line) x = noise.next();
  for (size_t i = 0; i < out.size(); ++i) {
    size_t k = i % period;
    out[i] = line[k];
    line[k] = 0.5f * (line[k] + line[(k + 1) % period]) * 0.996f;
  }
}

// Two one-pole stages: one alone leaves too much hiss for a thud to sound dull.
// A low cut-off takes most of white noise's energy, so the level is restored after.
void lowpass(float cutoff, int rate, std::vector<float>& s) {
  float before = peak(s);
  float a = float(1.0 - std::exp(-kTwoPi * cutoff / rate));
  float y1 = 0, y2 = 0;
  for (float& x : s) {
    y1 += a * (x - y1);
    y2 += a * (y1 - y2);
    x = y2;
  }
  float after = peak(s);
  if (after > 0)
    for (float& x : s) x *= before / after;
}

void envelope(const SynthVoice& v, int rate, std::vector<float>& s) {
  const double fadeOut = std::min(0.005, double(v.duration) / 4);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / rate;
    double g = v.attack > 0 ? std::min(1.0, t / v.attack) : 1.0;
    if (v.decay > 0 && t > v.attack) g *= std::exp(-(t - v.attack) / v.decay);
    double left = double(v.duration) - t;
    if (left < fadeOut) g *= std::max(0.0, left / fadeOut);
    s[i] *= float(g) * v.volume;
  }
}

}  // namespace

std::vector<float> synthesize(const SynthVoice& v, int sampleRate) {
  std::vector<float> out(size_t(std::lround(double(v.duration) * sampleRate)));
  if (out.empty()) return out;
  if (v.kind == SynthKind::Pluck)
    pluck(v, sampleRate, out);
  else
    oscillate(v, sampleRate, out);
  if (v.lowpass > 0) lowpass(v.lowpass, sampleRate, out);
  float p = peak(out);
  if (p > 1) std::transform(out.begin(), out.end(), out.begin(), [p](float x) { return x / p; });
  envelope(v, sampleRate, out);
  return out;
}

std::vector<float> mixLayers(const std::vector<SynthVoice>& layers, int sampleRate) {
  std::vector<float> mix;
  for (const SynthVoice& v : layers) {
    std::vector<float> s = synthesize(v, sampleRate);
    size_t offset = size_t(std::lround(double(v.delay) * sampleRate));
    if (mix.size() < offset + s.size()) mix.resize(offset + s.size(), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) mix[offset + i] += s[i];
  }
  float p = peak(mix);
  if (p > 1) std::transform(mix.begin(), mix.end(), mix.begin(), [p](float x) { return x / p; });
  return mix;
}

}  // namespace nw
