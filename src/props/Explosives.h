#pragma once
// What the explosive props share: a prop that a shot ("GunHIT") blows up where the
// shot touched it.
#include "engine/core/Object.h"

namespace nw {

class Collider;

// Spawns `particle` where the shot's object is (the edge of a big bag, not its
// middle) with the prop's rotation, keeps it in `dummy`, lets it burn for 2 s and
// takes the prop away. Other colliders, and hits on a prop already going, do nothing.
void explodeOnGunHit(Component& prop, const TemplateRef& particle, Ref<Object>& dummy, Collider& other);

// How long a spawned explosion effect stays in the scene.
inline constexpr float kExplosionLife = 2.0f;

}  // namespace nw
