#pragma once
// The hero a level shows: the body and colour the player picked at level select,
// read from the saved campaign, so the hero a player chooses is the hero they
// play, in every level, after a death and after a restart. The level still draws
// a body at random first (every seed makes the same level whatever is saved); the
// draw shows only when the record names no hero (a save from before heroes were
// kept, a level started without level select) or one this level does not have.
#include <cstdint>

namespace nw {

class SettingsStore;

struct ChosenHero {
  int32_t character = 0;
  int32_t color = -1;  // -1: the body keeps the colour it was made with

  // `store` may be null (nothing saved). Heroes and colours count the bodies and
  // skins the level has.
  static ChosenHero of(const SettingsStore* store, int32_t drawn, int32_t heroes, int32_t colors);
};

}  // namespace nw
