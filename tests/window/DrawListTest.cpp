// What the renderer is given to draw, gathered from a headless scene: batching,
// what takes part, and the procedural body motion that must never reach the game.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/CodeSceneSource.h"
#include "engine/core/Object.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/BodyPose.h"
#include "engine/render/DrawList.h"

namespace nw {
namespace {

// Builds small scenes in code, gathers them into a DrawList and checks the instances, colours and
// matrices that land in its batches. start() loads the scene and runs one frame; build() then
// collects what the renderers show at that moment, and arrange(), which works on a list already
// built, drops, orders and coarsens the instances for one view. The body pose tests need no
// engine: they hand a motion and a time to the pose functions and look at where points and
// directions end up.
std::shared_ptr<Texture> solid(uint8_t r, uint8_t g, uint8_t b) {
  auto t = std::make_shared<Texture>();
  t->rgba = {r, g, b, 255};
  return t;
}

// Makes one part per listed shape, with every other field of the part at its default. A shape may
// be listed twice and then gives two instances.
std::shared_ptr<Mesh> meshOf(std::initializer_list<Primitive> shapes) {
  auto m = std::make_shared<Mesh>();
  for (Primitive p : shapes) m->parts.push_back(MeshPart{p});
  return m;
}

class DrawListTest : public ::testing::Test {
 protected:
  // The first frame has already run when this returns, so services the scene needs are added to
  // engine_ beforehand. The engine keeps the scene; pointers a builder hands out last as long as
  // that scene does.
  Scene& start(CodeSceneSource::Builder b) {
    source_.add("Test", std::move(b));
    engine_.setSceneSource(&source_);
    engine_.loadSceneNow("Test");
    engine_.frame(dt_);
    return *engine_.scene();
  }
  Engine engine_{5};
  CodeSceneSource source_;
  float dt_ = 1.0f / 60.0f;
};

TEST_F(DrawListTest, AThousandObjectsOfManyMeshesAndMaterialsMakeAtMostOneBatchPerShape) {
  std::vector<std::shared_ptr<Mesh>> meshes;
  // The three formulas mix the shapes so that neighbouring meshes differ, and some meshes repeat a
  // shape: i = 1 gives shapes 1, 2 and 1.
  for (int i = 0; i < 20; ++i)
    meshes.push_back(meshOf({Primitive(i % 6), Primitive((i + 1) % 6), Primitive((i * 5 + 2) % 6)}));
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < 10; ++i) {
    auto m = std::make_shared<Material>();
    m->textures["_MainTex"] = solid(uint8_t(i * 20), 100, 50);
    m->transparent = i == 9;
    materials.push_back(m);
  }
  Scene& scene = start([&](Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      auto& mr = s.createObject("o" + std::to_string(i))->add<MeshRenderer>();
      mr.mesh = meshes[size_t(i % 20)];
      mr.setSharedMaterial(materials[size_t(i % 10)]);
    }
  });
  DrawList list;
  list.build(scene, 0);
  // 1000 objects with three parts each. The bound below allows one solid and one see-through batch
  // per shape, however many meshes and materials there are.
  EXPECT_EQ(list.instanceCount(), 3000u);
  EXPECT_LE(list.nonEmptyBatches(), size_t(2 * kPrimitiveCount));
  EXPECT_EQ(list.textures().size(), 10u) << "each texture listed once";
  size_t blended = 0;
  for (int s = 0; s < kPrimitiveCount; ++s) blended += list.batch(Primitive(s), true).size();
  // Material 9 is on 100 of the 1000 objects, and their three parts make 300.
  EXPECT_EQ(blended, 300u) << "a tenth of the objects have the see-through material";
  // Far round parts move to their coarse batches: still one batch per kind.
  list.arrange(glm::mat4(1), Vec3(0, 0, -100), {0.1f});
  EXPECT_LE(list.nonEmptyBatches(), DrawList::kBatches);
}

