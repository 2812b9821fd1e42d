#pragma once
namespace nw {
// Input is read through services (TouchControls, Keyboard, InputScriptPlayer), so
// there is no component type to name in content yet; the call keeps start-up
// wiring the same for every module.
void registerInputComponents();
}  // namespace nw
