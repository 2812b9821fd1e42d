#pragma once
#include "Options.h"

namespace nw {

// Sets the game up from the options and runs it; returns the exit status
// (2: the game could not start because of an option, a file or content).
int run(const Options& options);

}  // namespace nw
