/*
 * Indexes a content folder by name and builds scenes, templates and assets from its JSON on
 * demand. The constructor finds the files and registers the built-in asset kinds; after that,
 * build creates a scene through a SceneBuilder, which calls back into the library for the
 * templates and assets it meets. Parsed files and loaded assets are cached in the library, while
 * built templates are cached in the scene they belong to. References between objects are collected
 * during building and resolved once the whole tree exists. Command-line overrides are checked when
 * added and applied to every scene built afterwards.
 */
#include "engine/content/ContentLibrary.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/BuiltinAssets.h"
#include "engine/content/FieldJson.h"
#include "engine/core/Limits.h"
#include "engine/core/Registry.h"
#include "engine/core/Utf8.h"

namespace fs = std::filesystem;

namespace nw {

namespace {
// Shared by setFields and addOverride, so a content file and a --set option get the same
// explanation.
std::string privateField(const std::string& type, const std::string& field) {
  return type + "." + field + " is private: the component keeps it itself, content cannot set it";
}
}  // namespace

// ---------------------------------------------------------------------------
// Building one scene (or one template) from its JSON.

class SceneBuilder : public FieldResolver {
 public:
  // Holds both by reference, so the library and the scene must outlive the builder. Each template
  // gets a builder of its own, which keeps its pending references apart from those of the scene
  // that uses it.
  SceneBuilder(ContentLibrary& lib, Scene& scene) : lib_(lib), scene_(scene) {}

  // Builds one object and, by recursion, its children. A template copy is made first and the
  // object's own keys are laid over it, so a name or position given here replaces the template's,
  // while components and children are added to those the copy already has. Overrides come last and
  // can therefore reach both the copied parts and the ones just added. Object references are still
  // unset on return; the caller must run resolveReferences.
  std::shared_ptr<Object> object(const json& j, const JsonAt& at) {
    allowKeys(j, at, {"name", "tag", "active", "position", "rotation", "scale", "components", "children", "template",
                      "overrides"});
    std::shared_ptr<Object> o;
    if (j.contains("template")) {
      TemplateRef t = resolveTemplate(readString(j["template"], at / "template", "a template name"), at / "template");
      // Each use gets its own copy; the built template stays untouched in the scene's cache for
      // the next one.
      o = Scene::cloneTree(*t.get());
    } else {
      o = std::make_shared<Object>("Object");
      if (j.contains("overrides")) (at / "overrides").fail("\"overrides\" applies only to a copy of a template");
    }
    if (j.contains("name")) o->setName(readString(j["name"], at / "name"));
    if (j.contains("tag")) o->setTag(readString(j["tag"], at / "tag"));
    if (j.contains("active")) o->setActive(readBool(j["active"], at / "active"));
    Transform& t = o->transform();
    if (j.contains("position")) t.setLocalPosition(readVec3(j["position"], at / "position", false, limits::kWorldCoordinate));
    if (j.contains("rotation")) t.setLocalEuler(readVec3(j["rotation"], at / "rotation", false, 36000));
    if (j.contains("scale")) t.setLocalScale(readVec3(j["scale"], at / "scale", true, limits::kObjectScale));
    roots_.push_back(o.get());  // the tree being built, for paths inside a template
    if (j.contains("components")) {
      const json& cs = readArray(j["components"], at / "components", "an array of components");
      for (size_t i = 0; i < cs.size(); ++i) addComponent(*o, cs[i], at / "components" / i);
    }
    if (j.contains("children")) {
      const json& ch = readArray(j["children"], at / "children", "an array of objects");
      for (size_t i = 0; i < ch.size(); ++i) {
        std::shared_ptr<Object> c = object(ch[i], at / "children" / i);
        c->setParent(o.get(), false);
      }
    }
    if (j.contains("overrides")) applyOverrides(*o, j["overrides"], at / "overrides");
    roots_.pop_back();
    return o;
  }

