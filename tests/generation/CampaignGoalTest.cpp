// The campaign boss as the level's goal: its life from the record, the victory
// scene a few seconds after it falls, the heads-up label, and a boss that only lies
// there in the death scene.
#include "GenerationFixture.h"
#include "enemies/EnemyScript.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "generation/CampaignGoal.h"

namespace nw::test {
namespace {

class CampaignGoalTest : public GenerationTest {
 protected:
  CampaignGoal* goal = nullptr;
  WorldGenerator* generator = nullptr;
  Object* label = nullptr;
  Object* player = nullptr;

  void play(bool deathScene = false) {
    source.add("Victory", [](Scene& s) { s.createObject("Cheering"); });
    start([&](Scene& s) {
      player = s.createObject("Player");
      player->setTag("Player");
      label = s.createObject("GoalText");
      label->add<Text>();
      generator = &addGenerator(s);
      generator->deathScene = deathScene;
      // The bosses fight with EnemyScript; left switched off here, the test plays the fight.
      for (TemplateRef& b : generator->EnemyBoss) {
        b.get()->add<EnemyScript>().setEnabled(false);
        b.get()->add<NavMeshAgent>();
      }
      goal = &generator->object().add<CampaignGoal>();
      goal->goalLabel = label;
    });
    frames(1);
  }
  EnemyScript* fighter() const { return generator->chosenBossFinal->get<EnemyScript>(); }
  std::string shown() const { return label->get<Text>()->text; }
  void runSeconds(float s) { frames(int(s / dt + 0.5f)); }
};

TEST_F(CampaignGoalTest, TheBossFightsWithTheLifeTheRecordHoldsForIt) {
  struct Case {
    int boss, storedLife, life;
  } cases[] = {{0, 1000, 1000}, {1, 1200, 1200}, {11, 3200, 3200}, {3, 0, 1600} /* no campaign started: the index's own life */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boss);
    store->setInt("CurrentBoss", c.boss);
    store->setInt("DravonelLife", c.storedLife);
    play();
    EXPECT_EQ(fighter()->EnemyLife, c.life);
    EXPECT_FALSE(fighter()->isBoss) << "the evening boss's bookkeeping stays out of it";
  }
}

TEST_F(CampaignGoalTest, TheLabelNamesTheGoalAndWhereItStands) {
  store->setInt("CurrentBoss", 2);
  play();
  Object* boss = generator->chosenBossFinal;
  player->transform().setPosition(boss->transform().position() + Vec3(-30, 0, -40));  // boss 50 m north-east
  frames(1);
  EXPECT_NE(shown().find("Boss2"), std::string::npos) << shown();
  EXPECT_EQ(shown().rfind("Campaign boss 3 of 12: defeat ", 0), 0u) << shown();
  EXPECT_NE(shown().find("50 m north-east"), std::string::npos) << shown();
  fighter()->EnemyLife = 321;
  frames(1);
  EXPECT_NE(shown().find("321"), std::string::npos) << shown();
}

TEST_F(CampaignGoalTest, TheVictorySceneFollowsThreeSecondsAfterTheBossFalls) {
  store->setInt("CurrentBoss", 4);
  play();
  runSeconds(5);
  EXPECT_EQ(engine.scene()->name(), "Test") << "no victory while the boss lives";
  engine.scene()->destroy(generator->chosenBossFinal);  // its death step destroys it, at the frame's end
  frames(2);
  EXPECT_NE(shown().find("beaten"), std::string::npos) << shown();
  runSeconds(2.9f);
  EXPECT_EQ(engine.scene()->name(), "Test");
  runSeconds(0.2f);
  EXPECT_EQ(engine.scene()->name(), "Victory");
  EXPECT_EQ(store->getInt("CurrentBoss"), 4) << "the victory scene moves the record on, not the level";
}

TEST_F(CampaignGoalTest, NoLifeLeftIsAVictoryToo) {
  play();
  fighter()->EnemyLife = 0;
  runSeconds(3.1f);
  EXPECT_EQ(engine.scene()->name(), "Victory");
}

TEST_F(CampaignGoalTest, InTheDeathSceneTheBossOnlyLiesThere) {
  play(true);
  Object* boss = generator->chosenBossFinal;
  ASSERT_NE(boss, nullptr);
  EXPECT_FALSE(boss->get<EnemyScript>()->enabled());
  EXPECT_FALSE(boss->get<NavMeshAgent>()->enabled());
  EXPECT_TRUE(boss->get<Animator>()->getBool("Dead"));
  engine.scene()->destroy(boss);
  runSeconds(4);
  EXPECT_EQ(engine.scene()->name(), "Test");
}

}  // namespace
}  // namespace nw::test
