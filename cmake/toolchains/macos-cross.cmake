# Builds the Mac libraries on Linux, one architecture per build tree:
# Debian's clang compiles against the Darwin C and C++ headers of the Zig
# release tools/macos-build.sh installs (plus the few runtime headers the
# project carries), Debian's ld64.lld links against text stubs of the system
# libraries that the build writes from the project's symbol tables. A symbol
# that no table names has nothing to resolve against and fails the link.
#
#   MACOS_CROSS_ARCH   arm64 or x86_64
#   MACOS_CROSS_ZIG    the unpacked Zig release
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_VERSION 24.0)
set(CMAKE_SYSTEM_PROCESSOR ${MACOS_CROSS_ARCH})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MACOS_CROSS_ARCH MACOS_CROSS_ZIG)

if(NOT MACOS_CROSS_ARCH MATCHES "^(arm64|x86_64)$")
  message(FATAL_ERROR "MACOS_CROSS_ARCH is arm64 or x86_64, not '${MACOS_CROSS_ARCH}'")
endif()
if(NOT EXISTS ${MACOS_CROSS_ZIG}/lib/libc/darwin/libSystem.13.tbd)
  message(FATAL_ERROR "MACOS_CROSS_ZIG (${MACOS_CROSS_ZIG}) is not the unpacked Zig release")
endif()

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${MACOS_CROSS_ARCH}-apple-macos15.0)
set(CMAKE_CXX_COMPILER_TARGET ${MACOS_CROSS_ARCH}-apple-macos15.0)
set(CMAKE_OSX_ARCHITECTURES ${MACOS_CROSS_ARCH})
set(CMAKE_OSX_DEPLOYMENT_TARGET 15.0)
set(CMAKE_INSTALL_NAME_TOOL llvm-install-name-tool-14)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
# Compiler checks only compile: nothing links before the stubs exist.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# The stub SDK: SDKSettings.json (the SDK version the linker records) and
# the libraries' text stubs. cmake/Frameworks.cmake writes the stubs.
set(CMAKE_OSX_SYSROOT ${CMAKE_BINARY_DIR}/macos-sdk)
file(MAKE_DIRECTORY ${CMAKE_OSX_SYSROOT})
set(MACOS_CROSS_STUBS ${CMAKE_CURRENT_LIST_DIR}/macos-cross)

# The Darwin headers, in the order Zig searches them, after the carried ones.
set(_darwin_headers ${MACOS_CROSS_ZIG}/lib/libc/include)
if(MACOS_CROSS_ARCH STREQUAL arm64)
  set(_darwin_arch_headers ${_darwin_headers}/aarch64-macos.13-none)
else()
  set(_darwin_arch_headers ${_darwin_headers}/x86_64-macos.13-none)
endif()
execute_process(COMMAND clang-14 -print-resource-dir OUTPUT_VARIABLE _clang_resources
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(_system_includes
  ${MACOS_CROSS_STUBS}/include
  ${MACOS_CROSS_ZIG}/lib/libcxx/include
  ${MACOS_CROSS_ZIG}/lib/libcxxabi/include
  ${_clang_resources}/include
  ${_darwin_arch_headers}
  ${_darwin_headers}/any-macos.13-any
  ${_darwin_headers}/any-macos-any)
# Zig's copy of libc++'s headers has no __config_site: its settings come as
# definitions, here those of the system C++ library every Mac has (the ABI
# its symbols are named by, std::__1).
set(_include_flags "-stdlib=libc++ -nostdinc -nostdinc++")
string(APPEND _include_flags " -D_LIBCPP_ABI_VERSION=1 -D_LIBCPP_ABI_NAMESPACE=__1")
foreach(directory IN LISTS _system_includes)
  string(APPEND _include_flags " -isystem ${directory}")
endforeach()
set(CMAKE_C_FLAGS_INIT "${_include_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_include_flags}")

# Debian's ld64.lld 16 (14's writes an __eh_frame whose entries point into
# itself), signing both slices ad hoc. clang names the platform with
# -platform_version only to a linker it takes to be a recent ld64; the
# compile-only flags above reach the link too.
set(_link_flags "-stdlib=libc++ -fuse-ld=lld --ld-path=/usr/bin/ld64.lld-16 -mlinker-version=1015")
string(APPEND _link_flags " -Wno-unused-command-line-argument -Wl,-adhoc_codesign")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_link_flags}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
