/*
 * Decides which names count as keys and hands presses, releases and queries to ButtonStates with
 * the current frame; names are not checked on the way in, so a caller with text from outside asks
 * isKeyName() first.
 */
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <array>

namespace nw {

namespace {

bool isSingleLetterOrDigit(const std::string& n) {
  return n.size() == 1 && ((n[0] >= 'a' && n[0] <= 'z') || (n[0] >= '0' && n[0] <= '9'));
}

bool isFunctionKey(const std::string& n) {
  if (n.size() < 2 || n.size() > 3 || n[0] != 'f') return false;
  // Digits are checked before std::stoi, which would throw on "fx". "f01" falls to the zero test
  // and "f13" to the range.
  if (!std::all_of(n.begin() + 1, n.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  if (n[1] == '0') return false;
  int k = std::stoi(n.substr(1));
  return k >= 1 && k <= 12;
}

}  // namespace

bool Keyboard::isKeyName(const std::string& name) {
  // The array length is written out: a new name needs a larger number, and a number too large
  // leaves null pointers in the search.
  static const std::array<const char*, 13> kNamed{"escape", "space", "return", "tab",  "backspace", "up",   "down",
                                                  "left",   "right", "shift",  "ctrl", "alt",       "delete"};
  if (isSingleLetterOrDigit(name) || isFunctionKey(name)) return true;
  return std::find(kNamed.begin(), kNamed.end(), name) != kNamed.end();
}

bool Keyboard::keyDown(const std::string& name) const { return keys_.wentDown(name, frame()); }
bool Keyboard::key(const std::string& name) const { return keys_.held(name); }
bool Keyboard::keyUp(const std::string& name) const { return keys_.wentUp(name, frame()); }

void Keyboard::press(const std::string& name) { keys_.press(name, frame()); }
void Keyboard::release(const std::string& name) { keys_.release(name, frame()); }
void Keyboard::releaseAll() { keys_.releaseAll(frame()); }

}  // namespace nw