  // Scene-level references resolve against these top-level objects once all exist.
  void resolveReferences(const std::vector<Object*>& tops, Object* templateRoot) {
    // A path may name an object that comes later in the file, which is why the lookup waits until
    // everything is built. A reference's own base is used first, then templateRoot; with neither,
    // the path starts at a top-level object.
    for (auto& d : deferred_) {
      Object* target = find(d.path, tops, d.base ? d.base : templateRoot);
      if (!target) d.at.fail("no object at path \"" + d.path + "\"");
      if (d.field.toComponent) {
        Component* found = nullptr;
        // When several components would fit, the first in the object's order is taken.
        for (auto& c : target->components())
          if (d.field.accepts(c.get())) {
            found = c.get();
            break;
          }
        if (!found) d.at.fail(std::string("object \"") + d.path + "\" has no " + d.field.typeName);
        d.field.ref->assign(found, found->lifeToken());
      } else {
        d.field.ref->assign(target, target->lifeToken());
      }
    }
    // Lets the builder be used again: buildScene calls this once for the scene and once more after
    // each override, and each call then handles just the references added since the last.
    deferred_.clear();
  }

  void deferReference(RefField field, const std::string& path, const JsonAt& at) override {
    // The place in the JSON is stored along with the path, so an error found much later still
    // points to the field that was written wrongly.
    deferred_.push_back({field, path, at, templateBase_});
  }
  TemplateRef resolveTemplate(const std::string& name, const JsonAt& at) override {
    // Passes on this builder's scene, so a template used inside another template lands in the same
    // cache and is built once per scene.
    return lib_.templateRef(scene_, name, at);
  }
  std::shared_ptr<Asset> resolveAsset(const std::string& kind, const std::string& name, const JsonAt& at) override {
    return lib_.asset(kind, name, at);
  }

  void setTemplateBase(Object* root) { templateBase_ = root; }

  // Matches each JSON key against the component's field list and writes through the field's
  // pointer. Unknown and private names are refused before anything is written for that key, but
  // keys handled earlier keep their new values. Passing *this as the resolver can add to
  // deferred_, so resolveReferences has to follow.
  void setFields(Component& c, const json& fields, const JsonAt& at) {
    expectObject(fields, at, "an object of field values");
    std::vector<NamedField> list = listFields(c);
    for (auto& [key, value] : fields.items()) {
      const std::string& wanted = key;  // clang 14 does not capture structured bindings
      auto it = std::find_if(list.begin(), list.end(), [&](const NamedField& f) { return f.name == wanted; });
      if (it == list.end()) {
        std::string names;
        for (auto& f : list) names += (names.empty() ? "" : ", ") + f.name;
        (at / key).fail(std::string(c.typeName()) + " has no field \"" + key + "\" (fields: " + names + ")");
      }
      if (it->access == Access::Private) (at / key).fail(privateField(c.typeName(), key));
      readField(it->ptr, value, at / key, *this);
    }
  }

 private:
  // The field holds a pointer to the reference it will fill, so the component that owns it must
  // stay alive until resolveReferences has run.
  struct Deferred {
    RefField field;
    std::string path;
    JsonAt at;
    Object* base;
  };

  void addComponent(Object& o, const json& cj, const JsonAt& at) {
    allowKeys(cj, at, {"type", "enabled", "fields"});
    const json* typeName = member(cj, "type");
    if (!typeName) (at / "type").fail("expected a component type name");
    std::string type = readString(*typeName, at / "type", "a component type name");
    std::shared_ptr<Component> c = ComponentRegistry::instance().create(type);
    if (!c) (at / "type").fail("unknown component type \"" + type + "\"");
    // From here on the code works on the component as the object holds it, and an error in
    // "enabled" or "fields" stops the build with the component already added.
    Component& ref = o.addComponent(c);
    if (cj.contains("enabled")) ref.setEnabled(readBool(cj["enabled"], at / "enabled"));
    if (cj.contains("fields")) setFields(ref, cj["fields"], at / "fields");
  }

