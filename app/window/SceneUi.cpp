#include "SceneUi.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui_stdlib.h>

#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/input/UiInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/HudSlot.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NarrowLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace nw {

namespace {

ImU32 toColor(Vec4 c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec2 im(Vec2 v) { return {v.x, v.y}; }

struct Piece {
  std::string text;
  Vec4 color;
  float size;
  bool bold;
  float width = 0;
};
struct Line {
  std::vector<Piece> pieces;
  float width = 0, height = 0;
};

// Runs cut at their line breaks, measured in `fonts`.
std::vector<Line> layOut(const std::vector<TextRun>& runs, float baseSize, const UiFonts& fonts, float scale) {
  std::vector<Line> lines(1);
  for (const TextRun& r : runs) {
    size_t start = 0;
    // start may equal the text's length, so "a\n" ends with an empty part: one line holding "a",
    // then an empty line that the next run continues.
    while (start <= r.text.size()) {
      size_t nl = r.text.find('\n', start);
      std::string part = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!part.empty()) {
        Piece p{part, r.color, r.size * scale, r.bold};
        ImFont* f = r.bold && fonts.bold ? fonts.bold : fonts.regular;
        p.width = f->CalcTextSizeA(p.size, FLT_MAX, 0, p.text.c_str()).x;
        lines.back().pieces.push_back(p);
      }
      if (nl == std::string::npos) break;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  for (Line& l : lines) {
    // Starting from the base size gives a blank line its height too; a larger piece raises it.
    l.height = baseSize * scale;
    for (const Piece& p : l.pieces) {
      l.width += p.width;
      l.height = std::max(l.height, p.size);
    }
  }
  return lines;
}

// Breaks a plain text between words so that no line is wider than `room`, over at
// most `maxLines` lines (the last one takes what is left).
std::string wrapWords(const std::string& text, ImFont* font, float size, float room, int maxLines) {
  std::string out, line;
  int lines = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t space = text.find(' ', start);
    std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
    start = space == std::string::npos ? text.size() : space + 1;
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && lines < maxLines && font->CalcTextSizeA(size, FLT_MAX, 0, longer.c_str()).x > room) {
      out += line + "\n";
      ++lines;
      line = word;
    } else {
      line = longer;
    }
  }
  return out + line;
}

// Cuts the text being typed back to the field's limit, a whole character at a time.
int limitCallback(ImGuiInputTextCallbackData* data) {
  // UserData points at the limit held by drawField, where zero or less means no limit.
  const int32_t limit = *static_cast<const int32_t*>(data->UserData);
  if (limit <= 0) return 0;
  std::string cut = truncateUtf8(std::string(data->Buf, size_t(data->BufTextLen)), size_t(limit));
  if (int(cut.size()) < data->BufTextLen) data->DeleteChars(int(cut.size()), data->BufTextLen - int(cut.size()));
  return 0;
}

constexpr ImGuiWindowFlags kWidgetWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                           ImGuiWindowFlags_NoBringToFrontOnFocus;

}  // namespace

SceneUi::Rect SceneUi::placeOn(Vec2 screen, const Placement& p, Vec2 size) {
  // Anchors and offsets count from the bottom left; the screen from the top left.
  const float scale = scaleFor(screen);
  Vec2 at(p.anchor.x * screen.x + p.offset.x * scale, (1 - p.anchor.y) * screen.y - p.offset.y * scale);
  // With 1280 by 720, anchor and pivot (0.5, 0), offset (0, 40) and size 200 by 50, at is (640,
  // 680) and the box runs from (540, 630) to (740, 680).
  Vec2 min = at - Vec2(p.pivot.x * size.x, (1 - p.pivot.y) * size.y);
  return {min, min + size};
}

// Anchor, pivot and offset are replaced together, never mixed; the size stays the element's own.
SceneUi::Placement SceneUi::placementOn(Vec2 screen, const Component& c, Placement own) {
  if (!isNarrow(screen)) return own;
  const NarrowLayout* n = c.object().get<NarrowLayout>();
  return n ? Placement{n->anchor, n->pivot, n->offset} : own;
}

std::optional<SceneUi::Rect> SceneUi::widgetBox(const Component& c, Vec2 screen) {
  screen = glm::max(screen, Vec2(1));
  const float scale = scaleFor(screen);
  if (auto* b = dynamic_cast<const Button*>(&c))
    return placeOn(screen, placementOn(screen, c, {b->anchor, b->pivot, b->offset}), b->size * scale);
  if (auto* f = dynamic_cast<const InputField*>(&c))
    return placeOn(screen, placementOn(screen, c, {f->anchor, f->pivot, f->offset}), f->size * scale);
  return std::nullopt;
}

