#pragma once
// What a whole content folder may cost. Each file is bounded on its own (a texture
// of at most 1024 x 1024, a clip of at most 30 s), but a mod of five hundred small
// files, each within its bounds, could still take minutes and gigabytes at every
// start. The library charges each texture, clip and object here as it is made,
// and the file whose charge crosses a limit is refused with its place.
#include <cstddef>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/JsonReader.h"

namespace nw {

struct ContentBudget {
  // Our own content uses 160,000 pixels: a mod may bring twenty-five times that.
  // Each costs memory and time at every start (a 1024 x 1024 noise texture, tens
  // of milliseconds).
  double texturePixels = 4.0 * 1024 * 1024;  // 16 MiB of colour
  double audioSeconds = 20 * 60;
  // Objects built while the folder is checked (copies of templates included), and
  // in any one scene load.
  double objects = 2000000;
  // Templates holding copies of templates holding copies...: the chain is built
  // by recursion, and each level copies everything below it.
  int templateDepth = 32;
};

// What has been spent against a budget so far.
class ContentSpending {
 public:
  explicit ContentSpending(const ContentBudget& budget) : budget_(budget) {}
  // Adds what `asset` costs (seconds of a clip); throws the ContentError at `at`
  // when that crosses the budget.
  void charge(const Asset& asset, const JsonAt& at);
  // A texture is charged before its pixels are made: making them is the cost.
  void chargePixels(double pixels, const JsonAt& at);
  void chargeObjects(size_t n, const JsonAt& at);
  void resetObjects() { objects_ = 0; }

 private:
  void spend(double& spent, double amount, double limit, const char* what, const JsonAt& at);
  const ContentBudget& budget_;
  double pixels_ = 0, seconds_ = 0, objects_ = 0;
};

}  // namespace nw
