/*
 * Converts primitive shapes to names and back, using the enum's value as the index into one table.
 */
#include "engine/core/Assets.h"

namespace nw {

namespace {
constexpr const char* kPrimitiveNames[] = {"box", "sphere", "capsule", "cylinder", "cone", "plane"};
}

const char* primitiveName(Primitive p) { return kPrimitiveNames[int(p)]; }

bool primitiveFromName(const std::string& s, Primitive& out) {
  for (int i = 0; i < 6; ++i)
    if (s == kPrimitiveNames[i]) {
      out = Primitive(i);
      return true;
    }
  // An unknown name leaves out unchanged.
  return false;
}

}  // namespace nw
