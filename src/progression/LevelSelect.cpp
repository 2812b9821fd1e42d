#include "progression/LevelSelect.h"

#include "engine/core/Engine.h"
#include "engine/core/RuleChecks.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "progression/CampaignRecord.h"
#include "progression/CampaignStanding.h"

namespace nw {

int32_t LevelSelect::chosenCharacter = 0;
int32_t LevelSelect::chosenColor = 0;

void LevelSelect::reflectStatics(Reflector& r) {
  r.priv("chosenCharacter", chosenCharacter);
  r.priv("chosenColor", chosenColor);
}

void LevelSelect::resetStatics() {
  chosenCharacter = 0;
  chosenColor = 0;
}

void LevelSelect::reflect(Reflector& r) {
  r.priv("maxCharacter", maxCharacter);
  r.priv("maxColor", maxColor);
  r.pub("TheInputField", TheInputField);
  r.pub("textureLists", textureLists);
  r.pub("LatestOfNames", LatestOfNames);
  NW_METHOD(r, LevelSelect, NextPlayer);
  NW_METHOD(r, LevelSelect, PreviousPlayer);
  NW_METHOD(r, LevelSelect, NextColor);
  NW_METHOD(r, LevelSelect, PreviousColor);
  NW_METHOD(r, LevelSelect, StartGame);
}

// Every hero and colour the arrows reach is shown: a hero is a child of the menu,
// painted with one of its textures, and greeted with its own name.
void LevelSelect::checkRules(RuleReport& r) const {
  if (object().childCount() < size_t(characterCount()))
    r.broken("", "needs a child for each of the " + std::to_string(characterCount()) + " heroes, has " +
                     std::to_string(object().childCount()));
  for (size_t i = 0; i < object().childCount(); ++i)
    if (!object().child(i)->get<MeshRenderer>())
      r.broken("", "hero " + std::to_string(i) + " (" + object().child(i)->path() + ") has no MeshRenderer to paint");
  if (LatestOfNames.size() < size_t(characterCount()))
    r.broken("LatestOfNames", "needs a name for each of the " + std::to_string(characterCount()) + " heroes, has " +
                                  std::to_string(LatestOfNames.size()));
  rules::needs(r, "textureLists", textureLists, size_t(colorCount()));
}

void LevelSelect::setUp() {
  TheInputField = findWithTag("InputPlayerName");
  // A saved campaign brings back its hero, colour and name, at launch and after
  // every level: a player who comes back finds the hero they left, and a START
  // at once does not write "Owen" over their name. Without a record the choice
  // kept from an earlier visit in this run shows. Either way only that hero
  // stands on the podium: what the player sees is what START stores.
  recallSavedHero();
  showOnly(chosenCharacter);
  paint(chosenCharacter, chosenColor);
  const std::optional<std::string> savedName = engine().settings().getString(campaign::kPlayerName);
  setName(savedName ? *savedName : "Owen");
}

void LevelSelect::recallSavedHero() {
  const SettingsStore& s = engine().settings();
  chosenCharacter = recalled(savedInt(s, campaign::kChosenCharacter), characterCount(), "chosenCharacter", chosenCharacter);
  chosenColor = recalled(savedInt(s, campaign::kChosenColor), colorCount(), "chosenColor", chosenColor);
}

// A value edited out of range is said and left in the file; the menu shows what it
// would have shown without it.
int32_t LevelSelect::recalled(std::optional<int32_t> saved, int32_t count, const char* key, int32_t otherwise) const {
  if (!saved) return otherwise;
  if (*saved >= 0 && *saved < count) return *saved;
  log(engine().settings().file().string() + ": the saved \"" + std::string(key) + "\" is " + std::to_string(*saved) +
      ", not one of 0 to " + std::to_string(count - 1) + "; showing " + std::to_string(otherwise) + " instead");
  return otherwise;
}

void LevelSelect::NextPlayer() {
  log("Button was pressed!");
  // The test is on the index before the step: with a limit of 17, index 17 still moves to 18, and
  // 18 stays.
  if (chosenCharacter > maxCharacter) return;
  showCharacter(chosenCharacter, chosenCharacter + 1);
}

void LevelSelect::PreviousPlayer() {
  if (chosenCharacter <= 0) return;
  showCharacter(chosenCharacter, chosenCharacter - 1);
}

void LevelSelect::NextColor() {
  if (chosenColor > maxColor) return;
  ++chosenColor;
  paint(chosenCharacter, chosenColor);
}

void LevelSelect::PreviousColor() {
  if (chosenColor <= 0) return;
  --chosenColor;
  paint(chosenCharacter, chosenColor);
}

void LevelSelect::StartGame() {
  namespace k = campaign;
  // The name is read at the press, so whatever the player typed over the default is kept; without
  // a field an empty name is stored.
  InputField* field = nameField();
  SettingsStore& s = engine().settings();
  s.setInt(k::kChosenCharacter, chosenCharacter);
  s.setInt(k::kChosenColor, chosenColor);
  s.setInt(k::kGameTarget, k::kNewGameTarget);
  s.setString(k::kPlayerName, field ? field->text : std::string());
  s.setInt(k::kLifeCount, k::kNewLifeCount);
  s.setInt(k::kLevelReached, k::kNewLevelReached);
  s.setInt(k::kHumanSaved, k::kNewHumanSaved);
  // Must match the boss index stored below; index 0 gives 1000 + 200 * 0 = 1000.
  s.setInt(k::kDravonelLife, k::bossLife(k::kNewCurrentBoss));
  s.setInt(k::kPlayerExperience, k::kNewPlayerExperience);
  s.setInt(k::kCurrentBoss, k::kNewCurrentBoss);
  s.setInt(k::kPoints, k::kNewPoints);
  // Saved before the scene change, so the record is complete when the next scene reads it.
  s.save();
  // The campaign enters whichever scene the build lists after this menu.
  engine().loadScene(scene().buildIndex() + 1);
}

// The index must change before showDefaultName(), which reads it. Painting is repeated because
// paint() touches one character only, and the newly shown one may not carry the current colour
// yet.
void LevelSelect::showCharacter(int32_t from, int32_t to) {
  if (Object* old = childOf(&object(), from, "character")) old->setActive(false);
  chosenCharacter = to;
  if (Object* shown = childOf(&object(), to, "character")) shown->setActive(true);
  paint(chosenCharacter, chosenColor);
  showDefaultName();
}

// Sets every child's state, since after a scene load any of them may be active, unlike a step,
// which knows the one to hide.
void LevelSelect::showOnly(int32_t character) {
  for (size_t i = 0; i < object().childCount(); ++i) object().child(i)->setActive(int32_t(i) == character);
  childOf(&object(), character, "character");  // reports a remembered hero this scene lacks
}

void LevelSelect::paint(int32_t character, int32_t textureIndex) {
  auto* texture = at(textureLists, textureIndex, "textureLists");
  auto* renderer = componentOn<MeshRenderer>(childOf(&object(), character, "character"), "character renderer");
  // If either lookup fails the model keeps its present texture, though the chosen index has
  // already moved.
  if (!texture || !renderer) return;
  renderer->material()->textures["_MainTex"] = *texture;
}

void LevelSelect::showDefaultName() {
  if (const std::string* name = at(LatestOfNames, chosenCharacter, "LatestOfNames")) setName(*name);
}

void LevelSelect::setName(const std::string& name) {
  if (InputField* field = nameField()) field->setText(name);
}

// Returns null when the tagged object or its InputField is absent, so callers must check.
InputField* LevelSelect::nameField() {
  if (!TheInputField) {
    reportMissing("TheInputField", -1, "no object tagged \"InputPlayerName\"");
    return nullptr;
  }
  return componentOn<InputField>(TheInputField.get(), "TheInputField");
}

}  // namespace nw