TEST_F(DrawListTest, ArrangingForAViewDropsWhatItCannotSeeOrMakeOutAndCoarsensWhatLooksSmall) {
  auto sphere = meshOf({Primitive::Sphere});
  auto box = meshOf({Primitive::Box});
  Scene& scene = start([&](Scene& s) {
    // Along the view (+z from the eye at the origin), one behind it, two far boxes.
    for (float z : {-5.0f, 3.0f, 8.0f, 60.0f, 95.0f}) {
      Object* o = s.createObject("ball");
      o->transform().setPosition({0, 0, z});
      o->add<MeshRenderer>().mesh = sphere;
    }
    // Past the view's end.
    for (float z : {40.0f, 20.0f, 150.0f}) {
      Object* o = s.createObject("crate");
      o->transform().setPosition({0, 0, z});
      o->add<MeshRenderer>().mesh = box;
    }
    // Too small to make out: a centimetre at ten metres.
    Object* speck = s.createObject("speck");
    speck->transform().setPosition({0, 0, 10});
    speck->transform().setLocalScale(Vec3(0.01f));
    speck->add<MeshRenderer>().mesh = sphere;
  });
  // The camera's own mirrored eye space: forward +z maps to -z.
  glm::mat4 view = glm::scale(glm::mat4(1), {-1, 1, 1}) * glm::lookAtRH(Vec3(0), kForward, kUp);
  // The far plane at 1000 lies well behind everything here, so it is not what removes the crate at
  // 150; that one is beyond the 100 passed to arrange().
  glm::mat4 proj = glm::perspectiveRH_NO(glm::radians(60.0f), 16 / 9.0f, 0.1f, 1000.0f);
  DrawList list;
  list.build(scene, 0);
  list.arrange(proj * view, Vec3(0), {0.05f, 0.02f, 0.005f, 100});
  // Column 3 of a glm matrix is the translation, so this lists the depths in drawing order. The
  // crates were created at 40 before 20, which makes the expected {20, 40} a proof of sorting.
  auto zs = [](const std::vector<InstanceData>& b) {
    std::vector<float> out;
    for (const InstanceData& d : b) out.push_back(d.model[3].z);
    return out;
  };
  EXPECT_EQ(zs(list.batch(Primitive::Sphere, false)), (std::vector<float>{3, 8})) << "near first, none behind, no speck";
  // The third argument picks the level of detail: 0, the default, is the full shape, 1 the coarse
  // one and 2 the tiny one. The same ball moves down this scale with distance, full at 8, coarse
  // at 60 and tiny at 95, while boxes stay at level 0.
  EXPECT_EQ(zs(list.batch(Primitive::Sphere, false, 1)), std::vector<float>{60}) << "the far ball is coarse";
  EXPECT_EQ(zs(list.batch(Primitive::Sphere, false, 2)), std::vector<float>{95}) << "the farthest is tiny";
  EXPECT_EQ(zs(list.batch(Primitive::Box, false)), (std::vector<float>{20, 40})) << "a box has one form";
  EXPECT_TRUE(list.batch(Primitive::Box, false, 1).empty());
}

