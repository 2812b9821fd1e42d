/*
 * Adds the UI component types to the shared ComponentRegistry, the placement helpers NarrowLayout
 * and HudSlot included; TextElement, only a base, is not added.
 */
#include "engine/ui/Register.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/HudSlot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NarrowLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace nw {

void registerUiComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<Text>();
  r.add<RichText>();
  r.add<InputField>();
  r.add<Button>();
  r.add<NarrowLayout>();
  r.add<HudSlot>();
}

}  // namespace nw
