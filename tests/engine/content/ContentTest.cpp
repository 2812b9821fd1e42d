// Loading scenes, templates and assets from content files, and what a bad file says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLibrary.h"
#include "engine/content/StateDump.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/GameSetup.h"
#include "TempContent.h"
#include "progression/LevelSelect.h"

namespace fs = std::filesystem;

namespace nw {
namespace {

TEST(Content, MalformedFilesAreRejectedWithFileJsonPathAndWhatWasExpected) {
  // `mentions` are fragments that must all occur in the message: usually the JSON path and what
  // was expected, sometimes the file too.
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::string> mentions;
  } cases[] = {
      {"scenes/Main.json", "{\"objects\": [ {\"name\": 3} ]}", {"Main.json", "/objects/0/name", "expected a string"}},
      {"scenes/Main.json", "{\"objects\": [ {\"nmae\": \"x\"} ]}", {"/objects/0/nmae", "unknown key"}},
      {"scenes/Main.json", "{\"objects\": [", {"Main.json", "not valid JSON"}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})", {"/objects/0/components/0/type", "unknown component type \"Nope\""}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"mesh": 5}}]}]})",
       {"/objects/0/components/0/fields/mesh", "expected the name of one of the meshes"}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"colour": 5}}]}]})",
       {"/fields/colour", "MeshRenderer has no field \"colour\""}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "Text", "fields": {"alignment": "middle"}}]}]})",
       {"Main.json", "/objects/0/components/0/fields/alignment", "\"middle\" is not one of \"left\", \"center\", \"right\""}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "CapsuleCollider", "fields": {"direction": 1}}]}]})",
       {"/fields/direction", "expected one of \"x\", \"y\", \"z\", got 1"}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "LevelSelect", "fields": {"maxCharacter": 3}}]}]})",
       {"Main.json", "/objects/0/components/0/fields/maxCharacter", "LevelSelect.maxCharacter is private"}},
      {"scenes/Main.json", R"({"objects": [{"components": [{"type": "Animator", "fields": {"state": "Run"}}]}]})",
       {"/fields/state", "Animator has no field \"state\""}},
      {"scenes/Main.json", R"({"objects": [{"template": "Ghost"}]})", {"/objects/0/template", "no template named \"Ghost\""}},
      {"scenes/Main.json", R"({"objects": [{"position": [1, 2]}]})", {"/objects/0/position", "expected [x, y, z]"}},
      {"materials/m.json", R"({"Skin": {"color": "#zzzzzz"}})", {"m.json", "/Skin/color", "expected a colour"}},
      {"materials/m.json", R"({"Skin": {"texture": "Missing"}})", {"/Skin/texture", "no textures named \"Missing\""}},
      {"textures/t.json", R"({"Stripe": {"pattern": "zigzag", "colors": ["#ffffff"]}})", {"/Stripe/pattern", "unknown pattern"}},
      {"meshes/b.json", R"({"Body": {"parts": [{"shape": "blob"}]}})", {"/Body/parts/0/shape", "expected one of box"}},
      {"templates/Loop.json", R"({"object": {"template": "Loop"}})", {"Loop.json", "contains a copy of itself"}},
  };
  for (auto& c : cases) {
    TempContent content;
    // A valid empty scene comes first, so the cases about materials, textures, meshes and
    // templates can only fail because of their own file. Cases that name scenes/Main.json put
    // their text in its place.
    content.write("scenes/Main.json", R"({"objects": []})");
    content.write(c.file, c.text);
    // Empty text means the content loaded. The scene uses none of the faulty materials, meshes or
    // templates, so these files have to be checked even when nothing refers to them.
    std::string err = loadError(content);
    ASSERT_FALSE(err.empty()) << c.text;
    for (auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << "'" << m << "' not in: " << err;
  }
  TempContent missingScene;
  // The build list names a scene that has no file. The message has to give the path where that
  // file was looked for.
  missingScene.write("build.json", R"({"scenes": ["Main", "Elsewhere"]})");
  missingScene.write("scenes/Main.json", R"({"objects": []})");
  EXPECT_NE(loadError(missingScene).find("no file scenes/Elsewhere.json"), std::string::npos);
}

TEST(Statics, EveryNewEngineStartsThemAfreshAndTheDumpShowsThem) {
  registerAllComponents();
  // Non-zero values are set before the engine exists, so the zeros below can only come from its
  // construction.
  LevelSelect::chosenCharacter = 5;
  LevelSelect::chosenColor = 3;
  Engine engine;
  EXPECT_EQ(LevelSelect::chosenCharacter, 0);
  EXPECT_EQ(LevelSelect::chosenColor, 0);
  // Changed after construction to show that the dump reads the current value: 4 here, next to the
  // untouched colour at 0.
  LevelSelect::chosenCharacter = 4;
  auto statics = stateDump(engine)["statics"];
  EXPECT_EQ(statics["LevelSelect"]["chosenCharacter"], 4);
  EXPECT_EQ(statics["LevelSelect"]["chosenColor"], 0);
}

// Starts each test with the fixture content loaded at "Arena". The order in SetUp matters:
// component types and asset kinds are registered before the scene load that needs them, and the
// engine gets only a plain pointer to the library, which the fixture keeps alive.
struct Loaded : ::testing::Test {
  Engine engine{3};
  std::unique_ptr<ContentLibrary> lib;
  void SetUp() override {
    registerAllComponents();
    lib = std::make_unique<ContentLibrary>(FIXTURE_DIR);
    registerAssetKinds(*lib);
    engine.setSceneSource(lib.get());
    engine.loadSceneNow("Arena");
  }
};

TEST_F(Loaded, SceneObjectsTemplatesAndMaterialsComeFromContent) {
  Scene& s = *engine.scene();
  auto crates = s.findAllWithTag("Crate");
  // The lookup by tag passes over inactive objects, so only CrateA is found although CrateB is in
  // the scene as well.
  ASSERT_EQ(crates.size(), 1u) << "CrateB is authored inactive";
  Object* a = crates[0];
  EXPECT_EQ(a->name(), "CrateA");
  EXPECT_NEAR(a->transform().euler().y, 90, 1e-3);
  ASSERT_EQ(a->childCount(), 1u);
  EXPECT_EQ(a->child(0)->name(), "Lid");
  auto* r = a->get<MeshRenderer>();
  auto* lid = a->child(0)->get<MeshRenderer>();
  ASSERT_TRUE(r && lid && r->sharedMaterial);
  EXPECT_EQ(r->sharedMaterial, lid->sharedMaterial) << "assigning a material shares it";
  ASSERT_TRUE(r->sharedMaterial->texture("_MainTex"));
  EXPECT_EQ(r->sharedMaterial->texture("_MainTex")->name, "Red");

  // Repainting one renderer changes its own copy only.
  auto checks = lib->asset<Texture>("Checks");
  // material() gives this renderer a copy of its own and makes that its sharedMaterial, which is
  // why the lid still shows "Red" while the crate shows "Checks". Writing through sharedMaterial
  // would have repainted both.
  r->material()->textures["_MainTex"] = checks;
  EXPECT_EQ(lid->sharedMaterial->texture("_MainTex")->name, "Red");
  EXPECT_EQ(r->sharedMaterial->texture("_MainTex")->name, "Checks");

  // A template changed at run time affects later copies; a scene load brings it back fresh.
  Object* tpl = s.templates().at("Crate").get();
  // Changes the loaded template itself, not an object in the scene, so the copy made on the next
  // line inherits the new texture.
  tpl->get<MeshRenderer>()->material()->textures["_MainTex"] = checks;
  Object* later = s.instantiate(*tpl, Vec3(0), Quat(1, 0, 0, 0));
  EXPECT_EQ(later->get<MeshRenderer>()->sharedMaterial->texture("_MainTex")->name, "Checks");
  // The load replaces the scene and its templates, so `s`, `a` and `tpl` must not be used after
  // this line; the check goes through a newly found crate.
  engine.loadSceneNow("Arena");
  Object* fresh = engine.scene()->findWithTag("Crate");
  EXPECT_EQ(fresh->get<MeshRenderer>()->sharedMaterial->texture("_MainTex")->name, "Red");
}

TEST_F(Loaded, CommandLineOverridesApplyAtEveryLoadBeforeSetUp) {
  // The form is object.component.field=value. The value arrives as text and is read by the field's
  // type: false as a flag here, and "sphere" as the name of a mesh below.
  lib->addOverride(ContentLibrary::parseOverride("Floor.MeshRenderer.castShadows=false"));
  lib->addOverride(ContentLibrary::parseOverride("CrateA.MeshRenderer.mesh=sphere"));
  engine.loadSceneNow("Arena");
  EXPECT_FALSE(engine.scene()->find("Floor")->get<MeshRenderer>()->castShadows);
  EXPECT_EQ(engine.scene()->find("CrateA")->get<MeshRenderer>()->mesh->name, "sphere");
  // Leaves and comes back, to show that an override is kept for later loads and not used up by the
  // first one.
  engine.loadSceneNow("Second");
  engine.loadSceneNow("Arena");
  EXPECT_FALSE(engine.scene()->find("Floor")->get<MeshRenderer>()->castShadows);

  // Arena has no object called Sun, yet this is accepted: the component, field and value are
  // checked when the override is added, but the object may belong to another scene.
  EXPECT_NO_THROW(lib->addOverride(ContentLibrary::parseOverride("Sun.Light.type=ambient")));
  // In turn: no field given, an unknown component, an unknown field, a value of the wrong type, an
  // unknown mesh name and a value the light's type does not accept. Parsing and adding sit in one
  // expression, so either step may be the one that throws.
  for (const char* bad : {"Floor.MeshRenderer=1", "Floor.Nope.x=1", "Floor.MeshRenderer.nope=1",
                          "Floor.MeshRenderer.castShadows=7", "Floor.MeshRenderer.mesh=blob", "Floor.Light.type=spot"}) {
    EXPECT_THROW(lib->addOverride(ContentLibrary::parseOverride(bad)), std::invalid_argument) << bad;
  }
  // A try block instead of EXPECT_THROW, because the message matters too: it has to say that the
  // field is private, not that it is unknown.
  try {
    lib->addOverride(ContentLibrary::parseOverride("LevelSelect.LevelSelect.maxCharacter=3"));
    ADD_FAILURE() << "a private field was set from the command line";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("LevelSelect.maxCharacter is private"), std::string::npos) << e.what();
  }
}

