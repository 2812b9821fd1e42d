#include "props/Register.h"

#include "engine/core/Registry.h"
#include "props/TakeScreenshot.h"

namespace nw {

void registerPropsComponents() { ComponentRegistry::instance().add<TakeScreenshot>(); }

}  // namespace nw
