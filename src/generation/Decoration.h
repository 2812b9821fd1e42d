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

// A copy at (p.x + a, p.y + height, p.z + b), a and then b drawn from -spread to spread - 1.
Object* near(Component& c, const TemplateRef* t, float height, int32_t spread);

// An entry of `list` (reported when there is none), then `near`.
Object* nearFrom(Component& c, std::vector<TemplateRef>& list, const char* field, Pick pick, float height,
                 int32_t spread);

}  // namespace nw::decoration
