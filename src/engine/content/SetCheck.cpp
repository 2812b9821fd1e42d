#include "engine/content/SetCheck.h"

#include "engine/content/FieldJson.h"

namespace nw {

namespace {

nlohmann::ordered_json valueNow(Component& c, const std::string& field) {
  for (const NamedField& f : listFields(c))
    if (f.name == field) return writeField(f.ptr);
  return nullptr;
}

}  // namespace

void SetCheck::sceneReady(Scene& scene) {
  for (const ContentLibrary::AppliedSet& s : lib_.appliedSets()) {
    Component* c = s.component.get();
    // A component that has not set up yet (its object starts switched off) cannot be
    // told apart from one a frame has since changed; only what set-up did is judged.
    if (!c || !c->hasStarted() || said_.count(s.source)) continue;
    nlohmann::ordered_json now = valueNow(*c, s.field);
    if (now == s.value) continue;
    said_.insert(s.source);
    std::string line = "--set " + s.source + ": " + s.object + "'s " + c->typeName() + " sets " + s.field +
                       " for itself at set-up (" + s.value.dump() + " became " + now.dump() +
                       "): the game keeps this field";
    if (terminal_) *terminal_ << "nightwave: " << line << "\n";
    scene.engine().log().line(line);
  }
}

}  // namespace nw
