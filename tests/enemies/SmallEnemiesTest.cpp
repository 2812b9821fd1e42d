// Hit zones, the titan, the downed zombie and the idle enemy.
#include <set>

#include "EnemyArena.h"

#include "enemies/EnemyHitZone.h"
#include "enemies/TitanScript.h"
#include "enemies/ZombieDownScript.h"

namespace nw::test {
namespace {

using SmallEnemies = EnemyArena;

// One row per body part: the collider tag handed to the zone, the animator bool it must raise and
// the line it must log.
struct ZoneCase {
  const char* tag;
  const char* flag;
  const char* line;
};

// The flag goes up as the blow comes in, so the hurt the same blow starts can read it.
TEST_F(SmallEnemies, AHitZoneFlagsTheBodyPartItComesInto) {
  const ZoneCase cases[] = {{"EnemyHeadHit", "HURTHEAD", "I was Hit Head"},
                            {"EnemyMiddle", "HURTMIDDLE", "I was Hit Middle"},
                            {"EnemyLegHit", "HURTLEG", "I was Hit LEG"}};
  build(Vec3(30, 0, 30));
  EnemyScript& e = spawn("enemies/Enemy", Vec3(0, 0, 0));
  Object* zoneObject = scene().createObject("Fist");
  auto& zone = zoneObject->add<EnemyHitZone>();
  frames(1);
  for (const ZoneCase& c : cases) {
    // Cleared for each row, so a tag the body lacks stops at the assert instead of reusing the
    // collider of the row before.
    Collider* part = nullptr;
    std::vector<Collider*> all;
    e.object().child(4)->getAllInChildren<Collider>(all);
    for (Collider* col : all)
      if (col->object().tag() == c.tag) part = col;
    ASSERT_NE(part, nullptr) << "the shown body has no " << c.tag << " collider";
    // The stay has to come before the enter: once the enter has raised the flag, a stay that
    // raised it too would go unnoticed.
    zone.onTriggerStay(*part);
    EXPECT_FALSE(anim(e).getBool(c.flag)) << c.tag << ": staying sets nothing";
    zone.onTriggerEnter(*part);
    EXPECT_TRUE(anim(e).getBool(c.flag)) << c.tag;
    EXPECT_EQ(engine.log().count(c.line), 1u);
  }
  Collider& stray = hitter("EnemyHeadHit");  // on no enemy: nothing to tell
  zone.onTriggerExit(stray);
  // One line came from the loop's first row, the other from this exit, so leaving logs by the
  // collider's tag even with no enemy to flag.
  EXPECT_EQ(engine.log().count("I was Hit Head"), 2u);
}

TEST_F(SmallEnemies, TheTitanRestsForGoodOnceItHasBeenHurt) {
  build(Vec3(30, 0, 30));
  TemplateRef t = templ("enemies/Titan");
  Object* titan = scene().instantiate(*t.get(), Vec3(0, 0, 0), Quat(1, 0, 0, 0));
  Animator& a = *titan->get<Animator>();
  seconds(1);
  bool hurtSeen = false;
  for (int i = 0; i < 1500; ++i) {
    if (a.currentStateTag() == "Hurt") hurtSeen = true;
    // Checked only until a state tagged Hurt is first seen, since the flag may rise from then on;
    // hurtSeen never drops back.
    if (!hurtSeen) {
      ASSERT_FALSE(a.getBool("TitanIdle")) << "no hurt yet, frame " << i;
    }
    frames(1);
  }
  ASSERT_TRUE(hurtSeen) << "the titan's controller plays a hurt";
  EXPECT_TRUE(a.getBool("TitanIdle"));
  EXPECT_EQ(a.currentStateTag(), "IDLE");
  seconds(20);
  EXPECT_TRUE(a.getBool("TitanIdle"));
}

TEST_F(SmallEnemies, DownedZombiesShowOneOfBodiesOneToFortySeven) {
  build(Vec3(30, 0, 30));
  TemplateRef t = templ("enemies/ZombieDown");
  ASSERT_GE(t.get()->child(0)->childCount(), 48u);
  ASSERT_TRUE(t.get()->child(0)->child(0)->activeSelf()) << "body 0 starts shown in the template";
  std::vector<Object*> zombies;
  // With an even pick, 400 zombies give each of 47 bodies about 8.5 turns, so missing one is
  // unlikely. Rows hold twenty: number 25 stands at x 15, z 3.
  for (int i = 0; i < 400; ++i)
    zombies.push_back(scene().instantiate(*t.get(), Vec3(float(i % 20) * 3, 0, float(i / 20) * 3), Quat(1, 0, 0, 0)));
  frames(1);
  std::set<size_t> shown;
  for (Object* z : zombies) {
    Object* container = z->child(0);
    int active = 0;
    for (size_t i = 0; i < container->childCount(); ++i)
      if (container->child(i)->activeSelf()) {
        ++active;
        shown.insert(i);
      }
    // The template shows body 0, so a count of one means it was hidden whenever another was
    // chosen.
    EXPECT_EQ(active, 1);
  }
  // Forty-seven different indices between 1 and 47 leave no gap and keep body 0 out.
  EXPECT_EQ(shown.size(), 47u);
  EXPECT_EQ(*shown.begin(), 1u);
  EXPECT_EQ(*shown.rbegin(), 47u);
}

TEST_F(SmallEnemies, AnIdleEnemyDoesNothing) {
  build(Vec3(30, 0, 30));
  TemplateRef t = templ("enemies/IdleEnemy");
  Object* idle = scene().instantiate(*t.get(), Vec3(2, 0, 3), Quat(1, 0, 0, 0));
  seconds(3);
  EXPECT_EQ(idle->transform().position(), Vec3(2, 0, 3));
  EXPECT_EQ(idle->get<Animator>()->currentStateTag(), "IDLE");
  EXPECT_EQ(player().PlayerLife, 100);
}

}  // namespace
}  // namespace nw::test
