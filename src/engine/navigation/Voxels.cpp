#include "engine/navigation/Voxels.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace nw {

namespace {

// The vertical extent of a convex solid along the line through (x, z).
bool columnThrough(const NavSolid& s, float x, float z, float& lo, float& hi) {
  lo = s.bmin.y;
  hi = s.bmax.y;
  for (const NavPlane& p : s.planes) {
    float rest = p.d - p.n.x * x - p.n.z * z;
    if (std::abs(p.n.y) < 1e-6f) {
      if (rest < 0) return false;
    } else if (p.n.y > 0) {
      hi = std::min(hi, rest / p.n.y);
    } else {
      lo = std::max(lo, rest / p.n.y);
    }
  }
  return lo < hi;
}

// Triangles only give a solid its skin; a building's floor plate would leave open
// space inside it with the ground underneath. Filling each cell from the solid's
// bottom to just under its top keeps the insides solid, while the top surface's
// own spans still decide whether it can be walked on.
void fillSolid(rcContext& ctx, const NavSolid& s, rcHeightfield& hf, int mergeThreshold) {
  if (s.planes.empty()) return;
  const float cs = hf.cs, ch = hf.ch;
  int x0 = std::max(0, int(std::ceil((s.bmin.x - hf.bmin[0]) / cs - 0.5f)));
  int x1 = std::min(hf.width - 1, int(std::floor((s.bmax.x - hf.bmin[0]) / cs - 0.5f)));
  int z0 = std::max(0, int(std::ceil((s.bmin.z - hf.bmin[2]) / cs - 0.5f)));
  int z1 = std::min(hf.height - 1, int(std::floor((s.bmax.z - hf.bmin[2]) / cs - 0.5f)));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      float lo, hi;
      float cx = hf.bmin[0] + (float(x) + 0.5f) * cs, cz = hf.bmin[2] + (float(z) + 0.5f) * cs;
      if (!columnThrough(s, cx, cz, lo, hi) || hi - ch <= lo) continue;
      int smin = std::clamp(int(std::floor((lo - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
      int smax = std::clamp(int(std::ceil((hi - ch - hf.bmin[1]) / ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
      rcAddSpan(&ctx, hf, x, z, (unsigned short)smin, (unsigned short)smax, RC_NULL_AREA, mergeThreshold);
    }
}

// Recast clips a triangle against every cell it covers to find each cell's span; a
// level triangle has the same height all over, so only its cells are needed. The
// ground is such triangles under every tile (most of the cells of a level), and the
// clipping was a quarter of the build. Cells count as covered the way Recast counts
// them: where the triangle overlaps them by some area, not where it only touches.
class LevelTriangle {
 public:
  // False when the triangle is not level (or is a sliver, left to Recast's rules).
  static bool accepts(const float* v) {
    if (v[1] != v[4] || v[1] != v[7]) return false;
    const float ax = v[3] - v[0], az = v[5] - v[2], bx = v[6] - v[0], bz = v[8] - v[2];
    return std::abs(ax * bz - az * bx) > 1e-6f;
  }

  LevelTriangle(const float* v, rcHeightfield& hf) : v_(v), hf_(hf) {}

  bool rasterize(rcContext& ctx, unsigned char area, int mergeThreshold) const {
    const float ics = 1.0f / hf_.cs, ich = 1.0f / hf_.ch;  // as Recast computes them
    const float y = v_[1] - hf_.bmin[1];
    if (y < 0 || y > hf_.bmax[1] - hf_.bmin[1]) return true;
    const int smin = std::clamp(int(std::floor(y * ich)), 0, RC_SPAN_MAX_HEIGHT);
    const int smax = std::clamp(int(std::ceil(y * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    const float zmin = std::min({v_[2], v_[5], v_[8]}), zmax = std::max({v_[2], v_[5], v_[8]});
    const int r0 = std::max(0, int(std::floor((zmin - hf_.bmin[2]) * ics)));
    const int r1 = std::min(hf_.height - 1, int(std::ceil((zmax - hf_.bmin[2]) * ics)) - 1);
    for (int r = r0; r <= r1; ++r) {
      const float lo = hf_.bmin[2] + float(r) * hf_.cs;
      float xmin, xmax;
      if (!rowExtent(lo, lo + hf_.cs, xmin, xmax)) continue;
      const int c0 = std::max(0, int(std::floor((xmin - hf_.bmin[0]) * ics)));
      const int c1 = std::min(hf_.width - 1, int(std::ceil((xmax - hf_.bmin[0]) * ics)) - 1);
      for (int c = c0; c <= c1; ++c)
        if (!rcAddSpan(&ctx, hf_, c, r, (unsigned short)smin, (unsigned short)smax, area, mergeThreshold))
          return false;
    }
    return true;
  }

 private:
  // The x extent of the triangle within the row lo < z < hi; false if it has no area there.
  bool rowExtent(float lo, float hi, float& xmin, float& xmax) const {
    const float zmin = std::min({v_[2], v_[5], v_[8]}), zmax = std::max({v_[2], v_[5], v_[8]});
    if (zmin >= hi || zmax <= lo) return false;
    xmin = std::numeric_limits<float>::max();
    xmax = -xmin;
    auto take = [&](float x) {
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
    };
    for (int i = 0; i < 3; ++i) {
      const float* p = v_ + i * 3;
      const float* q = v_ + ((i + 1) % 3) * 3;
      if (p[2] >= lo && p[2] <= hi) take(p[0]);
      for (float line : {lo, hi})
        if ((p[2] - line) * (q[2] - line) < 0) take(p[0] + (q[0] - p[0]) * (line - p[2]) / (q[2] - p[2]));
    }
    return xmax > xmin;
  }

  const float* v_;
  rcHeightfield& hf_;
};

// Recast's erosion by one cell only takes spans with an open side, so an agent could
// stand diagonally off a wall's corner, touching it. One cell is the default radius,
// so this erosion also takes the spans with an open diagonal: the mesh then keeps a
// full cell from everything, corners included. (From two cells up Recast's own
// erosion reaches the diagonals.)
class OneCellErosion {
 public:
  explicit OneCellErosion(rcCompactHeightfield& chf) : chf_(chf), open_(size_t(chf.spanCount), 0) {}

  void run() {
    markOpenSides();
    std::vector<int> taken;
    for (int z = 0; z < chf_.height; ++z)
      for (int x = 0; x < chf_.width; ++x) {
        const rcCompactCell& c = chf_.cells[x + z * chf_.width];
        for (int i = int(c.index), n = int(c.index + c.count); i < n; ++i)
          if (open_[size_t(i)] || (besideOpen(x, z, i) && openDiagonal(x, z, i))) taken.push_back(i);
      }
    for (int i : taken) chf_.areas[i] = RC_NULL_AREA;  // after, so the margin does not grow as it is cut
  }

 private:
  // The neighbour in `dir`, or -1 when the side is walled off or drops away.
  int neighbour(int x, int z, int i, int dir) const {
    const rcCompactSpan& s = chf_.spans[i];
    if (rcGetCon(s, dir) == RC_NOT_CONNECTED) return -1;
    const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
    return int(chf_.cells[nx + nz * chf_.width].index) + rcGetCon(s, dir);
  }
  bool walkable(int i) const { return i >= 0 && chf_.areas[i] != RC_NULL_AREA; }

  void markOpenSides() {
    for (int z = 0; z < chf_.height; ++z)
      for (int x = 0; x < chf_.width; ++x) {
        const rcCompactCell& c = chf_.cells[x + z * chf_.width];
        for (int i = int(c.index), n = int(c.index + c.count); i < n; ++i) {
          bool open = !walkable(i);
          for (int dir = 0; dir < 4 && !open; ++dir) open = !walkable(neighbour(x, z, i, dir));
          open_[size_t(i)] = open;
        }
      }
  }

  // Only a span beside an open one can have an open diagonal: most spans stop here.
  bool besideOpen(int x, int z, int i) const {
    for (int dir = 0; dir < 4; ++dir)
      if (open_[size_t(neighbour(x, z, i, dir))]) return true;
    return false;
  }

  // Either way round the corner (its four sides are known to be walkable here).
  bool openDiagonal(int x, int z, int i) const {
    for (int dir = 0; dir < 4; ++dir) {
      const int turn = (dir + 1) & 3;
      const int a = neighbour(x, z, i, dir), b = neighbour(x, z, i, turn);
      if (!walkable(neighbour(x + rcGetDirOffsetX(dir), z + rcGetDirOffsetY(dir), a, turn)) ||
          !walkable(neighbour(x + rcGetDirOffsetX(turn), z + rcGetDirOffsetY(turn), b, dir)))
        return true;
    }
    return false;
  }

  rcCompactHeightfield& chf_;
  std::vector<unsigned char> open_;
};

}  // namespace

bool rasterizeSolid(rcContext& ctx, const NavSolid& s, rcHeightfield& hf, int mergeThreshold) {
  for (int t = 0; t < s.triangleCount(); ++t) {
    const float* v = &s.triangles[size_t(t) * 9];
    const unsigned char area = s.areas[size_t(t)];
    const bool ok = LevelTriangle::accepts(v) ? LevelTriangle(v, hf).rasterize(ctx, area, mergeThreshold)
                                              : rcRasterizeTriangle(&ctx, v, v + 3, v + 6, area, hf, mergeThreshold);
    if (!ok) return false;
  }
  fillSolid(ctx, s, hf, mergeThreshold);
  return true;
}

void erodeOneCell(rcCompactHeightfield& chf) { OneCellErosion(chf).run(); }

// A region's outline takes its corners' heights from the spans around them, connected
// ones of other regions included, so flat regions are not enough: all must be level.
bool levelEverywhere(const rcCompactHeightfield& chf) {
  constexpr int kDirs[] = {1, 2};  // +z and +x: a connection is seen from both of its ends
  for (int z = 0; z < chf.height; ++z)
    for (int x = 0; x < chf.width; ++x) {
      const rcCompactCell& c = chf.cells[x + z * chf.width];
      for (int i = int(c.index), n = int(c.index + c.count); i < n; ++i) {
        const rcCompactSpan& s = chf.spans[i];
        for (int dir : kDirs) {
          if (rcGetCon(s, dir) == RC_NOT_CONNECTED) continue;
          const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
          if (chf.spans[int(chf.cells[nx + nz * chf.width].index) + rcGetCon(s, dir)].y != s.y) return false;
        }
      }
    }
  return true;
}

}  // namespace nw
