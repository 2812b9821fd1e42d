#pragma once
// A small synthesizer for the game's sound effects, so clips can be authored as a few
// numbers instead of shipped as recordings: tones and sweeps (zaps, pickups, grunts),
// filtered noise (footsteps, punches, explosions, ambience) and plucked strings.
// Rendering is deterministic: the same parameters and seed give the same samples.
#include <cstdint>
#include <vector>

namespace nw {

enum class SynthKind { Tone, Noise, Sweep, Pluck };
enum class Waveform { Sine, Square, Saw, Triangle };

struct SynthVoice {
  SynthKind kind = SynthKind::Tone;
  Waveform waveform = Waveform::Sine;
  float frequency = 440;     // Hz; a sweep's start
  float endFrequency = 440;  // Hz; a sweep glides to it (exponentially, as the ear hears pitch)
  float duration = 0.2f;     // s
  float volume = 1;          // peak, 0..1
  float attack = 0.005f;     // s of linear fade-in
  float decay = 0;           // s, time constant of the exponential fade after the attack; 0 = none
  float noise = 0;           // 0..1 of white noise mixed into a tone or sweep (grit)
  float lowpass = 0;         // Hz cut-off of a one-pole low-pass; 0 = none
  float delay = 0;           // s from the start of a layered clip
  uint32_t seed = 1;
};

// Mono samples of one voice, peak at most `volume`; always ends at silence so it never clicks.
std::vector<float> synthesize(const SynthVoice& v, int sampleRate);

// Layers mixed at their delays; scaled down as a whole when their sum would clip.
std::vector<float> mixLayers(const std::vector<SynthVoice>& layers, int sampleRate);

}  // namespace nw
