#pragma once
// What the two ground decorators share: copies scattered around their own object,
// each with the decorator's rotation, the template index drawn before the offsets.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace nw::decoration {

// Index into a list of `size` entries: from all of them, or from all but the last.
enum class Pick { All, AllButLast };
int32_t drawIndex(Component& c, size_t size, Pick pick);

// The ground where the player starts is kept clear of solid decoration: a copy of `t`
// (a template with a collider that is not a trigger, such as a trunk, a crate or a
// trap) would stand within this many metres of the player's start, across the ground.
// Pickups are triggers and are placed as drawn. Skipping a copy changes no draw, so a
// seed still makes the same level, less what would have stood in the player.
inline constexpr float kStartClearance = 2.5f;
bool onTheStart(const Component& c, const TemplateRef* t, Vec3 at);

// A copy at (p.x + a, p.y + height, p.z + b), a and then b drawn from -spread to spread - 1;
// none when it would stand on the player's start.
Object* near(Component& c, const TemplateRef* t, float height, int32_t spread);

// An entry of `list` (reported when there is none), then `near`.
Object* nearFrom(Component& c, std::vector<TemplateRef>& list, const char* field, Pick pick, float height,
                 int32_t spread);

}  // namespace nw::decoration
