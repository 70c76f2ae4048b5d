# Cross build for 64-bit Windows with Debian's MinGW-w64 (GCC, posix threads).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64.cmake -DDAYLOOM_WINDOWS_SDK=/path/to/sdk ...
#
# DAYLOOM_WINDOWS_SDK is the folder scripts/windows/build-sdk.sh filled (the
# environment variable of that name serves too). Libraries, headers, CMake
# packages and pkg-config files are looked up there and in the compiler's own
# sysroot only, never on the build machine; programs (moc, rcc, …) come from
# the build machine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_dayloom_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_dayloom_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_dayloom_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_dayloom_triple}-windres)

if(NOT DAYLOOM_WINDOWS_SDK AND DEFINED ENV{DAYLOOM_WINDOWS_SDK})
  set(DAYLOOM_WINDOWS_SDK "$ENV{DAYLOOM_WINDOWS_SDK}")
endif()
if(NOT DAYLOOM_WINDOWS_SDK)
  message(FATAL_ERROR "Set DAYLOOM_WINDOWS_SDK to the folder scripts/windows/build-sdk.sh built")
endif()
# try_compile projects see the toolchain file again, without the cache.
set(ENV{DAYLOOM_WINDOWS_SDK} "${DAYLOOM_WINDOWS_SDK}")
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DAYLOOM_WINDOWS_SDK)

set(CMAKE_FIND_ROOT_PATH "${DAYLOOM_WINDOWS_SDK}" /usr/${_dayloom_triple})
list(APPEND CMAKE_PREFIX_PATH "${DAYLOOM_WINDOWS_SDK}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the SDK's .pc files only (they locate themselves through
# ${pcfiledir}, so no sysroot prefixing).
set(ENV{PKG_CONFIG_LIBDIR} "${DAYLOOM_WINDOWS_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# A cross-built Qt takes moc, rcc and uic from the build machine's Qt of the
# same version.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr CACHE PATH "Qt with the host tools")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake
      CACHE PATH "CMake packages of the host Qt")
endif()

# Configure checks that must run a test program (try_run) run it under Wine.
find_program(DAYLOOM_WINE64 NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(DAYLOOM_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${DAYLOOM_WINE64}")
endif()
