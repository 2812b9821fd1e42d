#pragma once
namespace nw {
// Makes LevelSelect and FinalScene nameable in content and shows the menu's
// remembered choice in state dumps.
void registerProgressionComponents();
}  // namespace nw
