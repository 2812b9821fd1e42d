#pragma once
// Finding UI by the name of the object that carries it, the way input scripts
// and debug tools address it ("click PlayButton", "type NameField Ada").
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace nw {

class UiSystem {
 public:
  // The first active object of that name (creation order) that carries a T, or
  // nullptr. Objects of the same name without one are skipped, so a "Play" label
  // does not hide a "Play" button made after it.
  template <class T>
  static T* findOn(const Scene& scene, const std::string& objectName) {
    for (Object* o : scene.objects()) {
      if (o->name() != objectName || !o->activeInHierarchy() || o->isDestroyed()) continue;
      if (T* t = o->get<T>()) return t;
    }
    return nullptr;
  }
  static Button* findButton(const Scene& scene, const std::string& objectName);
  static InputField* findInputField(const Scene& scene, const std::string& objectName);
};

}  // namespace nw
