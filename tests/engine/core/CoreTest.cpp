// Objects, transforms, templates, tags, random draws and checked content access.
#include <set>

#include "support/SceneFixture.h"
#include "engine/core/Random.h"

namespace nw::test {
namespace {

// Exercises the object model on a headless engine: copying templates and live objects, tag lookup,
// transforms under parents and checked access to children and lists, plus random draws that need
// no engine. The helper components expose fields through reflect(), and the copy tests compare
// what it registers with what arrives in the copy. Tests call start() before using engine.scene(),
// and step frames only where update() has to run. The fixture's TearDown expects no content
// errors, so a test that provokes them must clear them.
struct Holder : Component {
  NW_COMPONENT(Holder)
 public:
  // Both have the same type, so copying can tell them apart only by whether the target lies inside
  // the copied tree.
  ObjectRef inner, outer;
  // A reference to a component rather than an object; the test points it at its own holder.
  Ref<Holder> self;
  std::vector<ObjectRef> list;
  int32_t power = 1;
  void reflect(Reflector& r) override {
    r.pub("inner", inner);
    r.pub("outer", outer);
    r.pub("self", self);
    r.pub("list", list);
    r.pub("power", power);
  }
};

struct Core : EngineFixture {};

TEST_F(Core, TemplateCopyRemapsInnerReferencesAndKeepsOuterOnes) {
  Object* world = nullptr;
  start([&](Scene& s) { world = s.createObject("World"); });
  // A template: a root whose component points at its own child, at itself and at a scene object.
  auto tpl = std::make_shared<Object>("Enemy");
  auto hand = std::make_shared<Object>("Hand");
  hand->setParent(tpl.get(), false);
  auto& h = tpl->add<Holder>();
  h.inner = hand.get();
  h.outer = world;
  h.self = &h;
  h.list = {ObjectRef(hand.get()), ObjectRef(world)};

  // Placed with a yaw of 90 degrees so that the position and rotation arguments can be checked on
  // the copy's root.
  Object* a = engine.scene()->instantiate(*tpl, Vec3(1, 2, 3), quatFromEuler(Vec3(0, 90, 0)));
  h.power = 7;  // a template changed at run time affects later copies only
  Object* b = engine.scene()->instantiate(*tpl, Vec3(0), Quat(1, 0, 0, 0));

  for (Object* copy : {a, b}) {
    auto* hc = copy->get<Holder>();
    ASSERT_NE(hc, nullptr);
    // A reference copied unchanged would still point at hand, the template's child, instead of the
    // copy's own.
    EXPECT_EQ(hc->inner.get(), copy->child(0));
    EXPECT_EQ(hc->self.get(), hc);
    EXPECT_EQ(hc->outer.get(), world);
    EXPECT_EQ(hc->list[0].get(), copy->child(0));
    EXPECT_EQ(hc->list[1].get(), world);
  }
  // The first copy was made while power was 1 and the second after it became 7: instantiate reads
  // the template at the moment of the call, and finished copies do not follow later changes.
  EXPECT_EQ(a->get<Holder>()->power, 1);
  EXPECT_EQ(b->get<Holder>()->power, 7);
  EXPECT_NEAR(glm::distance(a->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
  EXPECT_NEAR(a->transform().euler().y, 90, 1e-3);
  EXPECT_TRUE(tpl->isTemplate());
  EXPECT_EQ(h.inner.get(), hand.get()) << "the template itself is untouched";
}

// A behaviour with authored fields and the run-time state a live enemy builds up.
struct Walker : Component {
  NW_COMPONENT(Walker)
 public:
  float speed = 2;
  ObjectRef hand;
  std::vector<ObjectRef> path;
  int32_t steps = 0;     // run-time state the dump shows
  ObjectRef lastHeld;    // run-time state nothing reflects
  double awakeFor = 0;
  // lastHeld and awakeFor are left out on purpose of the tests below. steps is registered with
  // priv, and a copy is still expected to start it at 0, unlike the pub fields.
  void reflect(Reflector& r) override {
    r.pub("speed", speed);
    r.pub("hand", hand);
    r.pub("path", path);
    r.priv("steps", steps);
  }
  // Each update leaves traces in all three run-time fields, so a copy that took over live state
  // would be noticed.
  void update() override {
    ++steps;
    awakeFor += time().deltaTime;
    lastHeld = hand;
  }
};

TEST_F(Core, ACopyOfALiveObjectIsAFreshCopyOfItsTemplateWithTheSameAuthoredFields) {
  Object* world = nullptr;
  start([&](Scene& s) { world = s.createObject("World"); });
  auto tpl = std::make_shared<Object>("Enemy");
  auto hand = std::make_shared<Object>("Hand");
  hand->setParent(tpl.get(), false);
  auto& w = tpl->add<Walker>();
  w.hand = hand.get();
  w.path = {ObjectRef(hand.get()), ObjectRef(world)};

  Object* live = engine.scene()->instantiate(*tpl, Vec3(0), Quat(1, 0, 0, 0));
  // Three updates bring steps to 3, awakeFor above zero and lastHeld to the live object's own
  // child.
  frames(3);
  Walker& lw = *live->get<Walker>();
  ASSERT_EQ(lw.steps, 3);
  // Changes the live component only. The template still has speed 2, so its copy is set to 5 by
  // hand further down to make both copies comparable.
  lw.speed = 5;
  Object* fromLive = engine.scene()->instantiate(*live, Vec3(0), Quat(1, 0, 0, 0));
  Object* fromTemplate = engine.scene()->instantiate(*tpl, Vec3(0), Quat(1, 0, 0, 0));
  fromTemplate->get<Walker>()->speed = 5;

  // The same checks run on both copies, since a copy of a running object must not differ from a
  // fresh one with equal authored fields.
  for (Object* copy : {fromLive, fromTemplate}) {
    SCOPED_TRACE(copy == fromLive ? "copy of the live object" : "copy of the template");
    Walker& c = *copy->get<Walker>();
    EXPECT_EQ(c.speed, 5);
    EXPECT_EQ(c.hand.get(), copy->child(0));
    EXPECT_EQ(c.path[0].get(), copy->child(0));
    EXPECT_EQ(c.path[1].get(), world);
    EXPECT_EQ(c.steps, 0) << "private state starts afresh";
    EXPECT_FALSE(c.lastHeld) << "an unreflected reference never points into the original";
    EXPECT_EQ(c.awakeFor, 0);
    EXPECT_FALSE(c.hasStarted());
  }
  // One frame takes the copy from 0 to 1 and the original from 3 to 4, and each then holds its own
  // child, so neither shares state with the other.
  frames(1);
  EXPECT_EQ(fromLive->get<Walker>()->steps, 1);
  EXPECT_EQ(fromLive->get<Walker>()->lastHeld.get(), fromLive->child(0));
  EXPECT_EQ(lw.steps, 4);
  EXPECT_EQ(lw.lastHeld.get(), live->child(0));
}

// Copies learn where a class keeps its fields; one that keeps them behind a pointer
// must still get its own values, in its own storage.
struct Tuning : Component {
  NW_COMPONENT(Tuning)
 public:
  struct Values {
    float gain = 1;
    std::vector<ObjectRef> taps;
  };
  // Each component allocates its own block, so the distance from the component to gain differs
  // between instances. An offset measured on one of them would lead to unrelated memory in
  // another.
  std::unique_ptr<Values> values = std::make_unique<Values>();
  void reflect(Reflector& r) override {
    r.pub("gain", values->gain);
    r.pub("taps", values->taps);
  }
};

TEST_F(Core, FieldsKeptOutsideTheComponentAreCopiedIntoTheCopysOwn) {
  start();
  auto tpl = std::make_shared<Object>("Amp");
  auto knob = std::make_shared<Object>("Knob");
  knob->setParent(tpl.get(), false);
  auto& t = tpl->add<Tuning>();
  t.values->gain = 3;
  t.values->taps = {ObjectRef(knob.get())};
  // Copies several times, so that whatever is learnt about the class on the first copy is also put
  // to use on the later ones.
  for (int i = 0; i < 3; ++i) {
    Object* copy = engine.scene()->instantiate(*tpl, Vec3(0), Quat(1, 0, 0, 0));
    Tuning& c = *copy->get<Tuning>();
    // Two components holding the same block would let one change the other's values, and both
    // unique_ptrs would free it.
    EXPECT_NE(c.values.get(), t.values.get());
    EXPECT_EQ(c.values->gain, 3);
    ASSERT_EQ(c.values->taps.size(), 1u);
    EXPECT_EQ(c.values->taps[0].get(), copy->child(0));
  }
  EXPECT_EQ(t.values->taps[0].get(), knob.get());
}

TEST_F(Core, FindByTagReturnsActiveObjectsInCreationOrder) {
  start([](Scene& s) {
    s.createObject("first")->setTag("Enemy");
    s.createObject("other")->setTag("Food");
    s.createObject("second")->setTag("Enemy");
  });
  Scene& s = *engine.scene();
  Object* late = s.createObject("third");
  Object* retagged = s.find("other");
  retagged->setTag("Enemy");  // created before "second", so it sorts before it
  // Tags are set in the order first, second, other, third, which differs from the order of
  // creation. A list kept in tagging order would put "second" before "other" and fail.
  late->setTag("Enemy");
  Object* hidden = s.createObject("hidden");
  hidden->setTag("Enemy");
  // Carries the tag but is inactive, so the search must leave it out.
  hidden->setActive(false);
  std::vector<std::string> names;
  for (Object* o : s.findAllWithTag("Enemy")) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "other", "second", "third"}));
  EXPECT_EQ(s.findWithTag("Enemy")->name(), "first");
  EXPECT_EQ(s.findWithTag("Nobody"), nullptr);
}

TEST(Random, IntegerDrawsExcludeTheUpperBoundRealDrawsReachBoth) {
  // The smallest and largest raw 64-bit inputs, which should land on the two ends of a range.
  const uint64_t lowest = 0, highest = ~uint64_t(0);
  struct Case {
    // The bound b is excluded on whichever side it lies: -5, 5 gives -5 to 4, while 3, 0 gives 1
    // to 3. The last case spans 4294967295 values, more than a 32-bit signed difference can hold.
    int32_t a, b, atLowest, atHighest;
  } cases[] = {{0, 3, 0, 2}, {0, 1, 0, 0}, {-5, 5, -5, 4}, {3, 0, 1, 3}, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1}};
  for (auto& c : cases) {
    EXPECT_EQ(Random::intFromBits(lowest, c.a, c.b), c.atLowest) << c.a << ".." << c.b;
    EXPECT_EQ(Random::intFromBits(highest, c.a, c.b), c.atHighest) << c.a << ".." << c.b;
  }
  EXPECT_EQ(Random::realFromBits(lowest, 2.0f, 5.0f), 2.0f);
  // Unlike the integer draw, the highest bits must give exactly 5, the upper bound itself.
  EXPECT_EQ(Random::realFromBits(highest, 2.0f, 5.0f), 5.0f);

