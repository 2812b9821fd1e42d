/*
 * Turns a scene into the OpenGL calls of one frame. Construction builds the two shader programs,
 * three tessellations of each primitive and the vertex arrays. render() then finds camera and
 * light, lets the draw list sort the parts into batches, uploads their instances into one buffer
 * and draws opaque batches, blended batches and lines, in that order. The upload notes where each
 * batch starts in batchOffsets_ and the draws read it back, so it has to come first.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace nw {

namespace {

// Light is worked out per vertex: a software renderer spends most of its time in
// the fragment stage, and the game's flat-shaded primitives look the same either way.
// Fog is not: the distance comes from the interpolated eye vector, which stays exact
// across a ground plane whose corners are far away while its middle is underfoot.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iExtra;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vLight;
out vec4 vColor;
out vec2 vUv;
out vec3 vFromEye;
flat out float vLayer;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix carries normals through any scale without an inverse.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vec3 n = normalize(cof * aNormal * handed);
  float facing = dot(n, -uSunDirection);
  // Sheets (planes) are lit on whichever side the sun is.
  float diffuse = iExtra.z > 0.5 ? abs(facing) : max(facing, 0.0);
  vLight = uAmbient + uSunColor * diffuse + vec3(iExtra.y);
  vColor = iColor;
  vUv = aUv;
  vFromEye = world.xyz - uEye;
  vLayer = iExtra.x;
  gl_Position = uViewProjection * world;
}
)";

// Fog is mixed in after the light, so distant parts reach the pure fog colour however they are
// lit. With a range of 50 to 100, a fragment 75 away gets half of each. The 0.001 floor avoids
// dividing by zero when both ends are equal, and alpha is left out of the fog.
const char* kMeshFragment = R"(#version 330 core
in vec3 vLight;
in vec4 vColor;
in vec2 vUv;
in vec3 vFromEye;
flat in float vLayer;
uniform sampler2DArray uTextures;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTextures, vec3(vUv, vLayer));
  float fog = clamp((length(vFromEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(base.rgb * vLight, uFogColor, fog), base.a);
}
)";

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

struct LineVertex {
  Vec3 position;
  Vec4 color;
};

}  // namespace

// epoxy_gl_version() gives ten times the major version plus the minor, so 3.3 reads as 33 and the
// message splits it again with / and %.
std::string Renderer::contextProblem() {
  const int version = epoxy_gl_version();
  const bool es = !epoxy_is_desktop_gl();
  if (version < (es ? 30 : 33))
    return std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3") + " is needed, the driver offers " +
           std::to_string(version / 10) + "." + std::to_string(version % 10);
  return "";
}

Renderer::Renderer() {
  std::string error;
  // Checked before any buffer is made: a constructor that throws never has its destructor run, so
  // buffers created earlier would leak.
  if (!meshProgram_.build(kMeshVertex, kMeshFragment, error) || !lineProgram_.build(kLineVertex, kLineFragment, error))
    throw std::runtime_error(error);
  glGenBuffers(1, &instanceVbo_);
  makeShapes();
  makeLines();
  textures_ = std::make_unique<TextureArray>();
}

Renderer::~Renderer() {
  for (auto& forms : shapes_) {
    for (Shape& s : forms) {
      glDeleteVertexArrays(1, &s.vao);
      glDeleteBuffers(1, &s.vbo);
      glDeleteBuffers(1, &s.ebo);
    }
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineVbo_);
}

// The vertex array records the element buffer binding and the buffer behind each attribute
// pointer, which is why it is bound before both. Attributes 3 to 8 are only switched on here;
// their pointers depend on the batch and are set by pointInstanceAttributes() before each draw.
void Renderer::makeShape(Shape& s, const PrimitiveGeometry& g) {
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glGenBuffers(1, &s.ebo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(PrimitiveVertex)), g.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * sizeof(uint32_t)), g.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(PrimitiveVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PrimitiveVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PrimitiveVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(PrimitiveVertex, uv));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  s.indexCount = GLsizei(g.indices.size());
}

void Renderer::makeShapes() {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    makeShape(shapes_[size_t(i)][0], buildPrimitive(Primitive(i)));
    makeShape(shapes_[size_t(i)][1], buildPrimitive(Primitive(i), kCoarseTessellation));
    makeShape(shapes_[size_t(i)][2], buildPrimitive(Primitive(i), kTinyTessellation));
  }
  glBindVertexArray(0);
}

void Renderer::makeLines() {
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), (void*)offsetof(LineVertex, color));
  glBindVertexArray(0);
}

// Instanced draws in OpenGL 3.3 and ES 3.0 have no first-instance argument, so a batch is picked
// by moving the attribute pointers to its start. The caller must have the shape's vertex array and
// instanceVbo_ bound. A matrix takes one location per column: column 2 goes to location 5, two
// Vec4 past the start of model.
void Renderer::pointInstanceAttributes(size_t byteOffset) {
  const GLsizei stride = sizeof(InstanceData);
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(byteOffset + offsetof(InstanceData, model) + col * sizeof(Vec4)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, (void*)(byteOffset + offsetof(InstanceData, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, (void*)(byteOffset + offsetof(InstanceData, extra)));
}

void Renderer::uploadInstances() {
  // Texture slots of this frame's list become layers of the array.
  const auto& used = list_.textures();
  // Entry 0 stays 0, the white layer, for parts without a texture; slot i + 1 stands for used[i].
  std::vector<float> layer(used.size() + 1, 0);
  for (size_t i = 0; i < used.size(); ++i) layer[i + 1] = float(textures_->layerOf(used[i]));
  textures_->commit();

  size_t total = list_.instanceCount();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Grows at least twofold and never shrinks: from 100, a need of 101 gives 200 and a need of 500
  // gives 500.
  if (total > instanceCapacity_) instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
  // A fresh store each frame lets the driver keep drawing from last frame's.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<size_t>(instanceCapacity_, 1) * sizeof(InstanceData)), nullptr,
               GL_STREAM_DRAW);
  // Counted in instances, not bytes; an empty batch shares its offset with the next one.
  size_t offset = 0;
  for (int s = 0; s < kPrimitiveCount; ++s) {
    for (bool transparent : {false, true}) {
      for (int form = 0; form < kFormCount; ++form) {
        auto& b = list_.batch(Primitive(s), transparent, form);
        batchOffsets_[DrawList::index(Primitive(s), transparent, form)] = offset;
        // Replaces the slot number with its layer in place, so this may run only once for each
        // built list; a second pass would take layers for slots.
        for (InstanceData& d : b) d.extra.x = layer[size_t(d.extra.x)];
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(InstanceData)),
                        GLsizeiptr(b.size() * sizeof(InstanceData)), b.data());
        offset += b.size();
      }
    }
  }
}

void Renderer::drawBatch(Primitive shape, bool transparent, int form) {
  const auto& b = list_.batch(shape, transparent, form);
  if (b.empty()) return;
  const Shape& mesh = shapes_[size_t(shape)][size_t(form)];
  // A plane is a single sheet: it shows from both sides.
  if (shape == Primitive::Plane)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t first = batchOffsets_[DrawList::index(shape, transparent, form)];
  pointInstanceAttributes(first * sizeof(InstanceData));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.size()));
  ++stats_.drawCalls;
  stats_.triangles += size_t(mesh.indexCount / 3) * b.size();
}

void Renderer::drawBatches(bool transparent) {
  // Grounds and walls (planes, boxes) cover most of the screen: drawn after the
  // smaller shapes in front of them, their hidden pixels fail the depth test unshaded.
  static const Primitive order[] = {Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder,
                                    Primitive::Cone,   Primitive::Box,     Primitive::Plane};
  for (Primitive shape : order)
    for (int form = 0; form < kFormCount; ++form) drawBatch(shape, transparent, form);
}

// Each line becomes a flat quad of two triangles turned towards the eye, in world space. Lines are
// drawn last with the depth test still on, so nearer solid parts hide them.
void Renderer::drawLines() {
  const auto& lines = list_.lines();
  if (lines.empty()) return;
  std::vector<LineVertex> v;
  v.reserve(lines.size() * 6);
  for (const LineData& l : lines) {
    Vec3 along = l.to - l.from;
    // Perpendicular to both the line and the direction to the eye, so the ribbon shows its full
    // width.
    Vec3 side = glm::cross(along, view_.eye - l.from);
    // The product vanishes when the eye is in line with the segment or the segment has no length,
    // and normalizing it would give NaN. The up axis is tried next, and a vertical or zero-length
    // line ends with kRight.
    if (glm::length(side) < 1e-6f) side = glm::cross(along, kUp);
    if (glm::length(side) < 1e-6f) side = kRight;
    side = glm::normalize(side) * (l.width * 0.5f);
    Vec3 a = l.from - side, b = l.from + side, c = l.to + side, d = l.to - side;
    for (Vec3 p : {a, b, c, a, c, d}) v.push_back({p, l.color});
  }
  glUseProgram(lineProgram_.id());
  glUniformMatrix4fv(lineProgram_.uniform("uViewProjection"), 1, GL_FALSE, &(view_.projection * view_.view)[0][0]);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(LineVertex)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
  ++stats_.drawCalls;
}

const RenderStats& Renderer::render(const Scene& scene, int width, int height, float clock) {
  stats_ = {};
  // A window with no area would otherwise divide by zero in the aspect ratio and the pixel angle.
  width = std::max(width, 1);
  height = std::max(height, 1);
  view_ = viewOf(scene, float(width) / float(height));
  const FrameLighting light = lightingOf(scene);
  list_.build(scene, clock);
  const glm::mat4 vp = view_.projection * view_.view;
  // The angle one pixel covers, from the projection's vertical scale.
  const float pixelAngle = 2 * std::atan(1 / view_.projection[1][1]) / float(height);
  // Past the fog's end everything is the fog's colour: the view ends there.
  const float fogEnd = std::min(light.fogEnd, view_.farClip);
  DrawList::Detail detail{kCoarseBelowPixels * pixelAngle, kTinyBelowPixels * pixelAngle,
                          kDropBelowPixels * pixelAngle, fogEnd};
  detail.sight = view_.keepInSight;
  list_.arrange(vp, view_.eye, detail);
  uploadInstances();

  glViewport(0, 0, width, height);
  glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The camera's eye space is a mirror of the world, which turns the winding round.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  glUseProgram(meshProgram_.id());
  glUniformMatrix4fv(meshProgram_.uniform("uViewProjection"), 1, GL_FALSE, &vp[0][0]);
  glUniform3fv(meshProgram_.uniform("uEye"), 1, &view_.eye[0]);
  glUniform3fv(meshProgram_.uniform("uSunDirection"), 1, &light.sunDirection[0]);
  glUniform3fv(meshProgram_.uniform("uSunColor"), 1, &light.sunColor[0]);
  glUniform3fv(meshProgram_.uniform("uAmbient"), 1, &light.ambient[0]);
  glUniform3fv(meshProgram_.uniform("uFogColor"), 1, &light.fog[0]);
  // The fog starts no later than halfway to its end. If the far clip brings the end down to 100
  // and the scene asks for a start at 120, the start becomes 50, which keeps a gradual fade.
  glUniform2f(meshProgram_.uniform("uFogRange"), std::min(light.fogStart, fogEnd * 0.5f), fogEnd);
  glUniform1i(meshProgram_.uniform("uTextures"), 0);
  textures_->bind(0);

  drawBatches(false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended parts are still tested against the solid ones but write no depth, so they do not cut
  // holes in blended parts drawn after them.
  glDepthMask(GL_FALSE);
  drawBatches(true);
  // Depth writes must be on again before the next frame, as glClear obeys this mask.
  glDepthMask(GL_TRUE);
  drawLines();

  // Puts these switches back to the OpenGL defaults for whatever draws next; the viewport, clear
  // colour and blend function stay as set here.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
  stats_.instances = list_.instanceCount();
  stats_.lines = list_.lines().size();
  stats_.textureLayers = textures_->layersInUse();
  return stats_;
}

}  // namespace nw
