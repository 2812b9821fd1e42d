/*
 * Voices live in one map keyed by id: play adds an entry, stop and endFrame remove it, and
 * isPlaying reads it without changing anything. Derived backends reach the map only through these
 * methods and voiceExists.
 */
#pragma once
// Plays nothing and keeps the books: headless runs, and machines without a sound device.
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace nw {

class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s, double now) override;
  void stop(VoiceId v) override { voices_.erase(v); }
  bool isPlaying(VoiceId v, double now) const override;
  void update(VoiceId, const VoiceSettings&) override {}
  void setListener(Vec3, Quat) override {}
  void endFrame(double now, float timeScale) override;
  // Includes voices that have run out since the last endFrame, which is what erases them.
  size_t voiceCount() const override { return voices_.size(); }

 protected:
  struct Voice {
    double start = 0;
    double length = 0;
    bool loop = false;
  };
  bool voiceExists(VoiceId v) const { return voices_.count(v) != 0; }

 private:
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace nw
