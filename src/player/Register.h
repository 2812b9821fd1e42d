#pragma once
namespace nw {
// Makes the player's components nameable in content.
void registerPlayerComponents();
}  // namespace nw
