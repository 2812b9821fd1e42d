/*
 * Judges by the caller's clock whether a voice still plays: until its clip length has passed since
 * the start, or until stopped when it loops.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <iterator>

namespace nw {

VoiceId SilentAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& s, double now) {
  VoiceId id = next_++;
  // A null clip gets length 0, so it never counts as playing, even when looped.
  voices_[id] = Voice{now, clip ? double(clip->length()) : 0.0, s.loop};
  return id;
}

bool SilentAudioBackend::isPlaying(VoiceId v, double now) const {
  auto it = voices_.find(v);
  if (it == voices_.end() || it->second.length <= 0) return false;
  return it->second.loop || now - it->second.start < it->second.length;
}

void SilentAudioBackend::endFrame(double now, float) {
  for (auto it = voices_.begin(); it != voices_.end();)
    it = isPlaying(it->first, now) ? std::next(it) : voices_.erase(it);
}

}  // namespace nw