  // Entries run in list order, so a later one wins when two set the same thing. An entry can
  // change the object itself, one of its components, or both; "path" picks the object and defaults
  // to the root of the copy.
  void applyOverrides(Object& root, const json& list, const JsonAt& at) {
    readArray(list, at, "an array of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
      const json& ov = list[i];
      JsonAt oa = at / i;
      allowKeys(ov, oa, {"path", "type", "index", "enabled", "fields", "active", "tag", "name"});
      Object* target = &root;
      if (ov.contains("path")) {
        target = descend(&root, readString(ov["path"], oa / "path"));
        if (!target) (oa / "path").fail("no object at that path inside the copy");
      }
      if (ov.contains("active")) target->setActive(readBool(ov["active"], oa / "active"));
      if (ov.contains("tag")) target->setTag(readString(ov["tag"], oa / "tag"));
      if (ov.contains("name")) target->setName(readString(ov["name"], oa / "name"));
      if (!ov.contains("type")) {
        // Both keys act on a component, and without a type there is none to act on.
        if (ov.contains("fields") || ov.contains("enabled")) (oa / "type").fail("expected the component type to change");
        continue;
      }
      std::string type = readString(ov["type"], oa / "type", "a component type name");
      // Which of the object's components of that type, counted from 0.
      const int64_t index = ov.contains("index") ? readInteger(ov["index"], oa / "index", 0, 1 << 20) : 0;
      Component* comp = nullptr;
      int64_t seen = 0;
      // seen grows only on a matching type, and the loop runs on after a hit so that the total is
      // known for the error. With two components of the type, index 1 picks the second, while
      // index 2 leaves comp null with seen at 2.
      for (auto& c : target->components())
        if (type == c->typeName() && seen++ == index) comp = c.get();
      if (!comp) {
        // Puts the blame on the key the author wrote: a bad index if one was given, otherwise the
        // type.
        std::string where = ov.contains("index") ? "index" : "type";
        (oa / where).fail("the object has " + std::to_string(seen) + " " + type + (seen == 1 ? "" : "s") +
                          ", so no " + type + " number " + std::to_string(index));
      }
      if (ov.contains("enabled")) comp->setEnabled(readBool(ov["enabled"], oa / "enabled"));
      if (ov.contains("fields")) setFields(*comp, ov["fields"], oa / "fields");
    }
  }

  // Walks down one child per path segment: "A/B" looks for A under from, then B under A. An empty
  // path or "." means from itself, and a segment that is not found ends the walk with null.
  static Object* descend(Object* from, const std::string& path) {
    if (path.empty() || path == ".") return from;
    Object* o = from;
    size_t start = 0;
    while (o && start <= path.size()) {
      size_t slash = path.find('/', start);
      std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      o = o->findChild(part);
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return o;
  }

  // With a base the path is relative to it and leaves out the base's own name. Without one, the
  // first segment names a top-level object: "A/B" finds A among tops, then its child B. If two
  // top-level objects share a name, the search goes into the first and does not come back for the
  // second.
  static Object* find(const std::string& path, const std::vector<Object*>& tops, Object* base) {
    if (base) return descend(base, path);
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* t : tops)
      if (t->name() == first) return slash == std::string::npos ? t : descend(t, path.substr(slash + 1));
    return nullptr;
  }

