#pragma once
// Level select's campaign buttons, so that what a player has won is not lost to
// one tap. While the record holds a campaign under way, CONTINUE says where it
// stands ("Continue — boss 4 of 12, Pyrehorn") and goes back to that boss's level
// with the record as it is; START then asks first, and only a second, deliberate
// answer starts the new campaign (LevelSelect.StartGame). A won campaign is said
// to be won; with none begun, START starts at once.
//
// START stands where CONTINUE goes, and moves up while CONTINUE shows: a player
// used to tapping START there finds CONTINUE instead.
//
// While it asks, the menu's other controls are put away, so nothing else can be
// tapped by mistake and the answers sit where no other button was.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "progression/CampaignStanding.h"

namespace nw {

class CampaignMenu : public Component {
  NW_COMPONENT(CampaignMenu)
 public:
  Ref<Object> menu;            // the object that carries LevelSelect
  Ref<Object> continueButton;  // shown only with a campaign under way
  Ref<Object> startButton;
  float startLift = 0;         // UI points START moves up, out of CONTINUE's place, while CONTINUE shows
  Ref<Object> standingLabel;   // a text label: says when the campaign is won
  Ref<Object> question;        // shown while asking: the question and its two answers
  Ref<Object> questionLabel;   // a text label inside it
  std::vector<Ref<Object>> putAwayWhileAsking;
  std::vector<TemplateRef> bosses;  // the campaign's bosses in order: their names are shown

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void reflect(Reflector& r) override;

  void StartGame();
  void ContinueCampaign();
  void ConfirmNewCampaign();
  void KeepCampaign();

  // "Continue — boss 4 of 12, Pyrehorn" and the question, for what is saved now.
  std::string continueText();
  std::string questionText() const;
  bool isAsking() const { return asking; }

 private:
  CampaignStanding standing;
  bool asking = false;

  void readStanding();
  void placeStart();
  void ask(bool asking);
  std::string bossName(int32_t index);
};

}  // namespace nw
