#pragma once
namespace nw {
// Makes the enemy components nameable in content.
void registerEnemyComponents();
}  // namespace nw