  ContentLibrary& lib_;
  Scene& scene_;
  std::vector<Deferred> deferred_;
  std::vector<Object*> roots_;
  Object* templateBase_ = nullptr;
};

// ---------------------------------------------------------------------------

ContentLibrary::ContentLibrary(fs::path dir) : dir_(std::move(dir)) {
  // build.json marks a content folder, so its absence is reported before anything else is looked
  // at.
  std::string buildFile = (dir_ / "build.json").string();
  if (!fs::exists(buildFile)) throw ContentError(buildFile, "", "is missing: no content folder at " + dir_.string());
  json b = parseJsonFile(buildFile);
  if (!b.is_object() || !b.contains("scenes") || !b["scenes"].is_array())
    throw ContentError(buildFile, "/scenes", "expected an array of scene names");
  for (size_t i = 0; i < b["scenes"].size(); ++i) {
    if (!b["scenes"][i].is_string()) throw ContentError(buildFile, "/scenes/" + std::to_string(i), "expected a scene name");
    // Keeps the order of the file, separate from scenes_, which also holds scenes that are not in
    // this list.
    buildOrder_.push_back(b["scenes"][i].get<std::string>());
  }
  if (fs::is_directory(dir_ / "scenes"))
    for (auto& e : fs::directory_iterator(dir_ / "scenes"))
      if (e.path().extension() == ".json") scenes_[e.path().stem().string()] = e.path();
  // Checked once the folder has been read, so a listed scene without a file stops construction
  // instead of failing when the game first asks for it.
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (!scenes_.count(buildOrder_[i]))
      throw ContentError(buildFile, "/scenes/" + std::to_string(i), "no file scenes/" + buildOrder_[i] + ".json");
  if (fs::is_directory(dir_ / "templates"))
    for (auto& e : fs::recursive_directory_iterator(dir_ / "templates"))
      if (e.is_regular_file() && e.path().extension() == ".json") {
        // The name is the path below templates/ without its extension: templates/a/b.json becomes
        // "a/b". generic_string writes forward slashes on every platform, so content can use one
        // spelling.
        fs::path rel = fs::relative(e.path(), dir_ / "templates");
        rel.replace_extension();
        templates_[rel.generic_string()] = e.path();
      }
  // Registering a kind also indexes its folder at once, so duplicate names and malformed asset
  // files are reported by the constructor. Nothing is loaded yet, so a material may name a texture
  // whatever the order here.
  registerAssetKind(Texture::kKind, loadTexture);
  registerAssetKind(Material::kKind, loadMaterial, /*perScene=*/true);
  registerAssetKind(Mesh::kKind, loadMesh);
}

std::vector<std::string> ContentLibrary::sceneNames() const {
  std::vector<std::string> out;
  for (auto& [name, path] : scenes_) out.push_back(name);
  return out;
}

std::vector<fs::path> ContentLibrary::files() const {
  // A set, because one asset file can define many entries and should be listed once; it also puts
  // the result in path order.
  std::set<fs::path> out{dir_ / "build.json"};
  for (auto& [name, path] : scenes_) out.insert(path);
  for (auto& [name, path] : templates_) out.insert(path);
  for (auto& [kind, k] : kinds_)
    for (auto& [name, entry] : k.entries) out.insert(entry.file);
  return {out.begin(), out.end()};
}

// Parses a file on first use and returns the stored result from then on. Callers hold on to the
// reference while nested templates add more files, so parsed_ must be a container that keeps its
// elements in place when it grows.
const json& ContentLibrary::file(const fs::path& p) {
  auto key = p.string();
  auto it = parsed_.find(key);
  if (it == parsed_.end()) it = parsed_.emplace(key, parseJsonFile(key)).first;
  return it->second;
}

// The kind is also the name of its folder under the content directory. With perScene set, loaded
// assets of the kind are dropped at the start of every scene build.
void ContentLibrary::registerAssetKind(const std::string& kind, AssetLoader loader, bool perScene) {
  Kind& k = kinds_[kind];
  k.loader = std::move(loader);
  k.perScene = perScene;
  indexAssets(kind);
}

// Records where each definition is without running the loader. A missing folder is no error; the
// kind then has no entries.
void ContentLibrary::indexAssets(const std::string& kind) {
  Kind& k = kinds_[kind];
  k.entries.clear();
  fs::path folder = dir_ / kind;
  if (!fs::is_directory(folder)) return;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes a duplicate name get reported against the same
  // file on every machine.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    const json& j = file(f);
    JsonAt at{f.string(), ""};
    if (!j.is_object()) at.fail("expected an object of " + kind + " by name");
    for (auto& [name, def] : j.items()) {
      // Reserved for notes in the file, so no asset can have this name.
      if (name == "comment") continue;
      if (k.entries.count(name))
        (at / name).fail("\"" + name + "\" is defined twice (also in " + k.entries[name].file + ")");
      k.entries[name] = Entry{f.string(), at / name, def};
    }
  }
}

