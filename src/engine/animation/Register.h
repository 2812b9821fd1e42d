#pragma once
// Makes the animation components nameable in content files ("Animator").

namespace nw {

void registerAnimationComponents();

}  // namespace nw
