#pragma once
// A loaded scene: the objects that run, the templates they copy, and the
// bookkeeping of the frame (set-ups waiting, destructions requested).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }

  // Makes a new empty object (at the top level or under `parent`).
  Object* createObject(const std::string& name, Object* parent = nullptr);
  // Takes a detached tree into the scene; creation runs for its active components.
  Object* add(std::shared_ptr<Object> root, Object* parent = nullptr);
  // Copies an object tree (a template or a scene object) into the scene with this world pose.
  // Null, reported once, past limits::kSpawnsPerFrame copies in a frame or once the
  // scene holds limits::kSceneObjects objects.
  Object* instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Deep copy of a tree: components copied, references that point inside the tree
  // moved to the copy, references that point outside kept. The copy is detached.
  static std::shared_ptr<Object> cloneTree(const Object& original);

  // Destruction takes effect at the end of the frame in which `delay` (game time) runs out.
  void destroy(Object* o, float delay = 0);

  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  Object* find(const std::string& name) const;  // first active object of that name
  // Every object of the scene in creation order (destroyed ones leave at the end of the frame).
  const std::vector<Object*>& objects() const { return objects_; }
  const std::vector<Component*>& components() const { return components_; }
  std::vector<Object*> roots() const;

  std::map<std::string, std::shared_ptr<Object>>& templates() { return templates_; }

  // Frame machinery, driven by Engine.
  void runPendingSetUps();
  void runUpdates();
  void runLateUpdates();
  void runPhysicsSteps();
  void processDestroys(double gameTime);
  void destroyAll();

 private:
  friend class Object;
  friend class Component;
  void registerTree(Object* o);
  void registerComponent(Component* c);
  void queueSetUp(Component* c);
  void indexTag(Object* o);
  void unindexTag(Object* o, const std::string& tag);
  void activationChanged(Object* o, bool nowActive);
  void markDestroyed(Object* o, bool unindex);
  void detach(Object* o);
  void flushDestroyed();

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::shared_ptr<Object>> roots_;
  std::vector<Object*> objects_;
  std::vector<Component*> components_;
  // For each per-frame call (update, late update, physics step), the places in
  // components_ of the components it may have to call, in creation order. Most parts
  // of a crowd have no step of their own or are switched off: a loop drops a
  // component once its class turns out to leave the call undone (for good) or once
  // it finds it switched off or not yet set up (until it is both again, when it is
  // woken into the list; within a loop still ahead of it, it is called in that loop).
  std::array<std::vector<uint32_t>, 3> due_;
  std::array<std::vector<uint32_t>, 3> woken_;  // back in since each list's last pass
  std::vector<uint32_t> passing_;               // the list a loop walks
  std::vector<uint32_t> moved_;                 // scratch for the compaction: old place -> new
  void wake(Component* c);
  void takeWoken(int list, uint32_t after, uint32_t before);
  template <void (Component::*Call)(), uint8_t Idle, int List>
  void runEach();
  std::unordered_map<std::string, std::vector<Object*>> byTag_;
  std::vector<Ref<Component>> pendingSetUp_;
  struct PendingDestroy {
    ObjectRef object;
    double due;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::map<std::string, std::shared_ptr<Object>> templates_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  int64_t spawnFrame_ = -1;  // the frame spawns_ counts
  int spawns_ = 0;
  bool spawnRoom(const Object& original);
};

}  // namespace nw