// Looks in the cache, then among the primitives for meshes, then in the indexed files, and loads
// on first use. Because primitives come before files, a mesh definition with a primitive's name is
// not reached.
std::shared_ptr<Asset> ContentLibrary::asset(const std::string& kind, const std::string& name, const JsonAt& at) {
  auto kit = kinds_.find(kind);
  if (kit == kinds_.end()) at.fail("no asset kind \"" + kind + "\" is known");
  Kind& k = kit->second;
  auto lit = k.loaded.find(name);
  if (lit != k.loaded.end()) return lit->second;
  if (kind == Mesh::kKind) {  // the primitives are meshes of one painted part
    Primitive p;
    if (primitiveFromName(name, p)) {
      auto m = std::make_shared<Mesh>();
      m->name = name;
      m->parts.push_back(MeshPart{p});
      return k.loaded[name] = m;
    }
  }
  auto eit = k.entries.find(name);
  if (eit == k.entries.end()) at.fail("no " + kind + " named \"" + name + "\" (looked in " + (dir_ / kind).string() + ")");
  // The loader receives the library and may call asset again for what it depends on, as materials
  // do for textures. The result is cached only after it returns, so a load that throws leaves
  // nothing behind and is tried afresh next time.
  std::shared_ptr<Asset> a = k.loader(name, eit->second.def, eit->second.at, *this);
  a->name = name;
  return k.loaded[name] = a;
}

// Returns the scene's copy of a template, building it on first use. The entry goes from absent to
// null while building and to the finished root afterwards. A template that leads back to itself,
// directly or through others, meets its own null entry and fails there instead of recursing
// without end.
TemplateRef ContentLibrary::templateRef(Scene& scene, const std::string& name, const JsonAt& at) {
  auto& built = scene.templates();
  auto it = built.find(name);
  if (it != built.end()) {
    if (!it->second) at.fail("template \"" + name + "\" contains a copy of itself");
    return TemplateRef{name, ObjectRef(it->second.get())};
  }
  auto fit = templates_.find(name);
  if (fit == templates_.end()) at.fail("no template named \"" + name + "\" (looked in " + (dir_ / "templates").string() + ")");
  built[name] = nullptr;  // marks it as being built, to catch a template that copies itself
  const json& j = file(fit->second);
  JsonAt ta{fit->second.string(), ""};
  if (!j.is_object() || !j.contains("object")) ta.fail("expected {\"object\": {...}}");
  SceneBuilder b(*this, scene);
  std::shared_ptr<Object> root = b.object(j["object"], ta / "object");
  // Only the last part of the path is used: template "a/b" gives an object named "b".
  if (!j["object"].contains("name")) root->setName(fs::path(name).filename().string());
  // With no top-level objects and the root as base, a template's references can reach only its own
  // tree.
  b.resolveReferences({}, root.get());
  built[name] = root;
  return TemplateRef{name, ObjectRef(root.get())};
}

std::unique_ptr<Scene> ContentLibrary::build(Engine& engine, const std::string& name) {
  return buildScene(engine, name, true);
}

