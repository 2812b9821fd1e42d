// Clips from content data: generated ones sound like what their numbers say, WAV
// files read back what was written, and bad definitions are refused by JSON path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/Wav.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A refused definition leaves `error` as "<JSON path>: <what>"; the file is checked to come first.
std::shared_ptr<nw::AudioClip> load(const json& j, std::string& error, const fs::path& dir = {}) {
  // Null comes back in two cases: the definition was refused, which fills `error`, or the loaded
  // asset is not an AudioClip, which leaves `error` empty. Exceptions other than ContentError pass
  // through and fail the calling test.
  try {
    error.clear();
    return std::dynamic_pointer_cast<nw::AudioClip>(nw::loadAudioClip("clip", j, dir, nw::JsonAt{"clips/sfx.json", ""}));
  } catch (const nw::ContentError& e) {
    EXPECT_EQ(e.file(), "clips/sfx.json");
    // A problem with the definition as a whole has an empty JSON path, shown as "/". The what()
    // check below holds the exception's own text to the same spelling, so the cases can be written
    // in one form.
    error = (e.path().empty() ? "/" : e.path()) + ": " + e.expected();
    EXPECT_EQ(std::string(e.what()), "clips/sfx.json: " + error);
  }
  return nullptr;
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros work only in functions returning void.
// Callers therefore have to ASSERT the returned pointer before they dereference it.
std::shared_ptr<nw::AudioClip> loadOk(const json& j) {
  std::string error;
  auto c = load(j, error);
  EXPECT_TRUE(c) << j.dump() << ": " << error;
  return c;
}

// Largest absolute sample in [from, to). The end is clamped to the sample count, so the SIZE_MAX
// default means "to the end", and an empty window gives 0.
float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// Sign changes per second over a window: twice the frequency for a clean tone.
double crossingsPerSecond(const nw::AudioClip& c, double from, double to) {
  // Seconds become sample indices, with the end clamped to the clip. At 16000 Hz a window of 0.05
  // to 0.45 s covers samples 800 to 7200. The division below uses the requested window, so one
  // reaching past the clip's end would read too low.
  size_t a = size_t(from * c.sampleRate), b = std::min(c.samples.size(), size_t(to * c.sampleRate));
  int n = 0;
  // Zero counts as positive, so a wave that passes through an exact 0 on its way up or down still
  // gives one crossing, not two.
  for (size_t i = a + 1; i < b; ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return n / (to - from);
}

TEST(AudioClipSynth, ToneHasItsPitchLengthAndLevel) {
  auto c = loadOk({{"synth", "tone"}, {"frequency", 440}, {"duration", 0.5}, {"volume", 0.5}, {"sampleRate", 16000}});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "clip");
  EXPECT_EQ(c->sampleRate, 16000);
  EXPECT_EQ(c->samples.size(), 8000u);
  EXPECT_FLOAT_EQ(c->length(), 0.5f);
  // 440 Hz crosses zero 880 times a second, about 352 times in this 0.4 s window. The tolerance of
  // 10 per second allows 4 crossings either way, and the window keeps clear of the quiet start and
  // end.
  EXPECT_NEAR(crossingsPerSecond(*c, 0.05, 0.45), 880, 10);
  EXPECT_NEAR(peak(c->samples), 0.5f, 0.01f);
  EXPECT_LT(std::abs(c->samples.back()), 0.01f);  // ends at silence: no click
  EXPECT_LT(std::abs(c->samples.front()), 0.01f);  // the attack starts it from silence
}

TEST(AudioClipSynth, SweepGlidesFromOnePitchToTheOther) {
  auto c = loadOk({{"synth", "sweep"}, {"frequency", 2000}, {"endFrequency", 200}, {"duration", 1}, {"waveform", "square"}});
  ASSERT_TRUE(c);
  // The windows are a tenth of the clip at each end, and the bounds are averages over them. A
  // straight-line glide would average 1910 Hz in the first and 290 Hz in the last, so the limits
  // of 1500 and 300 Hz hold for it, though the upper one only narrowly.
  double early = crossingsPerSecond(*c, 0.0, 0.1), late = crossingsPerSecond(*c, 0.9, 1.0);
  EXPECT_GT(early, 2 * 1500);
  EXPECT_LT(late, 2 * 300);
}

TEST(AudioClipSynth, NoiseIsSeededAndLowpassTakesTheHiss) {
  json noise = {{"synth", "noise"}, {"duration", 0.5}, {"seed", 3}};
  auto a = loadOk(noise), b = loadOk(noise);
  noise["seed"] = 4;
  auto other = loadOk(noise);
  // Back to the first seed before the filter is added, so `dull` differs from `a` by the lowpass
  // alone and the crossing counts compare like with like.
  noise["seed"] = 3;
  noise["lowpass"] = 300;
  auto dull = loadOk(noise);
  ASSERT_TRUE(a && b && other && dull);
  EXPECT_EQ(a->samples, b->samples);
  EXPECT_NE(a->samples, other->samples);
  EXPECT_GT(crossingsPerSecond(*a, 0.05, 0.45), 4 * crossingsPerSecond(*dull, 0.05, 0.45));
  EXPECT_GT(peak(dull->samples), 0.5f);  // filtered, but still as loud
}

TEST(AudioClipSynth, DecayAndPluckFadeOut) {
  // Each element is spelled json{...} so that the braced list has one element type the loop can
  // deduce. The pairs inside then become JSON objects.
  for (json j : {json{{"synth", "tone"}, {"frequency", 300}, {"duration", 1}, {"decay", 0.1}},
                 json{{"synth", "pluck"}, {"frequency", 330}, {"duration", 1}}}) {
    auto c = loadOk(j);
    ASSERT_TRUE(c);
    size_t n = c->samples.size();
    // Compares the first tenth of the clip with its whole second half. Being at least four times
    // louder at the start rules out a steady tone as well as a fade that only sets in at the very
    // end.
    EXPECT_GT(peak(c->samples, 0, n / 10), 4 * peak(c->samples, n / 2, n)) << j.dump();
  }
}

TEST(AudioClipSynth, LayersMixAtTheirDelaysWithoutClipping) {
  auto c = loadOk({{"layers",
                    {{{"synth", "noise"}, {"duration", 0.2}},
                     {{"synth", "tone"}, {"frequency", 100}, {"duration", 0.3}, {"delay", 0.5}}}},
                   {"sampleRate", 10000}});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->samples.size(), 8000u);                 // the last voice ends at 0.8 s
  // At 10000 Hz the noise fills samples 0 to 2000 and the tone 5000 to 8000. The window stays 100
  // samples inside the gap on both sides, and the silence has to be exactly zero, so no tail of
  // the first voice may leak into it.
  EXPECT_EQ(peak(c->samples, 2100, 4900), 0.0f);       // silence between them
  EXPECT_GT(peak(c->samples, 5200, 7700), 0.5f);
  EXPECT_LE(peak(c->samples), 1.0f);
}

