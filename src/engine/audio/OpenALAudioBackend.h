#pragma once
// Sound through OpenAL (OpenAL Soft): one OpenAL source per playing voice, placed at
// its object, and the listener at the camera. Only the window client links this
// (library nw_audio_openal); headless code never needs OpenAL.
//
// Whether a voice is playing is still decided by game time, as in the silent
// backend, so the game behaves the same with and without a device. To keep the
// sound in step with that, the pitch follows the time scale (bullet time plays
// sounds slowed down) and a time scale of 0 pauses them.
//
// A device that cannot be opened, or that goes away while the game runs, leaves the
// game running silent: openAudioOutput falls back and says so once in the log.
#include <memory>
#include <string>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace nw {

class OpenALAudioBackend : public SilentAudioBackend {
 public:
  // Opens the named output device (nullptr: the default one). Nullptr with `why`
  // set when there is no usable device. `log` must outlive the backend.
  static std::unique_ptr<OpenALAudioBackend> open(const char* deviceName, Log& log, std::string& why);
  ~OpenALAudioBackend() override;

  const char* name() const override { return "openal"; }
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s, double now) override;
  void stop(VoiceId v) override;
  void update(VoiceId v, const VoiceSettings& s) override;
  void setListener(Vec3 position, Quat rotation) override;
  void endFrame(double now, float timeScale) override;

  // The device went away mid-game; from then on the backend is silent.
  bool deviceLost() const;
  // OpenAL sources alive now: one per voice that the device is playing.
  size_t deviceVoices() const;

 private:
  struct Device;
  explicit OpenALAudioBackend(std::unique_ptr<Device> d, Log& log);
  std::unique_ptr<Device> d_;
  Log& log_;
};

// The window client's output: OpenAL on the device, or, when none can be opened, a
// silent backend and the log line "no sound device: running silent".
std::unique_ptr<AudioBackend> openAudioOutput(Log& log, const char* deviceName = nullptr);

}  // namespace nw
