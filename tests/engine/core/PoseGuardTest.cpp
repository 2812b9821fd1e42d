// A pose that is not a finite number is refused where it is written: the object
// keeps its last good pose and the first refusal names the object and the writer.
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/PoseGuard.h"
#include "support/SceneFixture.h"

namespace nw::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Writes whatever it is told to in its per-frame step, as a faulty component would.
struct Drifter : Component {
  NW_COMPONENT(Drifter)
 public:
  // An empty function means no write at all, which lets the test set up and later calm the object
  // without removing the component.
  std::function<void(Transform&)> write;
  void update() override {
    if (write) write(object().transform());
  }
};

struct PoseGuardTest : EngineFixture {
  // Counts the log lines that contain the text, not its occurrences. Lines from earlier cases may
  // still be in the log, so callers that run several cases compare two counts.
  size_t said(const std::string& part) const {
    size_t n = 0;
    for (const std::string& l : engine.log().lines()) n += l.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(PoseGuardTest, NonFiniteWritesAreRefusedAndSaidOnceNamingObjectAndWriter) {
  // `what` is the word the log message must use for the refused part. The writes go through world,
  // local and relative setters, so each of these paths has to refuse for itself.
  struct Case {
    const char* what;
    std::function<void(Transform&)> write;
  } cases[] = {
      {"position", [](Transform& t) { t.setPosition({kNaN, 0, 0}); }},
      {"position", [](Transform& t) { t.translate({0, -kInf, 0}); }},
      {"position", [](Transform& t) { t.setLocalPosition({0, 0, kInf}); }},
      {"rotation", [](Transform& t) { t.setRotation(Quat(kNaN, 0, 0, 0)); }},
      {"rotation", [](Transform& t) { t.setLocalEuler({0, kNaN, 0}); }},
      {"rotation", [](Transform& t) { t.rotateLocal(kUp, kInf); }},
      {"scale", [](Transform& t) { t.setLocalScale({1, kNaN, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* mover = nullptr;
    Drifter* drifter = nullptr;
    start([&](Scene& s) {
      Object* parent = s.createObject("Rig");
      // With the parent at (1, 2, 3) and the child at local (0, 1, 0) the world position is (1, 3,
      // 3). A refusal that fell back to the origin or to no rotation would therefore show.
      parent->transform().setPosition({1, 2, 3});
      mover = s.createObject("Hero");
      mover->setParent(parent, false);
      mover->transform().setLocalPosition({0, 1, 0});
      mover->transform().setLocalEuler({0, 30, 0});
      drifter = &mover->add<Drifter>();
    });
    // The good pose and the line count are taken before the bad write is installed, so both are a
    // clean baseline.
    const size_t before = said("pose: ");
    const Vec3 p = mover->transform().position(), scale = mover->transform().localScale();
    const Quat q = mover->transform().rotation();
    drifter->write = c.write;
    frames(3);
    EXPECT_EQ(mover->transform().position(), p);
    EXPECT_EQ(mover->transform().rotation(), q);
    EXPECT_EQ(mover->transform().localScale(), scale);
    EXPECT_EQ(said("pose: "), before + 1) << "once, though written every frame";
    // The object and the component's owner are named separately in the message, though here both
    // are Rig/Hero.
    EXPECT_EQ(engine.log().lines().back(), "pose: Rig/Hero: Drifter on Rig/Hero wrote a " + std::string(c.what) +
                                               " that is not a finite number; the object keeps its last good pose");
    // The object still takes good poses.
    drifter->write = nullptr;
    // One refusal must not lock the object: a finite write still gets through.
    mover->transform().setLocalPosition({4, 5, 6});
    EXPECT_EQ(mover->transform().localPosition(), Vec3(4, 5, 6));
  }
}

TEST_F(PoseGuardTest, AWriteOutsideAnyComponentNamesTheService) {
  Object* o = nullptr;
  start([&](Scene& s) { o = s.createObject("Crate"); });
  {
    // The bad write happens inside the braces, while `writer` lives, and the message then names
    // PhysicsWorld where a component would stand. No frame runs before the checks, so the refusal
    // has to come from the set call itself.
    PoseWriter writer("PhysicsWorld");
    o->transform().setPosition({kNaN, kNaN, kNaN});
  }
  // The object was never moved, so its last good position is the origin.
  EXPECT_EQ(o->transform().position(), Vec3(0));
  EXPECT_EQ(said("pose: Crate: PhysicsWorld wrote a position"), 1u);
}

}  // namespace
}  // namespace nw::test