TEST(AudioClipSynth, RejectsBadDefinitionsNamingThePath) {
  // The path in `error` depends on the kind of mistake: a missing key is reported at the object
  // that lacks it, while a wrong or unknown key is reported at the key itself. Limits can depend
  // on other fields: an attack may last no longer than its 0.1 s duration, and a voice 20 s long
  // delayed by 15 s is refused for ending at 35 s. `delay` is accepted inside "layers" but is an
  // unknown key on a lone synth.
  struct Case {
    json j;
    std::string error;
  } cases[] = {
      {json::array(), "/: expected a clip (a JSON object)"},
      {json::object(), "/: expected one of \"wav\" (a file), \"synth\" (generated) or \"layers\""},
      {{{"wav", "a.wav"}, {"synth", "tone"}}, "/: expected only one of"},
      {{{"synth", "laser"}, {"duration", 1}}, "/synth: expected \"tone\", \"sweep\", \"noise\" or \"pluck\", got \"laser\""},
      {{{"synth", "tone"}, {"duration", 1}}, "/: expected \"frequency\" (hertz) for a \"tone\" synth"},
      {{{"synth", "tone"}, {"frequency", 440}}, "/: expected \"duration\" (seconds) for a \"tone\" synth"},
      {{{"synth", "sweep"}, {"frequency", 440}, {"duration", 1}}, "/: expected \"endFrequency\" (hertz)"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 0}}, "/duration: expected seconds from 0.001 to 30, got 0"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 31}}, "/duration: expected seconds from 0.001 to 30"},
      {{{"synth", "tone"}, {"frequency", 20000}, {"duration", 1}}, "/frequency: expected hertz from 20 to 11025, got 20000"},
      {{{"synth", "tone"}, {"frequency", "A4"}, {"duration", 1}}, "/frequency: expected hertz from 20 to 11025"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"volume", 2}}, "/volume: expected a volume from 0 to 1, got 2"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 0.1}, {"attack", 0.5}}, "/attack: expected seconds from 0 to 0.1"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"waveform", "sawtooth"}},
       "/waveform: expected \"sine\", \"square\", \"saw\" or \"triangle\", got \"sawtooth\""},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"seed", -1}}, "/seed: expected an integer from 0 to 4294967295"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"seed", 1.5}}, "/seed: expected an integer"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"sampleRate", 1000}}, "/sampleRate: expected an integer from 8000 to 48000"},
      {{{"synth", "noise"}, {"duration", 1}, {"frequency", 440}},
       "/frequency: unknown key \"frequency\" for a \"noise\" synth"},
      {{{"synth", "tone"}, {"frequency", 440}, {"duration", 1}, {"delay", 1}}, "/delay: unknown key \"delay\" for a \"tone\" synth"},
      {{{"layers", json::array()}}, "/layers: expected a non-empty list of synth voices"},
      {{{"layers", {{{"synth", "noise"}, {"duration", 1}}, {{"synth", "tone"}, {"duration", 1}}}}},
       "/layers/1: expected \"frequency\" (hertz) for a \"tone\" synth"},
      {{{"layers", {{{"synth", "noise"}, {"duration", 20}, {"delay", 15}}}}}, "/layers/0: the voice ends 35 s in"},
      {{{"wav", 3}}, "/wav: expected the path of a .wav file, relative to the content folder"},
      {{{"wav", "/etc/x.wav"}}, "/wav: expected a path inside the content folder"},
      {{{"wav", "clips/../../x.wav"}}, "/wav: expected a path inside the content folder"},
      {{{"wav", "clips/nothing-here.wav"}}, "/wav: \"clips/nothing-here.wav\": cannot open"},
      {{{"wav", "a.wav"}, {"loop", true}}, "/loop: unknown key \"loop\" for a wav clip"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The content folder does not exist, so the well-formed wav path ends in "cannot open". The
    // absolute and climbing paths have to be refused for their text instead, as their expected
    // message shows.
    EXPECT_FALSE(load(c.j, error, "/nonexistent-content")) << c.j.dump();
    // rfind with position 0 is a starts-with test. Cases can therefore leave off the end of a long
    // message, such as the value that was given.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "for " << c.j.dump() << "\n got: " << error << "\n want: " << c.error;
  }
}

