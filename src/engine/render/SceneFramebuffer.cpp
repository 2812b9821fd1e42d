/*
 * Chooses each frame between drawing straight into the window and drawing into a smaller
 * framebuffer that is then stretched over it. begin() leaves that choice in scaled_, along with
 * the window size, and present() acts on both, so a frame runs begin(), the scene's drawing, then
 * present().
 */
#include "engine/render/SceneFramebuffer.h"

#include <algorithm>
#include <cmath>

namespace nw {

SceneFramebuffer::~SceneFramebuffer() { release(); }

// Zeroing the names and sizes makes a second call do nothing and tells resize() that there is
// nothing to reuse.
void SceneFramebuffer::release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

void SceneFramebuffer::resize(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) return;
  release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  width_ = width;
  height_ = height;
}

void SceneFramebuffer::begin(int width, int height, float scale, int& sceneWidth, int& sceneHeight) {
  windowWidth_ = std::max(width, 1);
  windowHeight_ = std::max(height, 1);
  // Rounded, not cut off: 1001 pixels at 0.5 give 501. A tiny scale still leaves one pixel.
  sceneWidth = std::max(1, int(std::lround(float(windowWidth_) * scale)));
  sceneHeight = std::max(1, int(std::lround(float(windowHeight_) * scale)));
  scaled_ = sceneWidth < windowWidth_ || sceneHeight < windowHeight_;
  // Also reached with a scale above one, whose larger size is replaced by the window's.
  if (!scaled_) {
    sceneWidth = windowWidth_;
    sceneHeight = windowHeight_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  resize(sceneWidth, sceneHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // A driver that cannot draw into it still gets the full-size picture.
    scaled_ = false;
    sceneWidth = windowWidth_;
    sceneHeight = windowHeight_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void SceneFramebuffer::present() {
  if (scaled_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, since OpenGL allows linear filtering for colour but not for depth.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth_, windowHeight_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The scene's drawing may have left a smaller viewport.
  glViewport(0, 0, windowWidth_, windowHeight_);
}

}  // namespace nw
