#pragma once
// A straight line between two world-space points (the laser sight). It is shown
// while the component is enabled (Component::setEnabled).
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class LineRenderer : public Component {
  NW_COMPONENT(LineRenderer)
 public:
  std::vector<Vec3> positions{Vec3(0), Vec3(0)};  // world space, always two
  float width = 0.05f;
  Vec4 color{1, 0, 0, 1};

  // Index 0 or 1; any other index is reported and ignored.
  void setPosition(int index, Vec3 p);
  Vec3 position(int index) const;

  // Content that gave another number of points is reported and cut or padded to two.
  void setUp() override;
  void reflect(Reflector& r) override;
  void checkRules(RuleReport& r) const override;
};

}  // namespace nw
