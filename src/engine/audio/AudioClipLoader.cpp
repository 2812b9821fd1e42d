#include "engine/audio/AudioClipLoader.h"

#include "engine/core/DataCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"

namespace nw {

namespace {

using Json = nlohmann::json;

constexpr float kMaxSeconds = 30;

using data::at;
using data::checkKeys;
using data::DataError;
using data::member;
using data::num;

float number(const Json& j, const std::string& path, const char* key, float fallback, double lo, double hi,
             const char* unit) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  std::string expected = std::string("expected ") + unit + " from " + num(lo) + " to " + num(hi);
  if (!v->is_number()) throw DataError(at(path, key), expected);
  double d = v->get<double>();
  if (!std::isfinite(d) || d < lo || d > hi) throw DataError(at(path, key), expected + ", got " + v->dump());
  return float(d);
}

float requiredNumber(const Json& j, const std::string& path, const char* key, double lo, double hi, const char* unit,
                     const std::string& why) {
  if (!member(j, key)) throw DataError(path, std::string("expected \"") + key + "\" (" + unit + ")" + why);
  return number(j, path, key, 0, lo, hi, unit);
}

int64_t integer(const Json& j, const std::string& path, const char* key, int64_t fallback, int64_t lo, int64_t hi) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  std::string expected = "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (!v->is_number_integer()) throw DataError(at(path, key), expected);
  if (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t(hi) : (v->get<int64_t>() < lo || v->get<int64_t>() > hi))
    throw DataError(at(path, key), expected + ", got " + v->dump());
  return v->get<int64_t>();
}

SynthKind kindOf(const Json& j, const std::string& path) {
  const Json* v = member(j, "synth");
  std::string s = v && v->is_string() ? v->get<std::string>() : "";
  if (s == "tone") return SynthKind::Tone;
  if (s == "sweep") return SynthKind::Sweep;
  if (s == "noise") return SynthKind::Noise;
  if (s == "pluck") return SynthKind::Pluck;
  throw DataError(at(path, "synth"), "expected \"tone\", \"sweep\", \"noise\" or \"pluck\"" +
                                         (v ? ", got " + v->dump() : std::string()));
}

Waveform waveformOf(const Json& j, const std::string& path) {
  const Json* v = member(j, "waveform");
  if (!v) return Waveform::Sine;
  std::string s = v->is_string() ? v->get<std::string>() : "";
  if (s == "sine") return Waveform::Sine;
  if (s == "square") return Waveform::Square;
  if (s == "saw") return Waveform::Saw;
  if (s == "triangle") return Waveform::Triangle;
  throw DataError(at(path, "waveform"), "expected \"sine\", \"square\", \"saw\" or \"triangle\", got " + v->dump());
}

const char* kindName(SynthKind k) {
  switch (k) {
    case SynthKind::Tone: return "tone";
    case SynthKind::Sweep: return "sweep";
    case SynthKind::Noise: return "noise";
    case SynthKind::Pluck: return "pluck";
  }
  return "";
}

std::vector<std::string> keysFor(SynthKind k, std::vector<std::string> extra) {
  std::vector<std::string> keys = {"synth", "duration", "volume", "attack", "decay", "lowpass", "seed"};
  if (k != SynthKind::Noise) keys.push_back("frequency");
  if (k == SynthKind::Sweep) keys.push_back("endFrequency");
  if (k == SynthKind::Tone || k == SynthKind::Sweep) {
    keys.push_back("waveform");
    keys.push_back("noise");
  }
  keys.insert(keys.end(), extra.begin(), extra.end());
  return keys;
}

