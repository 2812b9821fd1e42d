#pragma once
// The audio service: owns the backend, knows the live audio sources (they join in
// onEnable and leave in onDisable, which also silences them) and, at the end of
// every frame, moves playing voices with their objects and the listener with the
// listener object: the one set with setListener, else the first object tagged
// "MainCamera". Without a listener object the listener stays where it last was.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/JoinList.h"
#include "engine/core/Ref.h"

namespace nw {

class AudioSource;

class AudioSystem : public EngineService {
 public:
  // No backend: silent.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);

  AudioBackend& backend() { return *backend_; }
  void add(AudioSource* s);
  void remove(AudioSource* s);
  size_t sourceCount() const { return sources_.size(); }

  void setListener(Object* o) { listener_ = o; }
  Object* listener(const Scene& scene) const;

  void frameEnd(Scene& scene) override;
  void sceneUnloading(Scene& scene) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  JoinList<AudioSource> sources_;
  ObjectRef listener_;
};

}  // namespace nw
