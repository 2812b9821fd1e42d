/*
 * Keeps a line at two points: checkRules only reports a wrong count to the rule report, while
 * setUp reports it as a content error and then repairs the list.
 */
#include "engine/graphics/LineRenderer.h"

#include "engine/core/Engine.h"

namespace nw {

void LineRenderer::setPosition(int index, Vec3 p) {
  if (Vec3* slot = at(positions, index, "positions")) *slot = p;
}

Vec3 LineRenderer::position(int index) const {
  return index >= 0 && size_t(index) < positions.size() ? positions[size_t(index)] : Vec3(0);
}

void LineRenderer::checkRules(RuleReport& r) const {
  if (positions.size() != 2) r.broken("positions", "a line has 2 points, not " + std::to_string(positions.size()));
}

void LineRenderer::setUp() {
  if (positions.size() == 2) return;
  engine().reportContentError(object().path() + ": LineRenderer.positions: a line has 2 points, not " +
                              std::to_string(positions.size()));
  // One point is doubled into a line of no length, an empty list gives two zero points, and of
  // three points the first two stay.
  positions.resize(2, positions.empty() ? Vec3(0) : positions.back());
}

void LineRenderer::reflect(Reflector& r) {
  r.pub("positions", positions);
  r.pub("width", width);
  r.pub("color", color);
}

}  // namespace nw
