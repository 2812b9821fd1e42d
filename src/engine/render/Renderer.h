#pragma once
// Draws a scene with OpenGL 3.3 core or ES 3.0 (a phone's): the main camera's view, one directional light
// plus ambient, the sky as the clear colour and distance fog. Mesh parts are drawn
// instanced by shape and level of detail (opaque front to back, then blended back to
// front), parts outside the view not at all, line renderers as camera-facing ribbons. Needs a current OpenGL context; the headless game never
// makes one.
#include <array>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "engine/render/DrawList.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/GlProgram.h"
#include "engine/render/TextureArray.h"

namespace nw {

struct RenderStats {
  int drawCalls = 0;
  size_t instances = 0;
  size_t triangles = 0;
  size_t lines = 0;
  int textureLayers = 0;
};

class Renderer {
 public:
  // Why the current context cannot be used (too old), or empty.
  static std::string contextProblem();

  // Throws std::runtime_error when the shaders do not build.
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws into the bound framebuffer of width x height pixels. `clock` (seconds)
  // drives the procedural body motion.
  const RenderStats& render(const Scene& scene, int width, int height, float clock);

  const DrawList& drawList() const { return list_; }
  const FrameView& view() const { return view_; }
  const RenderStats& stats() const { return stats_; }

 private:
  // Parts smaller than this on screen (pixels across) are drawn in their coarse form:
  // a software renderer pays for every triangle it sets up, and below this size eight
  // sides read as round as twelve under smooth shading.
  static constexpr float kCoarseBelowPixels = 96;
  // Below this a six-sided outline is as good as any.
  static constexpr float kTinyBelowPixels = 24;
  // Parts smaller than this are not drawn at all: far crowds keep their bodies and
  // lose the eyes, horns and buttons no one could make out.
  static constexpr float kDropBelowPixels = 1.5f;

  struct Shape {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  void makeShape(Shape& s, const PrimitiveGeometry& g);
  void makeShapes();
  void makeLines();
  void uploadInstances();
  void drawBatches(bool transparent);
  void drawBatch(Primitive shape, bool transparent, int form);
  void drawLines();
  void pointInstanceAttributes(size_t byteOffset);

  GlProgram meshProgram_, lineProgram_;
  std::array<std::array<Shape, kFormCount>, kPrimitiveCount> shapes_;  // fine, coarse, tiny
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  std::array<size_t, DrawList::kBatches> batchOffsets_{};
  std::unique_ptr<TextureArray> textures_;
  DrawList list_;
  FrameView view_;
  RenderStats stats_;
};

}  // namespace nw
