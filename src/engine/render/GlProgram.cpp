/*
 * Compiles a vertex and a fragment stage, links them and keeps the program id only when the link
 * succeeds, so a failed build leaves id_ at 0.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace nw {

namespace {

GLuint compile(GLenum stage, const char* source, std::string& error) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  // The reported length counts the terminator and is 0 when there is no log. One zeroed byte then
  // still makes log.data() a valid empty string.
  std::vector<char> log(size_t(len > 1 ? len : 1));
  glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
  glDeleteShader(s);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL defers deleting an attached shader until its program goes, so this is right before the link
  // status is known.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok) return true;
  char log[1024] = {};
  glGetProgramInfoLog(id_, sizeof log, nullptr, log);
  error = std::string("shader program: ") + log;
  glDeleteProgram(id_);
  id_ = 0;
  return false;
}

}  // namespace nw
