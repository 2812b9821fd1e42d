#pragma once
// Level select's "where am I" signs: "Character 4 of 19" and "Colour 2 of 13"
// beside the step buttons, and the buttons that cannot step further drawn as
// unavailable, so a player at either end of a list sees it ends there. It reads
// the menu's choice every frame and changes nothing in it.
#include <string>

#include "engine/core/Object.h"

namespace nw {

class LevelSelect;

class ChoiceCounter : public Component {
  NW_COMPONENT(ChoiceCounter)
 public:
  Ref<Object> menu;  // the object that carries LevelSelect
  Ref<Object> characterLabel;
  Ref<Object> colorLabel;
  Ref<Object> previousPlayer;
  Ref<Object> nextPlayer;
  Ref<Object> previousColor;
  Ref<Object> nextColor;

  void checkRules(RuleReport& r) const override;
  void setUp() override { update(); }
  void update() override;
  void reflect(Reflector& r) override;

 private:
  void label(const Ref<Object>& on, const char* what, const std::string& text);
  void dim(const Ref<Object>& on, const char* what, bool atEnd);
};

}  // namespace nw
