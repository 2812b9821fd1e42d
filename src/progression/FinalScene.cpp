#include "progression/FinalScene.h"

#include "engine/core/Engine.h"
#include "engine/settings/SettingsStore.h"
#include "progression/CampaignRecord.h"

namespace nw {

void FinalScene::reflect(Reflector& r) {
  r.pub("TheCamera", TheCamera);
  r.pub("NewEnemyBoss", NewEnemyBoss);
  r.pub("NewDravonelLife", NewDravonelLife);
  r.pub("speed", speed);
  r.pub("nuke", nuke);
  NW_METHOD(r, FinalScene, Restart);
  NW_METHOD(r, FinalScene, ChangeNuke);
}

void FinalScene::setUp() {
  TheCamera = findWithTag("FinalSceneCamera");
  invoke("Restart", kShowSeconds);
}

void FinalScene::Restart() {
  namespace k = campaign;
  SettingsStore& s = engine().settings();
  // The stored index still names the boss just beaten until this write.
  NewEnemyBoss = k::nextBoss(s.getInt(k::kCurrentBoss));
  s.setInt(k::kCurrentBoss, NewEnemyBoss);
  NewDravonelLife = k::bossLife(NewEnemyBoss);
  s.setInt(k::kDravonelLife, NewDravonelLife);
  // Saved before the load, so the next scene already reads the new boss.
  s.save();
  engine().loadScene(k::inCampaign(NewEnemyBoss) ? k::kLevelScene : k::kLevelSelectScene);
}

void FinalScene::ChangeNuke() { nuke = true; }

}  // namespace nw
