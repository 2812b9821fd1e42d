#pragma once
// A headless engine with navigation and a level made in code: flat ground, blocks
// and agents. Frames are 0.02 s, so every frame runs exactly one crowd step.
#include <memory>

#include "engine/core/CodeSceneSource.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"

namespace navtest {

inline std::shared_ptr<nw::Mesh> shapeMesh(nw::Primitive shape) {
  auto m = std::make_shared<nw::Mesh>();
  m->name = nw::primitiveName(shape);
  nw::MeshPart part;
  part.shape = shape;
  m->parts.push_back(part);
  return m;
}

// A drawn primitive scaled to `size`, centred at `center`; marked as level geometry unless told otherwise.
inline nw::Object* block(nw::Scene& s, const char* name, nw::Vec3 center, nw::Vec3 size, bool walkable,
                         nw::Primitive shape = nw::Primitive::Box, bool marked = true) {
  nw::Object* o = s.createObject(name);
  o->transform().setLocalPosition(center);
  o->transform().setLocalScale(size);
  o->add<nw::MeshRenderer>().mesh = shapeMesh(shape);
  if (marked) o->add<nw::NavMeshSource>().walkable = walkable;
  return o;
}

inline nw::Object* ground(nw::Scene& s, float side) {
  return block(s, "Ground", nw::Vec3(0), nw::Vec3(side, 1, side), true, nw::Primitive::Plane);
}

inline nw::NavMeshAgent* agentAt(nw::Scene& s, nw::Vec3 p, const char* name = "Agent") {
  nw::Object* o = s.createObject(name);
  o->transform().setLocalPosition(p);
  return &o->add<nw::NavMeshAgent>();
}

constexpr float kStep = 0.02f;

struct NavWorld {
  nw::Engine engine;
  nw::CodeSceneSource source;
  nw::NavigationWorld* nav;

  explicit NavWorld(nw::NavigationSettings settings = {}) {
    nav = &engine.addService(std::make_shared<nw::NavigationWorld>(settings));
    engine.setSceneSource(&source);
  }
  // Builds the level and runs its first frame, which builds the mesh.
  void load(nw::CodeSceneSource::Builder b) {
    source.add("Level", std::move(b));
    engine.loadSceneNow("Level");
    engine.frame(kStep);
  }
  void run(float seconds) {
    for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) engine.frame(kStep);
  }
  nw::Scene& scene() { return *engine.scene(); }
};

}  // namespace navtest
