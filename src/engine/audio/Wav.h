#pragma once
// RIFF/WAVE files of 16-bit PCM, mono or stereo. Clips are mono (a sound placed in
// the world has one position), so stereo files are mixed down on reading.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace nw {

// Fills the clip's samples and rate; false with `error` saying what is wrong with the bytes.
bool decodeWav(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error);
bool readWavFile(const std::filesystem::path& file, AudioClip& clip, std::string& error);

// 16-bit mono: for listening to a generated clip outside the game (and for tests).
std::vector<uint8_t> encodeWav(const AudioClip& clip);

}  // namespace nw
