// Scenery that turns, slides and bobs: every rate follows game time.
#include <set>

#include "PropsFixture.h"
#include "props/DownUp.h"
#include "props/EditorObject.h"
#include "props/Hover.h"
#include "props/PingPongDeath.h"
#include "props/RotateClouds.h"
#include "props/RotateOnOneself.h"
#include "props/RotateX.h"
#include "props/UpDown.h"

namespace nw::test {
namespace {

// Props are placed in a scene built in code, time is run forward, and their local transforms are
// compared with what the game clock calls for. place() hangs each prop under a holder away from
// the origin, so a component that wrote world coordinates in place of local ones would be caught.
// The time scale is changed along the way to show that motion follows game time and not the number
// of frames. The last test is about objects that must stay switched off from the moment they are
// made.
struct AmbientMotionTest : PropsFixture {
  template <class C>
  Object* place(Scene& s, const std::string& name) {
    Object* holder = s.createObject(name + "Holder");
    holder->transform().setPosition(Vec3(100, 5, -30));
    Object* o = s.createObject(name, holder);
    o->add<C>();
    return o;
  }
};

// Angle in degrees between a rotation and where it started (identity).
float turned(const Object* o) {
  // q and -q are the same rotation, hence abs(); min() keeps a w that rounding has pushed just
  // over 1 inside the range of acos. The result lies between 0 and 180 and says nothing about
  // direction.
  Quat q = o->transform().localRotation();
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
}

TEST_F(AmbientMotionTest, TurningRatesFollowTheTimeScale) {
  struct Case {
    const char* name;
    float degreesPerSecond;
    Vec3 axis;
  };
  const Case cases[] = {{"Cloud", 1, kUp}, {"Tumbler", 100, kRight}, {"Bomb", 30, kUp}};
  std::vector<Object*> objs;
  start([&](Scene& s) {
    objs = {place<RotateClouds>(s, "Cloud"), place<RotateOnOneself>(s, "Tumbler"), place<RotateX>(s, "Bomb")};
  });
  // Lets the set-ups run before the rotations are put back to identity and measured.
  frames(1);
  for (float scale : {1.0f, 0.5f, 0.0f}) {
    // Each scale is measured from identity again, as turned() gives the angle from there.
    for (Object* o : objs) o->transform().setLocalRotation(Quat(1, 0, 0, 0));
    engine.setTimeScale(scale);
    frames(60);  // one second of real time
    for (size_t i = 0; i < objs.size(); ++i) {
      const Case& c = cases[i];
      // The allowance grows with the rate: 0.22 degrees for the Tumbler's 100 and 0.022 for the
      // Cloud's 1.
      EXPECT_NEAR(turned(objs[i]), c.degreesPerSecond * scale, 0.02f + 0.002f * c.degreesPerSecond)
          << c.name << " at time scale " << scale;
      // turned() cannot tell which axis or direction was used, so the whole rotation is compared:
      // a dot product of 1 or -1 means the two are the same.
      Quat expected = angleAxis(c.degreesPerSecond * scale, c.axis);
      EXPECT_GT(std::abs(glm::dot(objs[i]->transform().localRotation(), expected)), 0.99999f) << c.name << " axis";
    }
  }
}

TEST_F(AmbientMotionTest, ACloudHasTurnedSixtyDegreesAfterAMinute) {
  Object* cloud = nullptr;
  start([&](Scene& s) { cloud = place<RotateClouds>(s, "Cloud"); });
  // At one degree a second this ends at 60, well below the 180 degrees where turned() would start
  // to count back.
  runFor(60.0);
  EXPECT_NEAR(turned(cloud), 60.0f, 0.05f);
}

TEST_F(AmbientMotionTest, SlidersFollowTheGameClockAndOwnTheirLocalPosition) {
  Object *slider = nullptr, *bobber = nullptr;
  start([&](Scene& s) {
    slider = place<UpDown>(s, "Slider");
    bobber = place<DownUp>(s, "Bobber");
    // Neither the 7 nor the 9 may last: the slider sets its whole local position, with zero for y
    // and z.
    slider->transform().setLocalPosition(Vec3(3, 7, 9));
  });
  struct Case {
    double gameTime;
    // Both go to and fro at one unit a second, the slider between 0 and 15, the bobber between 0
    // and 4. At 20 seconds the slider is 5 past its far end, so x is 10; at 31 it has started anew
    // and x is 1, while the bobber is 7 into its round of 8, so y is 1.
    float x, y;  // slider's local x, bobber's local y
  } cases[] = {{5, 5, 3}, {20, 10, 4}, {31, 1, 1}};
  for (const Case& c : cases) {
    // The cases give absolute game times, so just the remainder is run.
    runFor(c.gameTime - engine.time().gameTime);
    const double t = engine.time().gameTime;  // whole frames overshoot by under one frame
    EXPECT_NEAR(slider->transform().localPosition().x, c.x, 0.02f) << t;
    EXPECT_NEAR(bobber->transform().localPosition().y, c.y, 0.02f) << t;
    EXPECT_EQ(slider->transform().localPosition().y, 0.0f);
    EXPECT_EQ(slider->transform().localPosition().z, 0.0f);
    EXPECT_EQ(bobber->transform().localPosition().x, 0.0f);
    // The slider's own y is 0, so its height in the world is the holder's 5.
    EXPECT_NEAR(slider->transform().position().y, 5.0f, 1e-4f) << "the parent places it";
  }
  // Frozen time: nothing moves. Half time: half the way.
  engine.setTimeScale(0);
  const Vec3 frozen = slider->transform().localPosition();
  frames(120);
  EXPECT_EQ(slider->transform().localPosition(), frozen);
  engine.setTimeScale(0.5f);
  const float before = bobber->transform().localPosition().y;  // about 1, on its way down
  // One second of frames at half speed is half a unit of travel, downwards at this point of the
  // round.
  frames(60);
  EXPECT_NEAR(bobber->transform().localPosition().y, before - 0.5f, 0.02f);
}

// A hovering part keeps to its place: within its bob of the placed height, turned
// about its own vertical axis on top of the placed rotation, its size within the
// pulse; two copies standing apart bob out of step; frozen time freezes it.
TEST_F(AmbientMotionTest, HoveringPartsTurnBobAndSwellAboutWhereTheyWerePlaced) {
  const Vec3 placed(0, 1.3f, 0), size(0.5f, 2, 0.5f);
  const Quat tilt = quatFromEuler(Vec3(20, 0, 0));
  std::vector<Object*> parts;
  start([&](Scene& s) {
    // The two holders differ in x alone, since it is the place that has to set the copies out of
    // step.
    for (float x : {0.0f, 7.0f}) {
      Object* o = place<Hover>(s, "Crystal");
      o->parent()->transform().setPosition(Vec3(x, 0, 3));
      o->transform().setLocalPosition(placed);
      o->transform().setLocalRotation(tilt);
      o->transform().setLocalScale(size);
      auto* h = o->get<Hover>();
      h->turnSpeed = 90;
      h->bobHeight = 0.2f;
      h->bobPeriod = 2;
      h->pulse = 0.1f;
      parts.push_back(o);
    }
  });
  bool outOfStep = false;
  // Eight steps of a quarter second cover one full bob of 2 seconds.
  for (int i = 0; i < 8; ++i) {
    runFor(0.25);
    for (Object* o : parts) {
      const Transform& t = o->transform();
      EXPECT_NEAR(t.localPosition().x, placed.x, 1e-6f);
      EXPECT_LE(std::abs(t.localPosition().y - placed.y), 0.2f + 1e-4f);
      EXPECT_LE(std::abs(t.localScale().y / size.y - 1), 0.1f + 1e-4f);
      // Undo the turn about the part's own up: the placed tilt is what is left.
      const float yaw = 90 * float(engine.time().gameTime);
      // The turn is applied after the tilt in the part's own frame, as tilt * turn, so its inverse
      // has to be multiplied on the right.
      const Quat untwisted = t.localRotation() * glm::inverse(quatFromEuler(Vec3(0, yaw, 0)));
      EXPECT_GT(std::abs(glm::dot(untwisted, tilt)), 0.9999f) << engine.time().gameTime;
    }
    // One sample apart is enough: two waves of different phase still cross now and then.
    outOfStep |= std::abs(parts[0]->transform().localPosition().y - parts[1]->transform().localPosition().y) > 0.05f;
  }
  EXPECT_TRUE(outOfStep) << "copies standing apart bob at phases of their own";
  engine.setTimeScale(0);
  // Both are compared exactly below, because a part in frozen time must not drift even by a
  // rounding error.
  const Vec3 frozen = parts[0]->transform().localPosition();
  const Quat frozenTurn = parts[0]->transform().localRotation();
  frames(30);
  EXPECT_EQ(parts[0]->transform().localPosition(), frozen);
  EXPECT_EQ(parts[0]->transform().localRotation(), frozenTurn);
}

TEST_F(AmbientMotionTest, ScatteredPropsStartAtAWholeHeadingBelow180) {
  std::vector<Object*> props;
  start([&](Scene& s) {
    // Enough copies for the spread of headings to be checked, not just a single value.
    for (int i = 0; i < 200; ++i) props.push_back(place<PingPongDeath>(s, "Rock"));
  });
  frames(1);
  std::set<int> headings;
  for (Object* o : props) {
    float y = o->transform().localEuler().y;
    EXPECT_NEAR(y, std::round(y), 1e-3f);
    EXPECT_LT(std::round(y), 180.0f);
    headings.insert(int(std::round(y)) % 360);
  }
  // The headings must really vary: 200 rocks have to share out over more than 100 different whole
  // degrees.
  EXPECT_GT(headings.size(), 100u);
  // The lower end must turn up among the rocks, while the upper end is a limit that need not be
  // reached.
  EXPECT_EQ(*headings.begin(), 0);
  EXPECT_LE(*headings.rbegin(), 179);
  const Quat first = props[0]->transform().localRotation();
  frames(60);
  EXPECT_EQ(props[0]->transform().localRotation(), first) << "it turns once only";
}

// Counts the hooks it gets: an object hidden at creation sets nothing up.
struct Probe : Component {
  NW_COMPONENT(Probe)
 public:
  // Both must stay 0 on a hidden object; a single set-up would mean it was active for a while.
  int setUps = 0, updates = 0;
  void setUp() override { ++setUps; }
  void update() override { ++updates; }
};

TEST_F(AmbientMotionTest, EditorObjectsAreHiddenFromTheirCreation) {
  Object *placed = nullptr, *child = nullptr;
  TemplateRef marker;
  start([&](Scene& s) {
    placed = s.createObject("Guide");
    placed->add<EditorObject>();
    placed->add<Probe>();
    // The label has no EditorObject of its own and is hidden only through its parent, so
    // activeInHierarchy() is checked for it.
    child = s.createObject("GuideLabel", placed);
    child->add<Probe>();
    marker = makeTemplate(s, "Marker");
    marker.get()->add<EditorObject>();
    marker.get()->add<Probe>();
  });
  // The second way an object comes to be: copied from a template while the scene is running, not
  // created with it.
  Object* spawned = engine.scene()->instantiate(*marker.get(), Vec3(0), Quat(1, 0, 0, 0));
  // Checked before any frame runs, since hiding it in the first frame would be too late.
  EXPECT_FALSE(spawned->activeSelf());
  frames(10);
  for (Object* o : {placed, spawned}) {
    EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(o->get<Probe>()->setUps, 0) << o->name();
    EXPECT_EQ(o->get<Probe>()->updates, 0) << o->name();
  }
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(child->get<Probe>()->setUps, 0);
  // A lookup by name passes over hidden objects, which is why the test keeps the pointers from
  // creation.
  EXPECT_TRUE(engine.scene()->find("Guide") == nullptr) << "not found as an active object";
}

}  // namespace
}  // namespace nw::test
