#pragma once
// What the game tells the player in passing, for the window to show over the
// level: short messages (a pickup, a portal, a screenshot saved, the evening boss
// arriving, falling or leaving), the blows the hero takes and where they came from,
// the hero's fall before the level begins again, and the figures worth a marker on
// screen (the bosses), with their names.
//
// The game only posts; nothing in the game reads it back, so a headless run plays
// the same with or without a window. Times are unscaled seconds since start, so
// bullet time does not hold a message up. A new scene starts with none of it.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace nw {

class Object;

class HudFeed : public EngineService {
 public:
  struct Message {
    std::string text;
    double from = 0, until = 0;
    int64_t hiddenInFrame = -1;  // the picture of the frame that posted it, when that must not show it
  };
  struct Blow {
    Vec3 from{0};  // where in the world it came from
    double at = 0;
  };
  struct Marker {
    Ref<Object> target;
    std::string name;
  };

  explicit HudFeed(Engine& engine) : engine_(engine) {}

  // `notInThisFrame`: not in the picture of the frame that posts it (a screenshot
  // that said it was saved would show it).
  void say(std::string text, double seconds = 2.5, bool notInThisFrame = false);
  void hurt(Vec3 from);
  void fell();
  // Marks an object (until it is destroyed or unmarked); marking it again renames it.
  void mark(Object& target, std::string name);
  void unmark(const Object& target);

  // For the window: the message to show now (nullptr for none), the last blow, the
  // time of the fall (negative: the hero stands), the live markers.
  const Message* message() const;
  const Blow* lastBlow() const { return blows_ ? &blow_ : nullptr; }
  double fellAt() const { return fellAt_; }
  std::vector<Marker> markers() const;
  double now() const { return engine_.time().sinceStart; }

  void sceneLoaded(Scene&) override;

 private:
  Engine& engine_;
  std::vector<Message> messages_;
  Blow blow_;
  int blows_ = 0;
  double fellAt_ = -1;
  std::vector<Marker> markers_;
};

}  // namespace nw
