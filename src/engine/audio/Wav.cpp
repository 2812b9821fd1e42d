/*
 * Converts between RIFF/WAVE bytes and mono float clips. Decoding walks the chunk list from byte
 * 12, checks the format chunk, then turns the first data chunk into samples and stops there, so
 * later chunks are not looked at. Encoding writes one fixed 44-byte header followed by the
 * samples. Multi-byte numbers are assembled byte by byte in little-endian order, so the host's own
 * byte order does not matter.
 */
#include "engine/audio/Wav.h"

#include "engine/core/Files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace nw {

namespace {

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
// Compares exactly four bytes without looking for a terminator, so p must have four readable
// bytes.
bool is(const uint8_t* p, const char* id) { return std::equal(p, p + 4, id); }

void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v & 0xff));
  b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, uint16_t(v & 0xffff));
  put16(b, uint16_t(v >> 16));
}
void putId(std::vector<uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(id[i]));
}

struct Format {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bits = 0;
};

// Accepts only what readSamples can handle. The channel check also keeps its divisor from being
// zero, so this must succeed before any samples are read.
bool readFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "the fmt chunk is too short (" + std::to_string(size) + " bytes)";
    return false;
  }
  uint16_t tag = u16(p);
  // WAVE_FORMAT_EXTENSIBLE names the real format in the first bytes of its sub-format GUID.
  if (tag == 0xFFFE && size >= 40) tag = u16(p + 24);
  f.channels = u16(p + 2);
  f.sampleRate = u32(p + 4);
  f.bits = u16(p + 14);
  if (tag != 1) {
    error = "only PCM is supported (format tag " + std::to_string(tag) + ")";
    return false;
  }
  if (f.bits != 16) {
    error = "only 16-bit samples are supported (this file has " + std::to_string(f.bits) + "-bit)";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = "only mono or stereo is supported (this file has " + std::to_string(f.channels) + " channels)";
    return false;
  }
  if (f.sampleRate < 1000 || f.sampleRate > 192000) {
    error = "unusable sample rate " + std::to_string(f.sampleRate);
    return false;
  }
  return true;
}

void readSamples(const uint8_t* p, uint32_t size, const Format& f, AudioClip& clip) {
  size_t frames = size / (2u * f.channels);  // a trailing partial frame is dropped
  clip.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0;
    // Dividing by 32768 maps the 16-bit range to -1 up to just below 1. Channels are averaged
    // rather than summed so the mix cannot exceed that range: a stereo frame of 16384 and 0 gives
    // 0.25.
    for (size_t c = 0; c < f.channels; ++c) sum += float(int16_t(u16(p + 2 * (i * f.channels + c)))) / 32768.0f;
    clip.samples[i] = sum / float(f.channels);
  }
  clip.sampleRate = int(f.sampleRate);
}

}  // namespace

// The clip is left untouched until a data chunk is reached, but an empty data chunk clears its
// samples before failing.
bool decodeWav(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) {
  if (bytes.size() < 12 || !is(bytes.data(), "RIFF") || !is(bytes.data() + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* head = bytes.data() + pos;
    uint32_t size = u32(head + 4);
    // The loop condition guarantees pos + 8 fits in the file, so this subtraction cannot wrap. It
    // must precede the chunk handlers, which trust size when they read.
    if (size > bytes.size() - pos - 8) {
      error = "chunk \"" + std::string(head, head + 4) + "\" runs past the end of the file (truncated?)";
      return false;
    }
    if (is(head, "fmt ")) {
      if (!readFormat(head + 8, size, format, error)) return false;
      haveFormat = true;
    } else if (is(head, "data")) {
      if (!haveFormat) {
        error = "the data chunk comes before any fmt chunk";
        return false;
      }
      readSamples(head + 8, size, format, clip);
      if (clip.samples.empty()) {
        error = "the data chunk holds no samples";
        return false;
      }
      return true;
    }
    // The padding byte is not part of the stored size: a 5-byte chunk advances pos by 14. Chunks
    // with other ids are skipped this way.
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "no data chunk" : "no fmt chunk";
  return false;
}

bool readWavFile(const std::filesystem::path& file, AudioClip& clip, std::string& error) {
  std::string text, why;
  if (!readRegularFile(file, text, why)) {
    // A reason starting with "cannot be read" goes in brackets after the path; other reasons are
    // worded to follow it directly.
    error = (why.rfind("cannot be read", 0) == 0 ? "cannot open " + file.string() + " (" + why + ")" : file.string() + " " + why);
    return false;
  }
  std::vector<uint8_t> bytes(text.begin(), text.end());
  return decodeWav(bytes, clip, error);
}

std::vector<uint8_t> encodeWav(const AudioClip& clip) {
  const uint32_t dataSize = uint32_t(clip.samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataSize);
  putId(b, "RIFF");
  // The RIFF size leaves out its own id and size field: the 44 header bytes less 8, plus the
  // samples.
  put32(b, 36 + dataSize);
  putId(b, "WAVE");
  putId(b, "fmt ");
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, uint32_t(clip.sampleRate));
  // Bytes per second, at two bytes per mono frame; the next two fields are the frame size in bytes
  // and the bits per sample.
  put32(b, uint32_t(clip.sampleRate) * 2);
  put16(b, 2);
  put16(b, 16);
  putId(b, "data");
  put32(b, dataSize);
  // Full scale +1.0 rounds to 32768, one more than 16 bits can hold, so it is clamped to 32767,
  // while 0.5 becomes 16384 exactly.
  for (float s : clip.samples) {
    // The same scale as reading, so a file read back is the clip to within half a step.
    long v = std::clamp(std::lround(double(s) * 32768.0), -32768L, 32767L);
    put16(b, uint16_t(int16_t(v)));
  }
  return b;
}

}  // namespace nw