SynthVoice readVoice(const Json& j, const std::string& path, int sampleRate, const std::vector<std::string>& extra) {
  if (!j.is_object()) throw DataError(path, "expected a synth voice (a JSON object)");
  SynthVoice v;
  v.kind = kindOf(j, path);
  const std::string why = std::string(" for a \"") + kindName(v.kind) + "\" synth";
  checkKeys(j, path, keysFor(v.kind, extra), why);
  const double nyquist = sampleRate / 2.0;
  v.duration = requiredNumber(j, path, "duration", 0.001, kMaxSeconds, "seconds", why);
  if (v.kind != SynthKind::Noise) v.frequency = requiredNumber(j, path, "frequency", 20, nyquist, "hertz", why);
  if (v.kind == SynthKind::Sweep) v.endFrequency = requiredNumber(j, path, "endFrequency", 20, nyquist, "hertz", why);
  v.waveform = waveformOf(j, path);
  v.volume = number(j, path, "volume", 1, 0, 1, "a volume");
  v.attack = number(j, path, "attack", std::min(0.005f, v.duration), 0, v.duration, "seconds");
  v.decay = number(j, path, "decay", 0, 0, 60, "seconds");
  v.noise = number(j, path, "noise", 0, 0, 1, "a share of noise");
  v.lowpass = number(j, path, "lowpass", 0, 0, nyquist, "hertz");
  v.delay = number(j, path, "delay", 0, 0, kMaxSeconds, "seconds");
  v.seed = uint32_t(integer(j, path, "seed", 1, 0, 4294967295LL));
  if (v.delay + v.duration > kMaxSeconds)
    throw DataError(path, "the voice ends " + num(v.delay + v.duration) + " s in; clips last at most " +
                              num(kMaxSeconds) + " s");
  return v;
}

int sampleRateOf(const Json& j) { return int(integer(j, "", "sampleRate", 22050, 8000, 48000)); }

void scale(AudioClip& clip, float volume) {
  for (float& s : clip.samples) s *= volume;
}

void loadWav(const Json& j, const std::filesystem::path& contentDir, AudioClip& clip) {
  checkKeys(j, "", {"wav", "volume"}, " for a wav clip");
  const Json& v = j["wav"];
  if (!v.is_string() || v.get<std::string>().empty())
    throw DataError("/wav", "expected the path of a .wav file, relative to the content folder");
  std::filesystem::path rel = v.get<std::string>();
  std::filesystem::path norm = rel.lexically_normal();
  if (rel.is_absolute() || (!norm.empty() && *norm.begin() == ".."))
    throw DataError("/wav", "expected a path inside the content folder, got \"" + rel.string() + "\"");
  std::string why;
  if (!readWavFile(contentDir / norm, clip, why)) throw DataError("/wav", "\"" + rel.string() + "\": " + why);
  scale(clip, number(j, "", "volume", 1, 0, 1, "a volume"));
}

void loadLayers(const Json& j, AudioClip& clip) {
  checkKeys(j, "", {"layers", "volume", "sampleRate"}, " for a layered clip");
  const Json& layers = j["layers"];
  if (!layers.is_array() || layers.empty()) throw DataError("/layers", "expected a non-empty list of synth voices");
  clip.sampleRate = sampleRateOf(j);
  std::vector<SynthVoice> voices;
  for (size_t i = 0; i < layers.size(); ++i)
    voices.push_back(readVoice(layers[i], "/layers/" + std::to_string(i), clip.sampleRate, {"delay"}));
  clip.samples = mixLayers(voices, clip.sampleRate);
  scale(clip, number(j, "", "volume", 1, 0, 1, "a volume"));
}

void loadSynth(const Json& j, AudioClip& clip) {
  clip.sampleRate = sampleRateOf(j);
  clip.samples = synthesize(readVoice(j, "", clip.sampleRate, {"sampleRate"}), clip.sampleRate);
}

void readClip(const Json& j, const std::filesystem::path& contentDir, AudioClip& clip) {
  if (!j.is_object()) throw DataError("", "expected a clip (a JSON object)");
  int forms = int(j.contains("wav")) + int(j.contains("synth")) + int(j.contains("layers"));
  if (forms != 1)
    throw DataError("", std::string(forms ? "expected only one of" : "expected one of") +
                            " \"wav\" (a file), \"synth\" (generated) or \"layers\" (generated voices mixed)");
  if (j.contains("wav"))
    loadWav(j, contentDir, clip);
  else if (j.contains("layers"))
    loadLayers(j, clip);
  else
    loadSynth(j, clip);
}

}  // namespace

std::shared_ptr<Asset> loadAudioClip(const std::string& name, const nlohmann::json& j,
                                     const std::filesystem::path& contentDir, std::string& error) {
  return data::load<Asset>(error, [&] {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    readClip(j, contentDir, *clip);
    return clip;
  });
}

}  // namespace nw
