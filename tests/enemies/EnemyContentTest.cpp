// The enemy templates hold what the enemy component and the other components rely
// on: the layout by child index, the striking and struck colliders of every body,
// the tags followers and farmers look for, and the lists the draws pick from.
#include <set>

#include "EnemyArena.h"

namespace nw::test {
namespace {

struct TemplateCase {
  const char* name;
  size_t bodies;  // at least
  bool boss;
  size_t kinds;  // different creatures among the bodies
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class EnemyTemplates : public EnemyArena, public ::testing::WithParamInterface<TemplateCase> {};

std::set<std::string> tagsUnder(Object& o) {
  std::set<std::string> tags;
  std::vector<Collider*> colliders;
  o.getAllInChildren<Collider>(colliders, true);
  for (Collider* c : colliders)
    if (c->isTrigger) tags.insert(c->object().tag());
  return tags;
}

TEST_P(EnemyTemplates, EveryBodyStrikesAndCanBeStruckWhereTheHitZonesLook) {
  const TemplateCase& c = GetParam();
  build(Vec3(30, 0, 30));
  TemplateRef t = templ(c.name);
  Object& root = *t.get();
  auto* e = root.get<EnemyScript>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->isBoss, c.boss);
  EXPECT_EQ(root.tag(), "TheEnemy") << "followers go for the object with the animator";
  ASSERT_GE(root.childCount(), 5u);
  Object& bodies = *root.child(0);
  Object& zones = *root.child(4);
  ASSERT_GE(zones.childCount(), c.bodies);
  // A blow reaching the body's capsule reaches a zone no later: the zones are as deep.
  auto* capsule = root.get<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(bodies.tag(), "Enemy") << "farmers go for the body container";
  ASSERT_GE(bodies.childCount(), c.bodies);
  std::set<const Mesh*> kinds;
  for (size_t i = 0; i < c.bodies; ++i) {
    Object& body = *bodies.child(i);
    if (auto* r = body.get<MeshRenderer>()) kinds.insert(r->mesh.get());
    EXPECT_EQ(body.activeSelf(), i == 0) << body.name();
    EXPECT_NE(body.get<MeshRenderer>(), nullptr) << body.name();
    // The body's colliders are switched on only while it strikes; what is struck
    // stays apart, on all the time.
    EXPECT_EQ(tagsUnder(body), (std::set<std::string>{"EnemyHit"})) << body.name();
    Object& felt = *zones.child(i);
    EXPECT_EQ(felt.activeSelf(), i == 0) << felt.name();
    EXPECT_EQ(tagsUnder(felt), (std::set<std::string>{"EnemyHeadHit", "EnemyMiddle", "EnemyLegHit"})) << felt.name();
    std::vector<BoxCollider*> boxes;
    felt.getAllInChildren<BoxCollider>(boxes, true);
    for (BoxCollider* b : boxes) {
      EXPECT_TRUE(b->enabled()) << b->object().path();
      EXPECT_GE(b->size.z, 2 * capsule->radius) << b->object().path();
    }
  }
  EXPECT_EQ(kinds.size(), c.kinds);
  if (c.boss) {
    EXPECT_FALSE(bodies.child(16)->activeSelf());
  }
  EXPECT_NE(root.child(1)->child(0)->get<AudioSource>(), nullptr);
  EXPECT_NE(root.child(1)->child(1)->get<AudioSource>(), nullptr);
  EXPECT_NE(root.child(2)->get<Text>(), nullptr);
  EXPECT_FALSE(root.child(3)->activeSelf());
  auto* agent = root.get<NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_GT(agent->stoppingDistance, 1.0f);
  EXPECT_FALSE(e->textureLists.empty());
  EXPECT_FALSE(e->EnemyHurtAudioClips.empty());
  EXPECT_FALSE(e->EnemyBodyHurtAudioClips.empty());
  EXPECT_FALSE(e->EnemyNarationClips.empty());
  EXPECT_FALSE(e->FirstBlood.empty());
  EXPECT_TRUE(e->DeathObject && e->HurtObject && e->EnemyBloodSpill);
  const bool campaignBoss = !c.boss && c.kinds == 1;
  EXPECT_EQ(e->ExoAttack.empty(), !c.boss && !campaignBoss) << "the bosses stamp the ground, night enemies do not";
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, EnemyTemplates,
    // A campaign boss is one creature whichever of its seven stances the level draws.
    ::testing::Values(TemplateCase{"enemies/Enemy", 7, false, 7}, TemplateCase{"enemies/EnemyBoss", 16, true, 16},
                      TemplateCase{"enemies/Boss00", 7, false, 1}, TemplateCase{"enemies/Boss05", 7, false, 1},
                      TemplateCase{"enemies/Boss11", 7, false, 1}),
    [](const auto& info) {
      std::string n = info.param.name;
      return n.substr(n.find('/') + 1);
    });

// Every campaign step has a creature of its own.
TEST_F(EnemyArena, TheTwelveCampaignBossesAreTwelveCreatures) {
  build(Vec3(30, 0, 30));
  std::set<const Mesh*> meshes;
  for (int i = 0; i < 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "enemies/Boss%02d", i);
    TemplateRef t = templ(name);
    ASSERT_TRUE(t) << name;
    meshes.insert(t.get()->child(0)->child(0)->get<MeshRenderer>()->mesh.get());
  }
  EXPECT_EQ(meshes.size(), 12u);
}

}  // namespace
}  // namespace nw::test