// Low leaves and boughs have nothing solid for the camera to come in front of: the
// picture leaves out what stands across the line from the eye to the hero's head,
// and nothing else, however near that line its bounding sphere comes.
TEST_F(DrawListTest, WhatStandsAcrossTheLineToTheHeroIsLeftOut) {
  auto box = meshOf({Primitive::Box});
  Scene& scene = start([&](Scene& s) {
    auto put = [&](const char* name, Vec3 at, Vec3 size) {
      Object* o = s.createObject(name);
      o->transform().setPosition(at);
      o->transform().setLocalScale(size);
      o->add<MeshRenderer>().mesh = box;
    };
    // Sizes are full widths, so the bough spans y 0.8 to 1.0 and misses the line at y 0, though
    // its bounding sphere, about 1.5 in radius, reaches it. The brim spans z 7.4 to 7.8: the line
    // does pass through it, but so close to the head at z 8 that it must stay.
    put("canopy", {0, 0, 4}, {3, 1, 1});       // across the line, halfway to the head
    put("bough", {0, 0.9f, 4}, {3, 0.2f, 0.2f});  // just above it: its sphere reaches the line
    put("hat", {0, 0, 8}, {0.6f, 0.3f, 0.6f});  // holds the head itself
    put("brim", {0, 0, 7.6f}, {0.8f, 0.1f, 0.4f});  // the hero's own, within the margin
    put("beyond", {0, 0, 12}, {2, 2, 2});       // past the head
  });
  // Looking along +z, lookAtRH puts world +x on the left; the scale by -1 brings it back to the
  // right.
  glm::mat4 view = glm::scale(glm::mat4(1), {-1, 1, 1}) * glm::lookAtRH(Vec3(0), kForward, kUp);
  glm::mat4 proj = glm::perspectiveRH_NO(glm::radians(60.0f), 16 / 9.0f, 0.1f, 1000.0f);
  // A fresh list is built on every call, so what one arrangement left out is there again for the
  // next. Apart from the sight point the detail settings keep their defaults.
  auto drawn = [&](std::optional<Vec3> sight) {
    DrawList list;
    list.build(scene, 0);
    DrawList::Detail detail;
    detail.sight = sight;
    list.arrange(proj * view, Vec3(0), detail);
    std::vector<float> zs;
    for (const InstanceData& d : list.batch(Primitive::Box, false)) zs.push_back(d.model[3].z);
    return zs;
  };
  EXPECT_EQ(drawn(std::nullopt), (std::vector<float>{4, 4, 7.6f, 8, 12})) << "no point kept in sight";
  EXPECT_EQ(drawn(Vec3(0, 0, 8)), (std::vector<float>{4, 7.6f, 8, 12})) << "only the canopy across the line";
}

TEST_F(DrawListTest, OnlyLiveRenderersDrawAndUnpaintedPartsKeepTheirColour) {
  auto mat = std::make_shared<Material>();
  mat->color = {0.2f, 0.4f, 0.6f, 1};
  auto mesh = std::make_shared<Mesh>();
  mesh->parts.push_back(MeshPart{Primitive::Box});
  MeshPart eye{Primitive::Sphere};
  eye.painted = false;
  eye.color = {0, 0, 0, 1};
  mesh->parts.push_back(eye);
  Object* hidden = nullptr;
  Scene& scene = start([&](Scene& s) {
    for (const char* name : {"shown", "off", "hidden"}) {
      Object* o = s.createObject(name);
      o->transform().setPosition({3, 0, 0});
      auto& mr = o->add<MeshRenderer>();
      mr.mesh = mesh;
      mr.setSharedMaterial(mat);
      if (std::string(name) == "off") mr.setEnabled(false);
      if (std::string(name) == "hidden") hidden = o;
    }
    s.createObject("laser")->add<LineRenderer>();
  });
  // Switched off after the first frame has run, so build() has to go by the state at the time of
  // the call and not by what was active at load.
  hidden->setActive(false);
  DrawList list;
  list.build(scene, 0);
  // The three objects share one mesh, so a single box and a single sphere mean that just "shown"
  // was gathered. These are ASSERTs because the lines below index element 0.
  ASSERT_EQ(list.batch(Primitive::Box, false).size(), 1u);
  ASSERT_EQ(list.batch(Primitive::Sphere, false).size(), 1u);
  EXPECT_EQ(list.batch(Primitive::Box, false)[0].color, mat->color);
  // The box takes the material's colour; the eye, marked as not painted, keeps its own black.
  EXPECT_EQ(list.batch(Primitive::Sphere, false)[0].color, eye.color);
  EXPECT_EQ(Vec3(list.batch(Primitive::Box, false)[0].model[3]), Vec3(3, 0, 0));
  EXPECT_EQ(list.lines().size(), 1u);
}

