#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/navigation/Voxels.h"

namespace nw {

void DetourMeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }

namespace {

constexpr unsigned short kWalkFlag = 1;  // the default query filter needs a flag to pass a polygon
constexpr int kMaxTileBits = 14;         // 32-bit polygon refs: tile bits + polygon bits = 22

struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

struct TileResult {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

struct Layout {
  Vec3 bmin, bmax;
  float tileWorld;
  int tilesX, tilesZ;
  std::vector<std::vector<int>> solidsByTile;  // tile index -> solids touching it (border included)
};

int cellsFor(float length, float cell) { return std::max(0, int(std::lround(length / cell))); }

rcConfig baseConfig(const NavMeshBuildSettings& s) {
  rcConfig c;
  std::memset(&c, 0, sizeof c);
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  constexpr float kFuzz = 1e-4f;  // 0.9 / 0.3 is a hair under 3 in floats: still three cells
  c.walkableSlopeAngle = s.agentMaxSlope;
  c.walkableHeight = int(std::ceil(s.agentHeight / c.ch - kFuzz));
  c.walkableClimb = int(std::floor(s.agentClimb / c.ch + kFuzz));
  c.walkableRadius = int(std::ceil(s.agentRadius / c.cs - kFuzz));
  c.maxEdgeLen = int(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxSimplificationError;
  c.minRegionArea = cellsFor(s.minRegionSide, c.cs) * cellsFor(s.minRegionSide, c.cs);
  c.mergeRegionArea = cellsFor(s.mergeRegionSide, c.cs) * cellsFor(s.mergeRegionSide, c.cs);
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = s.tileCells;
  c.borderSize = c.walkableRadius + 3;  // so tiles agree along their seams
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.width;
  c.detailSampleDist = s.detailSampleDistance < 0.9f * c.cs ? 0 : s.detailSampleDistance;
  c.detailSampleMaxError = s.detailSampleMaxError;
  return c;
}

Layout layoutTiles(const NavGeometry& g, const rcConfig& cfg) {
  Layout l;
  l.bmin = g.bmin;
  l.bmax = g.bmax;
  // A surface is rasterized up to the top of the voxel it lies in, so a floor lying
  // exactly on a voxel boundary would come out a whole cell high. Putting the
  // boundaries a hair above every multiple of the cell height keeps authored,
  // round-numbered floors within a twentieth of a cell of where they are drawn.
  l.bmin.y = std::floor(g.bmin.y / cfg.ch) * cfg.ch - 0.95f * cfg.ch;
  l.bmax.y += cfg.ch;  // a lone flat floor still gets a heightfield of some height
  l.tileWorld = float(cfg.tileSize) * cfg.cs;
  int cellsX = 0, cellsZ = 0;
  rcCalcGridSize(&l.bmin.x, &l.bmax.x, cfg.cs, &cellsX, &cellsZ);
  l.tilesX = std::max(1, (cellsX + cfg.tileSize - 1) / cfg.tileSize);
  l.tilesZ = std::max(1, (cellsZ + cfg.tileSize - 1) / cfg.tileSize);
  l.solidsByTile.resize(size_t(l.tilesX) * size_t(l.tilesZ));
  const float border = float(cfg.borderSize) * cfg.cs;
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(int(std::floor((v - origin) / l.tileWorld)), 0, count - 1);
  };
  for (size_t i = 0; i < g.solids.size(); ++i) {
    const NavSolid& s = g.solids[i];
    int x0 = tileOf(s.bmin.x - border, l.bmin.x, l.tilesX), x1 = tileOf(s.bmax.x + border, l.bmin.x, l.tilesX);
    int z0 = tileOf(s.bmin.z - border, l.bmin.z, l.tilesZ), z1 = tileOf(s.bmax.z + border, l.bmin.z, l.tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) l.solidsByTile[size_t(z * l.tilesX + x)].push_back(int(i));
  }
  return l;
}

class TileBuilder {
 public:
  TileBuilder(const NavGeometry& g, const Layout& l, const rcConfig& base, const NavMeshBuildSettings& s)
      : geometry_(g), layout_(l), base_(base), settings_(s), ctx_(false) {}

  // False with `error` set when Recast fails; an empty result is a tile with nothing walkable.
  bool build(int tx, int tz, TileResult& out, std::string& error);

 private:
  bool fail(const char* step) {
    error_ = "tile (" + std::to_string(tx_) + ", " + std::to_string(tz_) + "): Recast could not " + step;
    return false;
  }
  rcConfig tileConfig() const;
  bool buildTile(const rcConfig& cfg, const std::vector<int>& solids, TileResult& out);
  bool rasterize(const rcConfig& cfg, const std::vector<int>& solids, rcHeightfield& hf);
  bool walkableArea(const rcConfig& cfg, rcHeightfield& hf, rcCompactHeightfield& chf);
  bool outlines(const rcConfig& cfg, rcCompactHeightfield& chf, rcContourSet& cset);
  bool polygons(const rcConfig& cfg, const rcCompactHeightfield& chf, rcContourSet& cset, TileResult& out);
  bool pack(const rcConfig& cfg, rcPolyMesh& pmesh, const rcPolyMeshDetail* dmesh, TileResult& out);