namespace {

// The UI library draws four vertices a glyph into 16-bit indices, and stops the
// program when a draw list holds more than they count (about 16,000 glyphs) unless
// the renderer can start the count afresh (OpenGL ES 3.0 cannot). No screen shows
// that much of one label: what is drawn of it stops here, shadow, rim and bold
// strokes included (up to four draws a glyph), never inside a character.
constexpr size_t kMostBytesDrawn = 3072;

// Whether `text` still fits the draw list's 16-bit vertex count.
bool fits(const ImDrawList* dl, const std::string& text) {
  if (ImGui::GetIO().BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset) return true;
  return size_t(dl->_VtxCurrentIdx) + 4 * text.size() < (1u << 16) - 4;
}

void boundForDrawing(std::vector<TextRun>& runs) {
  size_t room = kMostBytesDrawn;
  for (size_t i = 0; i < runs.size(); ++i) {
    std::string& s = runs[i].text;
    if (s.size() <= room) {
      room -= s.size();
      continue;
    }
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
    runs.resize(i + 1);
    return;
  }
}

}  // namespace

void SceneUi::drawLabel(const TextElement& t, Placement at, float sizeScale, const HudLayout::Box* slot,
                        int maxLines) {
  std::vector<TextRun> runs;
  if (auto* rich = dynamic_cast<const RichText*>(&t))
    runs = rich->runs();
  else
    runs.push_back({t.text, t.color, t.fontSize, false, false});
  boundForDrawing(runs);
  float scale = scale_ * sizeScale;
  std::vector<Line> lines = layOut(runs, t.fontSize, fonts_, scale);
  auto boxOf = [](const std::vector<Line>& ls) {
    Vec2 b(0);
    for (const Line& l : ls) b = {std::max(b.x, l.width), b.y + l.height};
    return b;
  };
  Vec2 box = boxOf(lines);
  // A headline wider than a narrow screen shrinks to fit rather than run off both
  // edges; in the HUD it first wraps over the lines its slot has.
  const float room = slot ? slot->size().x : screen_.x - 2 * kLabelMargin * scale_;
  if (slot && box.x > room && runs.size() == 1 && maxLines > 1) {
    runs[0].text = wrapWords(runs[0].text, font(runs[0].bold), runs[0].size * scale, room, maxLines);
    lines = layOut(runs, t.fontSize, fonts_, scale);
    box = boxOf(lines);
  }
  float fit = !t.worldSpace && room > 0 && box.x > room ? room / box.x : 1;
  if (slot && box.y > 0) fit = std::min(fit, slot->size().y / box.y);
  if (fit < 1) {
    scale *= fit;
    lines = layOut(runs, t.fontSize, fonts_, scale);
    box = boxOf(lines);
  }
  Rect r = place(at, box);
  if (slot) {
    const TextAlign a = t.align();
    const float spare = slot->size().x - box.x;
    r.min = {slot->min.x + (a == TextAlign::Center ? spare / 2 : a == TextAlign::Right ? spare : 0), slot->min.y};
    r.max = r.min + box;
  }
  if (t.worldSpace && coversHud(r)) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const TextAlign align = t.align();
  float y = r.min.y;
  for (const Line& l : lines) {
    float x = r.min.x;
    if (align == TextAlign::Center) x += (box.x - l.width) * 0.5f;
    if (align == TextAlign::Right) x += box.x - l.width;
    for (const Piece& p : l.pieces) {
      ImFont* f = font(p.bold);
      Vec2 at(x, y + l.height - p.size);
      const float edge = std::max(1.0f, p.size / 24);
      const ImU32 dark = toColor({0, 0, 0, p.color.a * (t.worldSpace ? 0.6f : 0.85f)});
      if (t.worldSpace) {
        // A soft shadow keeps signs in the world readable over a bright sky.
        if (fits(dl, p.text)) dl->AddText(f, p.size, im(at + Vec2(edge)), dark, p.text.c_str());
      } else {
        // The HUD reads on any background, the pale sky and snow included: dark on
        // both diagonals makes a rim (two passes: text is drawn over the whole scene).
        for (Vec2 d : {Vec2(-edge), Vec2(edge)})
          if (fits(dl, p.text)) dl->AddText(f, p.size, im(at + d), dark, p.text.c_str());
      }
      if (fits(dl, p.text)) dl->AddText(f, p.size, im(at), toColor(p.color), p.text.c_str());
      if (p.bold && !fonts_.bold && fits(dl, p.text))
        dl->AddText(f, p.size, im(at + Vec2(1, 0)), toColor(p.color), p.text.c_str());
      x += p.width;
    }
    y += l.height;
  }
}

void SceneUi::drawWorldLabel(const TextElement& t) {
  Vec3 v = camera_->worldToViewportPoint(t.object().transform().position() + t.worldOffset);
  // Far labels shrink, as a sign in the world would; behind the eye they vanish.
  // The viewport is the whole window; anchors count in the usable area, from its bottom left.
  const Vec2 inWindow(v.x * window_.x, (1 - v.y) * window_.y);
  const Vec2 anchor((inWindow.x - origin_.x) / screen_.x, 1 - (inWindow.y - origin_.y) / screen_.y);
  if (v.z > camera_->nearClip) drawLabel(t, {anchor, t.pivot, Vec2(0)}, std::clamp(10.0f / v.z, 0.35f, 1.0f));
}

