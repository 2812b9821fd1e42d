// Trigger contacts: who is told, when, in which order, and when nothing is said.
#include <functional>

#include "PhysicsTestUtil.h"

#include "engine/core/Registry.h"
#include "engine/physics/Register.h"

namespace nwtest {
namespace {

using nw::Object;

class TriggerTest : public PhysicsTest {
 protected:
  // A trigger "Zone" at the origin and a kinematic "Mover" 5 units to the left.
  void zoneAndMover() {
    load();
    zone = object("Zone", Vec3(0));
    box(zone, Vec3(2), true);
    zone->add<ContactProbe>();
    mover = object("Mover", Vec3(-5, 0, 0));
    kinematic(mover);
    box(mover, Vec3(1));
    mover->add<ContactProbe>();
  }
  Object* zone = nullptr;
  Object* mover = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExit) {
  zoneAndMover();
  auto* z = zone->get<nw::BoxCollider>();
  auto* m = mover->get<nw::BoxCollider>();
  step();
  EXPECT_EQ(contacts(), Lines{});
  EXPECT_FALSE(world->touching(*z, *m));
  mover->transform().setPosition(Vec3(0.5f, 0, 0));
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter Mover", "Mover enter Zone"}));
  EXPECT_TRUE(world->touching(*z, *m));
  EXPECT_TRUE(world->touching(*m, *z));
  step(2);
  EXPECT_EQ(contacts(), (Lines{"Zone stay Mover", "Mover stay Zone", "Zone stay Mover", "Mover stay Zone"}));
  mover->transform().setPosition(Vec3(5, 0, 0));
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone exit Mover", "Mover exit Zone"}));
  step();
  EXPECT_EQ(contacts(), Lines{});
}

TEST_F(TriggerTest, TouchingFacesDoNotCountButOverlapDoes) {
  zoneAndMover();
  mover->transform().setPosition(Vec3(1.6f, 0, 0));  // 0.1 apart
  step();
  EXPECT_EQ(contacts(), Lines{});
  mover->transform().setPosition(Vec3(1.45f, 0, 0));  // 0.05 deep
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter Mover", "Mover enter Zone"}));
}

// Stands in for navigation's agent: the physics module knows it by its type name only.
class NavMeshAgent : public nw::Component {
  NW_COMPONENT(NavMeshAgent)
};

TEST_F(TriggerTest, APairTouchesWithATriggerAndAMovingBodyOnTwoBodies) {
  // Two overlapping boxes, A and B, each made as the case says.
  enum Mover { None, Kinematic, Simulated, Controller, Agent, AgentAddedLater };
  struct Side {
    Mover mover;
    bool trigger;
  };
  struct Case {
    const char* name;
    Side a, b;
    bool sameBody;  // B is a child of A
    bool touch;
  } cases[] = {
      {"trigger, kinematic body", {None, true}, {Kinematic, false}, false, true},
      {"trigger, simulated body", {None, true}, {Simulated, false}, false, true},
      {"trigger, character controller", {None, true}, {Controller, false}, false, true},
      {"trigger, agent's object", {None, true}, {Agent, false}, false, true},
      {"trigger, agent added after the collider", {None, true}, {AgentAddedLater, false}, false, true},
      {"two triggers, one moving", {Kinematic, true}, {None, true}, false, true},
      {"nothing moves either", {None, true}, {None, false}, false, false},
      {"two triggers, nothing moves", {None, true}, {None, true}, false, false},
      {"no trigger", {Kinematic, false}, {Kinematic, false}, false, false},
      {"one body's trigger and solid", {Kinematic, true}, {None, false}, true, false},
      {"one agent's trigger and solid", {Agent, true}, {None, false}, true, false},
  };
  for (const Case& c : cases) {
    load();
    auto make = [&](const char* name, const Side& side, Object* parent) {
      Object* o = object(name, Vec3(parent ? 0.5f : 0, 0, 0), parent);
      if (side.mover == Kinematic) kinematic(o);
      if (side.mover == Simulated) o->add<nw::RigidBody>().useGravity = false;
      if (side.mover == Agent) o->add<NavMeshAgent>();
      if (side.mover == Controller)
        o->add<nw::CharacterController>();
      else
        box(o, Vec3(1), side.trigger);
      if (side.mover == AgentAddedLater) o->add<NavMeshAgent>();
      return o;
    };
    Object* a = make("A", c.a, nullptr);
    make("B", c.b, c.sameBody ? a : nullptr);
    step();
    EXPECT_EQ(world->contactCount(), c.touch ? 1u : 0u) << c.name;
  }
}

TEST_F(TriggerTest, TheBodysObjectHearsOfItsCollidersContacts) {
  load();
  Object* zone = object("Zone", Vec3(0));
  box(zone, Vec3(2), true);
  zone->add<ContactProbe>();
  Object* player = object("Player", Vec3(-10, 0, 0));
  player->add<nw::CharacterController>();
  player->add<ContactProbe>();
  Object* fist = object("Fist", Vec3(0), player);  // in the zone, its body far away
  box(fist, Vec3(0.5f));
  fist->add<ContactProbe>();
  step();
  // Each side in turn: the collider's own object, then its body's object.
  EXPECT_EQ(contacts(), (Lines{"Zone enter Fist", "Fist enter Zone", "Player enter Zone"}));
}

TEST_F(TriggerTest, LeavingTheWorldEndsContactsSilentlyAndComingBackEntersAfresh) {
  const Lines stays{"Zone stay Mover", "Mover stay Zone"};
  struct Case {
    const char* name;
    std::function<void(Object*)> leave, back;  // back: nullptr for a destruction
    Lines sameFrame;                           // what is heard in the frame it leaves
  } cases[] = {
      {"collider disabled", [](Object* o) { o->get<nw::BoxCollider>()->setEnabled(false); },
       [](Object* o) { o->get<nw::BoxCollider>()->setEnabled(true); }, {}},
      {"object deactivated", [](Object* o) { o->setActive(false); }, [](Object* o) { o->setActive(true); }, {}},
      // A destruction takes effect at the end of the frame in which it is asked for.
      {"object destroyed", [](Object* o) { o->scene()->destroy(o); }, nullptr, stays},
  };
  for (const Case& c : cases) {
    zoneAndMover();
    mover->transform().setPosition(Vec3(0));
    step();
    contacts();
    c.leave(mover);
    step();
    EXPECT_EQ(contacts(), c.sameFrame) << c.name;
    step(2);
    EXPECT_EQ(contacts(), Lines{}) << c.name;
    EXPECT_EQ(world->contactCount(), 0u) << c.name;
    if (!c.back) {
      EXPECT_EQ(world->colliderCount(), 1u) << c.name;
      continue;
    }
    c.back(mover);
    step();
    EXPECT_EQ(contacts(), (Lines{"Zone enter Mover", "Mover enter Zone"})) << c.name;
    // Off and on again between two steps, as a punch does: a fresh enter.
    c.leave(mover);
    c.back(mover);
    step();
    EXPECT_EQ(contacts(), (Lines{"Zone enter Mover", "Mover enter Zone"})) << c.name;
  }
}

// A punch's trigger switched off stays quiet wherever it goes, and switched on again
// meets what it overlaps there, afresh, even without moving.
TEST_F(TriggerTest, ASwitchedOffTriggerMeetsNothingUntilItIsBack) {
  load();
  Object* fist = object("Fist", Vec3(0));
  kinematic(fist);
  nw::BoxCollider* punch = box(fist, Vec3(1), true);
  fist->add<ContactProbe>();
  for (auto [name, at] : {std::pair{"Near", Vec3(0)}, std::pair{"Far", Vec3(10, 0, 0)}, std::pair{"Late", Vec3(0, 0, 40)}}) {
    box(object(name, at), Vec3(1))->object().add<ContactProbe>();
  }
  step();
  EXPECT_EQ(contacts(), (Lines{"Fist enter Near", "Near enter Fist"}));
  punch->setEnabled(false);
  fist->transform().setPosition(Vec3(10, 0, 0));
  step(2);
  EXPECT_EQ(contacts(), Lines{});
  EXPECT_EQ(world->contactCount(), 0u);
  punch->setEnabled(true);
  step();
  EXPECT_EQ(contacts(), (Lines{"Far enter Fist", "Fist enter Far"}));
  punch->setEnabled(false);
  punch->setEnabled(true);
  step();
  EXPECT_EQ(contacts(), (Lines{"Far enter Fist", "Fist enter Far"}));
  // Something that came to it while it was off is met too.
  punch->setEnabled(false);
  scene().find("Late")->transform().setPosition(Vec3(10, 0, 0));
  step();
  punch->setEnabled(true);
  step();
  EXPECT_EQ(contacts(), (Lines{"Far enter Fist", "Fist enter Far", "Late enter Fist", "Fist enter Late"}));
  EXPECT_TRUE(world->touching(*punch, *scene().find("Late")->get<nw::BoxCollider>()));
  // Gone while switched off: nothing is left behind to meet.
  punch->setEnabled(false);
  scene().destroy(fist);
  step(2);
  EXPECT_EQ(contacts(), Lines{});
  EXPECT_EQ(world->colliderCount(), 3u);
}

// Hit zones spend most of their time switched off while a crowd walks through where
// they were: the broadphase must not keep weighing them against it.
TEST_F(TriggerTest, SwitchedOffTriggersCostTheBroadphaseNothing) {
  load();
  std::vector<nw::BoxCollider*> zones;
  for (int i = 0; i < 40; ++i) zones.push_back(box(object("Zone" + std::to_string(i), Vec3(0)), Vec3(1), true));
  Object* walker = object("Walker", Vec3(-3, 0, 0));
  kinematic(walker);
  box(walker, Vec3(1));
  step();
  for (auto* z : zones) z->setEnabled(false);
  step();
  const size_t before = world->pairsWeighed();
  for (int i = 0; i < 12; ++i) {
    walker->transform().setPosition(Vec3(-3 + 0.5f * float(i), 0, 0));
    step();
  }
  EXPECT_LT(world->pairsWeighed() - before, zones.size()) << "the walker was weighed against switched-off zones";
  EXPECT_EQ(contacts(), Lines{});
  // Back on where the walker stands: every one of them meets it.
  for (auto* z : zones) z->setEnabled(true);
  walker->transform().setPosition(Vec3(0));
  step();
  EXPECT_EQ(world->contactCount(), zones.size());
}

TEST_F(TriggerTest, DisabledComponentsHearNothing) {
  zoneAndMover();
  mover->get<ContactProbe>()->setEnabled(false);
  mover->transform().setPosition(Vec3(0));
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter Mover"}));
}

// Turns its collider off when something enters it.
class Shy : public nw::Component {
  NW_COMPONENT(Shy)
 public:
  void onTriggerEnter(nw::Collider&) override {
    log(object().name() + " hides");
    object().get<nw::BoxCollider>()->setEnabled(false);
  }
};

TEST_F(TriggerTest, AColliderThatLeavesDuringDeliveryHearsNoMoreOfIt) {
  load();
  Object* zone = object("Zone", Vec3(0));
  box(zone, Vec3(2), true);
  zone->add<Shy>();
  zone->add<ContactProbe>();
  Object* a = object("A", Vec3(0));
  kinematic(a);
  box(a, Vec3(1));
  a->add<ContactProbe>();
  step();
  // Zone's Shy hides it: its probe still hears this contact (the same object's
  // components are told together) but A's side of the pair is dropped.
  EXPECT_EQ(contacts(), (Lines{"Zone enter A"}));
  EXPECT_EQ(engine.log().count("Zone hides"), 1u);
}

TEST_F(TriggerTest, ContactsComeInTheOrderTheCollidersJoined) {
  load();
  Object* zone = object("Zone", Vec3(0));
  box(zone, Vec3(4), true);
  zone->add<ContactProbe>();
  std::vector<Object*> movers;
  for (const char* name : {"M3", "M1", "M2"}) {
    Object* m = object(name, Vec3(-10, 0, 0));
    kinematic(m);
    box(m, Vec3(0.5f));
    movers.push_back(m);
  }
  // Moved in another order than they joined.
  movers[2]->transform().setPosition(Vec3(0.5f, 0, 0));
  movers[0]->transform().setPosition(Vec3(-0.5f, 0, 0));
  movers[1]->transform().setPosition(Vec3(0, 0.5f, 0));
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter M3", "Zone enter M1", "Zone enter M2"}));
  // Exits come before enters within one step.
  movers[0]->transform().setPosition(Vec3(-10, 0, 0));
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone exit M3", "Zone stay M1", "Zone stay M2"}));
}

// Spawns a copy of its template, overlapping the zone, when something enters it.
class Spawner : public nw::Component {
  NW_COMPONENT(Spawner)
 public:
  nw::TemplateRef thing;
  void onTriggerEnter(nw::Collider& c) override {
    if (c.object().name() == "Mover") instantiate(thing, Vec3(0), nw::Quat(1, 0, 0, 0));
  }
  void reflect(nw::Reflector& r) override { r.pub("thing", thing); }
};

TEST_F(TriggerTest, AnObjectSpawnedDuringPhysicsIsSetUpBeforeItsFirstContact) {
  std::shared_ptr<Object> tmpl;
  load([&](nw::Scene& s) {
    tmpl = std::make_shared<Object>("Spawned");
    auto& rb = tmpl->add<nw::RigidBody>();
    rb.isKinematic = true;
    tmpl->add<nw::BoxCollider>().size = Vec3(0.5f);
    tmpl->add<ContactProbe>();
    s.templates()["Spawned"] = tmpl;
  });
  zone = object("Zone", Vec3(0));
  box(zone, Vec3(2), true);
  auto& sp = zone->add<Spawner>();
  sp.thing.name = "Spawned";
  sp.thing.root = tmpl.get();
  mover = object("Mover", Vec3(-5, 0, 0));
  kinematic(mover);
  box(mover, Vec3(1));
  step();
  // Two physics steps in one frame: Mover enters in the first and Zone spawns the copy,
  // whose contact comes in the second, before the frame's own set-ups.
  mover->transform().setPosition(Vec3(0));
  engine.frame(0.04f);
  Object* copy = scene().find("Spawned");
  ASSERT_NE(copy, nullptr);
  auto* probe = copy->get<ContactProbe>();
  EXPECT_TRUE(probe->setUpDone);
  EXPECT_FALSE(probe->enteredBeforeSetUp);
  EXPECT_EQ(engine.log().count("Spawned enter Zone"), 1u);
}

TEST_F(TriggerTest, ShapesFollowScaleCentreAndRotation) {
  zoneAndMover();
  const Lines enter{"Zone enter Mover", "Mover enter Zone"}, exit{"Zone exit Mover", "Mover exit Zone"};
  mover->transform().setPosition(Vec3(-2.2f, 0, 0));  // its near face at -1.7: outside
  step();
  EXPECT_EQ(contacts(), Lines{});
  mover->transform().setLocalScale(Vec3(3));  // near face at -0.7: inside
  step();
  EXPECT_EQ(contacts(), enter);
  mover->transform().setLocalScale(Vec3(1));
  step();
  EXPECT_EQ(contacts(), exit);
  mover->get<nw::BoxCollider>()->center = Vec3(1, 0, 0);  // near face at -0.7
  step();
  EXPECT_EQ(contacts(), enter);
  mover->get<nw::BoxCollider>()->center = Vec3(0);
  mover->transform().setPosition(Vec3(-1.8f, 0, 0));
  step();
  EXPECT_EQ(contacts(), exit);
  // An upright bar of height 2 turned onto its side about z reaches the zone.
  mover->get<nw::BoxCollider>()->size = Vec3(0.2f, 2, 0.2f);
  step();
  EXPECT_EQ(contacts(), Lines{});
  mover->transform().setEuler(Vec3(0, 0, 90));
  step();
  EXPECT_EQ(contacts(), enter);
}

TEST_F(TriggerTest, ACopyOfATemplateJoinsTheWorldAndTheTemplateDoesNot) {
  std::shared_ptr<Object> tmpl;
  load([&](nw::Scene& s) {
    tmpl = std::make_shared<Object>("Bag");
    auto& b = tmpl->add<nw::SphereCollider>();
    b.radius = 1;
    b.isTrigger = true;
    tmpl->add<ContactProbe>();
    s.templates()["Bag"] = tmpl;
  });
  EXPECT_EQ(world->colliderCount(), 0u);
  Object* copy = scene().instantiate(*tmpl, Vec3(3, 0, 0), nw::Quat(1, 0, 0, 0));
  auto* sphere = copy->get<nw::SphereCollider>();
  EXPECT_TRUE(sphere->inWorld());
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_FLOAT_EQ(sphere->radius, 1);
  EXPECT_FALSE(tmpl->get<nw::SphereCollider>()->inWorld());
  Object* shot = object("Shot", Vec3(3, 1.2f, 0));
  kinematic(shot);
  box(shot, Vec3(1));
  step();
  EXPECT_EQ(contacts(), (Lines{"Bag enter Shot"}));
}

TEST_F(TriggerTest, ASceneLoadEmptiesTheWorld) {
  source.add("Other", [](nw::Scene& s) { s.createObject("Lonely")->add<nw::BoxCollider>(); });
  zoneAndMover();
  mover->transform().setPosition(Vec3(0));
  step();
  EXPECT_EQ(world->contactCount(), 1u);
  engine.loadScene("Other");
  step();
  EXPECT_EQ(world->colliderCount(), 1u);
  step();
  EXPECT_EQ(world->contactCount(), 0u);
}

TEST_F(TriggerTest, ABodyAddedLaterGathersTheCollidersBelowIt) {
  load();
  Object* zone = object("Zone", Vec3(0));
  box(zone, Vec3(2), true);
  zone->add<ContactProbe>();
  Object* root = object("Root", Vec3(0));
  Object* child = object("Child", Vec3(0), root);
  box(child, Vec3(1));
  step();
  EXPECT_EQ(contacts(), Lines{});  // no body yet
  kinematic(root);
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter Child"}));
  root->get<nw::RigidBody>()->setEnabled(false);
  EXPECT_EQ(child->get<nw::BoxCollider>()->attachedBody(), nullptr);
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone exit Child"}));
}

TEST(PhysicsRegistry, ContentCanNameEveryPhysicsComponent) {
  nw::registerPhysicsComponents();
  auto& reg = nw::ComponentRegistry::instance();
  for (const char* type :
       {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "CharacterController", "RigidBody"}) {
    auto c = reg.create(type);
    ASSERT_NE(c, nullptr) << type;
    EXPECT_STREQ(c->typeName(), type);
  }
}

TEST_F(TriggerTest, ALayerEitherSideIgnoresNeverTouches) {
  struct Case {
    const char* name;
    std::string zoneLayer, moverLayer;
    std::vector<std::string> zoneIgnores, moverIgnores;
    bool touch;
  } cases[] = {
      {"default layers", "", "", {}, {}, true},
      {"a crowd ignoring itself", "Enemy", "Enemy", {"Enemy"}, {"Enemy"}, false},
      {"only one side ignores the other", "Enemy", "", {""}, {}, false},
      {"the other side's ignore list", "Enemy", "", {}, {"Enemy"}, false},
      {"ignoring some other layer", "Enemy", "Player", {"Enemy"}, {"Enemy", "Ground"}, false},
      {"a crowd member and the player's fist", "Enemy", "", {"Enemy"}, {}, true},
  };
  for (const Case& c : cases) {
    zoneAndMover();
    auto* z = zone->get<nw::BoxCollider>();
    auto* m = mover->get<nw::BoxCollider>();
    z->layer = c.zoneLayer;
    z->ignoreLayers = c.zoneIgnores;
    m->layer = c.moverLayer;
    m->ignoreLayers = c.moverIgnores;
    mover->transform().setPosition(Vec3(0.5f, 0, 0));
    step();
    EXPECT_EQ(world->touching(*z, *m), c.touch) << c.name;
    EXPECT_EQ(contacts().empty(), !c.touch) << c.name;
  }
}

TEST_F(TriggerTest, ALayerChangedWhileOverlappingEndsOrStartsTheContact) {
  zoneAndMover();
  auto* z = zone->get<nw::BoxCollider>();
  auto* m = mover->get<nw::BoxCollider>();
  mover->transform().setPosition(Vec3(0.5f, 0, 0));
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter Mover", "Mover enter Zone"}));
  m->layer = "Enemy";
  z->ignoreLayers = {"Enemy"};
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone exit Mover", "Mover exit Zone"}));
  EXPECT_FALSE(world->touching(*z, *m));
  z->ignoreLayers.clear();
  step();
  EXPECT_EQ(contacts(), (Lines{"Zone enter Mover", "Mover enter Zone"}));
}

}  // namespace
}  // namespace nwtest