  const NavGeometry& geometry_;
  const Layout& layout_;
  rcConfig base_;
  const NavMeshBuildSettings& settings_;
  rcContext ctx_;
  int tx_ = 0, tz_ = 0;
  std::string error_;
};

rcConfig TileBuilder::tileConfig() const {
  rcConfig cfg = base_;
  const float border = float(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = layout_.bmin.x + float(tx_) * layout_.tileWorld - border;
  cfg.bmin[1] = layout_.bmin.y;
  cfg.bmin[2] = layout_.bmin.z + float(tz_) * layout_.tileWorld - border;
  cfg.bmax[0] = layout_.bmin.x + float(tx_ + 1) * layout_.tileWorld + border;
  cfg.bmax[1] = layout_.bmax.y;
  cfg.bmax[2] = layout_.bmin.z + float(tz_ + 1) * layout_.tileWorld + border;
  return cfg;
}

bool TileBuilder::rasterize(const rcConfig& cfg, const std::vector<int>& solids, rcHeightfield& hf) {
  if (!rcCreateHeightfield(&ctx_, hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("make the heightfield");
  for (int i : solids)
    if (!rasterizeSolid(ctx_, geometry_.solids[size_t(i)], hf, cfg.walkableClimb))
      return fail("rasterize the triangles");
  return true;
}

bool TileBuilder::walkableArea(const rcConfig& cfg, rcHeightfield& hf, rcCompactHeightfield& chf) {
  rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, hf);
  // No ledge filter: it takes the spans beside a drop, which the erosion takes anyway
  // (they have no way across it), so all it did was widen the margin at drops by
  // another cell. Agents now keep their radius from a roof's edge as from a wall, and
  // the filter's pass over every span (a tenth of the build) is saved.
  rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, hf);
  if (!rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, hf, chf))
    return fail("compact the heightfield");
  if (cfg.walkableRadius == 1) {  // Recast's erosion leaves the corners at one cell (see Voxels.cpp)
    erodeOneCell(chf);
  } else if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, chf)) {
    return fail("erode the walkable area");
  }
  return true;
}

bool TileBuilder::outlines(const rcConfig& cfg, rcCompactHeightfield& chf, rcContourSet& cset) {
  // Layer regions. Watershed needs a distance field first and took half as long again
  // (for more polygons, not fewer); monotone is a little quicker but cuts open ground
  // into long strips, whose many portals the crowd walks for every agent every step.
  if (!rcBuildLayerRegions(&ctx_, chf, cfg.borderSize, cfg.minRegionArea)) return fail("build regions");
  if (!rcBuildContours(&ctx_, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, cset)) return fail("trace contours");
  return true;
}

bool TileBuilder::pack(const rcConfig& cfg, rcPolyMesh& pmesh, const rcPolyMeshDetail* dmesh, TileResult& out) {
  for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof p);
  p.verts = pmesh.verts;
  p.vertCount = pmesh.nverts;
  p.polys = pmesh.polys;
  p.polyAreas = pmesh.areas;
  p.polyFlags = pmesh.flags;
  p.polyCount = pmesh.npolys;
  p.nvp = pmesh.nvp;
  if (dmesh) {  // without one Detour takes each polygon as flat between its corners
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
  }
  p.tileX = tx_;
  p.tileY = tz_;
  rcVcopy(p.bmin, pmesh.bmin);
  rcVcopy(p.bmax, pmesh.bmax);
  p.walkableHeight = settings_.agentHeight;
  p.walkableRadius = settings_.agentRadius;
  p.walkableClimb = settings_.agentClimb;
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return fail("pack the tile for Detour");
  out.polygons = pmesh.npolys;
  return true;
}

bool TileBuilder::build(int tx, int tz, TileResult& out, std::string& error) {
  tx_ = tx;
  tz_ = tz;
  const std::vector<int>& solids = layout_.solidsByTile[size_t(tz * layout_.tilesX + tx)];
  if (solids.empty()) return true;
  if (buildTile(tileConfig(), solids, out)) return true;
  error = error_;
  return false;
}

bool TileBuilder::buildTile(const rcConfig& cfg, const std::vector<int>& solids, TileResult& out) {
  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
  if (!hf || !chf) return fail("allocate the heightfield");
  if (!rasterize(cfg, solids, *hf) || !walkableArea(cfg, *hf, *chf)) return false;
  hf.reset();
  std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
  if (!cset) return fail("allocate the contours");
  if (!outlines(cfg, *chf, *cset)) return false;
  return cset->nconts == 0 || polygons(cfg, *chf, *cset, out);
}