// ---- WAV files ----

// Bytes of a 16-bit PCM file, built by hand rather than by the code under test.
std::vector<uint8_t> wavBytes(int channels, int rate, const std::vector<int16_t>& samples, int bits = 16,
                              bool junkChunk = false) {
  // `bits` changes the header fields only; samples are written as 16-bit whatever it says. That is
  // enough for a file whose format has to be refused before its samples are read.
  std::vector<uint8_t> b;
  // WAV numbers are little-endian, so the low byte goes first; u32 writes its low half first for
  // the same reason.
  auto u16 = [&](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xffff);
    u16(v >> 16);
  };
  auto id = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(s[i]));
  };
  uint32_t data = uint32_t(samples.size() * 2);
  id("RIFF");
  // The RIFF size leaves out its own 8-byte header. 36 is 4 for "WAVE", 24 for the fmt chunk with
  // its header, and 8 for the data chunk's header. The junk chunk adds 12: an 8-byte header, 3
  // bytes and 1 of padding.
  u32(36 + data + (junkChunk ? 12 : 0));
  id("WAVE");
  id("fmt ");
  u32(16);
  // Format tag 1 is PCM. It lands at byte 20, the offset that RefusesFilesItCannotPlay patches.
  u16(1);
  u16(uint32_t(channels));
  u32(uint32_t(rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  u32(uint32_t(rate * channels * bits / 8));
  u16(uint32_t(channels * bits / 8));
  u16(uint32_t(bits));
  if (junkChunk) {  // other chunks (odd-sized, so padded) may come before the data
    id("LIST");
    // The size states 3 although 4 bytes follow, since RIFF does not count the padding byte. A
    // reader that skips just 3 would look for the next chunk one byte too early.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  id("data");
  u32(data);
  for (int16_t s : samples) u16(uint16_t(s));
  return b;
}

struct TempDir {
  fs::path path;
  TempDir() {
    // A writable array rather than a pointer to a literal, because mkdtemp replaces the X
    // characters in place.
    char tmpl[] = "/tmp/nw-audio-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  void write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    fs::create_directories((path / rel).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a test loads it.
    std::ofstream(path / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

TEST(AudioClipWav, ReadsMonoAndMixesStereoDown) {
  TempDir dir;
  dir.write("clips/mono.wav", wavBytes(1, 8000, {0, 16384, -32768, 32767}));
  // Each left and right pair is averaged: (16384, 0) gives 0.25, (-16384, -16384) gives -0.5 and
  // (8192, 24576) gives 0.5. The volume of 0.5 halves these to 0.125, -0.25 and 0.25. All are
  // exact in binary, so the test can compare with ==.
  dir.write("clips/stereo.wav", wavBytes(2, 44100, {16384, 0, -16384, -16384, 8192, 24576}, 16, true));

  std::string error;
  auto mono = load({{"wav", "clips/mono.wav"}}, error, dir.path);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->sampleRate, 8000);
  // Samples are divided by 32768, so the lowest value reaches -1 exactly while the highest stops
  // just short of 1.
  EXPECT_EQ(mono->samples, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767 / 32768.0f}));
  EXPECT_FLOAT_EQ(mono->length(), 4 / 8000.0f);

  auto stereo = load({{"wav", "clips/stereo.wav"}, {"volume", 0.5}}, error, dir.path);
  ASSERT_TRUE(stereo) << error;
  EXPECT_EQ(stereo->sampleRate, 44100);
  EXPECT_EQ(stereo->samples, (std::vector<float>{0.125f, -0.25f, 0.25f}));
}

TEST(AudioClipWav, AGeneratedClipSurvivesTheRoundTrip) {
  auto made = loadOk({{"synth", "sweep"}, {"frequency", 900}, {"endFrequency", 100}, {"duration", 0.05}, {"noise", 0.3}});
  ASSERT_TRUE(made);
  TempDir dir;
  dir.write("zap.wav", nw::encodeWav(*made));
  std::string error;
  auto back = load({{"wav", "./zap.wav"}}, error, dir.path);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->sampleRate, made->sampleRate);
  ASSERT_EQ(back->samples.size(), made->samples.size());
  // 16-bit storage rounds each sample, so the bound is slightly more than one step of 1/32768.
  for (size_t i = 0; i < made->samples.size(); ++i) ASSERT_NEAR(back->samples[i], made->samples[i], 1.0f / 32000) << i;
}

TEST(AudioClipWav, RefusesFilesItCannotPlay) {
  std::vector<uint8_t> good = wavBytes(1, 8000, {1, 2, 3});
  // Drops the last sample but leaves the header alone: the data chunk claims 6 bytes and only 4
  // follow.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 2);
  // The first 36 bytes are the 12-byte RIFF header and the 24-byte fmt chunk, so the file ends
  // just where "data" would begin.
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> notRiff = good;
  notRiff[0] = 'X';
  std::vector<uint8_t> floatFmt = good;
  floatFmt[20] = 3;  // IEEE float samples
  struct Case {
    std::vector<uint8_t> bytes;
    std::string error;
  } cases[] = {
      {notRiff, "not a RIFF/WAVE file"},
      {{}, "not a RIFF/WAVE file"},
      {truncated, "chunk \"data\" runs past the end of the file"},
      {noData, "no data chunk"},
      {floatFmt, "only PCM is supported"},
      {wavBytes(1, 8000, {1, 2}, 8), "only 16-bit samples are supported (this file has 8-bit)"},
      {wavBytes(3, 8000, {1, 2, 3}), "only mono or stereo is supported (this file has 3 channels)"},
      {wavBytes(1, 8000, {}), "the data chunk holds no samples"},
  };
  for (const Case& c : cases) {
    nw::AudioClip clip;
    std::string error;
    EXPECT_FALSE(nw::decodeWav(c.bytes, clip, error)) << c.error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwant: " << c.error;
  }
  TempDir dir;
  dir.write("bad.wav", truncated);
  std::string error;
  EXPECT_FALSE(load({{"wav", "bad.wav"}}, error, dir.path));
  // Through the loader, the decoder's message gains the JSON path of the "wav" key and the file
  // name as authored. The whole text is compared here, not only its start.
  EXPECT_EQ(error, "/wav: \"bad.wav\": chunk \"data\" runs past the end of the file (truncated?)");
}

}  // namespace
