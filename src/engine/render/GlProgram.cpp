#include "engine/render/GlProgram.h"

#include <cstring>
#include <string>
#include <vector>

namespace nw {

namespace {

// Shaders are written once, for desktop GL 3.3 core; on an ES 3.0 context (a phone's)
// the same source compiles under ES's version line with the precisions ES asks for.
// Nothing else differs: the shaders keep to what both languages have.
constexpr const char* kDesktopVersion = "#version 330 core\n";
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DArray;\n";

std::string forThisContext(const char* source) {
  if (epoxy_is_desktop_gl() || std::strncmp(source, kDesktopVersion, std::strlen(kDesktopVersion)) != 0) return source;
  return kEsHeader + std::string(source + std::strlen(kDesktopVersion));
}

GLuint compile(GLenum stage, const char* given, std::string& error) {
  const std::string text = forThisContext(given);
  const char* source = text.c_str();
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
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