bool TileBuilder::polygons(const rcConfig& cfg, const rcCompactHeightfield& chf, rcContourSet& cset, TileResult& out) {
  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx_, cset, cfg.maxVertsPerPoly, *pmesh)) return fail("build polygons");
  if (pmesh->npolys == 0) return true;
  // Where every span is level with its neighbours, each region is flat and so is
  // every polygon, at its floor's height: a height detail would add nothing (most
  // tiles of a level of floors and roofs), and sampling for it was a tenth of the build.
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh;
  if (cfg.detailSampleDist > 0 && !levelEverywhere(chf)) {
    dmesh.reset(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx_, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
      return fail("build the height detail");
  }
  return pack(cfg, *pmesh, dmesh.get(), out);
}

// The level's size in tiles and cells, worked out in doubles before anything is
// sized by it: a ground scaled up far enough once asked for terabytes of tile lists,
// and further still overflowed the voxel coordinates and looped for ever.
bool checkExtent(const NavGeometry& g, const rcConfig& cfg, std::string& error) {
  const double tileWorld = double(cfg.tileSize) * cfg.cs;
  const double width = double(g.bmax.x) - g.bmin.x, depth = double(g.bmax.z) - g.bmin.z;
  const double height = double(g.bmax.y) - g.bmin.y + 2 * cfg.ch;
  if (!(width >= 0 && depth >= 0 && height >= 0 && width + depth + height < 1e12)) {
    error = "the level's ground has no finite extent";
    return false;
  }
  const double tiles = std::max(1.0, std::ceil(width / tileWorld)) * std::max(1.0, std::ceil(depth / tileWorld));
  if (tiles > double(1 << kMaxTileBits)) {
    error = "the level's ground spans " + std::to_string(int64_t(width)) + " m by " + std::to_string(int64_t(depth)) +
            " m, " + std::to_string(int64_t(tiles)) + " navigation tiles of " + std::to_string(int(tileWorld)) +
            " m: more than " + std::to_string(1 << kMaxTileBits) + " (use bigger tiles or cells, or a smaller level)";
    return false;
  }
  // Spans keep their heights in RC_SPAN_HEIGHT_BITS bits of cells.
  if (height / cfg.ch > double(RC_SPAN_MAX_HEIGHT)) {
    error = "the level's ground rises " + std::to_string(int64_t(height)) + " m from its lowest to its highest point: "
            "more than the navigation mesh's " + std::to_string(int(RC_SPAN_MAX_HEIGHT * cfg.ch)) + " m (" +
            std::to_string(RC_SPAN_MAX_HEIGHT) + " cells of " + std::to_string(cfg.ch).substr(0, 4) + " m)";
    return false;
  }
  return true;
}

int bitsFor(int n) {
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  return bits;
}

int threadCount(const NavMeshBuildSettings& s, int tiles) {
  int n = s.threads > 0 ? s.threads : std::min(8, int(std::max(1u, std::thread::hardware_concurrency())));
  return std::clamp(n, 1, std::max(1, tiles));
}

}  // namespace

NavMeshPtr buildNavMesh(const NavGeometry& g, const NavMeshBuildSettings& s, NavMeshBuildInfo& info, std::string& error) {
  auto started = std::chrono::steady_clock::now();
  info = NavMeshBuildInfo{};
  info.sources = g.sourceCount;
  info.solids = int(g.solids.size());
  if (g.empty()) {
    error = "no walkable geometry: give the level's ground a NavMeshSource and a MeshRenderer";
    return nullptr;
  }
  const rcConfig base = baseConfig(s);
  if (!checkExtent(g, base, error)) return nullptr;
  const Layout layout = layoutTiles(g, base);
  const int tileCount = layout.tilesX * layout.tilesZ;
  const int tileBits = bitsFor(tileCount);

  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  rcVcopy(params.orig, &layout.bmin.x);
  params.tileWidth = params.tileHeight = layout.tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    error = "Detour could not set up a navigation mesh of " + std::to_string(tileCount) + " tiles";
    return nullptr;
  }

  std::vector<TileResult> results(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  std::mutex errorLock;
  auto work = [&] {
    TileBuilder builder(g, layout, base, s);
    for (int t; (t = next.fetch_add(1)) < tileCount;) {
      std::string e;
      if (!builder.build(t % layout.tilesX, t / layout.tilesX, results[size_t(t)], e)) {
        std::lock_guard<std::mutex> lock(errorLock);
        if (error.empty()) error = e;
      }
    }
  };
  const int threads = threadCount(s, tileCount);
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  for (int t = 0; t < tileCount; ++t) {
    TileResult& r = results[size_t(t)];
    if (!r.data) continue;
    if (dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(r.data);
      if (error.empty()) error = "Detour refused tile " + std::to_string(t);
      continue;
    }
    ++info.tiles;
    info.polygons += r.polygons;
  }
  info.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (info.tiles == 0) {
    if (error.empty()) error = "nothing walkable: the level's ground is too steep, too low under cover or too small";
    return nullptr;
  }
  return mesh;
}

}  // namespace nw
