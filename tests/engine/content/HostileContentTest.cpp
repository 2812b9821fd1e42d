// Content and --set values that once crashed, hung or lost their place: each is
// refused with the file (or option), the JSON path and what was expected.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "TempContent.h"
#include "engine/core/Utf8.h"

namespace nw {
namespace {

// Runs broken, oversized or incomplete content through the content library and checks the text of
// the refusal. Most tests write files into a fresh TempContent folder and call loadError, which
// validates the whole folder and gives back the exception's text, or "" when it loads. Expected
// fragments are searched for in that text, so a message may gain words but must keep what a case
// names. The Overrides fixture takes a shorter road: it adds --set values to a library on the
// fixture folder and never validates it. Scenes are pasted together from JSON text, so helpers and
// cases must balance each other's brackets.
std::string nested(int depth, const std::string& inner = "1") {
  // nested(2) gives "[[1]]". The depth counts these brackets alone; objects and lists around the
  // value in a file add their own levels on top.
  return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

// The text is pasted in unchecked and must be one whole JSON object. It becomes the first entry of
// the list, which is why the paths expected below start with /objects/0.
std::string sceneWith(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

// Content (and --set options) that must be refused, and what the refusal says.
struct Refusal {
  // A label for failure messages only; it tells which row of a long table went wrong.
  const char* name;
  // Pairs of a path relative to the content folder and the file's text, written in this order. The
  // folder's build.json names the scene Main, so a case brings its own scenes/Main.json.
  std::vector<std::pair<std::string, std::string>> files;
  // Options as typed after --set, in the form Object.Component.field=value. They are empty where
  // the files alone carry the fault.
  std::vector<std::string> sets;
  // Each fragment must occur somewhere in the message; their order and what stands between them
  // are not checked.
  std::vector<std::string> mentions;
};

// Taking the array by reference lets N be deduced from the table, so a case can be added without
// keeping a count.
template <size_t N>
void expectRefused(const Refusal (&cases)[N]) {
  for (const Refusal& c : cases) {
    // One folder per case, deleted at the end of the turn, so no file of one case can cause or
    // hide the refusal of the next.
    TempContent content;
    for (auto& [file, text] : c.files) content.write(file, text);
    // The options are parsed and added inside the callback because loadError runs it within its
    // try block, after the asset kinds are registered and before validation. A refusal while
    // parsing, while adding or while validating therefore comes back the same way, as text in err.
    const std::string err = loadError(content, [&](ContentLibrary& l) {
      for (const std::string& set : c.sets) l.addOverride(ContentLibrary::parseOverride(set));
    });
    // EXPECT rather than ASSERT, so a case that loads by mistake is reported by name and the
    // remaining cases still run.
    EXPECT_FALSE(err.empty()) << c.name << " was taken";
    for (auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << c.name << ": '" << m << "' not in: " << err;
  }
}

// Each case lays one bad file over a small folder that is otherwise complete. Where a range is
// given, the fragment quotes its ends or upper limit, so changing a limit in the engine means
// changing the row here as well.
TEST(HostileContent, EveryBadValueIsRefusedWithFilePathAndExpectation) {
  struct Case {
    std::string file, text;
    // Array positions are part of the path: in "position": [2e7, 0, 0] the bad number is the
    // first, hence /objects/0/position/0, while a box scale of [1, 1e9, 1] is blamed at scale/1.
    std::vector<std::string> mentions;
  } cases[] = {
      // Numbers no double holds escaped as a library exception without file or path.
      {"scenes/Main.json", sceneWith(R"({"position": [1e309, 0, 0]})"), {"Main.json", "beyond the range of a double"}},
      {"textures/t.json", R"({"T": {"color": "#ffffff", "size": 1e400}})", {"t.json", "beyond the range of a double"}},
      // Numbers that fit a double but not what they become.
      {"scenes/Main.json", sceneWith(R"({"position": [2e7, 0, 0]})"), {"/objects/0/position/0", "from -100000 to 100000"}},
      {"scenes/Main.json", sceneWith(R"({"scale": -1e7})"), {"/objects/0/scale", "from -10000 to 10000"}},
      {"scenes/Main.json", sceneWith(R"({"components": [{"type": "Camera", "fields": {"narrowestAspect": 1e39}}]})"),
       {"/objects/0/components/0/fields/narrowestAspect", "within the range of a float"}},
      {"scenes/Main.json", sceneWith(R"({"components": [{"type": "InputField", "fields": {"characterLimit": 1e10}}]})"),
       {"/fields/characterLimit", "expected an integer", "got 10000000000.0"}},
      {"textures/t.json", R"({"T": {"color": "#ffffff", "size": 1e10}})", {"/T/size", "expected an integer from 1 to 1024"}},
      {"textures/t.json", R"({"T": {"color": "#ffffff", "size": 64.5}})", {"/T/size", "expected an integer"}},
      {"textures/t.json", R"({"T": {"color": "#ffffff", "seed": -1}})", {"/T/seed", "from 0 to 4294967295"}},
      {"textures/t.json", R"({"T": {"colors": ["#ffffff"], "pattern": "checker", "scale": 1e30}})", {"/T/scale", "up to 4096"}},
      {"meshes/m.json", R"({"M": {"parts": [{"shape": "box", "scale": [1, 1e9, 1]}]}})", {"/M/parts/0/scale/1", "to 10000"}},
      // Agent sizes that hung the crowd, refused where they are written.
      {"scenes/Main.json", sceneWith(R"({"components": [{"type": "NavMeshAgent", "fields": {"radius": 2e9}}]})"),
       {"Main.json", "/objects/0/components/0/fields/radius", "expected a number from 0.01 to 25, got 2000000000.0"}},
      {"scenes/Main.json", sceneWith(R"({"components": [{"type": "NavMeshAgent", "fields": {"height": -1}}]})"),
       {"/fields/height", "from 0.01 to 100"}},
      // An override's index was read unchecked.
      {"scenes/Main.json", sceneWith(R"({"template": "Box", "overrides": [{"type": "MeshRenderer", "index": "first"}]})"),
       {"Main.json", "/objects/0/overrides/0/index", "expected an integer", "\"first\""}},
      {"scenes/Main.json", sceneWith(R"({"template": "Box", "overrides": [{"type": "MeshRenderer", "index": 5}]})"),
       {"/objects/0/overrides/0/index", "has 1 MeshRenderer, so no MeshRenderer number 5"}},
      {"scenes/Main.json", sceneWith(R"({"template": "Box", "overrides": [{"type": "MeshRenderer", "index": -1}]})"),
       {"/objects/0/overrides/0/index", "from 0"}},
      // Nesting that overflowed the stack in copies and prints.
      {"scenes/Main.json", sceneWith(R"({"components": [{"type": "Camera", "fields": {"fieldOfView": )" + nested(100000) + "}}]}"),
       {"Main.json", "nested more than 256 levels deep"}},
      {"materials/m.json", R"({"M": {"color": )" + nested(300) + "}}", {"m.json", "nested more than 256"}},
      // Text that is not UTF-8 aborted the dump.
      {"scenes/Main.json", sceneWith("{\"name\": \"Zo\xC3\"}"), {"Main.json", "is not UTF-8 text"}},
  };
  for (auto& c : cases) {
    TempContent content;
    // The base files go in before the case's own. A case that names scenes/Main.json then replaces
    // this empty scene; written the other way round, the empty scene would wipe out the fault and
    // the folder would load.
    content.write("scenes/Main.json", R"({"objects": []})");
    // Box has exactly one MeshRenderer, and the override cases count on it: index 5 is refused
    // with "has 1 MeshRenderer", and index -1 or "first" is refused for its own value rather than
    // for a missing component.
    content.write("templates/Box.json", R"({"object": {"components": [{"type": "MeshRenderer"}]}})");
    content.write(c.file, c.text);
    std::string err = loadError(content);
    // ASSERT stops the whole test at the first content that loads, since its fragments would have
    // nothing to be found in. The text is cut to 200 characters because the deepest nesting case
    // is over 200,000 characters long.
    ASSERT_FALSE(err.empty()) << c.text.substr(0, 200);
    for (auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << "'" << m << "' not in: " << err;
  }
}

TEST(HostileContent, OnlyRegularFilesAreReadAsContent) {
  TempContent pipe;  // once blocked the start for ever
  // mkfifo fails on a path that already exists, so anything there is cleared first. Removing a
  // path that does not exist is no error.
  std::filesystem::remove(pipe.dir / "scenes/Main.json");
  // Nothing ever opens this pipe for writing, so a plain blocking open for reading would wait
  // without end. The kind of file has to be found out before it is opened. Without the pipe the
  // next check would mean nothing, hence ASSERT.
  ASSERT_EQ(::mkfifo((pipe.dir / "scenes/Main.json").c_str(), 0600), 0);
  // The path is just "/" because the fault lies with the file as a whole and no JSON was read from
  // it. The streamed loadError runs a second time only when the expectation fails.
  EXPECT_NE(loadError(pipe).find("Main.json: /: is a pipe, not a file"), std::string::npos) << loadError(pipe);

  TempContent folder;
  // A valid scene leaves the directory below as the one thing to refuse.
  folder.write("scenes/Main.json", R"({"objects": []})");
  // This makes a directory whose own name ends in .json, so it looks like a content file by name
  // and can only be told apart by its type.
  std::filesystem::create_directories(folder.dir / "materials/odd.json");
  EXPECT_NE(loadError(folder).find("odd.json: /: is a directory, not a file"), std::string::npos) << loadError(folder);
}

// Limits are lowered through the library's budget instead of writing huge files. Cases with a
// lowered limit are loaded twice: once with it, expecting the refusal, and once without it,
// expecting a clean load.
TEST(HostileContent, TheWholeFolderIsBoundedInCostAndTheFileThatCrossesALimitIsNamed) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    // Handed to loadError, which calls it on the new library before validation, so a changed
    // budget or an added asset kind is in place when the files are read.
    std::function<void(ContentLibrary&)> adjust;
    std::vector<std::string> mentions;
  };
  // One texture is 64 x 64 = 4096 pixels. Two come to 8192 and stay under the case's 10000; the
  // third makes 12288, so c.json is blamed, provided the files are read in the order a, b, c.
  // Character 2 of the text is the asset's name, which is why replace(2, 1, "V") yields the asset
  // V that the message points to.
  const std::string tex = R"({"T": {"pattern": "noise", "colors": ["#000000", "#ffffff"], "size": 64}})";
  // Two clips of 0.6 s make 1.2 s against a limit of 1, so the first fits and the second, D in
  // b.json, is the one that crosses it.
  const std::string clip = R"({"C": {"synth": "tone", "duration": 0.6, "frequency": 440}})";
  std::vector<std::pair<std::string, std::string>> chain;  // 400 templates, each holding a copy of the next
  // For i = 0 this writes templates/T0.json with {"object": {"children": [{"template": "T1"}]}}.
  // Starting from T0, the templates T0 to T31 make 32 levels, so the refused reference is the one
  // inside T31.json that would open the 33rd.
  for (int i = 0; i < 400; ++i)
    chain.push_back({"templates/T" + std::to_string(i) + ".json",
                     R"({"object": {"children": [{"template": "T)" + std::to_string(i + 1) + R"("}]}})"});
  // The last template refers to nothing further, so each name in the chain resolves and depth is
  // the only fault left to report.
  chain.push_back({"templates/T400.json", R"({"object": {}})"});
  // One object here and ten from the loop make eleven. Indexes start at 0, so the eleventh, the
  // first beyond a limit of 10, is /objects/10.
  std::string eleven = R"({"objects": [{})";
  for (int i = 0; i < 10; ++i) eleven += ", {}";
  eleven += "]}";
  const Case cases[] = {
      {"texture pixels",
       {{"textures/a.json", tex}, {"textures/b.json", std::string(tex).replace(2, 1, "U")},
        {"textures/c.json", std::string(tex).replace(2, 1, "V")}},
       [](ContentLibrary& l) { l.budget.texturePixels = 10000; },
       {"c.json", "/V", "texture pixels come to more than 10000"}},
      {"seconds of sound",
       {{"clips/a.json", clip}, {"clips/b.json", std::string(clip).replace(2, 1, "D")}},
       [](ContentLibrary& l) { l.budget.audioSeconds = 1; },
       {"b.json", "/D", "seconds of sound come to more than 1"}},
      {"objects", {{"scenes/Main.json", eleven}}, [](ContentLibrary& l) { l.budget.objects = 10; },
       {"Main.json", "/objects/10", "objects come to more than 10"}},
      // Once overflowed the stack at every launch.
      {"template depth", chain, [](ContentLibrary&) {}, {"T31.json: /object/children/0/template", "more than 32 deep", "T0 > T1 > "}},
      {"memory", {{"boom/b.json", R"({"B": {}})"}},
       [](ContentLibrary& l) {
         // Throwing bad_alloc from the factory tests running out of memory without using any up.
         // The lambda takes whatever arguments the library passes, and it needs its return type
         // spelled out: with a body that only throws, the type would be deduced as void.
         l.registerAssetKind("boom", [](auto&&...) -> std::shared_ptr<Asset> { throw std::bad_alloc(); });
       },
       {"b.json", "/B", "ran out of memory"}},
  };
  for (const Case& c : cases) {
    TempContent content;
    // An empty scene for the cases that bring only assets or templates; the "objects" case
    // overwrites it with its own.
    content.write("scenes/Main.json", R"({"objects": []})");
    for (auto& [file, text] : c.files) content.write(file, text);
    const std::string err = loadError(content, c.adjust);
    for (auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << c.name << ": '" << m << "' not in: " << err;
    // Within the limit the same files load.
    if (std::string(c.name) != "memory" && std::string(c.name) != "template depth") {
      // With no adjust the new library keeps its own budgets, so "" shows that the lowered limit
      // alone caused the refusal. The two cases left out cannot show this: the template chain's
      // adjust changes nothing, so it would be refused again, and the memory failure comes from an
      // asset kind that only its adjust registers.
      EXPECT_EQ(loadError(content), "") << c.name;
    }
  }
}

// Fields the loader took but set-up refused let the game play on broken and say
// so only at exit, naming neither file nor place; they are refused before play.
TEST(HostileContent, WhatSetUpWouldRefuseIsRefusedBeforePlayWithWhereTheFieldWasSet) {
  // Stops right after "fields": so that a case can choose the fields. What follows must be the
  // fields object and then }]} to close the component, the list and the object.
  const std::string camera = R"({"name": "Cam", "components": [{"type": "Camera", "fields": )";
  // The blame goes to where the value was set: a scene path, a path inside the template's own
  // file, or the --set option with only /farClip behind it. A field that was never written still
  // gets its path, as with fields/Ramp on a TileRamps that has no "fields" at all. Where only
  // farClip is given, it is measured against the nearClip the camera has by default.
  const Refusal cases[] = {
      {"no field of view", {{"scenes/Main.json", sceneWith(camera + R"({"fieldOfView": 0}}]})")}}, {},
       {"Main.json", "/objects/0/components/0/fields/fieldOfView", "from 0.01 to 179.99"}},
      {"far clip before the near one", {{"scenes/Main.json", sceneWith(camera + R"({"farClip": 0.05}}]})")}}, {},
       {"Main.json: /objects/0/components/0/fields/farClip: Cam: Camera.farClip must be beyond nearClip"}},
      {"a day of no length",
       {{"scenes/Main.json", sceneWith(R"({"components": [{"type": "DayNightCycle", "fields": {"dayLength": 0}}]})")}}, {},
       {"/fields/dayLength", "from 0.01"}},
      {"a time of day past its end",
       {{"scenes/Main.json", sceneWith(R"({"components": [{"type": "DayNightCycle", "fields": {"timeOfDay": 1}}]})")}}, {},
       {"/fields/timeOfDay", "from -1 to 0.99999, got 1"}},
      {"ramps with nothing to copy",
       {{"scenes/Main.json", sceneWith(R"({"name": "R", "components": [{"type": "TileRamps"}]})")}}, {},
       {"Main.json: /objects/0/components/0/fields/Ramp: R: TileRamps.Ramp is null"}},
      {"a tile list one short",
       {{"scenes/Main.json", sceneWith(R"({"name": "T", "components": [{"type": "Randomterrain", "fields": {"GroundFloor": ["Box"]}}]})")},
        {"templates/Box.json", R"({"object": {}})"}},
       {},
       {"/objects/0/components/0/fields/GroundFloor", "needs 2 tile templates, has 1"}},
      {"a sound that plays with no clip",
       {{"scenes/Main.json", sceneWith(R"({"components": [{"type": "AudioSource", "fields": {"playOnAwake": true}}]})")}}, {},
       {"/objects/0/components/0/fields/clip", "AudioSource.clip is not set, and playOnAwake plays it"}},
      {"a line of three points",
       {{"scenes/Main.json", sceneWith(R"({"components": [{"type": "LineRenderer", "fields": {"positions": [[0,0,0],[1,0,0],[2,0,0]]}}]})")}},
       {},
       {"/objects/0/components/0/fields/positions", "a line has 2 points, not 3"}},
      {"a mesh collider with no mesh",
       {{"scenes/Main.json", sceneWith(R"({"components": [{"type": "MeshCollider"}]})")}}, {},
       {"/objects/0/components/0/fields/mesh", "no MeshRenderer with a mesh"}},
      {"a goal label that shows nothing",
       {{"scenes/Main.json",
         R"({"objects": [{"name": "Sign"}, {"name": "W", "components": [)"
         R"({"type": "CampaignGoal", "fields": {"goalLabel": "Sign"}}, {"type": "WorldGenerator"}]}]})"}},
       {},
       {"/objects/1/components/0/fields/goalLabel: W: CampaignGoal.goalLabel names Sign, which has no Text"}},
      {"a goal with no generator",
       {{"scenes/Main.json", sceneWith(R"({"name": "W", "components": [{"type": "CampaignGoal"}]})")}}, {},
       {"/objects/0/components/0: W: CampaignGoal needs a WorldGenerator"}},
      {"a generator with nothing to place",
       {{"scenes/Main.json", sceneWith(R"({"name": "W", "components": [{"type": "WorldGenerator"}]})")}}, {},
       {"/objects/0/components/0/fields/PlaneMat: W: WorldGenerator.PlaneMat needs at least 1 entry, has 0"}},
      // Broken in a template: the template's file is named, wherever it is copied.
      {"in a template",
       {{"scenes/Main.json", sceneWith(R"({"template": "Eye"})")},
        {"templates/Eye.json", R"({"object": {"components": [{"type": "Camera", "fields": {"nearClip": 5, "farClip": 2}}]}})"}},
       {},
       {"Eye.json: /object/components/0/fields/farClip", "must be beyond nearClip"}},
      // Broken by the command line: the option is named.
      {"by --set", {{"scenes/Main.json", sceneWith(camera + "{}}]}")}}, {"Cam.Camera.farClip=0.01"},
       {"--set Cam.Camera.farClip=0.01: /farClip: Cam: Camera.farClip must be beyond nearClip"}},
  };
  expectRefused(cases);
}

// What each set-up looks for before it can start: a body to push, a list to draw
// from, a component on the object a field names, a method a press calls.
TEST(HostileContent, WhatEachSetUpLooksForIsThereBeforePlay) {
  // An empty object is enough for lists that only need a template name to resolve, so the list
  // left out remains the fault.
  const std::string box = R"({"object": {}})";
  // Builds a scene of one named object. The components come as comma-separated JSON without the
  // outer brackets, and the one under test goes first, because the expected paths say
  // components/0. The name is needed too, since messages repeat it after the path.
  const auto one = [](const std::string& name, const std::string& components) {
    return sceneWith(R"({"name": ")" + name + R"(", "components": [)" + components + "]}");
  };
  // A piece of a fields object with no braces around it. It fills three lists at once, so the
  // terrain and ground cases get past them to the list they mean to leave empty.
  const std::string lists = R"("Trees": ["Box"], "Plants": ["Box"], "Skulls": ["Box"])";
  // One copy here and eighteen from the loop, which starts at 1, give the 19 heroes the menu asks
  // for. With fewer, the menu cases would stop at the missing child.
  std::string heroes = R"({"template": "Hero"})";
  for (int i = 1; i < 19; ++i) heroes += R"(, {"template": "Hero"})";
  // Takes fields without braces, and "" leaves them empty. The heroes are copies of the Hero
  // template, so each case decides by its Hero.json whether they can be painted: an empty object
  // fails at hero 0, while one with a MeshRenderer gets through to the checks on names and
  // colours.
  const auto menu = [&](const std::string& fields) {
    return sceneWith(R"({"name": "L", "components": [{"type": "LevelSelect", "fields": {)" + fields +
                     R"(}}], "children": [)" + heroes + "]}");
  };
  // Leaves both the fields object and the component open, so text added after it has to close them
  // with }} before the next component.
  const std::string enemy = R"({"type": "EnemyScript", "fields": {)";
  // Three of these fill the child at index 3 of the Player, where its sound container is looked
  // for. That case then gets past the sounds and fails at the body, in B at index 1.
  const std::string sound = R"({"components": [{"type": "AudioSource"}]})";
  // The fields an enemy needs to get past its skin and sound lists, leaving the boss's ground
  // attack or the voice as the fault. Skin, Cry and Box must exist, so cases using this also write
  // the texture, the clip and the template.
  const std::string fight = R"("textureLists": ["Skin"], "EnemyNarationClips": ["Cry"], "EnemyHurtAudioClips": ["Cry"],)"
                            R"( "EnemyBodyHurtAudioClips": ["Cry"], "FirstBlood": ["Box"])";
  const std::string hero = R"({"object": {"components": [{"type": "MeshRenderer"}]}})";
  // Cases for one component often climb a ladder, each adding what the one before lacked. An
  // EnemyScript with an Animator is refused for its NavMeshAgent; with that added, for
  // textureLists; with Skin added, for EnemyNarationClips. A new requirement checked earlier than
  // these would change which message the later steps get. Children are counted from 0, so "child
  // 47" asks for at least 48.
  const Refusal cases[] = {
      {"a round with no body", {{"scenes/Main.json", one("A", R"({"type": "AmmoExplodeScript"})")}}, {},
       {"Main.json: /objects/0/components/0: A: AmmoExplodeScript needs a RigidBody on its object"}},
      {"a round with no effect",
       {{"scenes/Main.json", one("A", R"({"type": "AmmoExplodeScript"}, {"type": "RigidBody"})")}}, {},
       {"/objects/0/components/0/fields/Explosion: A: AmmoExplodeScript.Explosion needs at least 1 entry, has 0"}},
      {"a projectile with no body", {{"scenes/Main.json", one("P", R"({"type": "Projectile"})")}}, {},
       {"/objects/0/components/0: P: Projectile needs a RigidBody"}},
      {"a material changer with nothing to paint", {{"scenes/Main.json", one("C", R"({"type": "ChangeMaterial"})")}}, {},
       {"/objects/0/components/0: C: ChangeMaterial needs a MeshRenderer"}},
      {"a material short of the choices",
       {{"scenes/Main.json", one("C", R"({"type": "ChangeMaterial"}, {"type": "MeshRenderer"})")}}, {},
       {"/objects/0/components/0/fields/Materials", "needs at least 8 entries, has 0"}},
      {"a main terrain with no boxes",
       {{"scenes/Main.json", one("M", R"({"type": "MainTerrain", "fields": {)" + lists + "}}")}, {"templates/Box.json", box}}, {},
       {"/objects/0/components/0/fields/Boxes: M: MainTerrain.Boxes needs at least 1 entry"}},
      {"a main terrain with foliage but no materials",
       {{"scenes/Main.json", one("M", R"({"type": "MainTerrain", "fields": {"Boxes": ["Box"], )" + lists + "}}")},
        {"templates/Box.json", box}},
       {},
       {"/fields/Materials: M: MainTerrain.Materials needs at least 8 entries, has 0"}},
      {"a ground with no traps",
       {{"scenes/Main.json", one("G", R"({"type": "RandomGround", "fields": {)" + lists + "}}")}, {"templates/Box.json", box}}, {},
       {"/objects/0/components/0/fields/Trap: G: RandomGround.Trap needs at least 1 entry"}},
      {"a ground with a null tree",
       {{"scenes/Main.json", one("G", R"({"type": "RandomGround", "fields": {"Trees": [null]}})")}}, {},
       {"/fields/Trees: G: RandomGround.Trees entry 0 is null"}},
      {"a player with no animator", {{"scenes/Main.json", one("Player", R"({"type": "FirstPersonExample"})")}}, {},
       {"/objects/0/components/0: Player: FirstPersonExample needs an Animator on its object"}},
      {"an enemy with no way to walk",
       {{"scenes/Main.json", one("E", R"({"type": "EnemyScript"}, {"type": "Animator"})")}}, {},
       {"/objects/0/components/0: E: EnemyScript needs a NavMeshAgent"}},
      {"an enemy with no skin",
       {{"scenes/Main.json", one("E", R"({"type": "EnemyScript"}, {"type": "Animator"}, {"type": "NavMeshAgent"})")}}, {},
       {"/fields/textureLists: E: EnemyScript.textureLists needs at least 1 entry"}},
      {"an enemy with no cries",
       {{"scenes/Main.json", one("E", enemy + R"("textureLists": ["Skin"]}}, {"type": "Animator"}, {"type": "NavMeshAgent"})")},
        {"textures/t.json", R"({"Skin": {"color": "#ffffff"}})"}},
       {},
       {"/fields/EnemyNarationClips: E: EnemyScript.EnemyNarationClips needs at least 1 entry"}},
      {"a boss with no ground attack",
       {{"scenes/Main.json", one("E", enemy + R"("isBoss": true, )" + fight + R"(}}, {"type": "Animator"}, {"type": "NavMeshAgent"})")},
        {"textures/t.json", R"({"Skin": {"color": "#ffffff"}})"},
        {"clips/c.json", R"({"Cry": {"synth": "noise", "duration": 0.1}})"},
        {"templates/Box.json", box}},
       {},
       {"/fields/ExoAttack: E: EnemyScript.ExoAttack needs at least 1 entry"}},
      {"an enemy with no voice",
       {{"scenes/Main.json",
         sceneWith(R"({"name": "E", "components": [)" + enemy + fight +
                   R"(}}, {"type": "Animator"}, {"type": "NavMeshAgent"}], "children": [{"name": "Bodies"}, {"name": "Sounds"}]})")},
        {"textures/t.json", R"({"Skin": {"color": "#ffffff"}})"},
        {"clips/c.json", R"({"Cry": {"synth": "noise", "duration": 0.1}})"},
        {"templates/Box.json", box}},
       {},
       {"/objects/0/components/0: E: EnemyScript needs the voice as child 0 of E/Sounds, which has 0"}},
      {"a player with no sounds", {{"scenes/Main.json", one("Player", R"({"type": "FirstPersonExample"}, {"type": "Animator"})")}}, {},
       {"Player: FirstPersonExample needs the sound container as child 3 of Player, which has 0"}},
      {"a player with no body to show",
       {{"scenes/Main.json",
         sceneWith(R"({"name": "Player", "components": [{"type": "FirstPersonExample"}, {"type": "Animator"}], "children": [)"
                   R"({}, {"name": "B"}, {}, {"children": [)" + sound + ", " + sound + ", " + sound + "]}]}")}},
       {},
       {"Player: FirstPersonExample needs the always-shown body as child 19 of Player/B, which has 0"}},
      {"a follower with no steady body",
       {{"scenes/Main.json",
         sceneWith(R"({"name": "F", "components": [{"type": "Follower", "fields": {"textureLists": ["Skin"]}}, )"
                   R"({"type": "NavMeshAgent"}, {"type": "Animator"}], "children": [{"name": "B", "children": [{}, {}]}]})")},
        {"textures/t.json", R"({"Skin": {"color": "#ffffff"}})"}},
       {},
       {"/objects/0/components/0: F: Follower needs the steady body as child 5 of F/B, which has 2"}},
      {"a weapon pickup with no models", {{"scenes/Main.json", one("W", R"({"type": "CollectWeapon"})")}}, {},
       {"/objects/0/components/0: W: CollectWeapon needs the model holder as child 0 of W, which has 0"}},
      {"a farmer with no body",
       {{"scenes/Main.json", one("F", R"({"type": "Farmer"}, {"type": "NavMeshAgent"}, {"type": "Animator"})")}}, {},
       {"/objects/0/components/0: F: Farmer needs a body as child 0 of F"}},
      {"a fallen zombie short of bodies",
       {{"scenes/Main.json",
         sceneWith(R"({"name": "Z", "components": [{"type": "ZombieDownScript"}], "children": [{"name": "B", "children": [{}, {}]}]})")}},
       {},
       {"Z: ZombieDownScript needs the last body as child 47 of Z/B, which has 2"}},
      {"a follower with no way to walk", {{"scenes/Main.json", one("F", R"({"type": "Follower"})")}}, {},
       {"/objects/0/components/0: F: Follower needs a NavMeshAgent"}},
      {"a farmer with no animator", {{"scenes/Main.json", one("F", R"({"type": "Farmer"}, {"type": "NavMeshAgent"})")}}, {},
       {"/objects/0/components/0: F: Farmer needs an Animator"}},
      {"a titan with no animator", {{"scenes/Main.json", one("T", R"({"type": "TitanScript"})")}}, {},
       {"/objects/0/components/0: T: TitanScript needs an Animator"}},
      {"weather of no known motion",
       {{"scenes/Main.json", one("W", R"({"type": "WeatherMotion", "fields": {"mode": "rain"}})")}}, {},
       {"/objects/0/components/0/fields/mode: W: WeatherMotion.mode is \"rain\": one of fall, drift, swirl"}},
      {"a campaign menu naming no menu",
       {{"scenes/Main.json", R"({"objects": [{"name": "Sign"}, {"name": "C", "components": [)"
                             R"({"type": "CampaignMenu", "fields": {"menu": "Sign"}}]}]})"}},
       {},
       {"/objects/1/components/0/fields/menu: C: CampaignMenu.menu names Sign, which has no LevelSelect"}},
      {"a campaign menu short of bosses", {{"scenes/Main.json", one("C", R"({"type": "CampaignMenu"})")}}, {},
       {"/objects/0/components/0/fields/bosses", "needs one for each of the 12 steps, has 0"}},
      {"a choice button that is no button",
       {{"scenes/Main.json", R"({"objects": [{"name": "Sign"}, {"name": "C", "components": [)"
                             R"({"type": "ChoiceCounter", "fields": {"nextColor": "Sign"}}]}]})"}},
       {},
       {"/objects/1/components/0/fields/nextColor: C: ChoiceCounter.nextColor names Sign, which has no Button"}},
      {"a button that calls nothing", {{"scenes/Main.json", one("B", R"({"type": "Button"})")}}, {},
       {"/objects/0/components/0/fields/method: B: Button.method is empty"}},
      {"a button calling what its target lacks",
       {{"scenes/Main.json", R"({"objects": [{"name": "Sign"}, {"name": "B", "components": [)"
                             R"({"type": "Button", "fields": {"target": "Sign", "method": "StartGame"}}]}]})"}},
       {},
       {"/objects/1/components/0/fields/method: B: Button.method \"StartGame\" is on no component of Sign"}},
      {"a hero menu with no heroes", {{"scenes/Main.json", one("L", R"({"type": "LevelSelect"})")}}, {},
       {"/objects/0/components/0: L: LevelSelect needs a child for each of the 19 heroes, has 0"}},
      {"a hero with nothing to paint", {{"scenes/Main.json", menu("")}, {"templates/Hero.json", R"({"object": {}})"}}, {},
       {"L: LevelSelect hero 0 (L/Hero) has no MeshRenderer to paint"}},
      {"a hero menu short of names",
       {{"scenes/Main.json", menu(R"("LatestOfNames": ["Owen"])")}, {"templates/Hero.json", hero}}, {},
       {"/objects/0/components/0/fields/LatestOfNames", "needs a name for each of the 19 heroes, has 1"}},
      {"a hero menu short of colours", {{"scenes/Main.json", menu("")}, {"templates/Hero.json", hero}}, {},
       {"/objects/0/components/0/fields/textureLists: L: LevelSelect.textureLists needs at least 13 entries, has 0"}},
      {"a gun with no beam", {{"scenes/Main.json", one("G", R"({"type": "RaycastGun"})")}}, {},
       {"/objects/0/components/0: G: RaycastGun needs a LineRenderer"}},
      {"a gun with no muzzle", {{"scenes/Main.json", one("G", R"({"type": "RaycastGun"}, {"type": "LineRenderer"})")}}, {},
       {"/objects/0/components/0/fields/laserOrigin: G: RaycastGun.laserOrigin is not set"}},
      {"by --set", {{"scenes/Main.json", one("W", R"({"type": "WeatherMotion"})")}}, {"W.WeatherMotion.mode=rain"},
       {"--set W.WeatherMotion.mode=rain: /mode: W: WeatherMotion.mode is \"rain\""}},
  };
  expectRefused(cases);
}

// Tests --set values at the moment they are added. No engine is made and validateAll is not
// called, so a refusal seen here comes from parsing the option or from checking it against the
// field it names.
struct Overrides : ::testing::Test {
  // Filled in SetUp, because the components are registered before the library is built, as in
  // loadError. Each test gets a new fixture and so a new library, but overrides accepted within
  // one test stay in it.
  std::unique_ptr<ContentLibrary> lib;
  void SetUp() override {
    registerAllComponents();
    lib = std::make_unique<ContentLibrary>(FIXTURE_DIR);
    registerAssetKinds(*lib);
  }
  // Gives the refusal's text, or "" when the option is taken. Only std::invalid_argument counts as
  // a refusal; an exception of an unrelated type escapes and fails the test instead of passing for
  // a proper message.
  std::string refusal(const std::string& set) {
    try {
      lib->addOverride(ContentLibrary::parseOverride(set));
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "";
  }
};

// Byte positions in the messages count from 1: in "Zo\xC3" the broken byte is the third, and in
// "Cam.Cam\xFF" the eighth. The width 1e-45 is still above zero when stored as a float, so a check
// for zero alone would let it through; the range from 1 to 100 does not.
TEST_F(Overrides, ValuesBeyondWhatTheFieldHoldsAreRefusedNamingTheField) {
  struct Case {
    std::string set;
    std::vector<std::string> mentions;
  } cases[] = {
      {"Cam.Camera.fieldOfView=1e400", {"--set Cam.Camera.fieldOfView", "beyond the range of a double"}},
      {"Cam.Camera.narrowestAspect=1e39", {"--set Cam.Camera.narrowestAspect=1e39", "/narrowestAspect", "within the range of a float"}},
      {"Name.InputField.characterLimit=3000000000", {"/characterLimit", "expected an integer from -2147483648 to 2147483647"}},
      {"Name.InputField.characterLimit=2.5", {"/characterLimit", "expected an integer"}},
      {"Orc.NavMeshAgent.radius=1e4", {"--set Orc.NavMeshAgent.radius=1e4", "/radius", "from 0.01 to 25"}},
      {"Name.InputField.text=" + nested(100000, "\"x\""), {"--set Name.InputField.text", "nested more than 256"}},
      // Not UTF-8: refused whether the field takes text or not, never a bare library message.
      {"Name.InputField.text=Zo\xC3", {"--set Name.InputField.text", "the value's byte 3 is not UTF-8 text"}},
      {"Cam.Camera.fieldOfView=\xFF", {"--set Cam.Camera.fieldOfView", "is not UTF-8 text"}},
      {"Cam.Cam\xFF", {"--set: the name's byte 8 is not UTF-8 text"}},
      // Widths whose search step does not advance searched for ever.
      {"Randomterrain.TileRamps.width=0", {"--set Randomterrain.TileRamps.width=0", "/width", "from 1 to 100"}},
      {"Randomterrain.TileRamps.width=-0", {"/width", "from 1 to 100"}},
      {"Randomterrain.TileRamps.width=1e-45", {"/width", "from 1 to 100"}},
  };
  for (auto& c : cases) {
    std::string err = refusal(c.set);
    // Cut to 80 characters because the nested text value is over 200,000 characters long.
    ASSERT_FALSE(err.empty()) << c.set.substr(0, 80);
    for (auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << "'" << m << "' not in: " << err;
    // Some cases hold bytes that are not UTF-8, so a message that repeated the option as given
    // would fail here.
    EXPECT_TRUE(isUtf8(err)) << "the message itself must be printable";
  }
  // The other side of the limits: text with multi-byte characters, given without quotes, and a
  // plain integer are both taken. Without these two, a library that refused every option would
  // pass.
  EXPECT_EQ(refusal("Name.InputField.text=Zoë 東京"), "");
  EXPECT_EQ(refusal("Name.InputField.characterLimit=12"), "");
}

}  // namespace
}  // namespace nw
