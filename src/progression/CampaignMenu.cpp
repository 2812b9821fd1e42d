/*
 * Reads the saved campaign once at set-up and lays out the menu from that copy, which later button
 * presses also go by. Set-up must read the standing first, because placing the start button and
 * closing the question both depend on it. Start either opens the question or goes straight on to
 * level select's own start, and the question's answers lead to that same start or back to the
 * menu.
 */
#include "progression/CampaignMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/NarrowLayout.h"
#include "engine/ui/Text.h"
#include "progression/CampaignRecord.h"
#include "progression/LevelSelect.h"

namespace nw {

namespace {
void show(const Ref<Object>& o, bool on) {
  if (Object* object = o.get()) object->setActive(on);
}
}  // namespace

void CampaignMenu::reflect(Reflector& r) {
  r.pub("menu", menu);
  r.pub("continueButton", continueButton);
  r.pub("startButton", startButton);
  r.pub("startLift", startLift);
  r.pub("standingLabel", standingLabel);
  r.pub("question", question);
  r.pub("questionLabel", questionLabel);
  r.pub("putAwayWhileAsking", putAwayWhileAsking);
  r.pub("bosses", bosses);
  r.priv("asking", asking);
  NW_METHOD(r, CampaignMenu, StartGame);
  NW_METHOD(r, CampaignMenu, ContinueCampaign);
  NW_METHOD(r, CampaignMenu, ConfirmNewCampaign);
  NW_METHOD(r, CampaignMenu, KeepCampaign);
}

// The continue button names the boss of the saved step, whichever it is.
void CampaignMenu::checkRules(RuleReport& r) const {
  rules::namesA<LevelSelect>(r, "menu", menu.get());
  rules::namesA<Button>(r, "startButton", startButton.get());
  rules::namesA<Button>(r, "continueButton", continueButton.get());
  rules::namesA<Text>(r, "standingLabel", standingLabel.get());
  rules::namesA<Text>(r, "questionLabel", questionLabel.get());
  if (bosses.size() < size_t(campaign::kBossCount))
    r.broken("bosses", "needs one for each of the " + std::to_string(campaign::kBossCount) + " steps, has " +
                           std::to_string(bosses.size()));
}

void CampaignMenu::setUp() {
  readStanding();
  placeStart();
  ask(false);
}

// Once, at set-up: the standing does not change while the menu is shown.
void CampaignMenu::placeStart() {
  if (!standing.underWay()) return;
  // The lift is added to the present offset, so this must run only once: a lift of 40 applied
  // twice would move the button by 80.
  if (auto* b = componentOn<Button>(startButton.get(), "startButton")) b->offset.y += startLift;
  // The narrow layout holds an offset of its own, which needs the same lift to keep both in step.
  if (auto* narrow = startButton ? startButton->get<NarrowLayout>() : nullptr) narrow->offset.y += startLift;
}

void CampaignMenu::readStanding() {
  standing = CampaignStanding::of(engine().settings());
  show(continueButton, standing.underWay());
  if (auto* b = componentOn<Button>(continueButton.get(), "continueButton"); b && standing.underWay())
    b->label = continueText();
  const std::string won = "Campaign won!\nAll " + std::to_string(campaign::kBossCount) + " bosses beaten.";
  // The empty text clears whatever the label held while no campaign has been won.
  if (auto* t = componentOn<Text>(standingLabel.get(), "standingLabel")) t->setText(standing.finished() ? won : "");
}

std::string CampaignMenu::bossName(int32_t index) {
  // A missing or empty entry gives an empty name, and the continue label then drops its second
  // line.
  if (const TemplateRef* boss = at(bosses, index, "bosses"); boss && boss->get()) return boss->get()->name();
  return "";
}

std::string CampaignMenu::continueText() {
  const std::string name = bossName(standing.boss);
  // Two lines: the longest boss name would not fit beside the step.
  return "Continue — " + standing.step() + (name.empty() ? "" : "\n" + name);
}

std::string CampaignMenu::questionText() const {
  return "Start a new campaign?\nYour campaign at " + standing.step() + " will be lost.";
}

void CampaignMenu::StartGame() {
  if (standing.underWay()) {
    ask(true);
    return;
  }
  ConfirmNewCampaign();
}

void CampaignMenu::ConfirmNewCampaign() {
  if (auto* levelSelect = componentOn<LevelSelect>(menu.get(), "menu")) levelSelect->StartGame();
}

void CampaignMenu::KeepCampaign() { ask(false); }

// The record is left exactly as saved: the level reads its boss from it.
void CampaignMenu::ContinueCampaign() {
  // A won campaign has an index of 12 or more, so this check also keeps it from loading a level
  // that has no boss for it.
  if (!standing.underWay()) return;
  engine().loadScene(campaign::kLevelScene);
}

void CampaignMenu::ask(bool now) {
  asking = now;
  // When the question closes, the listed objects come back, except that the continue button also
  // needs a campaign under way. Without that exception, the closing call in set-up would show the
  // button that readStanding has just hidden.
  for (Ref<Object>& o : putAwayWhileAsking) show(o, !now && (o != continueButton || standing.underWay()));
  show(question, now);
  if (auto* t = componentOn<Text>(questionLabel.get(), "questionLabel"); t && now) t->setText(questionText());
}

}  // namespace nw
