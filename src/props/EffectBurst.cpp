/*
 * Animates the object's direct children as particles. setUp turns each child's authored offset and
 * scale into a velocity, a spin axis and a base scale; update then moves, spins and resizes them
 * from those records, with sizeAt giving the shared size for the current age.
 */
#include "props/EffectBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace nw {

namespace {

// A fixed, evenly spread fraction for particle i (golden-ratio sequence).
float variation(size_t i) {
  float v = float(i) * 0.6180339887f;
  return v - std::floor(v);
}

}  // namespace

void EffectBurst::reflect(Reflector& r) {
  r.pub("speed", speed);
  r.pub("speedSpread", speedSpread);
  r.pub("upSpeed", upSpeed);
  r.pub("gravity", gravity);
  r.pub("drag", drag);
  r.pub("spin", spin);
  r.pub("growTime", growTime);
  r.pub("shrinkTime", shrinkTime);
  r.pub("swell", swell);
  r.pub("lifetime", lifetime);
  r.pub("destroyAtEnd", destroyAtEnd);
  r.priv("age", age);
}

void EffectBurst::setUp() {
  particles_.clear();
  for (size_t i = 0; i < object().childCount(); ++i) {
    Object* o = object().child(i);
    Vec3 offset = o->transform().localPosition();
    float length = glm::length(offset);
    // A child at the centre has no direction to normalise, so it goes straight up.
    Vec3 out = length > 1e-4f ? offset / length : kUp;
    float v = variation(i + 1);
    Particle p;
    p.object = o;
    // With speed 3, speedSpread 0.5 and v 0.618, the outward speed is 3 * (1 - 0.309), about 2.07.
    p.velocity = out * speed * (1 - speedSpread * v) + kUp * upSpeed;
    p.scale = o->transform().localScale();
    const bool flat = p.scale.y < 0.3f * std::min(p.scale.x, p.scale.z);
    // The fixed 1 in y keeps the tilted axis from having zero length.
    p.spinAxis = flat ? kUp : glm::normalize(Vec3(v - 0.5f, 1, variation(i + 7) - 0.5f));
    particles_.push_back(p);
    o->transform().setLocalScale(p.scale * std::max(sizeAt(0), 1e-3f));
  }
  if (destroyAtEnd) destroy(&object(), lifetime);
}

float EffectBurst::sizeAt(float t) const {
  float grow = growTime > 0 ? std::clamp(t / growTime, 0.0f, 1.0f) : 1.0f;
  float left = lifetime - t;
  float shrink = shrinkTime > 0 ? std::clamp(left / shrinkTime, 0.0f, 1.0f) : (left > 0 ? 1.0f : 0.0f);
  float swelling = lifetime > 0 ? 1 + (swell - 1) * std::clamp(t / lifetime, 0.0f, 1.0f) : 1.0f;
  // With lifetime 1, shrinkTime 0.5, no growTime and swell 1, age 0.75 leaves 0.25 s, so the size
  // is half.
  return std::min(grow, shrink) * swelling;
}

void EffectBurst::update() {
  const float dt = time().deltaTime;
  age += dt;
  // Clamped at zero because a long frame with drag * dt above 1 would otherwise reverse the
  // velocity.
  const float keep = std::max(0.0f, 1 - drag * dt);
  const float size = sizeAt(age);
  for (Particle& p : particles_) {
    Object* o = p.object.get();
    if (!o) continue;
    Transform& t = o->transform();
    t.setLocalPosition(t.localPosition() + p.velocity * dt);
    p.velocity = p.velocity * keep - kUp * (gravity * dt);
    if (spin != 0) t.setLocalRotation(angleAxis(spin * dt, p.spinAxis) * t.localRotation());
    t.setLocalScale(p.scale * std::max(size, 1e-3f));
  }
}

}  // namespace nw
