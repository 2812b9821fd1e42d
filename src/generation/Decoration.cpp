/*
 * Scatters copies of templates around a component's own object. nearFrom draws an index and passes
 * that entry to near, which draws two offsets and asks onTheStart whether the copy may stand
 * there. The draws come before the checks, so a refused copy leaves later draws as they were.
 */
#include "generation/Decoration.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"

namespace nw::decoration {

int32_t drawIndex(Component& c, size_t size, Pick pick) {
  int32_t n = int32_t(size);
  // The upper bound is excluded: a list of 4 gives 0 to 3 for All and 0 to 2 for AllButLast.
  return c.random().range(0, pick == Pick::All ? n : n - 1);
}

namespace {

bool solid(const Object& o) {
  std::vector<Collider*> colliders;
  o.getAllInChildren(colliders, true);
  for (const Collider* col : colliders)
    if (!col->isTrigger) return true;
  return false;
}

}  // namespace

bool onTheStart(const Component& c, const TemplateRef* t, Vec3 at) {
  if (!t || !t->get()) return false;
  const Object* player = c.findWithTag("Player");
  if (!player) return false;
  const Vec3 start = player->transform().position();
  const float dx = at.x - start.x, dz = at.z - start.z;
  // Height plays no part. Offsets of 2 and 1 give 5, under 2.5 * 2.5 = 6.25, so a solid copy is
  // refused; 2 and 2 give 8 and pass.
  return dx * dx + dz * dz < kStartClearance * kStartClearance && solid(*t->get());
}

Object* near(Component& c, const TemplateRef* t, float height, int32_t spread) {
  float a = float(c.random().range(-spread, spread));
  float b = float(c.random().range(-spread, spread));
  if (!t) return nullptr;
  const Transform& self = c.object().transform();
  Vec3 p = self.position();
  const Vec3 at{p.x + a, p.y + height, p.z + b};
  if (onTheStart(c, t, at)) return nullptr;
  return c.instantiate(*t, at, self.rotation());
}

Object* nearFrom(Component& c, std::vector<TemplateRef>& list, const char* field, Pick pick, float height,
                 int32_t spread) {
  const TemplateRef* t = c.at(list, drawIndex(c, list.size(), pick), field);
  return near(c, t, height, spread);
}

}  // namespace nw::decoration
