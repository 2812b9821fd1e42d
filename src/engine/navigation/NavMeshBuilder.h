#pragma once
// Rasterizes level solids with Recast into a tiled Detour navigation mesh. Tiles
// are independent, so they are built on several threads and joined at the end; a
// big level costs about as much per tile as a small one.
#include <memory>
#include <string>

#include "engine/navigation/SourceGeometry.h"

class dtNavMesh;

namespace nw {

struct NavMeshBuildSettings {
  float cellSize = 0.3f;    // horizontal voxel size
  float cellHeight = 0.2f;  // vertical voxel size
  float agentRadius = 0.5f;  // walls are kept this far from the mesh's edge
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;      // steps up to this height are walked over
  float agentMaxSlope = 45.0f;  // degrees
  int tileCells = 64;           // tile side in cells
  float maxEdgeLength = 12.0f;  // world units
  float maxSimplificationError = 1.3f;  // cells
  int minRegionCells = 8;       // side of the smallest island kept, in cells
  int mergeRegionCells = 20;    // regions smaller than this side are merged into neighbours
  float detailSampleDistance = 6.0f;   // cells
  float detailSampleMaxError = 1.0f;   // cell heights
  int threads = 0;  // 0: one per core, at most 8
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
