#pragma once
// The player's volume setting over whatever backend plays the sound: every voice's
// own volume is scaled on its way to the device. Volume is the one thing the window
// client adds to sound; which voices play stays the backend's business.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace nw {

class MasterVolume : public AudioBackend {
 public:
  explicit MasterVolume(std::unique_ptr<AudioBackend> out) : out_(std::move(out)) {}

  void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float volume() const { return volume_; }
  AudioBackend& output() { return *out_; }

  const char* name() const override { return out_->name(); }
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s, double now) override {
    return out_->play(clip, scaled(s), now);
  }
  void stop(VoiceId v) override { out_->stop(v); }
  bool isPlaying(VoiceId v, double now) const override { return out_->isPlaying(v, now); }
  void update(VoiceId v, const VoiceSettings& s) override { out_->update(v, scaled(s)); }
  void setListener(Vec3 p, Quat r) override { out_->setListener(p, r); }
  void endFrame(double now, float timeScale) override { out_->endFrame(now, timeScale); }
  size_t voiceCount() const override { return out_->voiceCount(); }

 private:
  VoiceSettings scaled(VoiceSettings s) const {
    s.volume *= volume_;
    return s;
  }
  std::unique_ptr<AudioBackend> out_;
  float volume_ = 1;
};

}  // namespace nw
