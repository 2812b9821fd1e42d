#pragma once
namespace nw {
// Makes MeshRenderer, Camera, LineRenderer, Light and DayNightCycle nameable in content files.
void registerGraphicsComponents();
}  // namespace nw
