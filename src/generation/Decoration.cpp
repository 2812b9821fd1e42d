#include "generation/Decoration.h"

#include "engine/core/Random.h"

namespace nw::decoration {

int32_t drawIndex(Component& c, size_t size, Pick pick) {
  int32_t n = int32_t(size);
  return c.random().range(0, pick == Pick::All ? n : n - 1);
}

Object* near(Component& c, const TemplateRef* t, float height, int32_t spread) {
  float a = float(c.random().range(-spread, spread));
  float b = float(c.random().range(-spread, spread));
  if (!t) return nullptr;
  const Transform& self = c.object().transform();
  Vec3 p = self.position();
  return c.instantiate(*t, {p.x + a, p.y + height, p.z + b}, self.rotation());
}

Object* nearFrom(Component& c, std::vector<TemplateRef>& list, const char* field, Pick pick, float height,
                 int32_t spread) {
  const TemplateRef* t = c.at(list, drawIndex(c, list.size(), pick), field);
  return near(c, t, height, spread);
}

}  // namespace nw::decoration
