#pragma once
// A linked GLSL program. Compile and link errors come back as text naming the
// stage, so a broken shader says what is wrong instead of drawing nothing.
#include <string>

#include <epoxy/gl.h>

namespace nw {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // False with `error` set when a stage does not compile or the program does not link.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace nw
