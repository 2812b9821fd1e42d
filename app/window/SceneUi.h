#pragma once
// The scene's own UI drawn with Dear ImGui: every Text and RichText at its screen
// anchor (or, for world-space labels, where its object shows through the main
// camera), every Button and InputField as a live widget. Layout sizes are authored
// for a screen 720 points high and scale with the window. A label with a HudSlot
// goes where the HUD layout puts that slot; world labels never cover the HUD.
#include <optional>
#include <vector>

#include <imgui.h>

#include "HudLayout.h"
#include "engine/core/Math.h"

namespace nw {

class Scene;
class Component;
class Camera;
class TextElement;
class Button;
class InputField;

struct UiFonts {
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
};

class SceneUi {
 public:
  // Points per reference point of the UI on a screen of this size: layouts are
  // authored for a screen 720 points high, and a screen narrower than 480 points
  // (a phone held upright) shrinks them to fit its width.
  static float scaleFor(Vec2 screen) { return HudLayout::uiScaleFor(screen); }
  // Authored layouts fill this many reference points across; a screen with
  // fewer places every element that has a NarrowLayout by that instead.
  static constexpr float kLayoutWidth = 1000;
  static bool isNarrow(Vec2 screen);
  // Space kept clear at either side of a screen label shrunk to fit.
  static constexpr float kLabelMargin = 12;

  struct Rect {
    Vec2 min, max;  // window points, from the top left
  };
  struct Placement {
    Vec2 anchor, pivot, offset;
  };
  // The box a Button or an InputField takes on a screen of this size; nullopt
  // for any other component.
  static std::optional<Rect> widgetBox(const Component& c, Vec2 screen);

  // The element's own placement, or its NarrowLayout's on a narrow screen, and
  // the box of that size it takes there.
  static Placement placementOn(Vec2 screen, const Component& c, Placement own);
  static Rect placeOn(Vec2 screen, const Placement& p, Vec2 size);

  explicit SceneUi(UiFonts fonts) : fonts_(fonts) {}

  // Between ImGui::NewFrame and ImGui::Render. Buttons clicked now call their
  // methods after the scene has been walked (a click may spawn or load). HUD labels
  // go where `hud` puts them (the usable area's layout when none is given); other
  // screen elements are laid out in `usable` (the window less its safe area; by
  // default the whole window), world-space labels where their objects show.
  void draw(Scene& scene, Vec2 screen, bool interactive, const HudLayout* hud = nullptr,
            std::optional<Rect> usable = std::nullopt);
  // Whether a point (window points) is on one of the widgets drawn last.
  bool covers(Vec2 p) const;

 private:
  Placement placementOf(const Component& c, Placement own) const { return placementOn(screen_, c, own); }
  // `slot`: the HUD layout's box for the label, which it is wrapped over up to
  // `lines` lines and shrunk to fit.
  void drawLabel(const TextElement& t, Placement at, float sizeScale, const HudLayout::Box* slot = nullptr,
                 int lines = 1);
  void drawWorldLabel(const TextElement& t);
  // Whether a box on screen would cover part of the HUD.
  bool coversHud(const Rect& r) const;
  void drawButton(Button& b, std::vector<Button*>& clicked);
  void drawField(InputField& f);
  Rect place(const Placement& p, Vec2 size) const { return moved(placeOn(screen_, p, size)); }
  Rect moved(Rect r) const { return {r.min + origin_, r.max + origin_}; }
  ImFont* font(bool bold) const { return bold && fonts_.bold ? fonts_.bold : fonts_.regular; }

  UiFonts fonts_;
  Vec2 screen_{1280, 720};  // the usable area's size
  Vec2 origin_{0};          // its top left in the window
  Vec2 window_{1280, 720};
  float scale_ = 1;
  bool interactive_ = true;
  const Camera* camera_ = nullptr;
  std::vector<Rect> widgets_;
  HudLayout hud_;
};

}  // namespace nw