  Random r(42);
  std::set<int32_t> seen;
  // With 20000 draws over seven values, missing one is practically impossible, and the fixed seed
  // makes the outcome the same in each run.
  for (int i = 0; i < 20000; ++i) seen.insert(r.range(0, 7));
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6}));
  Random again(42);
  Random other(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(again.range(0, 1000), other.range(0, 1000));
}

TEST_F(Core, TransformsComposeThroughParents) {
  start();
  Scene& s = *engine.scene();
  Object* parent = s.createObject("Parent");
  parent->transform().setPosition(Vec3(10, 0, 0));
  parent->transform().setEuler(Vec3(0, 90, 0));
  parent->transform().setLocalScale(Vec3(2));
  Object* child = s.createObject("Child", parent);
  child->transform().setLocalPosition(Vec3(0, 0, 1));
  // Yaw 90 turns +z into +x; scale 2 doubles the offset.
  EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(12, 0, 0)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(child->transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);
  // World (10, 4, 0) is (0, 4, 0) away from the parent. The yaw leaves y alone and the scale of 2
  // halves it, giving local (0, 2, 0).
  child->transform().setPosition(Vec3(10, 4, 0));
  EXPECT_NEAR(glm::distance(child->transform().localPosition(), Vec3(0, 2, 0)), 0, 1e-5);
  // Leaving the parent must keep the world position; keeping the local one would drop the child to
  // (0, 2, 0).
  child->setParent(nullptr);
  EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(10, 4, 0)), 0, 1e-5);

  Object* eye = s.createObject("Eye");
  eye->transform().lookAt(Vec3(0, 0, -5));
  EXPECT_NEAR(eye->transform().euler().y, 180, 1e-3);
  // The directions are 90 degrees apart, so the 30-degree limit decides how far the vector turns.
  Vec3 turned = rotateTowards(Vec3(0, 0, 1), Vec3(1, 0, 0), glm::radians(30.0f), 0);
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(turned, Vec3(0, 0, 1)))), 30, 1e-3);
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(-45, 170, 0), Vec3(80, 0, 5)}) {
    Quat q = quatFromEuler(e);
    // Different Euler angles can describe one rotation, so the quaternions are compared instead. A
    // quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(q, quatFromEuler(eulerFromQuat(q)))), 1, 1e-5) << e.x << " " << e.y << " " << e.z;
  }
}

TEST_F(Core, MissingAuthoredPartsAreReportedOnceNotCrashed) {
  Holder* h = nullptr;
  start([&](Scene& s) { h = &s.createObject("Player")->add<Holder>(); });
  std::vector<int32_t> list{1, 2};
  EXPECT_EQ(h->childOf(&h->object(), 3, "bodies"), nullptr);
  // Repeats the same miss: it returns null again but adds no second entry, so the count below is
  // two, one for the child and one for the list.
  EXPECT_EQ(h->childOf(&h->object(), 3, "bodies"), nullptr);
  EXPECT_EQ(h->at(list, 5, "Bullets"), nullptr);
  EXPECT_EQ(*h->at(list, 1, "Bullets"), 2);
  ASSERT_EQ(engine.contentErrors().size(), 2u);
  EXPECT_NE(engine.contentErrors()[0].find("Player"), std::string::npos);
  EXPECT_NE(engine.contentErrors()[0].find("no child 3"), std::string::npos);
  EXPECT_NE(engine.contentErrors()[1].find("Holder.Bullets[5]"), std::string::npos);
  // Without this the fixture's TearDown would fail the test over the errors it provoked.
  engine.clearContentErrors();
}

}  // namespace
}  // namespace nw::test
