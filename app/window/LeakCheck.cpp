#include "LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// Read by the sanitizer at start-up; LSAN_OPTIONS set by hand still wins.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0:suppressions=" NIGHTWAVE_LSAN_SUPPRESSIONS; }
#endif

namespace nw {

void checkLeaksWhileLibrariesAreLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}

}  // namespace nw
