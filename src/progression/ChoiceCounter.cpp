/*
 * Each frame reads the chosen hero and colour with their counts from level select, then writes
 * them to two labels and dims the buttons that have nowhere further to go. It keeps no copy of the
 * choice, so a change made elsewhere shows at the next update.
 */
#include "progression/ChoiceCounter.h"

#include <utility>

#include "engine/core/RuleChecks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/LevelSelect.h"

namespace nw {

void ChoiceCounter::reflect(Reflector& r) {
  r.pub("menu", menu);
  r.pub("characterLabel", characterLabel);
  r.pub("colorLabel", colorLabel);
  r.pub("previousPlayer", previousPlayer);
  r.pub("nextPlayer", nextPlayer);
  r.pub("previousColor", previousColor);
  r.pub("nextColor", nextColor);
}

void ChoiceCounter::update() {
  auto* levelSelect = componentOn<LevelSelect>(menu.get(), "menu");
  // Without level select, the labels and buttons keep what they last showed.
  if (!levelSelect) return;
  const int32_t character = LevelSelect::chosenCharacter, color = LevelSelect::chosenColor;
  const int32_t characters = levelSelect->characterCount(), colors = levelSelect->colorCount();
  label(characterLabel, "characterLabel",
        "Character " + std::to_string(character + 1) + " of " + std::to_string(characters));
  label(colorLabel, "colorLabel", "Colour " + std::to_string(color + 1) + " of " + std::to_string(colors));
  dim(previousPlayer, "previousPlayer", character <= 0);
  // Choices count from 0: with 4 heroes, index 3 dims the next button and its label reads 4 of 4.
  // With no heroes, index 0 dims both directions.
  dim(nextPlayer, "nextPlayer", character >= characters - 1);
  dim(previousColor, "previousColor", color <= 0);
  dim(nextColor, "nextColor", color >= colors - 1);
}

void ChoiceCounter::label(const Ref<Object>& on, const char* what, const std::string& text) {
  if (auto* t = componentOn<Text>(on.get(), what)) t->setText(text);
}

// Dimmed, not disabled: a press at the end still reaches the menu, which knows
// what to do with it (the last hero's press is still logged).
void ChoiceCounter::dim(const Ref<Object>& on, const char* what, bool atEnd) {
  // Written on every update, so a button brightens again once the choice moves off the end.
  if (auto* b = componentOn<Button>(on.get(), what)) b->dimmed = atEnd;
}

void ChoiceCounter::checkRules(RuleReport& r) const {
  rules::namesA<LevelSelect>(r, "menu", menu.get());
  rules::namesA<Text>(r, "characterLabel", characterLabel.get());
  rules::namesA<Text>(r, "colorLabel", colorLabel.get());
  // Each button is paired with its field name, so a report can say which reference is wrong.
  for (auto [field, button] : {std::pair{"previousPlayer", &previousPlayer}, {"nextPlayer", &nextPlayer},
                               {"previousColor", &previousColor}, {"nextColor", &nextColor}})
    rules::namesA<Button>(r, field, button->get());
}

}  // namespace nw
