#pragma once
// Marks level geometry the navigation mesh is built from: the MeshRenderers of this
// object and of its descendants, down to any descendant that carries a NavMeshSource
// of its own (it speaks for its subtree) or a moving body (RigidBody,
// CharacterController, NavMeshAgent), which never counts as ground. Ground tiles and
// buildings carry one with `walkable` true, so their tops can be walked on; crates,
// fences and pillars carry one with `walkable` false, so the space they fill is cut
// out of the mesh and nothing stands on them.
#include "engine/core/Object.h"

namespace nw {

class NavMeshSource : public Component {
  NW_COMPONENT(NavMeshSource)
 public:
  bool walkable = true;

  void reflect(Reflector& r) override { r.pub("walkable", walkable); }
};

}  // namespace nw
