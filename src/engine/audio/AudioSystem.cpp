/*
 * Passes the state of the live sources and the listener to the backend at the end of a frame, and
 * falls back to a silent backend when given none.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"

namespace nw {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

void AudioSystem::add(AudioSource* s) { sources_.add(s); }

void AudioSystem::remove(AudioSource* s) { sources_.remove(s); }

Object* AudioSystem::listener(const Scene& scene) const {
  if (Object* o = listener_.get()) return o;
  return scene.findWithTag("MainCamera");
}

void AudioSystem::frameEnd(Scene& scene) {
  if (Object* l = listener(scene)) backend_->setListener(l->transform().position(), l->transform().rotation());
  // Compacting comes before the loop because entries are visited by slot; the null check still
  // covers an empty one.
  sources_.compact();
  for (auto& r : sources_.slots()) {
    AudioSource* s = r.get();
    if (s && s->voice()) backend_->update(s->voice(), s->settings());
  }
  const Time& t = scene.engine().time();
  backend_->endFrame(t.gameTime, t.timeScale);
}

void AudioSystem::sceneUnloading(Scene&) { sources_.clear(); }

}  // namespace nw
