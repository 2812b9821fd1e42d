/*
 * Binds the findOn search to two component types, so both lookups skip the same objects.
 */
#include "engine/ui/UiSystem.h"

namespace nw {

Button* UiSystem::findButton(const Scene& scene, const std::string& objectName) {
  return findOn<Button>(scene, objectName);
}

InputField* UiSystem::findInputField(const Scene& scene, const std::string& objectName) {
  return findOn<InputField>(scene, objectName);
}

}  // namespace nw