// Builds the objects, resolves their references, applies the overrides and, if attach is set,
// hands the objects to the scene. Without attach the same errors are found, but the objects are
// dropped on return and the list of applied overrides stays as it was.
std::unique_ptr<Scene> ContentLibrary::buildScene(Engine& engine, const std::string& name, bool attach) {
  auto sit = scenes_.find(name);
  if (sit == scenes_.end()) throw ContentError((dir_ / "scenes" / (name + ".json")).string(), "", "no such scene");
  for (auto& [kind, k] : kinds_)
    if (k.perScene) k.loaded.clear();  // materials start fresh with every load
  auto scene = std::make_unique<Scene>(engine, name, engine.buildIndexOf(name));
  const json& j = file(sit->second);
  JsonAt at{sit->second.string(), ""};
  allowKeys(j, at, {"objects"});
  if (!j.contains("objects") || !j["objects"].is_array()) (at / "objects").fail("expected an array of objects");
  SceneBuilder b(*this, *scene);
  // Owns the objects until the scene takes them; the plain pointers in raw depend on it.
  std::vector<std::shared_ptr<Object>> tops;
  for (size_t i = 0; i < j["objects"].size(); ++i) tops.push_back(b.object(j["objects"][i], at / "objects" / i));
  std::vector<Object*> raw;
  for (auto& t : tops) raw.push_back(t.get());
  b.resolveReferences(raw, nullptr);

  // Command-line overrides, on every object of that name, before anything runs.
  for (const Override& o : overrides_) {
    std::vector<Object*> all;
    // A std::function because the lambda has to call itself. The walk covers the objects placed in
    // the scene, copies of templates included, but not the templates cached in the scene.
    std::function<void(Object*)> walk = [&](Object* x) {
      all.push_back(x);
      for (size_t i = 0; i < x->childCount(); ++i) walk(x->child(i));
    };
    for (Object* t : raw) walk(t);
    for (Object* x : all) {
      if (x->name() != o.object) continue;
      for (auto& c : x->components())
        if (o.component == c->typeName()) b.setFields(*c, json{{o.field, o.value}}, JsonAt{"--set " + o.source, ""});
    }
    // An override may set a reference, whose path is looked up here from the scene's top-level
    // objects, as for one written in the scene file.
    b.resolveReferences(raw, nullptr);
  }
  if (attach) {
    // Describes the latest attached build. It is filled after all overrides have run, so when two
    // set the same field both entries show the final value.
    appliedSets_.clear();
    for (const Override& o : overrides_)
      for (Object* t : raw) noteAppliedSets(*t, o);
    for (auto& t : tops) scene->add(t);
  }
  return scene;
}

// Searches the whole tree below x and records each field the override matched, with its value
// written back from the component rather than copied from the option's text.
void ContentLibrary::noteAppliedSets(Object& x, const Override& o) {
  if (x.name() == o.object)
    for (auto& c : x.components()) {
      if (o.component != c->typeName()) continue;
      for (const NamedField& f : listFields(*c))
        if (f.name == o.field) appliedSets_.push_back({Ref<Component>(c.get()), o.object, o.field, o.source, writeField(f.ptr)});
    }
  for (size_t i = 0; i < x.childCount(); ++i) noteAppliedSets(*x.child(i), o);
}

// Loads every asset, builds every scene unattached and builds every template, stopping at the
// first error. Templates also get a scratch scene of their own, because one that no scene uses
// would otherwise go unchecked.
void ContentLibrary::validateAll(Engine& engine) {
  for (auto& [kind, k] : kinds_)
    for (auto& [name, e] : k.entries) asset(kind, name, e.at);
  for (auto& [name, path] : scenes_) buildScene(engine, name, false);
  Scene scratch(engine, "(templates)", -1);
  for (auto& [name, path] : templates_) templateRef(scratch, name, JsonAt{path.string(), ""});
}

