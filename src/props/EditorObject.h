#pragma once
// Helpers that authors see while laying out a scene (guides, markers) and players
// never do: the object hides itself the moment the game creates it.
#include "engine/core/Object.h"

namespace nw {

class EditorObject : public Component {
  NW_COMPONENT(EditorObject)
 public:
  void onCreate() override;
};

}  // namespace nw
