/*
 * Plays a component's clip through the audio service's backend and remembers the result as a
 * single voice id. That id, voice_, links the methods: play() replaces it, stop() clears it and
 * isPlaying() asks the backend about it, with 0 meaning there is nothing to ask about. Enabling
 * joins the AudioSystem, and disabling stops the voice and leaves.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace nw {

AudioSystem* AudioSource::system() const {
  return service<AudioSystem>();  // without it, sources stay silent and never play
}

void AudioSource::setClip(AssetRef<AudioClip> c) {
  // Setting the clip already in place returns early, so its sound is not cut off.
  if (c == clip) return;
  stop();
  clip = std::move(c);
}

void AudioSource::checkRules(RuleReport& r) const {
  if (playOnAwake && !clip) r.broken("clip", "is not set, and playOnAwake plays it");
}

void AudioSource::play() {
  // Like a switched-off speaker: nothing happens, and isPlaying stays false.
  if (!isActiveAndEnabled()) return;
  AudioSystem* sys = system();
  if (!sys) return;
  if (!clip) {
    engine().reportContentError(object().path() + ": AudioSource: play() with no clip set");
    return;
  }
  // The old voice must be stopped before its id is overwritten, or nothing here could stop it
  // later.
  if (voice_) sys->backend().stop(voice_);
  voice_ = sys->backend().play(clip, settings(), time().gameTime);
}

void AudioSource::stop() {
  if (!voice_) return;
  if (AudioSystem* sys = system()) sys->backend().stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  // A clip that runs out leaves voice_ non-zero, so the id alone does not prove that sound is
  // playing.
  if (!voice_) return false;
  AudioSystem* sys = system();
  return sys && sys->backend().isPlaying(voice_, time().gameTime);
}

Vec3 AudioSource::position() const { return object().transform().position(); }

VoiceSettings AudioSource::settings() const { return VoiceSettings{volume, loop, spatial, position()}; }

void AudioSource::reflect(Reflector& r) {
  r.pub("clip", clip);
  r.pub("volume", volume);
  r.pub("loop", loop);
  r.pub("playOnAwake", playOnAwake);
  r.pub("spatial", spatial);
  r.show("playing", [this] { return isPlaying(); });
}

void AudioSource::setUp() {
  if (playOnAwake && !isPlaying()) play();
}

void AudioSource::onEnable() {
  if (AudioSystem* sys = system()) sys->add(this);
  if (playOnAwake && hasStarted()) play();  // the first time waits for set-up, when content has set the clip
}

void AudioSource::onDisable() {
  stop();
  if (AudioSystem* sys = engine().service<AudioSystem>()) sys->remove(this);
}

}  // namespace nw
