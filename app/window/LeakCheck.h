#pragma once
// Leak checking of the window client in the sanitize build (a no-op otherwise).
//
// The window's system libraries keep some memory to the end of the process on
// purpose, and the OpenGL driver unloads itself as the window closes; the check
// the sanitizer runs at exit then meets memory of a library that is gone and can
// neither name nor suppress it. So the window runs the check itself, after its
// last frame and while every library is still loaded, with the known third-party
// leaks of scripts/sanitize/lsan.supp suppressed. Our own leaks are reported as
// before and end the run with a failure.
namespace nw {

void checkLeaksWhileLibrariesAreLoaded();

}  // namespace nw
