/*
 * Turns a press into a by-name method call. click() checks that the button is usable, resolves the
 * object to act on, then walks its components for the first live one that has the method. Wiring
 * mistakes are reported as content errors and return false, as does a click on a disabled button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/core/Methods.h"

namespace nw {

bool Button::canClick() const { return interactable && isActiveAndEnabled(); }

void Button::setTarget(Object* o) {
  target = o;
  // Passing null also forgets an earlier target, so the button goes back to its own object instead
  // of reporting a lost one.
  targetGiven_ = o != nullptr;
}

Object* Button::resolveTarget() {
  if (Object* t = target.get()) {
    // Notes a target assigned straight to the public field, so its later loss is still noticed.
    targetGiven_ = true;
    return t;
  }
  if (!targetGiven_) return &object();
  engine().reportContentError(object().path() + ": Button \"" + label + "\": its target is gone");
  return nullptr;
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
