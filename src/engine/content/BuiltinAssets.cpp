/*
 * Turns JSON definitions into textures, materials and meshes; ContentLibrary registers the three
 * loaders and calls them when an asset is first asked for. The loaders check the allowed keys
 * first, then read values through helpers that use a default for an absent key and report the JSON
 * path of a bad value. Texture pixels are computed here from colours and a pattern, once their
 * cost has been charged to the library's budget. A material gets its textures by name from the
 * library, so loading a material can load textures too.
 */
#include "engine/content/BuiltinAssets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/core/Limits.h"

namespace nw {

// The length is tested before sscanf because sscanf would ignore extra characters at the end.
// "#ff8000" gives 255, 128, 0 with alpha left at 255, so (1, 0.5, 0, 1) after the division. A
// string that matches neither form falls through to the error, and an array of three keeps the
// alpha of 1 that c starts with.
Vec4 readColor(const json& v, const JsonAt& at) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    unsigned r, g, b, a = 255;
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3)
      return Vec4(r, g, b, a) / 255.0f;
    if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4)
      return Vec4(r, g, b, a) / 255.0f;
    at.fail("expected a colour \"#rrggbb\" or [r, g, b(, a)] in 0..1, got " + describe(v));
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    at.fail("expected a colour \"#rrggbb\" or [r, g, b(, a)] in 0..1, got " + describe(v));
  Vec4 c(1);
  for (size_t i = 0; i < v.size(); ++i) c[int(i)] = readFloat(v[i], at / i);
  return c;
}

namespace {

float num(const json& def, const char* key, float fallback, const JsonAt& at) {
  const json* v = member(def, key);
  return v ? readFloat(*v, at / key) : fallback;
}

int64_t whole(const json& def, const char* key, int64_t fallback, int64_t lo, int64_t hi, const JsonAt& at) {
  const json* v = member(def, key);
  return v ? readInteger(*v, at / key, lo, hi) : fallback;
}

void put(Texture& t, int x, int y, Vec4 c) {
  uint8_t* p = &t.rgba[size_t(y * t.width + x) * 4];
  // Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128. The
  // clamp comes first because a value outside 0..255 would not fit the byte.
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::shared_ptr<Asset> loadTexture(const std::string& name, const json& def, const JsonAt& at, ContentLibrary& lib) {
  allowKeys(def, at, {"color", "pattern", "colors", "size", "scale", "seed"});
  auto t = std::make_shared<Texture>();
  t->name = name;
  std::vector<Vec4> colors;
  // "color" goes in front of "colors", so when both are given it is colour 0, the one that "solid"
  // shows.
  if (def.contains("color")) colors.push_back(readColor(def["color"], at / "color"));
  if (def.contains("colors")) {
    if (!def["colors"].is_array() || def["colors"].empty())
      (at / "colors").fail("expected a non-empty array of colours");
    for (size_t i = 0; i < def["colors"].size(); ++i) colors.push_back(readColor(def["colors"][i], at / "colors" / i));
  }
  if (colors.empty()) at.fail("expected \"color\" or \"colors\"");
  std::string pattern = "solid";
  if (const json* p = member(def, "pattern")) pattern = readString(*p, at / "pattern", "a pattern name");
  // A solid texture looks the same at any size, so it defaults to 4 pixels a side. The cap of 1024
  // also keeps size * size * 4, at most 4,194,304, within an int.
  const int size = int(whole(def, "size", pattern == "solid" ? 4 : 64, 1, 1024, at));
  float scale = num(def, "scale", 8, at);
  // Pattern cells are counted in ints: more than one per pixel shows nothing anyway.
  if (scale <= 0 || scale > 4096) (at / "scale").fail("expected a number above 0, up to 4096, got " + describe(def["scale"]));
  std::mt19937 rng(uint32_t(whole(def, "seed", 1, 0, 4294967295LL, at)));
  lib.spending().chargePixels(double(size) * double(size), at);
  t->width = t->height = size;
  t->rgba.assign(size_t(size * size * 4), 0);
  // Wraps around, so a two-colour pattern given a single colour paints both parts with it instead
  // of reading past the end.
  auto pick = [&](size_t i) { return colors[i % colors.size()]; };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float u = float(x) / float(size), v = float(y) / float(size);
      Vec4 c;
      if (pattern == "solid") {
        c = pick(0);
      } else if (pattern == "checker") {
        // With size 64 and scale 8 a cell is 8 pixels wide: at x = 8, y = 0 the cell numbers are 1
        // and 0, their sum is odd, and colour 1 is used.
        c = pick(size_t((int(u * scale) + int(v * scale)) & 1));
      } else if (pattern == "stripes") {
        c = pick(size_t(int((u + v) * scale)) % colors.size());
      } else if (pattern == "gradient") {
        // Spreads the colours evenly from top to bottom. With three colours and size 64, row 48
        // has v = 0.75 and f = 1.5, which is halfway between colours 1 and 2. The min calls keep
        // both indices inside the list.
        float f = v * float(colors.size() - 1);
        size_t i = std::min(size_t(f), colors.size() - 1);
        c = glm::mix(pick(i), pick(std::min(i + 1, colors.size() - 1)), f - float(i));
      } else if (pattern == "dots") {
        // Coordinates within the cell, measured from its centre; 0.09 is 0.3 squared, so a dot's
        // radius is 0.3 of a cell.
        float cu = std::fmod(u * scale, 1.0f) - 0.5f, cv = std::fmod(v * scale, 1.0f) - 0.5f;
        c = pick(cu * cu + cv * cv < 0.09f ? 1 : 0);
      } else if (pattern == "noise") {
        // Draws one number per pixel in row order, so the picture depends on the seed and the size
        // together.
        float n = std::uniform_real_distribution<float>(0, 1)(rng);
        c = glm::mix(pick(0), pick(1), n);
      } else {
        (at / "pattern").fail("unknown pattern \"" + pattern + "\" (solid, checker, stripes, gradient, dots, noise)");
      }
      put(*t, x, y, c);
    }
  }
  return t;
}

