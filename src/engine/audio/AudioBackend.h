#pragma once
// Where sounds go. The game asks its audio sources whether they are playing and acts
// on the answer (a busy voice drops new requests), so that answer must be the same
// with or without a sound card: every backend counts a voice as playing for its
// clip's length in game time, and a device backend only adds the sound itself.
#include <cstdint>
#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace nw {

using VoiceId = uint64_t;  // 0 is never a voice

struct VoiceSettings {
  float volume = 1;
  bool loop = false;
  bool spatial = true;  // false: heard at the listener, whatever the position
  Vec3 position{0};     // world position
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts a clip at game time `now`.
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s, double now) = 0;
  virtual void stop(VoiceId v) = 0;
  // True until the clip's length of game time has passed since play (always, when looping).
  virtual bool isPlaying(VoiceId v, double now) const = 0;
  // Follows the source as it moves or changes volume.
  virtual void update(VoiceId v, const VoiceSettings& s) = 0;
  virtual void setListener(Vec3 position, Quat rotation) = 0;
  // Once a frame: retires finished voices; a device backend matches its pitch to the time scale.
  virtual void endFrame(double now, float timeScale) = 0;
  virtual size_t voiceCount() const = 0;
};

}  // namespace nw
