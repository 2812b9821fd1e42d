#pragma once
// Sound clips from content data (content/clips/NAME.json). Three forms:
//
//   {"wav": "clips/door.wav", "volume": 0.8}
//       a 16-bit PCM file (mono or stereo, mixed to mono), relative to the content
//       folder; "volume" (0..1, default 1) scales it.
//
//   {"synth": "sweep", "frequency": 1800, "endFrequency": 300, "duration": 0.25,
//    "waveform": "square", "volume": 0.6, "attack": 0.002, "decay": 0.1, "noise": 0.1,
//    "lowpass": 4000, "seed": 7, "sampleRate": 22050}
//       generated. "synth" is one of
//         "tone"  frequency, waveform, noise
//         "sweep" frequency -> endFrequency, waveform, noise
//         "noise" white noise (give it a "lowpass" for thuds and rumble)
//         "pluck" frequency (a plucked string)
//       and every kind takes duration (required, s, up to 30), volume (0..1, default 1),
//       attack (s, default 0.005), decay (s, exponential time constant, 0 = none),
//       lowpass (Hz, 0 = none) and seed (integer, default 1). "frequency" is required
//       by tone, sweep and pluck, "endFrequency" by sweep. waveform: "sine" (default),
//       "square", "saw", "triangle". noise: 0..1 of noise mixed into a tone or sweep.
//
//   {"layers": [{"synth": "noise", ...}, {"synth": "sweep", "delay": 0.05, ...}],
//    "volume": 1, "sampleRate": 22050}
//       several generated voices mixed, each starting "delay" seconds in (an explosion:
//       a noise burst over a falling sweep).
//
// Unknown keys and out-of-range values are errors (ContentError) naming the file and JSON path.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonReader.h"

namespace nw {

// An AudioClip from its definition at `at`; throws ContentError.
std::shared_ptr<Asset> loadAudioClip(const std::string& name, const nlohmann::json& j,
                                     const std::filesystem::path& contentDir, const JsonAt& at);

}  // namespace nw
