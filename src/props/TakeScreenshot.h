#pragma once
// F1 saves the screen as screenshotN.png without overwriting earlier ones. The
// numbering skips every name already taken, so a fresh copy of this component (after
// a scene reload, or in a new run) carries on after the files that are there.
#include <filesystem>
#include <string>

#include "engine/core/Object.h"

namespace nw {

class TakeScreenshot : public Component {
  NW_COMPONENT(TakeScreenshot)
 public:
  void update() override;
  void pausedUpdate() override { update(); }  // the pause menu is worth a picture too
  void reflect(Reflector& r) override;

  // Where relative screenshot names live: the existence test and the capture must
  // agree on it, or numbering would overwrite files.
  static std::filesystem::path folder(const Engine& engine);

 private:
  std::string nextFreeName(const std::filesystem::path& dir);

  int32_t screenshotCount_ = 0;
  std::string imagePath_;
};

}  // namespace nw