// Splits at the first '=', so the value may contain more of them, and takes the last two dots on
// the left, so an object name may contain dots: "A.1.C.f=5" gives object "A.1", component "C" and
// field "f".
ContentLibrary::Override ContentLibrary::parseOverride(const std::string& text) {
  size_t eq = text.find('=');
  std::string lhs = text.substr(0, eq), rhs = eq == std::string::npos ? "" : text.substr(eq + 1);
  // Never echo bytes that are not text to the terminal.
  if (std::string bad = utf8Problem(lhs); !bad.empty()) throw std::invalid_argument("--set: the name's " + bad);
  if (std::string bad = utf8Problem(rhs); !bad.empty()) throw std::invalid_argument("--set " + lhs + ": the value's " + bad);
  if (eq == std::string::npos) throw std::invalid_argument("--set " + text + ": expected NAME.Component.field=VALUE");
  size_t d2 = lhs.rfind('.');
  // The test for d2 == 0 keeps d2 - 1 from wrapping round to a huge position.
  size_t d1 = d2 == std::string::npos || d2 == 0 ? std::string::npos : lhs.rfind('.', d2 - 1);
  // Refuses an empty object, component or field name, as in ".C.f", "A..f" and "A.C.".
  if (d1 == std::string::npos || d1 == 0 || d2 == d1 + 1 || d2 + 1 >= lhs.size())
    throw std::invalid_argument("--set " + text + ": expected NAME.Component.field=VALUE");
  Override o{lhs.substr(0, d1), lhs.substr(d1 + 1, d2 - d1 - 1), lhs.substr(d2 + 1), json(), text};
  // A value that reads as JSON is taken as JSON; anything else is a plain string. JSON
  // that breaks a limit (too deep, a number no double holds) is refused, not taken as text.
  JsonTextProblem problem = parseJsonText(rhs, o.value);
  // So 5 becomes a number and true a boolean, while fast is not JSON and stays text. To pass the
  // text true, the value must carry its own double quotes.
  if (problem.syntax) o.value = rhs;
  else if (!problem.what.empty()) throw std::invalid_argument("--set " + lhs + ": the value " + problem.what);
  return o;
}

// Tries the override on a throwaway component, so a wrong type, field or value is reported at once
// and not at the first scene load. The object name is not checked here; one that matches nothing
// in a scene has no effect there.
void ContentLibrary::addOverride(const Override& o) {
  std::shared_ptr<Component> probe = ComponentRegistry::instance().create(o.component);
  if (!probe) throw std::invalid_argument("--set " + o.source + ": unknown component type \"" + o.component + "\"");
  auto fields = listFields(*probe);
  auto it = std::find_if(fields.begin(), fields.end(), [&](const NamedField& f) { return f.name == o.field; });
  if (it == fields.end())
    throw std::invalid_argument("--set " + o.source + ": " + o.component + " has no field \"" + o.field + "\"");
  if (it->access == Access::Private)
    throw std::invalid_argument("--set " + o.source + ": " + privateField(o.component, o.field));
  // Check the value on a scratch component; references are only checked when a scene loads.
  class Probe : public FieldResolver {
   public:
    explicit Probe(ContentLibrary& l) : lib(l) {}
    ContentLibrary& lib;
    void deferReference(RefField, const std::string&, const JsonAt&) override {}
    // There is no scene to build a template in at this point, so only the name is checked and an
    // empty reference is returned.
    TemplateRef resolveTemplate(const std::string& name, const JsonAt& at) override {
      if (!lib.hasTemplate(name)) at.fail("no template named \"" + name + "\"");
      return {};
    }
    std::shared_ptr<Asset> resolveAsset(const std::string& kind, const std::string& name, const JsonAt& at) override {
      // Really loads the asset, which then stays in the library's cache.
      return lib.asset(kind, name, at);
    }
  } probeResolver(*this);
  try {
    readField(it->ptr, o.value, JsonAt{"--set " + o.source, ""} / o.field, probeResolver);
  } catch (const ContentError& e) {
    // Gives callers one exception type for everything this function finds wrong with an option.
    throw std::invalid_argument(e.what());
  }
  // Reached only when every check has passed. Overrides are applied in this order, so the later of
  // two on the same field wins.
  overrides_.push_back(o);
}

}  // namespace nw
