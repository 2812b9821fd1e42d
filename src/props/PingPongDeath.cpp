/*
 * Draws one random heading at set-up and adds it to the authored rotation about the object's own
 * up axis.
 */
#include "props/PingPongDeath.h"

#include "engine/core/Engine.h"

namespace nw {

void PingPongDeath::reflect(Reflector& r) {
  r.priv("attacher", attacher);
  r.pub("hight", hight);
  r.pub("yCenter", yCenter);
}

void PingPongDeath::setUp() { object().transform().rotateLocal(kUp, float(random().range(0, 180))); }

}  // namespace nw
