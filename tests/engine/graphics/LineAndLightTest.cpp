// Authoring mistakes on line renderers and lights are reported, not crashed on.
#include "support/SceneFixture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LineRenderer.h"

namespace nw::test {
namespace {

// Checks how LineRenderer and Light treat their settings, by building small scenes and playing one
// frame before looking at the results. A line always ends up with two points: extra ones are cut
// from the end, missing ones are filled in, and both are reported under the object's name.
TEST_F(SceneFixture, ALineHasTwoPointsAndBadIndicesAreReported) {
  LineRenderer *laser = nullptr, *tooMany = nullptr, *none = nullptr;
  start([&](Scene& s) {
    laser = &s.createObject("Laser")->add<LineRenderer>();
    tooMany = &s.createObject("Zigzag")->add<LineRenderer>();
    tooMany->positions = {Vec3(0), Vec3(1), Vec3(2)};
    none = &s.createObject("Empty")->add<LineRenderer>();
    none->positions.clear();
  });
  engine.frame(1 / 60.f);
  laser->setPosition(0, {1, 2, 3});
  laser->setPosition(1, {4, 5, 6});
  EXPECT_EQ(laser->position(0), Vec3(1, 2, 3));
  EXPECT_EQ(laser->position(1), Vec3(4, 5, 6));
  // Just the two bad lists so far; the valid indices 0 and 1 on the laser must add nothing. This
  // has to come before the bad index below, which adds its own report.
  EXPECT_TRUE(engine.contentErrors().size() == 2u);
  laser->setPosition(2, {7, 8, 9});
  EXPECT_TRUE(reported("Laser: LineRenderer.positions[2]"));
  // A bad index must not make the list grow.
  EXPECT_EQ(laser->positions.size(), 2u);

  EXPECT_TRUE(reported("Zigzag: LineRenderer.positions: a line has 2 points, not 3"));
  EXPECT_EQ(tooMany->positions, (std::vector<Vec3>{Vec3(0), Vec3(1)}));
  EXPECT_TRUE(reported("Empty: LineRenderer.positions: a line has 2 points, not 0"));
  EXPECT_EQ(none->positions.size(), 2u);
}

TEST_F(SceneFixture, LightsKnowTheirKind) {
  Light *sun = nullptr, *fill = nullptr;
  start([&](Scene& s) {
    Object* o = s.createObject("Sun");
    o->transform().setEuler({90, 0, 0});
    sun = &o->add<Light>();
    sun->intensity = 2;
    sun->color = {1, 0.5f, 0.25f, 1};
    fill = &s.createObject("Fill")->add<Light>();
    fill->type = LightKind::Ambient;
  });
  engine.frame(1 / 60.f);
  EXPECT_EQ(sun->kind(), LightKind::Directional);
  EXPECT_LT(glm::length(sun->direction() - Vec3(0, -1, 0)), 1e-5f);  // pitched 90 degrees: straight down
  // Radiance is colour times intensity without alpha: (1, 0.5, 0.25) * 2. These values are exact
  // in binary, so plain equality works.
  EXPECT_EQ(sun->radiance(), Vec3(2, 1, 0.5f));
  EXPECT_EQ(fill->kind(), LightKind::Ambient);
}

}  // namespace
}  // namespace nw::test
