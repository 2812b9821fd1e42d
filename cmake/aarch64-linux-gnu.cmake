# Cross-building for 64-bit ARM (the processor of phones) with Debian's cross
# toolchain (crossbuild-essential-arm64) and the arm64 builds of our libraries
# installed side by side through multiarch (dpkg --add-architecture arm64).
# Programs built here run on this machine under qemu-user, so CTest and the
# build-time test discovery go through it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

find_program(NIGHTWAVE_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NIGHTWAVE_QEMU_AARCH64})

# Headers and architecture-independent packages (glm, nlohmann-json) live in
# /usr/include and /usr/share; the libraries in /usr/lib/aarch64-linux-gnu.
# Programs (pkg-config, python) are always the machine's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
