#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace nw {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    g_.vertices.push_back({p, glm::normalize(n), uv});
    return uint32_t(g_.vertices.size() - 1);
  }
  // Adds the triangle turned so that it faces `outward`.
  void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    Vec3 pa = g_.vertices[a].position, pb = g_.vertices[b].position, pc = g_.vertices[c].position;
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    g_.indices.insert(g_.indices.end(), {a, b, c});
  }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
  const PrimitiveGeometry& vertices() const { return g_; }
  PrimitiveGeometry take() { return std::move(g_); }

 private:
  PrimitiveGeometry g_;
};

PrimitiveGeometry box() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = side;
      Vec3 u(0), v(0);
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      Vec3 c = n * 0.5f;
      uint32_t i0 = b.vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
      uint32_t i1 = b.vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
      uint32_t i2 = b.vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
      uint32_t i3 = b.vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
      b.quad(i0, i1, i2, i3, n);
    }
  }
  return b.take();
}

PrimitiveGeometry plane() {
  Builder b;
  Vec3 n(0, 1, 0);
  uint32_t i0 = b.vertex({-0.5f, 0, -0.5f}, n, {0, 0});
  uint32_t i1 = b.vertex({0.5f, 0, -0.5f}, n, {1, 0});
  uint32_t i2 = b.vertex({0.5f, 0, 0.5f}, n, {1, 1});
  uint32_t i3 = b.vertex({-0.5f, 0, 0.5f}, n, {0, 1});
  b.quad(i0, i1, i2, i3, n);
  return b.take();
}

// A surface of revolution about y: `profile` lists (radius, height) from bottom to
// top and `normals` the outward normal of each profile point in the (r, y) plane. A
// ring of radius 0 (a pole, a tip) is a single vertex: a software renderer shades
// every vertex it is given, so points that coincide are not repeated.
void lathe(Builder& b, int sides, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals) {
  const int rings = int(profile.size());
  std::vector<uint32_t> first(static_cast<size_t>(rings));
  auto pole = [&](int r) { return profile[size_t(r)].x == 0; };
  for (int r = 0; r < rings; ++r) {
    const Vec2 p = profile[size_t(r)], n = normals[size_t(r)];
    const float v = float(r) / float(rings - 1);
    first[size_t(r)] = uint32_t(b.vertices().vertices.size());
    if (pole(r)) {
      b.vertex({0, p.y, 0}, Vec3(0, n.y == 0 ? 1 : n.y, 0), {0.5f, v});
      continue;
    }
    for (int s = 0; s <= sides; ++s) {
      float a = 2 * kPi * float(s) / float(sides);
      Vec3 dir(std::cos(a), 0, std::sin(a));
      b.vertex(dir * p.x + Vec3(0, p.y, 0), dir * n.x + Vec3(0, n.y, 0), {float(s) / float(sides), v});
    }
  }
  auto at = [&](int r, int s) { return pole(r) ? first[size_t(r)] : first[size_t(r)] + uint32_t(s); };
  auto normal = [&](uint32_t i) { return b.vertices().vertices[i].normal; };
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < sides; ++s) {
      uint32_t a = at(r, s), bb = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      Vec3 out = normal(a) + normal(bb) + normal(c) + normal(d);
      if (!pole(r)) b.triangle(a, bb, c, out);
      if (!pole(r + 1)) b.triangle(a, c, d, out);
    }
  }
}

void cap(Builder& b, int sides, float y, float radius, float facing) {
  Vec3 n(0, facing, 0);
  uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t firstRim = 0;
  for (int s = 0; s <= sides; ++s) {
    float a = 2 * kPi * float(s) / sides;
    uint32_t i = b.vertex({std::cos(a) * radius, y, std::sin(a) * radius}, n,
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    if (s == 0) firstRim = i;
  }
  for (int s = 0; s < sides; ++s) b.triangle(centre, firstRim + uint32_t(s), firstRim + uint32_t(s + 1), n);
}

// Quarter-circle profiles of a sphere's cap, of radius r in x and h in y, centred at yc.
void capProfile(std::vector<Vec2>& p, std::vector<Vec2>& n, float r, float h, float yc, bool top, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / float(steps);
    float a = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
    p.push_back({std::cos(a) * r, yc + std::sin(a) * h});
    // The normal of an ellipse x = r cos a, y = h sin a is (h cos a, r sin a).
    n.push_back(glm::normalize(Vec2(h * std::cos(a), r * std::sin(a))));
  }
}

PrimitiveGeometry sphere(int sides, int steps) {
  Builder b;
  std::vector<Vec2> p, n;
  for (int i = 0; i <= steps; ++i) {
    float a = -kPi * 0.5f + kPi * float(i) / float(steps);
    p.push_back({std::cos(a) * 0.5f, std::sin(a) * 0.5f});
    n.push_back({std::cos(a), std::sin(a)});
  }
  p.front().x = p.back().x = 0;
  lathe(b, sides, p, n);
  return b.take();
}

PrimitiveGeometry capsule(int sides, int steps) {
  Builder b;
  std::vector<Vec2> p, n;
  capProfile(p, n, 0.5f, 0.25f, -0.25f, false, steps);
  capProfile(p, n, 0.5f, 0.25f, 0.25f, true, steps);
  p.front().x = p.back().x = 0;
  lathe(b, sides, p, n);
  return b.take();
}

PrimitiveGeometry cylinder(int sides) {
  Builder b;
  lathe(b, sides, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}});
  cap(b, sides, -0.5f, 0.5f, -1);
  cap(b, sides, 0.5f, 0.5f, 1);
  return b.take();
}

PrimitiveGeometry cone(int sides) {
  Builder b;
  // The side's normal leans up by the slope: rise 1 over run 0.5.
  Vec2 side = glm::normalize(Vec2(1, 0.5f));
  lathe(b, sides, {{0.5f, -0.5f}, {0.0f, 0.5f}}, {side, side});
  cap(b, sides, -0.5f, 0.5f, -1);
  return b.take();
}

}  // namespace

PrimitiveGeometry buildPrimitive(Primitive shape, Tessellation t) {
  const int sides = std::max(3, t.sides);
  switch (shape) {
    case Primitive::Box: return box();
    case Primitive::Sphere: return sphere(sides, std::max(2, t.sphereSteps));
    case Primitive::Capsule: return capsule(sides, std::max(1, t.capSteps));
    case Primitive::Cylinder: return cylinder(sides);
    case Primitive::Cone: return cone(sides);
    case Primitive::Plane: return plane();
  }
  return box();
}

}  // namespace nw