TEST_F(DrawListTest, ABodyInADeathStateIsDrawnFallenWhileTheGameStillSeesItStanding) {
  // The service goes in before start(), whose first frame already steps the scene with the
  // Animator in it.
  engine_.addService(std::make_shared<AnimationSystem>());
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState fall;
  fall.name = "Fall";
  fall.tag = "DEATH";
  fall.length = 0.5f;
  controller->states.push_back(fall);
  Object* body = nullptr;
  Scene& scene = start([&](Scene& s) {
    body = s.createObject("Enemy");
    body->transform().setPosition({0, 0, 5});
    body->add<Animator>().controller = controller;
    auto& mr = s.createObject("Torso", body)->add<MeshRenderer>();
    mr.mesh = meshOf({Primitive::Capsule});
  });
  // Sixty frames are one second, twice the state's length of 0.5, so the fall is over when the
  // list is built. The build is given the game time because the pose depends on it.
  for (int i = 0; i < 60; ++i) engine_.frame(dt_);
  DrawList list;
  list.build(scene, float(engine_.time().gameTime));
  ASSERT_EQ(list.batch(Primitive::Capsule, false).size(), 1u);
  glm::mat4 drawn = list.batch(Primitive::Capsule, false)[0].model;
  // With w = 0 the matrix turns the direction without moving it, and normalizing takes out any
  // scale, leaving the body's drawn up axis.
  Vec3 drawnUp = glm::normalize(Vec3(drawn * Vec4(kUp, 0)));
  EXPECT_NEAR(glm::dot(drawnUp, kUp), 0, 1e-3f) << "lying down";
  // The real transforms are compared exactly: the fall may exist in the drawn matrix alone, or
  // game code reading positions would see it.
  EXPECT_EQ(body->transform().up(), kUp);
  EXPECT_EQ(body->child(0)->transform().position(), Vec3(0, 0, 5));
  EXPECT_NEAR(glm::distance(Vec3(drawn[3]), Vec3(0, 0, 5)), 0, 1e-4f) << "it falls where it stood";
}

