// The component life cycle, scheduling, destruction and references through a real
// headless engine.
#include <cmath>
#include <map>

#include "support/SceneFixture.h"
#include "engine/core/Limits.h"
#include "engine/core/Routine.h"

namespace nw::test {
namespace {

// Records what the engine called, with the frame and game time.
struct Probe : Component {
  // Steps real components through engine frames and records when creation, set-up, updates,
  // scheduled calls, routines and destruction happen. Probe appends its callbacks to a list owned
  // by the test, stamped with frame and game time, while Blinker notes game times from inside a
  // coroutine. Expected times rest on the fixture's step of 1/60 second, on frames counted from 0,
  // and on game time running slower than real time when the time scale is lowered.
  NW_COMPONENT(Probe)
 public:
  struct Call {
    std::string what;
    int64_t frame;
    double gameTime;
  };
  // Nothing is recorded while this is null. Tests set it after add(), so a creation that runs
  // inside add() goes unseen.
  std::vector<Call>* calls = nullptr;
  std::function<void(Probe&)> onUpdate;
  // Put before each recorded name, so count("setUp") does not include an entry such as
  // "child.setUp".
  std::string label;
  void note(const std::string& w) {
    if (calls) calls->push_back({label + w, engine().time().frame, engine().time().gameTime});
  }
  void onCreate() override { note("create"); }
  void setUp() override { note("setUp"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate(*this);
  }
  void Tick() { note("Tick"); }
  // Registers Tick under its name, which is how invokeRepeating("Tick", ...) refers to it.
  void reflect(Reflector& r) override { NW_METHOD(r, Probe, Tick); }
};

struct Blinker : Component {
  NW_COMPONENT(Blinker)
 public:
  std::vector<double> marks;
  // Leaves three marks: at the start, after 0.25 and after 0.5 seconds of game time. Resuming
  // happens on a frame, so a mark may come up to about one frame late.
  Routine Blink() {
    marks.push_back(engine().time().gameTime);
    co_await Wait{0.25f};
    marks.push_back(engine().time().gameTime);
    co_await Wait{0.25f};
    marks.push_back(engine().time().gameTime);
  }
};

struct Lifecycle : EngineFixture {
  std::vector<Probe::Call> calls;
  int count(const std::string& w) const {
    int n = 0;
    for (auto& c : calls) n += c.what == w;
    return n;
  }
};

TEST_F(Lifecycle, SetUpRunsOnceBeforeTheFirstUpdateAlsoForObjectsSpawnedMidFrame) {
  Probe* spawned = nullptr;
  start([&](Scene& sc) {
    auto& p = sc.createObject("Spawner")->add<Probe>();
    p.calls = &calls;
    p.onUpdate = [&](Probe& self) {
      // The test on spawned keeps this to a single child, added while the engine is in the middle
      // of updating.
      if (self.engine().time().frame == 2 && !spawned) {
        // The tree is built outside the scene, so list and label are in place before scene().add()
        // triggers the creation call, which is therefore recorded.
        auto tree = std::make_shared<Object>("Child");
        auto& c = tree->add<Probe>();
        c.calls = &calls;
        c.label = "child.";
        spawned = &c;
        self.scene().add(tree);
      }
    };
  });
  frames(5);
  std::vector<std::string> seq;
  for (auto& c : calls) seq.push_back(c.what + "@" + std::to_string(c.frame));
  // The spawner (watched from after its creation): set-up in the first frame, before its update.
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq[0], "setUp@0");
  EXPECT_EQ(seq[1], "update@0");
  // The child: created during frame 2's update, set up once, in frame 3 before its first update.
  std::vector<std::string> child;
  for (auto& c : calls)
    if (c.what.rfind("child.", 0) == 0) child.push_back(c.what + "@" + std::to_string(c.frame));
  std::vector<std::string> expected{"child.create@2", "child.setUp@3", "child.update@3", "child.update@4"};
  EXPECT_EQ(child, expected);
  EXPECT_EQ(count("setUp"), 1);
}

// Copies that make copies (an event that spawns, in a state run absurdly fast)
// once filled memory in a few frames; a frame's copies are bounded and reported.
TEST_F(SceneFixture, CopiesPastAFramesLimitAreRefusedReportedAndTheNextFrameMayCopyAgain) {
  Object* original = nullptr;
  int made = 0, refused = 0;
  start([&](Scene& sc) {
    original = sc.createObject("Spark");
    auto& p = sc.createObject("Spawner")->add<Probe>();
    p.onUpdate = [&](Probe& self) {
      for (int i = 0; i < limits::kSpawnsPerFrame + 5; ++i)
        (self.scene().instantiate(*original, {}, {}) ? made : refused)++;
    };
  });
  frames(1);
  EXPECT_EQ(made, limits::kSpawnsPerFrame);
  EXPECT_EQ(refused, 5);
  EXPECT_TRUE(reported("\"Spark\": more than 10000 copies asked for in one frame"));
  frames(1);
  EXPECT_EQ(made, 2 * limits::kSpawnsPerFrame);
  EXPECT_EQ(engine.contentErrors().size(), 1u) << "said once, not every frame";
}

TEST_F(Lifecycle, InactiveObjectsGetNoStepsAndSetUpWaitsUntilFirstActive) {
  Object* o = nullptr;
  start([&](Scene& sc) {
    o = sc.createObject("Sleeper");
    // Deactivated before the probe is added, so even its creation is held back.
    o->setActive(false);
    o->add<Probe>().calls = &calls;
  });
  frames(3);
  EXPECT_EQ(count("setUp"), 0);
  EXPECT_EQ(count("update"), 0);
  o->setActive(true);
  frames(2);
  // The list was attached only after add() returned, so seeing one creation here proves that it
  // ran later, on activation.
  EXPECT_EQ(count("create"), 1);
  EXPECT_EQ(count("setUp"), 1);
  EXPECT_EQ(count("update"), 2);
  o->setActive(false);
  o->setActive(true);
  frames(1);
  EXPECT_EQ(count("setUp"), 1) << "set-up runs once in an object's life";
}

// Switched-off components leave the update loop's list; switched on again they are
// called in the loop still ahead of them, and otherwise from the next frame on.
TEST_F(Lifecycle, ASwitchedOnComponentIsCalledInTheLoopStillAheadOfItElseFromTheNextFrame) {
  std::map<std::string, Probe*> p;
  start([&](Scene& sc) {
    for (const char* name : {"d", "a", "b", "c"}) {
      auto& probe = sc.createObject(name)->add<Probe>();
      probe.calls = &calls;
      probe.label = std::string(name) + ".";
      p[name] = &probe;
    }
  });
  frames(1);
  p["d"]->setEnabled(false);
  p["b"]->setEnabled(false);
  frames(2);  // both passed over, and out of the list
  calls.clear();
  p["a"]->onUpdate = [&](Probe&) { p["b"]->setEnabled(true); };  // b is still ahead
  p["c"]->onUpdate = [&](Probe&) { p["d"]->setEnabled(true); };  // d was passed
  frames(2);
  std::vector<std::string> seq;
  for (auto& c : calls) seq.push_back(c.what);
  const std::vector<std::string> expected{"a.update", "b.update", "c.update",
                                          "d.update", "a.update", "b.update", "c.update"};
  EXPECT_EQ(seq, expected);
  // Off again and gone: the lists lose it, and the rest keep their order.
  p["a"]->onUpdate = nullptr;
  p["b"]->setEnabled(false);
  engine.scene()->destroy(&p["b"]->object());
  frames(1);
  calls.clear();
  frames(1);
  seq.clear();
  for (auto& c : calls) seq.push_back(c.what);
  EXPECT_EQ(seq, (std::vector<std::string>{"d.update", "a.update", "c.update"}));
}

TEST_F(Lifecycle, DelayedDestroyTakesEffectAtTheEndOfTheRightFrameAndCancelsSchedules) {
  Probe* p = nullptr;
  start([&](Scene& sc) {
    p = &sc.createObject("Doomed")->add<Probe>();
    p->calls = &calls;
  });
  frames(1);  // game time 1/60
  ObjectRef ref(&p->object());
  Ref<Component> comp(p);
  // Scheduled at 1/60, the calls fall due at 7/60, 13/60, 19/60, 25/60 and 31/60. The fifth
  // coincides with the destruction and still runs, because objects are removed at the end of the
  // frame.
  p->invokeRepeating("Tick", 0.1f, 0.1f);
  engine.scene()->destroy(&p->object(), 0.5f);  // due at game time 1/60 + 0.5 = 31/60
  int64_t lastAliveFrame = -1;
  for (int i = 0; i < 60; ++i) {
    // Sampled before each frame, so the last index stored is that of the frame which destroyed the
    // object.
    if (ref) lastAliveFrame = engine.time().frame;
    engine.frame(dt);
  }
  // Frames end at game time (f + 1) / 60; the destruction lands at the end of the frame
  // whose game time first reaches 31/60, that is frame index 30.
  EXPECT_EQ(lastAliveFrame, 30);
  EXPECT_TRUE(ref.empty());
  EXPECT_TRUE(comp.empty());
  int ticks = count("Tick");
  EXPECT_EQ(ticks, 5) << "ticks at 0.1 .. 0.5 s after scheduling, none after the destruction";
  // A repeating call never runs out by itself, so a count of zero shows that it was cancelled with
  // its owner.
  EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST_F(Lifecycle, DestroyNowWaitsForTheEndOfTheFrame) {
  ObjectRef victim;
  bool seenDuringFrame = false;
  start([&](Scene& sc) {
    victim = sc.createObject("Victim");
    auto& killer = sc.createObject("Killer")->add<Probe>();
    killer.onUpdate = [&](Probe& self) {
      if (self.engine().time().frame == 1 && victim) {
        self.destroy(victim.get());
        // Asks right after destroy(), within the same update: both the reference and a search by
        // name must still find the object.
        seenDuringFrame = !victim.empty() && self.scene().find("Victim") != nullptr;
      }
    };
  });
  frames(1);
  EXPECT_FALSE(victim.empty());
  frames(1);
  EXPECT_TRUE(seenDuringFrame) << "still there for the rest of the frame";
  EXPECT_TRUE(victim.empty());
  EXPECT_EQ(engine.scene()->find("Victim"), nullptr);
}

TEST_F(Lifecycle, RepeatingCallKeepsFirstDelayAndIntervalInGameTimeAtHalfSpeed) {
  Probe* p = nullptr;
  start([&](Scene& sc) {
    p = &sc.createObject("Clock")->add<Probe>();
    p->calls = &calls;
  });
  engine.setTimeScale(0.5f);
  p->invokeRepeating("Tick", 1.0f, 2.0f);
  // 660 frames of 1/60 make 11 real seconds. At half speed the calls fall at 1, 3 and 5 seconds of
  // game time, and the next, at 7, is never reached.
  for (int i = 0; i < 60 * 11; ++i) engine.frame(dt);  // 11 s real = 5.5 s game
  std::vector<double> at;
  for (auto& c : calls)
    if (c.what == "Tick") at.push_back(c.gameTime);
  ASSERT_EQ(at.size(), 3u);
  // At half speed a frame advances game time by 1/120, which is the most a call can be late.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 1.0 + 2.0 * double(i), 1.0 / 120 + 1e-6);
  // sinceStart follows real time and ignores the time scale.
  EXPECT_NEAR(engine.time().sinceStart, 11.0, 1e-3);
}

TEST_F(Lifecycle, RoutineWaitsInGameTimeAndEndsWithItsObject) {
  Blinker* b = nullptr;
  start([&](Scene& sc) { b = &sc.createObject("Blinker")->add<Blinker>(); });
  frames(1);
  b->startRoutine(b->Blink());
  frames(60);
  ASSERT_EQ(b->marks.size(), 3u);
  EXPECT_NEAR(b->marks[1] - b->marks[0], 0.25, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(b->marks[2] - b->marks[0], 0.5, 1.0 / 60 + 1e-6);

  // Starts a second run directly on the scheduler, with the current game time as its start. Its
  // first mark is the fourth overall, and the two behind its waits must not appear.
  engine.scheduler().startRoutine(*b, b->Blink(), engine.time().gameTime);
  b->object().setActive(false);
  frames(60);
  EXPECT_EQ(b->marks.size(), 4u) << "a routine ends when its object goes inactive";
}

TEST_F(Lifecycle, ReferencesReadEmptyOnceTheTargetIsDestroyed) {
  Object* a = nullptr;
  start([&](Scene& sc) {
    a = sc.createObject("A");
    sc.createObject("Child", a)->add<Probe>();
  });
  // Covers three kinds of target: the destroyed object, its child and a component on that child.
  ObjectRef ra(a), rc(a->child(0));
  Ref<Probe> rp(a->child(0)->get<Probe>());
  engine.scene()->destroy(a);
  // Destruction waits for the end of the frame, so the reference is still filled until one has
  // run.
  EXPECT_FALSE(ra.empty());
  frames(1);
  EXPECT_TRUE(ra.empty());
  EXPECT_TRUE(rc.empty()) << "children go with their parent";
  EXPECT_TRUE(rp.empty());
  EXPECT_EQ(rp.get(), nullptr);
}

}  // namespace
}  // namespace nw::test