TEST_F(Loaded, StateDumpListsObjectsInCreationOrderWithTheirFields) {
  engine.frame(1.0f / 60);
  auto d = stateDump(engine);
  EXPECT_EQ(d["scene"], "Arena");
  EXPECT_EQ(d["buildIndex"], 0);
  EXPECT_EQ(d["frame"], 1);
  auto& objs = d["objects"];
  // The checks below go by position, so the size is asserted first. Each child directly follows
  // its parent: 1 and 3 are the crates, 2 and 4 their lids.
  ASSERT_EQ(objs.size(), 5u);  // Floor, CrateA + Lid, CrateB + Lid
  EXPECT_EQ(objs[0]["name"], "Floor");
  EXPECT_EQ(objs[2]["name"], "Lid");
  EXPECT_EQ(objs[2]["parent"], objs[1]["id"]);
  EXPECT_EQ(objs[3]["active"], false);
  // This is the lid of the inactive CrateB. It checks the state inherited from the parent, where
  // the line above checks the crate's own flag.
  EXPECT_EQ(objs[4]["activeInHierarchy"], false);
  EXPECT_EQ(objs[0]["components"][0]["type"], "MeshRenderer");
  // Assets are dumped by name, not by their contents.
  EXPECT_EQ(objs[0]["components"][0]["fields"]["material"], "Floor");
  // Strictly rising ids show both that the list is in creation order and that no id occurs twice.
  for (size_t i = 1; i < objs.size(); ++i) EXPECT_LT(objs[i - 1]["id"], objs[i]["id"]);
}

}  // namespace
}  // namespace nw
