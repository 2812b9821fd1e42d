#pragma once
// Draws Dear ImGui's frame (menus, HUD text, touch controls) with OpenGL calls that
// desktop 3.3 core and ES 3.0 both have, so the same UI shows on a phone's context.
// The imgui library Debian ships is built for desktop GL only (its backend sets the
// polygon mode, which ES lacks), hence this one of ours, used on both contexts.
//
//   UiGlRenderer ui;  // with the context current; throws when its shaders do not build
//   ImGui::Render(); ui.render(ImGui::GetDrawData());
#include <epoxy/gl.h>

#include "engine/render/GlProgram.h"

struct ImDrawData;

namespace nw {

class UiGlRenderer {
 public:
  // Uploads the font atlas of the current ImGui context (built by then) and sets its id.
  UiGlRenderer();
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // Into the bound framebuffer. Leaves blending, scissor, depth and culling off.
  void render(const ImDrawData* data);

 private:
  GlProgram program_;
  GLint projection_ = -1, texture_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, font_ = 0;
};

}  // namespace nw
