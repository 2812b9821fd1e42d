// The laser sight driven through the held fire button, with real ray casts: how
// often it fires, how long each beam shows, and where the beam ends.
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/RaycastGun.h"
#include "support/SceneFixture.h"

namespace nw {
namespace {

constexpr float kSixteenth = 1.0f / 16.0f;

ControlLayout controls() { return {.buttons = {"fireBtn", "jumpBtn", "altBtn"}, .axes = {"Joystick", "Touchpad"}, .sticks = {"Joystick"}}; }

class RaycastGunTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    touch = &engine.addService(std::make_shared<TouchControls>(engine, controls()));
    physics = &engine.addService(std::make_shared<PhysicsWorld>());
  }

  // A camera at eye height looking along +z, a gun in the right hand with its muzzle
  // a little ahead; `wallAt` > 0 puts a wall across the view that far away.
  void build(float wallAt = 0, Vec3 cameraEuler = Vec3(0)) {
    start([=, this](Scene& s) {
      Object* cam = s.createObject("Camera");
      cam->setTag("MainCamera");
      cam->transform().setPosition(Vec3(0, 1.6f, 0));
      cam->transform().setEuler(cameraEuler);
      camera = &cam->add<Camera>();
      Object* g = s.createObject("Gun");
      g->transform().setPosition(Vec3(0.3f, 1.3f, 0.5f));
      line = &g->add<LineRenderer>();
      line->setEnabled(false);
      gun = &g->add<RaycastGun>();
      muzzle = s.createObject("Muzzle", g);
      muzzle->transform().setLocalPosition(Vec3(0, 0.05f, 0.45f));
      gun->laserOrigin = muzzle;
      if (wallAt > 0) {
        Object* wall = s.createObject("Wall");
        wall->transform().setPosition(Vec3(0, 0, wallAt + 0.5f));
        wall->add<BoxCollider>().size = Vec3(40, 40, 1);
      }
    });
  }

  // Runs `n` frames with the button held and returns one mark per frame: 'X' where
  // the beam shows at the end of the frame, '.' where it does not.
  std::string holdAndWatch(int n) {
    std::string seen;
    touch->press("fireBtn");
    for (int i = 0; i < n; ++i) {
      frames(1);
      seen += line->enabled() ? 'X' : '.';
    }
    touch->release("fireBtn");
    return seen;
  }

  TouchControls* touch = nullptr;
  PhysicsWorld* physics = nullptr;
  Camera* camera = nullptr;
  LineRenderer* line = nullptr;
  RaycastGun* gun = nullptr;
  Object* muzzle = nullptr;
};

TEST_F(RaycastGunTest, HeldAtSixteenthsOfASecondItFiresEveryFourthFrameAndEachBeamShowsForItsDuration) {
  struct Case {
    float laserDuration;
    const char* seen;  // frames 1..16 with the button held from frame 1
  } cases[] = {
      {0.05f, "...X...X...X...X"},
      {0.15f, "...XXX.XXX.XXX.X"},
      // A beam that outlasts the interval: the earlier shot's end hides the later beam early.
      {0.3f, "...XXXXX...X...X"},
      // Authored nonsense: no beam time at all, never a beam left on.
      {-1.0f, "................"},
  };
  dt = kSixteenth;
  for (const Case& c : cases) {
    build();
    gun->laserDuration = c.laserDuration;
    EXPECT_EQ(holdAndWatch(16), c.seen) << "laserDuration " << c.laserDuration;
  }
}

TEST_F(RaycastGunTest, AfterAPauseTheFirstHeldFrameFiresAndWithoutTheButtonNothingShows) {
  build();
  std::string idle;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    idle += line->enabled() ? 'X' : '.';
  }
  EXPECT_EQ(idle, std::string(120, '.'));
  EXPECT_EQ(holdAndWatch(1), "X");
}