bool SceneUi::coversHud(const Rect& r) const {
  if (r.min.y < hud_.band()) return true;
  for (HudLayout::Slot s : {HudLayout::Slot::FireButton, HudLayout::Slot::JumpButton, HudLayout::Slot::AltButton,
                            HudLayout::Slot::FirePower, HudLayout::Slot::AltPower}) {
    const HudLayout::Box& b = hud_.box(s);
    if (r.min.x < b.max.x && b.min.x < r.max.x && r.min.y < b.max.y && b.min.y < r.max.y) return true;
  }
  return false;
}

void SceneUi::drawButton(Button& b, std::vector<Button*>& clicked) {
  Rect r = moved(*widgetBox(b, screen_));
  widgets_.push_back(r);
  ImGui::SetNextWindowPos(im(r.min));
  ImGui::SetNextWindowSize(im(r.max - r.min));
  std::string id = "##button" + std::to_string(b.object().id()) + "." + std::to_string(uintptr_t(&b));
  ImGui::Begin(id.c_str(), nullptr, kWidgetWindow);
  ImGui::PushFont(font(true));
  ImGui::SetWindowFontScale(b.fontSize * scale_ / font(true)->FontSize);
  ImGui::BeginDisabled(!interactive_ || !b.interactable);
  if (b.dimmed) ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.35f);
  if (ImGui::Button((b.label + id).c_str(), im(r.max - r.min))) clicked.push_back(&b);
  if (b.dimmed) ImGui::PopStyleVar();
  ImGui::EndDisabled();
  ImGui::PopFont();
  ImGui::End();
}

void SceneUi::drawField(InputField& f) {
  Rect r = moved(*widgetBox(f, screen_));
  widgets_.push_back(r);
  ImGui::SetNextWindowPos(im(r.min));
  ImGui::SetNextWindowSize(im(r.max - r.min));
  std::string id = "##field" + std::to_string(f.object().id()) + "." + std::to_string(uintptr_t(&f));
  ImGui::Begin(id.c_str(), nullptr, kWidgetWindow);
  const float textSize = f.fontSize * scale_;
  ImGui::SetWindowFontScale(textSize / font(false)->FontSize);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8 * scale_, std::max(0.0f, (r.max.y - r.min.y - textSize) / 2)));
  ImGui::SetNextItemWidth(r.max.x - r.min.x);
  ImGui::BeginDisabled(!interactive_ || !f.interactable);
  std::string text = f.text;
  int32_t limit = f.characterLimit;
  if (ImGui::InputTextWithHint(id.c_str(), f.placeholder.c_str(), &text, ImGuiInputTextFlags_CallbackEdit,
                               limitCallback, &limit))
    UiInput::type(f, text);
  ImGui::EndDisabled();
  ImGui::PopStyleVar();
  ImGui::End();
}

// At 1280 by 720 the width is not below 1000, so the authored layout holds; at 390 by 844 it is
// below 812.5 and the screen is narrow.
bool SceneUi::isNarrow(Vec2 screen) { return screen.x < kLayoutWidth * scaleFor(screen); }

void SceneUi::draw(Scene& scene, Vec2 screen, bool interactive, const HudLayout* hud, std::optional<Rect> usable) {
  window_ = glm::max(screen, Vec2(1));
  const Rect area = usable.value_or(Rect{Vec2(0), window_});
  origin_ = area.min;
  screen_ = glm::max(area.max - area.min, Vec2(1));
  scale_ = scaleFor(screen_);
  interactive_ = interactive;
  camera_ = Camera::main(scene);
  hud_ = hud ? *hud : HudLayout::lay({area.min, area.min + screen_}, HudLayout::uiScaleFor(screen_));
  widgets_.clear();
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  std::vector<Button*> clicked;
  for (Component* c : scene.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<TextElement*>(c)) {
      const HudSlot* slot = t->worldSpace ? nullptr : t->object().get<HudSlot>();
      const auto inHud = slot ? HudLayout::slotNamed(slot->slot) : std::nullopt;
      if (inHud) {
        drawLabel(*t, {}, 1, &hud_.box(*inHud), hud_.lines(*inHud));
      } else if (!t->worldSpace) {
        drawLabel(*t, placementOf(*t, {t->anchor, t->pivot, t->offset}), 1);
      } else if (camera_) {
        drawWorldLabel(*t);
      }
    } else if (auto* b = dynamic_cast<Button*>(c)) {
      drawButton(*b, clicked);
    } else if (auto* f = dynamic_cast<InputField*>(c)) {
      drawField(*f);
    }
  }
  ImGui::PopStyleVar(3);
  std::vector<Ref<Button>> live(clicked.begin(), clicked.end());
  for (Ref<Button>& b : live)
    if (Button* btn = b.get()) UiInput::click(*btn);
}

// Edges count as inside. Labels never enter widgets_, so a point on one is not covered, while a
// disabled button still covers its box.
bool SceneUi::covers(Vec2 p) const {
  return std::any_of(widgets_.begin(), widgets_.end(), [&](const Rect& r) {
    return p.x >= r.min.x && p.y >= r.min.y && p.x <= r.max.x && p.y <= r.max.y;
  });
}

}  // namespace nw
