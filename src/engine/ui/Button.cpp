/*
 * Turns a press into a call by method name. click() makes sure the button can be pressed, resolves
 * the target object, then walks its components in order and calls the first live one that has the
 * method. A missing method or lost target is reported as a content error and gives false, while
 * checkRules() looks the name up without calling it.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Methods.h"

namespace nw {

bool Button::canClick() const { return interactable && isActiveAndEnabled(); }

void Button::setTarget(Object* o) {
  target = o;
  // Null clears the flag too, so the button goes back to its own object instead of reporting a
  // lost target.
  targetGiven_ = o != nullptr;
}

Object* Button::resolveTarget() {
  if (Object* t = target.get()) {
    targetGiven_ = true;
    return t;
  }
  if (!targetGiven_) return &object();
  engine().reportContentError(object().path() + ": Button \"" + label + "\": its target is gone");
  return nullptr;
}

// A press calls the method on the target (the button's own object when none is
// named); one that names no method there would do nothing, whenever it is pressed.
void Button::checkRules(RuleReport& r) const {
  if (method.empty()) {
    r.broken("method", "is empty: a press calls nothing");
    return;
  }
  const Object* t = target ? target.get() : &object();
  for (auto& c : t->components())
    if (findMethod(*c, method)) return;
  r.broken("method", "\"" + method + "\" is on no component of " + t->path());
}

bool Button::click() {
  if (!canClick()) return false;
  if (method.empty()) {
    engine().reportContentError(object().path() + ": Button \"" + label + "\" has no method to call");
    return false;
  }
  Object* t = resolveTarget();
  if (!t) return false;
  for (auto& c : t->components()) {
    // A destroyed component can still be listed; skipping it lets a later one with the method take
    // the call.
    if (c->isDestroyed() || !findMethod(*c, method)) continue;
    return callMethod(*c, method);
  }
  engine().reportContentError(object().path() + ": Button \"" + label + "\": no component on " + t->path() +
                              " has a method \"" + method + "\"");
  return false;
}

void Button::reflect(Reflector& r) {
  r.pub("label", label);
  r.pub("target", target);
  r.pub("method", method);
  r.pub("interactable", interactable);
  r.pub("dimmed", dimmed);
  r.pub("anchor", anchor);
  r.pub("pivot", pivot);
  r.pub("offset", offset);
  r.pub("size", size);
  r.pub("fontSize", fontSize);
}

}  // namespace nw