TEST_F(RaycastGunTest, TheBeamRunsFromTheMuzzleToTheWallOrToFullRange) {
  struct Case {
    const char* name;
    float wallAt;
    Vec3 cameraEuler;
    float expectedLength;  // from the camera, along its view
  } cases[] = {
      {"wall 10 ahead", 10, Vec3(0), 10},
      {"nothing in range", 0, Vec3(0), 50},
      {"wall beyond range", 60, Vec3(0), 50},
      {"looking up and aside, nothing in range", 0, Vec3(-20, 35, 0), 50},
  };
  for (const Case& c : cases) {
    build(c.wallAt, c.cameraEuler);
    frames(15);  // past the rate, so the first held frame fires
    const Vec3 eye = camera->position();
    const Vec3 from = muzzle->transform().position();
    ASSERT_EQ(holdAndWatch(1), "X") << c.name;
    EXPECT_NEAR(glm::distance(line->position(0), from), 0, 1e-4f) << c.name;
    const Vec3 expected = eye + camera->forward() * c.expectedLength;
    EXPECT_NEAR(glm::distance(line->position(1), expected), 0, 1e-3f) << c.name;
  }
}

TEST_F(RaycastGunTest, TheBeamStaysWhereItWasShotWhileTheGunAndViewMove) {
  build(10);
  frames(15);
  ASSERT_EQ(holdAndWatch(1), "X");
  const Vec3 start = line->position(0), end = line->position(1);
  gun->object().transform().translate(Vec3(0, 0, 2));
  camera->object().transform().setEuler(Vec3(0, 90, 0));
  frames(2);
  EXPECT_EQ(line->position(0), start);
  EXPECT_EQ(line->position(1), end);
}

TEST_F(RaycastGunTest, PuttingTheGunAwayHidesItsBeamForGood) {
  build();
  frames(15);
  ASSERT_EQ(holdAndWatch(1), "X");
  gun->object().setActive(false);
  frames(10);
  gun->object().setActive(true);
  frames(1);
  EXPECT_FALSE(line->enabled()) << "a beam shot before the gun was put away came back with it";
}

TEST_F(RaycastGunTest, AtHalfSpeedTheRateAndTheBeamBothSlow) {
  build();
  engine.setTimeScale(0.5f);
  dt = kSixteenth;  // a thirty-second of game time per frame
  EXPECT_EQ(holdAndWatch(16), "......XX.....XX.");
}

// A gun built without its beam, muzzle or a camera to aim with says so once and
// carries on; holding the button never crashes it.
class RaycastGunContentTest : public test::SceneFixture {
 protected:
  void SetUp() override {
    touch = &engine.addService(std::make_shared<TouchControls>(engine, controls()));
    engine.addService(std::make_shared<PhysicsWorld>());
  }
  TouchControls* touch = nullptr;
};

TEST_F(RaycastGunContentTest, MissingPartsAreReportedOnceAndTheGunRunsOn) {
  struct Case {
    const char* name;
    bool camera, line, muzzle;
    const char* report;
  } cases[] = {
      {"no beam", true, false, true, "RaycastGun.laserLine"},
      {"no muzzle", true, true, false, "RaycastGun.laserOrigin"},
      {"no camera", false, true, true, "RaycastGun.playerCamera"},
  };
  for (const Case& c : cases) {
    engine.clearContentErrors();
    LineRenderer* line = nullptr;
    start([&](Scene& s) {
      if (c.camera) s.createObject("Camera")->add<Camera>().object().setTag("MainCamera");
      Object* g = s.createObject("Gun");
      if (c.line) {
        line = &g->add<LineRenderer>();
        line->setEnabled(false);
      }
      auto& gun = g->add<RaycastGun>();
      if (c.muzzle) gun.laserOrigin = s.createObject("Muzzle", g);
    });
    touch->press("fireBtn");
    frames(40);  // several shots' worth
    touch->release("fireBtn");
    EXPECT_EQ(engine.contentErrors().size(), 1u) << c.name;
    EXPECT_TRUE(reported(c.report)) << c.name;
    if (line && !c.camera) {
      EXPECT_FALSE(line->enabled()) << c.name << ": a beam with nowhere to go";
    }
  }
}

}  // namespace
}  // namespace nw
