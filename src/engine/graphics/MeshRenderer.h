#pragma once
// Draws a mesh (primitive parts) with a material. Assigning a material shares it;
// material() hands out this renderer's own copy the first time, so repainting one
// enemy's skin never repaints another's.
#include "engine/core/Object.h"

namespace nw {

class MeshRenderer : public Component {
  NW_COMPONENT(MeshRenderer)
 public:

  AssetRef<Mesh> mesh;
  AssetRef<Material> sharedMaterial;
  bool castShadows = true;

  Material* material() {
    if (!ownMaterial_ && sharedMaterial) {
      sharedMaterial = std::make_shared<Material>(*sharedMaterial);
      ownMaterial_ = true;
    } else if (!sharedMaterial) {
      sharedMaterial = std::make_shared<Material>();
      sharedMaterial->name = "default";
      ownMaterial_ = true;
    }
    return sharedMaterial.get();
  }
  void setSharedMaterial(AssetRef<Material> m) {
    sharedMaterial = std::move(m);
    ownMaterial_ = false;
  }

  void reflect(Reflector& r) override {
    r.pub("mesh", mesh);
    r.pub("material", sharedMaterial);
    r.pub("castShadows", castShadows);
  }

 private:
  bool ownMaterial_ = false;  // a copy of this renderer (a template copy) shares again
};

}  // namespace nw
