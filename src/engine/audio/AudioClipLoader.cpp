/*
 * Produces the samples and sample rate of an AudioClip from its JSON definition. readClip insists
 * on exactly one form and hands over to loadWav, loadLayers or loadSynth. The two generated forms
 * read the sample rate first, since it limits the frequencies readVoice accepts, and then pass the
 * checked voices to the synthesizer. Errors leave through JsonAt::fail, so a clip is returned only
 * when its whole definition was accepted.
 */
#include "engine/audio/AudioClipLoader.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/Wav.h"
#include "engine/core/JsonReader.h"

namespace nw {

namespace {

using Json = nlohmann::json;

// Limits a generated voice's duration, its delay and the sum of both. At the highest accepted
// rate, 48000, 30 seconds come to 1,440,000 samples.
constexpr float kMaxSeconds = 30;


// The fallback is returned without a range check, so callers must pass one that already suits the
// field.
float number(const Json& j, const JsonAt& at, const char* key, float fallback, double lo, double hi, const char* unit) {
  const Json* v = member(j, key);
  if (!v) return fallback;
  return float(readNumber(*v, at / key, lo, hi, std::string("expected ") + unit + " from " + numberText(lo) + " to " +
                                                    numberText(hi)));
}

float requiredNumber(const Json& j, const JsonAt& at, const char* key, double lo, double hi, const char* unit,
                     const std::string& why) {
  // Absence fails here, so the fallback of 0 in the next call is not used.
  if (!member(j, key)) at.fail(std::string("expected \"") + key + "\" (" + unit + ")" + why);
  return number(j, at, key, 0, lo, hi, unit);
}

int64_t integer(const Json& j, const JsonAt& at, const char* key, int64_t fallback, int64_t lo, int64_t hi) {
  const Json* v = member(j, key);
  return v ? readInteger(*v, at / key, lo, hi) : fallback;
}

SynthKind kindOf(const Json& j, const JsonAt& at) {
  const Json* v = member(j, "synth");
  std::string s = v && v->is_string() ? v->get<std::string>() : "";
  if (s == "tone") return SynthKind::Tone;
  if (s == "sweep") return SynthKind::Sweep;
  if (s == "noise") return SynthKind::Noise;
  if (s == "pluck") return SynthKind::Pluck;
  (at / "synth").fail("expected \"tone\", \"sweep\", \"noise\" or \"pluck\"" +
                                         (v ? ", got " + describe(*v) : std::string()));
}

Waveform waveformOf(const Json& j, const JsonAt& at) {
  const Json* v = member(j, "waveform");
  if (!v) return Waveform::Sine;
  std::string s = v->is_string() ? v->get<std::string>() : "";
  if (s == "sine") return Waveform::Sine;
  if (s == "square") return Waveform::Square;
  if (s == "saw") return Waveform::Saw;
  if (s == "triangle") return Waveform::Triangle;
  (at / "waveform").fail("expected \"sine\", \"square\", \"saw\" or \"triangle\", got " + describe(*v));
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

// Builds the allowed keys from the kind, so "frequency" on a noise voice is an error rather than
// silently ignored. extra carries keys that depend on where the voice stands: "delay" inside
// layers, "sampleRate" for a single synth.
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

SynthVoice readVoice(const Json& j, const JsonAt& at, int sampleRate, const std::vector<std::string>& extra) {
  if (!j.is_object()) at.fail("expected a synth voice (a JSON object)");
  SynthVoice v;
  // The kind comes first because it decides which keys are allowed and is quoted in later
  // messages.
  v.kind = kindOf(j, at);
  const std::string why = std::string(" for a \"") + kindName(v.kind) + "\" synth";
  allowKeys(j, at, keysFor(v.kind, extra), why);
  // Half the sample rate is the highest frequency the samples can represent: 11025 Hz at the
  // default 22050. Anything higher would alias.
  const double nyquist = sampleRate / 2.0;
  v.duration = requiredNumber(j, at, "duration", 0.001, kMaxSeconds, "seconds", why);
  if (v.kind != SynthKind::Noise) v.frequency = requiredNumber(j, at, "frequency", 20, nyquist, "hertz", why);
  if (v.kind == SynthKind::Sweep) v.endFrequency = requiredNumber(j, at, "endFrequency", 20, nyquist, "hertz", why);
  // From here fields are read whatever the kind. Keys that do not belong to it were refused above,
  // so a noise voice just gets the default waveform.
  v.waveform = waveformOf(j, at);
  v.volume = number(j, at, "volume", 1, 0, 1, "a volume");
  // The default shrinks with the voice so that it stays within the allowed range: a voice of 0.002
  // s gets an attack of 0.002, not 0.005.
  v.attack = number(j, at, "attack", std::min(0.005f, v.duration), 0, v.duration, "seconds");
  v.decay = number(j, at, "decay", 0, 0, 60, "seconds");
  v.noise = number(j, at, "noise", 0, 0, 1, "a share of noise");
  v.lowpass = number(j, at, "lowpass", 0, 0, nyquist, "hertz");
  v.delay = number(j, at, "delay", 0, 0, kMaxSeconds, "seconds");
  // The accepted range is exactly that of uint32_t, so the cast loses nothing.
  v.seed = uint32_t(integer(j, at, "seed", 1, 0, 4294967295LL));
  // Delay and duration can each be within the limit and still add up to too much: 20 s plus 15 s
  // ends at 35 s and is refused.
  if (v.delay + v.duration > kMaxSeconds)
    at.fail("the voice ends " + numberText(v.delay + v.duration) + " s in; clips last at most " +
                              numberText(kMaxSeconds) + " s");
  return v;
}

int sampleRateOf(const Json& j, const JsonAt& at) { return int(integer(j, at, "sampleRate", 22050, 8000, 48000)); }

void scale(AudioClip& clip, float volume) {
  for (float& s : clip.samples) s *= volume;
}

void loadWav(const Json& j, const JsonAt& at, const std::filesystem::path& contentDir, AudioClip& clip) {
  allowKeys(j, at, {"wav", "volume"}, " for a wav clip");
  // operator[] on a const JSON object requires the key to exist. readClip has already established
  // that.
  const Json& v = j["wav"];
  if (!v.is_string() || v.get<std::string>().empty())
    (at / "wav").fail("expected the path of a .wav file, relative to the content folder");
  std::filesystem::path rel = v.get<std::string>();
  // Normalising first brings any escape to the front: "clips/../../x.wav" becomes "../x.wav" and
  // is refused, while "a/../b.wav" becomes "b.wav" and is accepted. This works on the text of the
  // path and does not consult the disk.
  std::filesystem::path norm = rel.lexically_normal();
  if (rel.is_absolute() || (!norm.empty() && *norm.begin() == ".."))
    (at / "wav").fail("expected a path inside the content folder, got \"" + rel.string() + "\"");
  std::string why;
  if (!readWavFile(contentDir / norm, clip, why)) (at / "wav").fail("\"" + rel.string() + "\": " + why);
  scale(clip, number(j, at, "volume", 1, 0, 1, "a volume"));
}

// One sample rate is read for the whole clip and given to each voice, since the mix has a single
// rate. The clip's volume is applied to the finished mix, on top of the voices' own volumes.
void loadLayers(const Json& j, const JsonAt& at, AudioClip& clip) {
  allowKeys(j, at, {"layers", "volume", "sampleRate"}, " for a layered clip");
  const Json& layers = j["layers"];
  if (!layers.is_array() || layers.empty()) (at / "layers").fail("expected a non-empty list of synth voices");
  clip.sampleRate = sampleRateOf(j, at);
  std::vector<SynthVoice> voices;
  for (size_t i = 0; i < layers.size(); ++i)
    voices.push_back(readVoice(layers[i], at / "layers" / i, clip.sampleRate, {"delay"}));
  clip.samples = mixLayers(voices, clip.sampleRate);
  scale(clip, number(j, at, "volume", 1, 0, 1, "a volume"));
}

// "volume" belongs to the voice here and is read by readVoice, so calling scale as well would
// apply it twice.
void loadSynth(const Json& j, const JsonAt& at, AudioClip& clip) {
  clip.sampleRate = sampleRateOf(j, at);
  clip.samples = synthesize(readVoice(j, at, clip.sampleRate, {"sampleRate"}), clip.sampleRate);
}

void readClip(const Json& j, const JsonAt& at, const std::filesystem::path& contentDir, AudioClip& clip) {
  if (!j.is_object()) at.fail("expected a clip (a JSON object)");
  // Counting the forms tells the two mistakes apart: "wav" together with "synth" gives 2 and the
  // "only one of" message, none gives 0 and "one of".
  int forms = int(j.contains("wav")) + int(j.contains("synth")) + int(j.contains("layers"));
  if (forms != 1)
    at.fail(std::string(forms ? "expected only one of" : "expected one of") +
                            " \"wav\" (a file), \"synth\" (generated) or \"layers\" (generated voices mixed)");
  if (j.contains("wav"))
    loadWav(j, at, contentDir, clip);
  else if (j.contains("layers"))
    loadLayers(j, at, clip);
  else
    loadSynth(j, at, clip);
}

}  // namespace

std::shared_ptr<Asset> loadAudioClip(const std::string& name, const nlohmann::json& j,
                                     const std::filesystem::path& contentDir, const JsonAt& at) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  readClip(j, at, contentDir, *clip);
  return clip;
}

}  // namespace nw
