#pragma once
// Rasterizes level solids with Recast into a tiled Detour navigation mesh. Tiles
// are independent (each is built from the solids that reach into it), so a big level
// costs about as much per tile as a small one, and they can be built on several
// threads and joined at the end.
#include <memory>
#include <string>

#include "engine/navigation/SourceGeometry.h"

class dtNavMesh;

namespace nw {

// Lengths are in world units unless they say cells. The defaults are tuned so that a
// level 300 m across builds in under a tenth of a second on one core
// (bench/navigation); the comments say what each trade costs.
struct NavMeshBuildSettings {
  // Horizontal voxel size. Build time goes with the number of cells, so this is the
  // big lever: 0.5 has a third of the cells of 0.3. It is the agent radius itself, so
  // walls are kept exactly one cell (one radius) away; a cell size that does not
  // divide the radius rounds the margin up (0.4 would keep 0.8, and shut doors a
  // radius-0.5 agent fits through).
  float cellSize = 0.5f;
  // Vertical voxel size. Costs next to nothing (spans are counted per column, not
  // per height), and on ramps the mesh rides up by about the rise over one cell plus
  // this: with 0.5 cells it has to be fine to keep a 20 degree ramp within 0.2.
  float cellHeight = 0.1f;
  float agentRadius = 0.5f;  // walls and drops are kept this far from the mesh's edge
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;      // steps up to this height are walked over
  float agentMaxSlope = 45.0f;  // degrees
  // Tile side in cells (32 m with the default cells). Bigger tiles spend less on the
  // shared borders but Recast's polygon building grows faster than the tile's area;
  // 128 cells is already slower overall.
  int tileCells = 64;
  float maxEdgeLength = 12.0f;  // longer mesh edges are split
  // In cells: how far a simplified outline may stray from the voxel outline. Below one
  // cell the staircase of every wall that is not on the grid's axes survives, and a
  // level gets twice the polygons (slower to build and to walk).
  float maxSimplificationError = 1.3f;
  float minRegionSide = 2.4f;    // side of the smallest island kept
  float mergeRegionSide = 6.0f;  // for watershed regions; the layer regions built here are not merged by size
  float detailSampleDistance = 1.8f;  // 0: no height detail inside polygons
  float detailSampleMaxError = 0.2f;  // detail is added where the polygons are further than this off the ground
  // Tiles are independent and can be built on several threads; 0 is one per core (at
  // most 8). One by default: the game runs on one thread, and phones and small CI
  // machines gain little from more.
  int threads = 1;
};

struct NavMeshBuildInfo {
  int sources = 0;
  int solids = 0;
  int tiles = 0;     // tiles that hold walkable polygons
  int polygons = 0;
  double milliseconds = 0;
};

struct DetourMeshDeleter {
  void operator()(dtNavMesh* m) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Null, with `error` saying why, when there is nothing to build or Recast fails.
NavMeshPtr buildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings, NavMeshBuildInfo& info,
                        std::string& error);

}  // namespace nw
