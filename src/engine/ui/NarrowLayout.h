#pragma once
// Where the label, button or field of this object sits on a narrow screen: a
// phone held upright, or a window squeezed below the width its authored layout
// needs. Without one an element keeps its authored anchor, pivot and offset on
// every screen. Which screens count as narrow is the window's concern.
#include "engine/core/Object.h"

namespace nw {

class NarrowLayout : public Component {
  NW_COMPONENT(NarrowLayout)
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0};

  void reflect(Reflector& r) override {
    r.pub("anchor", anchor);
    r.pub("pivot", pivot);
    r.pub("offset", offset);
  }
};

}  // namespace nw
