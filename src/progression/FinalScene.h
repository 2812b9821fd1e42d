#pragma once
// The short scene after a boss falls: it shows the victory for a while, then
// advances the campaign to the next boss and moves on to the next level, or back
// to level select once the campaign's last boss is beaten.
#include <cstdint>

#include "engine/core/Object.h"

namespace nw {

class FinalScene : public Component {
  NW_COMPONENT(FinalScene)
 public:
  // How long the victory is shown before the campaign moves on, in seconds.
  static constexpr float kShowSeconds = 10;

  Ref<Object> TheCamera;
  int32_t NewEnemyBoss = 0;
  int32_t NewDravonelLife = 0;
  float speed = 0.002f;  // kept for content that animates the scene; the code leaves it alone
  bool nuke = false;

  void setUp() override;
  void reflect(Reflector& r) override;

 private:
  void Restart();
  // Called by authored animation, if any; the flag has no effect in code.
  void ChangeNuke();
};

}  // namespace nw