std::shared_ptr<Asset> loadMaterial(const std::string& name, const json& def, const JsonAt& at, ContentLibrary& lib) {
  allowKeys(def, at, {"color", "texture", "textures", "emission", "transparent"});
  auto m = std::make_shared<Material>();
  m->name = name;
  if (def.contains("color")) m->color = readColor(def["color"], at / "color");
  m->emission = num(def, "emission", 0, at);
  if (const json* t = member(def, "transparent")) m->transparent = readBool(*t, at / "transparent");
  auto tex = [&](const json& v, const JsonAt& a) {
    return std::dynamic_pointer_cast<const Texture>(lib.asset(Texture::kKind, readString(v, a, "a texture name"), a));
  };
  if (def.contains("texture")) m->textures["_MainTex"] = tex(def["texture"], at / "texture");
  if (def.contains("textures")) {
    expectObject(def["textures"], at / "textures", "{\"slot\": \"texture\"}");
    // Runs after "texture", so a "_MainTex" slot listed here replaces the one set by the short
    // form.
    for (auto& [slot, v] : def["textures"].items()) m->textures[slot] = tex(v, at / "textures" / slot);
  }
  return m;
}

std::shared_ptr<Asset> loadMesh(const std::string& name, const json& def, const JsonAt& at, ContentLibrary&) {
  allowKeys(def, at, {"parts"});
  const json* parts = member(def, "parts");
  if (!parts || !parts->is_array() || parts->empty())
    (at / "parts").fail("expected a non-empty array of parts" + (parts ? ", got " + describe(*parts) : std::string()));
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  for (size_t i = 0; i < def["parts"].size(); ++i) {
    const json& p = def["parts"][i];
    JsonAt pa = at / "parts" / i;
    allowKeys(p, pa, {"shape", "position", "rotation", "scale", "painted", "color"});
    MeshPart part;
    if (!p.contains("shape") || !p["shape"].is_string() || !primitiveFromName(p["shape"].get<std::string>(), part.shape))
      (pa / "shape").fail("expected one of box, sphere, capsule, cylinder, cone, plane");
    auto vec3 = [&](const char* key, Vec3 fallback) {
      const json* v = member(p, key);
      return v ? readVec3(*v, pa / key, true, limits::kObjectScale) : fallback;
    };
    part.position = vec3("position", Vec3(0));
    part.rotation = quatFromEuler(vec3("rotation", Vec3(0)));
    part.scale = vec3("scale", Vec3(1));
    if (p.contains("color")) {
      part.color = readColor(p["color"], pa / "color");
      // A part with a colour of its own counts as unpainted, unless an explicit "painted", read
      // afterwards, says otherwise.
      part.painted = false;
    }
    if (const json* v = member(p, "painted")) part.painted = readBool(*v, pa / "painted");
    mesh->parts.push_back(part);
  }
  return mesh;
}

}  // namespace nw