TEST(BodyPoseTest, StatesAreReadFromTagsFirstThenNames) {
  struct Case {
    const char* tag;
    const char* name;
    BodyMotion expected;
  };
  // The tag decides when it is specific: DEATH wins over the name Kick. A broad tag is refined by
  // the name, so ATTACK becomes Kick, Shoot or Punch, with Punch for an unknown name such as
  // Swipe, and GUNIDLE with ArmedRun becomes AimRun. An empty tag leaves the choice to the name,
  // and if that says nothing either the result is None.
  const Case cases[] = {
      {"DEATH", "Kick", BodyMotion::Death},  {"HURT", "Punch2", BodyMotion::Hurt},
      {"ROLL", "", BodyMotion::Roll},        {"JUMP", "JumpUp", BodyMotion::Jump},
      {"ATTACK", "Kick1", BodyMotion::Kick}, {"ATTACK", "GunShoot", BodyMotion::Shoot},
      {"ATTACK", "Punch3", BodyMotion::Punch}, {"ATTACK", "Swipe", BodyMotion::Punch},
      {"GUNIDLE", "GunIdle", BodyMotion::Aim}, {"IDLE", "Idle", BodyMotion::Idle},
      {"GUNIDLE", "ArmedRun", BodyMotion::AimRun},
      {"", "RunFast", BodyMotion::Run},      {"Walk", "Patrol", BodyMotion::Walk},
      {"", "Mining", BodyMotion::Mine},      {"", "", BodyMotion::None},
      {"", "Dance", BodyMotion::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(classifyState(c.tag, c.name), c.expected)
        << c.tag << "/" << c.name << " read as " << bodyMotionName(classifyState(c.tag, c.name));
}

TEST(BodyPoseTest, OneShotMotionsEndWhereTheyShould) {
  // The body's origin is a point, so it is taken with w = 1 and picks up the movement; the up axis
  // below uses w = 0 and picks up just the turn.
  auto origin = [](BodyMotion m, float t) { return Vec3(bodyPoseOffset(m, t, 0, 0) * Vec4(0, 0, 0, 1)); };
  auto up = [](BodyMotion m, float t) { return Vec3(bodyPoseOffset(m, t, 0, 0) * Vec4(kUp, 0)); };
  // A jump rises and comes back down; a roll turns all the way round; a death stays down.
  EXPECT_GT(origin(BodyMotion::Jump, 0.5f).y, 0.3f);
  EXPECT_NEAR(origin(BodyMotion::Jump, 1).y, 0, 1e-4f);
  // Halfway through a roll the body is upside down, so its up axis points nearly straight down; at
  // 1 it is upright again.
  EXPECT_LT(up(BodyMotion::Roll, 0.5f).y, -0.9f);
  EXPECT_NEAR(up(BodyMotion::Roll, 1).y, 1, 1e-4f);
  // Asked at 5, far past the end at 1, to show that the death pose holds and does not start again
  // or swing back.
  EXPECT_NEAR(up(BodyMotion::Death, 5).y, 0, 1e-4f);
  EXPECT_LT(up(BodyMotion::Death, 5).z, -0.99f) << "falls on its back, away from where it faces";
  EXPECT_EQ(bodyPoseOffset(BodyMotion::None, 0.3f, 7, 0.2f), glm::mat4(1));
}

TEST(BodyPoseTest, WalkingSwingsEachLegAgainstTheOtherAndEachArmAgainstItsLeg) {
  // A standing body 1.8 high: head, torso, arms at the sides, legs below the hips.
  auto part = [](Primitive s, Vec3 at, Vec3 size) {
    MeshPart p{s};
    p.position = at;
    p.scale = size;
    return p;
  };
  Mesh body;
  body.parts = {part(Primitive::Sphere, {0, 1.65f, 0}, Vec3(0.3f)),      part(Primitive::Box, {0, 1.2f, 0}, {0.45f, 0.6f, 0.25f}),
                part(Primitive::Capsule, {-0.3f, 1.1f, 0}, {0.1f, 0.6f, 0.1f}), part(Primitive::Capsule, {0.3f, 1.1f, 0}, {0.1f, 0.6f, 0.1f}),
                part(Primitive::Box, {-0.11f, 0.45f, 0}, {0.18f, 0.8f, 0.2f}),  part(Primitive::Box, {0.11f, 0.45f, 0}, {0.18f, 0.8f, 0.2f})};
  const float h = bodyHeight(body);
  // The top of the head sets the height: its centre at 1.65 plus half of 0.3. limbOf() needs this
  // height to judge where on the body a part sits.
  EXPECT_FLOAT_EQ(h, 1.8f);
  // Left is the side of negative x. Arms and legs are told apart by where they sit: the arms are
  // centred at 1.1 and the legs at 0.45 of a body 1.8 high.
  const Limb expected[] = {Limb::None, Limb::None, Limb::LeftArm, Limb::RightArm, Limb::LeftLeg, Limb::RightLeg};
  for (size_t i = 0; i < body.parts.size(); ++i) EXPECT_EQ(limbOf(body.parts[i], h), expected[i]) << "part " << i;

  // A quarter into the stride: where does each limb's far end go along z?
  auto reach = [&](Limb l, Vec3 end) {
    // 0.25 / 1.6 is about 0.156, a quarter of a cycle at 1.6 strides per unit of time, so this
    // number is tied to the walking pace. The end points rest at z = 0, which makes the returned z
    // the swing itself.
    return (limbPoseOffset(BodyMotion::Walk, l, h, 0, 0.25f / 1.6f, 0) * Vec4(end, 1)).z;
  };
  float leftLeg = reach(Limb::LeftLeg, {-0.11f, 0, 0}), rightLeg = reach(Limb::RightLeg, {0.11f, 0, 0});
  // The hand is the lower end of the arm: centre 1.1 less half of 0.6 gives 0.8.
  float leftArm = reach(Limb::LeftArm, {-0.3f, 0.8f, 0}), rightArm = reach(Limb::RightArm, {0.3f, 0.8f, 0});
  EXPECT_GT(std::abs(leftLeg), 0.2f);
  // A negative product means opposite signs, so the checks hold whichever foot happens to lead.
  EXPECT_LT(leftLeg * rightLeg, 0) << "one foot forward, the other back";
  EXPECT_LT(leftArm * leftLeg, 0) << "an arm swings against the leg of its side";
  EXPECT_LT(rightArm * rightLeg, 0);
  // Head and torso belong to no limb and get the identity, so walking leaves them to the motion of
  // the whole body.
  EXPECT_EQ(limbPoseOffset(BodyMotion::Walk, Limb::None, h, 0, 0.1f, 0), glm::mat4(1));
  EXPECT_FALSE(movesLimbs(BodyMotion::Death));
}

}  // namespace
}  // namespace nw
