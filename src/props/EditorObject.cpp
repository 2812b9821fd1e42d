/*
 * Switches its own object off from within the creation hook.
 */
#include "props/EditorObject.h"

namespace nw {

void EditorObject::onCreate() { object().setActive(false); }

}  // namespace nw
