#include "engine/graphics/DayNightCycle.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/PortableMath.h"

namespace nw {

namespace {

// Between the two twilights the sun lights the level, outside them the moon, which
// stands opposite it in the sky.
constexpr float kMorningTwilight = 0.20f;
constexpr float kEveningTwilight = 0.80f;

struct SkyKey {
  float t;
  Vec3 sky, ambient, fog, sun;
  float intensity;
};

// Keys around the day; the last repeats the first so the day wraps smoothly. At
// night the moon stands in for the sun: a cool light from above, with an ambient
// blue strong enough that the ground, the enemies and the pickups read at every hour.
const SkyKey kNight{0.00f, {0.05f, 0.08f, 0.20f}, {0.20f, 0.23f, 0.37f}, {0.08f, 0.11f, 0.22f}, {0.55f, 0.65f, 1.0f}, 0.42f};
// The light goes out here for a moment as it passes from the moon to the sun and back.
const SkyKey kTwilight{0, {0.12f, 0.11f, 0.27f}, {0.27f, 0.25f, 0.38f}, {0.13f, 0.12f, 0.25f}, {1.0f, 0.45f, 0.25f}, 0};
const SkyKey kGlow{0, {0.88f, 0.52f, 0.40f}, {0.40f, 0.32f, 0.34f}, {0.80f, 0.56f, 0.48f}, {1.0f, 0.58f, 0.32f}, 0.35f};
const SkyKey kDay{0, {0.50f, 0.68f, 0.92f}, {0.45f, 0.48f, 0.55f}, {0.68f, 0.76f, 0.86f}, {1.0f, 0.90f, 0.76f}, 0.85f};
const SkyKey kNoon{0.50f, {0.42f, 0.64f, 0.96f}, {0.50f, 0.54f, 0.60f}, {0.72f, 0.80f, 0.90f}, {1.0f, 0.97f, 0.92f}, 1.2f};

// Lets one set of colours stand at two times, so morning and evening mirror each other around
// noon.
SkyKey at(const SkyKey& k, float t) {
  SkyKey c = k;
  c.t = t;
  return c;
}

const std::array<SkyKey, 9> kKeys{
    kNight,         at(kTwilight, kMorningTwilight), at(kGlow, 0.25f), at(kDay, 0.32f), kNoon,
    at(kDay, 0.68f), at(kGlow, 0.75f),    at(kTwilight, kEveningTwilight), at(kNight, 1.0f),
};

constexpr float kNoonTiltDegrees = 20;

Vec3 towardSun(float t) {
  float angle = glm::two_pi<float>() * (t - 0.25f);  // 0 at dawn, a quarter turn at noon
  float tilt = glm::radians(kNoonTiltDegrees);
  float height = pmath::sin(angle);
  return glm::normalize(Vec3(pmath::cos(angle), height * pmath::cos(tilt), -height * pmath::sin(tilt)));
}

Vec3 towardLight(float t) {
  const bool night = t < kMorningTwilight || t > kEveningTwilight;
  return towardSun(night ? t + 0.5f : t);
}

Vec4 opaque(Vec3 c) { return Vec4(c, 1); }

}  // namespace

SkyState skyAt(float t) {
  t -= std::floor(t);
  size_t i = 1;
  while (i + 1 < kKeys.size() && kKeys[i].t < t) ++i;
  const SkyKey& a = kKeys[i - 1];
  const SkyKey& b = kKeys[i];
  float f = glm::smoothstep(0.0f, 1.0f, (t - a.t) / (b.t - a.t));
  SkyState s;
  s.sunDirection = -towardLight(t);
  s.sunColor = opaque(glm::mix(a.sun, b.sun, f));
  s.sunIntensity = glm::mix(a.intensity, b.intensity, f);
  s.ambientColor = opaque(glm::mix(a.ambient, b.ambient, f));
  s.skyColor = opaque(glm::mix(a.sky, b.sky, f));
  s.fogColor = opaque(glm::mix(a.fog, b.fog, f));
  return s;
}

void DayNightCycle::validate() {
  const std::string where = object().path() + ": DayNightCycle.";
  // Written as a negated test so that NaN fails it too, as does the startTime check.
  if (!(dayLength > 0)) {
    engine().reportContentError(where + "dayLength must be > 0 seconds");
    dayLength = 240;
  }
  if (!(startTime >= 0 && startTime < 1)) {
    engine().reportContentError(where + "startTime must be in [0, 1)");
    startTime = std::isfinite(startTime) ? startTime - std::floor(startTime) : 0;
  }
  if (timeOfDay >= 1 || std::isnan(timeOfDay)) {
    engine().reportContentError(where + "timeOfDay must be in [0, 1)");
    // Falls back to "not given", so setUp() must validate before it fills in startTime.
    timeOfDay = -1;
  }
}

void DayNightCycle::setUp() {
  validate();
  if (timeOfDay < 0) timeOfDay = startTime;
  applySky();
}

void DayNightCycle::advance(float days) {
  timeOfDay += days;
  // However far a step overshoots, it starts one new day: 0.9 plus 2.5 days gives 0 and a single
  // increment.
  if (timeOfDay >= 1) {
    timeOfDay = 0;
    ++currentDay;
  }
}

void DayNightCycle::update() {
  if (!paused) advance(time().deltaTime / dayLength);
  applySky();
}

void DayNightCycle::applySky() {
  sky = skyAt(timeOfDay);
  if (Light* s = sun.get()) {
    s->color = sky.sunColor;
    s->intensity = sky.sunIntensity;
    s->object().transform().setRotation(lookRotation(sky.sunDirection));
  }
  if (Light* a = ambient.get()) {
    a->color = sky.ambientColor;
    // The ambient colours already carry their brightness, so a dark night needs no lower
    // intensity.
    a->intensity = 1;
  }
}

void DayNightCycle::reflect(Reflector& r) {
  r.pub("currentDay", currentDay);
  // Below 1: a clock at 1 or past it has already begun the next day. timeOfDay may
  // be -1, "not given".
  const double belowOne = 0.99999;
  r.pub("timeOfDay", timeOfDay, -1, belowOne);
  r.pub("dayLength", dayLength, 0.01, 365.0 * 24 * 3600);
  r.pub("startTime", startTime, 0, belowOne);
  r.pub("paused", paused);
  r.pub("sun", sun);
  r.pub("ambient", ambient);
  r.priv("sunDirection", sky.sunDirection);
  r.priv("sunColor", sky.sunColor);
  r.priv("sunIntensity", sky.sunIntensity);
  r.priv("ambientColor", sky.ambientColor);
  r.priv("skyColor", sky.skyColor);
  r.priv("fogColor", sky.fogColor);
}

}  // namespace nw
