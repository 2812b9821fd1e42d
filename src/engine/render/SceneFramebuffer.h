#pragma once
// Where the 3-D scene is drawn when the render scale is below one: a colour and a
// depth renderbuffer of the scaled size, stretched over the window's framebuffer
// with linear filtering once the scene is drawn, so the HUD that follows is drawn at
// the window's full resolution. Renderbuffers and glBlitFramebuffer are in both
// desktop OpenGL 3.3 and OpenGL ES 3.0. At scale one the scene goes straight into
// the window's framebuffer and nothing is copied.
#include <epoxy/gl.h>

namespace nw {

class SceneFramebuffer {
 public:
  SceneFramebuffer() = default;
  ~SceneFramebuffer();
  SceneFramebuffer(const SceneFramebuffer&) = delete;
  SceneFramebuffer& operator=(const SceneFramebuffer&) = delete;

  // Binds what the scene of a window of width x height is drawn into at `scale` and
  // returns its size through sceneWidth / sceneHeight.
  void begin(int width, int height, float scale, int& sceneWidth, int& sceneHeight);
  // Brings the scene onto the window's framebuffer and leaves that bound.
  void present();

 private:
  void resize(int width, int height);
  void release();
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;              // of the renderbuffers
  int windowWidth_ = 0, windowHeight_ = 0;  // of this frame
  bool scaled_ = false;
};

}  // namespace nw
