#pragma once
// The steps of a tile's build that work on Recast's voxels but are done here rather
// than by Recast: filling solids, a quicker way in for level triangles, and the
// erosion and flatness check the default cell size wants.
#include "engine/navigation/SourceGeometry.h"

class rcContext;
struct rcHeightfield;
struct rcCompactHeightfield;

namespace nw {

// Rasterizes a solid's triangles (walkable where their area says so) and fills its
// inside; false when Recast runs out of memory for spans.
bool rasterizeSolid(rcContext& ctx, const NavSolid& solid, rcHeightfield& hf, int mergeThreshold);

// Takes every walkable span within one cell of something that is not walkable,
// diagonals included.
void erodeOneCell(rcCompactHeightfield& chf);

// Whether every span stands level with all it connects to.
bool levelEverywhere(const rcCompactHeightfield& chf);

}  // namespace nw
