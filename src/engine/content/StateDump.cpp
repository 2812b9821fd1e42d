#include "engine/content/StateDump.h"

#include <cmath>
#include <fstream>

#include "engine/content/FieldJson.h"
#include "engine/core/Registry.h"

namespace nw {

namespace {

using ojson = nlohmann::ordered_json;

float z(float f) { return f == 0 ? 0.0f : f; }  // no "-0.0" in dumps
ojson vec(Vec3 v) { return ojson::array({z(v.x), z(v.y), z(v.z)}); }
ojson quat(Quat q) { return ojson::array({z(q.x), z(q.y), z(q.z), z(q.w)}); }

// Every field, public and private, and the shown values, in the order reflect() gives them.
class FieldWriter : public Reflector {
 public:
  ojson out = ojson::object();
  void field(const char* name, FieldPtr p, Access) override { out[name] = writeField(p); }
  bool showsValues() const override { return true; }
  void shown(const char* name, FieldPtr p) override { out[name] = writeField(p); }
};

ojson componentJson(Component& c) {
  FieldWriter w;
  c.reflect(w);
  // Each inner pair starts with a string, so the JSON library reads these braces as an object, not
  // an array. "enabled" is the component's own flag, whatever its object's active state.
  return {{"type", c.typeName()}, {"enabled", c.enabled()}, {"fields", std::move(w.out)}};
}

ojson objectJson(Object& o) {
  ojson comps = ojson::array();
  for (auto& c : o.components()) comps.push_back(componentJson(*c));
  const Transform& t = o.transform();
  return {{"id", o.id()},
          {"name", o.name()},
          {"tag", o.tag()},
          {"active", o.activeSelf()},
          {"activeInHierarchy", o.activeInHierarchy()},
          {"parent", o.parent() ? ojson(o.parent()->id()) : ojson(nullptr)},
          {"childIndex", o.childIndex()},
          {"position", vec(t.position())},
          {"localPosition", vec(t.localPosition())},
          {"rotation", quat(t.rotation())},
          {"euler", vec(t.euler())},
          {"localScale", vec(t.localScale())},
          {"components", std::move(comps)}};
}

// Frames over unscaled seconds since the start: the --fps of a headless run, the
// frame rate a window kept, and a replay's the same as the run it plays (a run at
// 30 frames a second and one at 60 differ).
double framesPerSecond(const Time& t) {
  if (!(t.sinceStart > 0)) return 0;
  // To the hundredth: a fixed rate reads as itself (60, not 59.99999 of float steps).
  return std::round(double(t.frame) / t.sinceStart * 100) / 100;
}

}  // namespace

ojson stateDump(Engine& engine) {
  ojson objects = ojson::array();
  Scene* s = engine.scene();
  if (s)
    for (Object* o : s->objects()) objects.push_back(objectJson(*o));
  ojson statics = ojson::object();
  for (auto& [cls, fns] : ComponentRegistry::instance().statics()) {
    FieldWriter w;
    fns.reflect(w);
    statics[cls] = std::move(w.out);
  }
  const Time& t = engine.time();
  return {{"scene", s ? s->name() : ""},     {"buildIndex", s ? s->buildIndex() : -1},
          {"frame", t.frame},                {"time", t.sinceStart},
          {"fps", framesPerSecond(t)},       {"gameTime", t.gameTime},
          {"timeScale", t.timeScale},
          {"objects", std::move(objects)},   {"statics", std::move(statics)}};
}

bool writeStateDump(Engine& engine, const std::string& path, std::string& error) {
  // Text is checked where it enters, so nothing here should fail to encode; if something
  // still does, the dump shows U+FFFD rather than losing the whole run's end state.
  std::string text = stateDump(engine).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // Opening empties an existing file, so the whole text is built before this.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  out << text;
  // Closing flushes what is still buffered, so a full disk may show only here; the check below
  // catches it.
  out.close();
  if (!out) {
    error = "failed writing " + path;
    return false;
  }
  return true;
}

}  // namespace nw
