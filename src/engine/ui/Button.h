#pragma once
// A clickable button. A click calls a public method, by name, on the first
// component of the target object that has one of that name, so content can wire
// "Play" to MainMenu.StartGame without code.
#include <string>

#include "engine/core/Object.h"

namespace nw {

class Button : public Component {
  NW_COMPONENT(Button)
 public:
  std::string label;
  Ref<Object> target;  // empty: the button's own object
  std::string method;
  bool interactable = true;
  // Drawn as unavailable while still taking clicks: the end of a list the player steps through.
  bool dimmed = false;
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0};  // from the anchor, in UI points (x right, y up)
  Vec2 size{160, 40};  // pixels
  float fontSize = 24;

  // A player could press it now: interactable, enabled and on an active object.
  bool canClick() const;
  // Calls the bound method. A method no component of the target has, an empty
  // method name, or a target that was set and has since been destroyed is a content
  // error; a button that cannot be clicked does nothing. True when the method ran.
  bool click();
  void setTarget(Object* o);

  void onCreate() override { noteTarget(); }
  void checkRules(RuleReport& r) const override;
  void setUp() override { noteTarget(); }
  void reflect(Reflector& r) override;

 private:
  Object* resolveTarget();
  void noteTarget() { targetGiven_ = targetGiven_ || !target.empty(); }
  // Set once a target has been seen, so a destroyed one is not mistaken for "no
  // target" (which would call the method on the button's own object).
  bool targetGiven_ = false;
};

}  // namespace nw
