#pragma once
// The level-select menu: steps through the character models (children of this
// object, child i being character i) and the colour textures, keeps a name field
// filled with the character's default name, and starts a new campaign. A saved
// campaign's hero, colour and name are what it shows on arrival.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nw {

class InputField;

class LevelSelect : public Component {
  NW_COMPONENT(LevelSelect)
 public:
  // The choice outlives the scene: coming back to the menu later in the same run
  // shows the character picked last time.
  static int32_t chosenCharacter;
  static int32_t chosenColor;
  static void reflectStatics(Reflector& r);
  static void resetStatics();

  Ref<Object> TheInputField;
  std::vector<AssetRef<Texture>> textureLists;
  std::vector<std::string> LatestOfNames{"Owen",    "Adrian",  "Marley",  "Lincoln", "Alex",   "Morgan", "Archer",
                                         "Billie",  "Bobby",   "Cameron", "Chance",  "Clayton", "Daryl",  "George",
                                         "Payton",  "Henry",   "Jackie",  "Jayden",  "Kelsey", "Landon"};

  void checkRules(RuleReport& r) const override;
  void setUp() override;
  void reflect(Reflector& r) override;

  // How many heroes and colours the steps reach: one past the last index they move on from.
  int32_t characterCount() const { return maxCharacter + 2; }
  int32_t colorCount() const { return maxColor + 2; }

  void NextPlayer();
  void PreviousPlayer();
  void NextColor();
  void PreviousColor();
  void StartGame();

 private:
  // The steps move on while the index is at most these, so the last index shown
  // is one past them: character 18, colour 12.
  int32_t maxCharacter = 17;
  int32_t maxColor = 11;

  void recallSavedHero();
  int32_t recalled(std::optional<int32_t> saved, int32_t count, const char* key, int32_t otherwise) const;
  void showCharacter(int32_t from, int32_t to);
  void showOnly(int32_t character);
  void paint(int32_t character, int32_t textureIndex);
  void setName(const std::string& name);
  void showDefaultName();
  InputField* nameField();
};

}  // namespace nw
