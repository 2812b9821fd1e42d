#pragma once
// Says when a --set value did not hold: some components work a field out for
// themselves in their set-up (the player's starting mineral and life come from the
// saved campaign, say), so a value set on the command line is silently replaced.
// Once a scene's set-ups have run, every field a --set put a value into is compared
// with that value; one that differs is said once per --set, on the terminal and in
// the log, naming the object, the component, the field and what set-up made of it.
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

namespace nw {

class SetCheck : public EngineService {
 public:
  // `terminal` may be null (the log alone).
  SetCheck(const ContentLibrary& lib, std::ostream* terminal) : lib_(lib), terminal_(terminal) {}
  void sceneReady(Scene& scene) override;

 private:
  const ContentLibrary& lib_;
  std::ostream* terminal_;
  std::set<std::string> said_;  // by --set, across scene loads
};

}  // namespace nw
