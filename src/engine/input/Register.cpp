#include "engine/input/Register.h"

namespace nw {

void registerInputComponents() {}

}  // namespace nw
