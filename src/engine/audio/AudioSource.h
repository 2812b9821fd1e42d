#pragma once
// A point in the world that plays one clip at a time: the game sets a clip, plays it
// and asks whether it is still playing. Playing counts in game time for the clip's
// length, so bullet time stretches a sound's turn along with everything else.
//
// play() restarts the clip if it is already playing; changing the clip with setClip
// stops the old one; switching the source or its object off stops it. A source with
// playOnAwake plays its clip at set-up and again each time it is switched back on.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace nw {

class AudioSystem;

class AudioSource : public Component {
  NW_COMPONENT(AudioSource)
 public:

  AssetRef<AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool spatial = true;  // false: not placed in the world (music, the player's own voice)

  void setClip(AssetRef<AudioClip> c);
  void play();
  void stop();
  bool isPlaying() const;
  Vec3 position() const;
  VoiceSettings settings() const;
  VoiceId voice() const { return voice_; }

  void reflect(Reflector& r) override;
  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void onEnable() override;
  void onDisable() override;

 private:
  AudioSystem* system() const;

  VoiceId voice_ = 0;
};

}  // namespace nw
