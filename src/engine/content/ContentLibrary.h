#pragma once
// Authored content under content/: the build's scene order, scenes, templates and
// assets (textures, materials, meshes, and kinds that other modules plug in: sound
// clips, animator controllers). Everything is checked as it loads, and a mistake is
// reported with its file, JSON path and what was expected.
//
// Layout:
//   build.json                 {"scenes": ["LevelSelect", "Level1", "Victory"]}
//   scenes/NAME.json           {"objects": [OBJECT, ...]}
//   templates/PATH/NAME.json   {"object": OBJECT}        (template name "PATH/NAME")
//   KIND/*.json                {"NAME": DEFINITION, ...} for each asset kind
//
// OBJECT: {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z] degrees,
//          "scale": [x,y,z] or n, "components": [{"type", "enabled", "fields": {...}}],
//          "children": [OBJECT...],
//          "template": "NAME"  (the object is a copy of that template; the keys above then
//                               override or add, and "overrides": [{"path": "Child/Sub",
//                               "type": "Component", "index": 0, "enabled", "fields"}]
//                               change components inside the copy)}
// A reference field names an object by its path: from the scene's top level in a
// scene ("Canvas/NameField"), from the template's root inside a template ("" or "."
// is the root itself, "Body/Head" below it).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace nw {

class ContentLibrary : public SceneSource {
 public:
  using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& name, const json& def, const JsonAt& at,
                                                           ContentLibrary& lib)>;

  // Reads build.json and indexes every file; throws ContentError.
  explicit ContentLibrary(std::filesystem::path dir);

  // perScene: made afresh at each scene load (mutable assets such as materials).
  void registerAssetKind(const std::string& kind, AssetLoader loader, bool perScene = false);

  std::unique_ptr<Scene> build(Engine& engine, const std::string& name) override;
  const std::vector<std::string>& buildOrder() const override { return buildOrder_; }
  bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  std::vector<std::string> sceneNames() const;  // every scene file, in name order
  bool hasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

  // Loads every asset, template and scene once without running anything; throws the
  // first ContentError.
  void validateAll(Engine& engine);

  std::shared_ptr<Asset> asset(const std::string& kind, const std::string& name, const JsonAt& at);
  template <class T>
  std::shared_ptr<T> asset(const std::string& name) {
    return std::dynamic_pointer_cast<T>(asset(T::kKind, name, JsonAt{"(code)", ""}));
  }
  // Builds (once per scene load) the template of that name into the scene's templates.
  TemplateRef templateRef(Scene& scene, const std::string& name, const JsonAt& at);

  // A field set from the command line on the component of every object named `object`,
  // in every scene load, before set-up. Checked at once: throws std::invalid_argument.
  struct Override {
    std::string object, component, field;
    json value;
    std::string source;  // as typed, for messages
  };
  static Override parseOverride(const std::string& text);  // NAME.Component.field=VALUE
  void addOverride(const Override& o);
  // Each --set value put into the scene built last, with what its field held right
  // after: what the value becomes in that field. SetCheck compares it after set-up.
  struct AppliedSet {
    Ref<Component> component;
    std::string object, field, source;
    nlohmann::ordered_json value;
  };
  const std::vector<AppliedSet>& appliedSets() const { return appliedSets_; }

  const std::filesystem::path& dir() const { return dir_; }
  // Every file the game reads from the folder: build.json, the scenes, the templates
  // and each file of a registered asset kind that defines something. Anything else
  // under the folder is not content the game loads.
  std::vector<std::filesystem::path> files() const;

 private:
  friend class SceneBuilder;
  struct Entry {
    std::string file;
    JsonAt at;
    json def;
  };
  struct Kind {
    AssetLoader loader;
    bool perScene = false;
    std::map<std::string, Entry> entries;
    std::map<std::string, std::shared_ptr<Asset>> loaded;
  };
  void indexAssets(const std::string& kind);
  std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& name, bool attach);

  std::filesystem::path dir_;
  std::vector<std::string> buildOrder_;
  std::map<std::string, std::filesystem::path> scenes_;
  std::map<std::string, std::filesystem::path> templates_;
  std::map<std::string, json> parsed_;  // file -> JSON, read once per run
  std::map<std::string, Kind> kinds_;
  std::vector<Override> overrides_;
  std::vector<AppliedSet> appliedSets_;
  void noteAppliedSets(Object& x, const Override& o);
  const json& file(const std::filesystem::path& p);
};

}  // namespace nw
