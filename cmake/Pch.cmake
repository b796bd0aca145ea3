# A precompiled header for our libraries and programs: the standard, glm and fmt headers that
# most of their units parse, compiled once by the brickworks_pch object library and reused by
# every target that calls brickworks_pch(). Headers of our own never go in, so a unit still has
# to include what it uses; a build with -DBRICKWORKS_PCH=OFF shows one that doesn't. Reuse needs the compile flags of the object library: gcc builds with
# -Winvalid-pch, so a target whose flags drift warns instead of quietly parsing the headers
# again. Under ccache it needs "sloppiness = pch_defines,time_macros" (docs/BUILD.md). The web
# build uses it too: emcc precompiles with its own clang, the stand-ins of cmake/web/ included.
option(BRICKWORKS_PCH "Precompile the library headers most of our units include" ON)

# Reached by a third or more of the library units, counted from ninja's dependency records
# (`ninja -t deps`); the rarer heavy ones (<filesystem>, <sstream>, nlohmann/json.hpp) stay
# out. The test targets' precompiled header takes the same list and GoogleTest.
set(BRICKWORKS_PCH_HEADERS
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/core.h>
  <algorithm> <array> <cassert> <cmath> <coroutine> <cstdint> <cstring> <deque> <functional>
  <iterator> <limits> <map> <memory> <optional> <queue> <string> <string_view> <tuple>
  <typeindex> <unordered_map> <utility> <variant> <vector>)

# Under ccache, clang's precompiled header would keep each clone from the objects compiled in
# another: clang records the clone's paths in it, and ccache hashes it. So its target compiles
# it through cmake/pch-checksum, which writes beside it a checksum of what it is made of, the
# same in every clone, for ccache to hash in its place ("pch_external_checksum", which
# scripts/build sets); the header itself is then never taken from the cache. The units that use
# it name it with the driver's -include, whose path ccache takes relative to the clone, instead
# of CMake's -Xclang -include, which it hashes as written (clang finds the .pch beside the header).
# The web build's emcc calls its clang through cmake/emcc-wrapper, which does the same.
set(BRICKWORKS_PCH_CHECKSUM OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND
   ((CMAKE_CXX_COMPILER_LAUNCHER AND NOT EMSCRIPTEN) OR (EMSCRIPTEN AND "$ENV{EM_COMPILER_WRAPPER}" MATCHES "emcc-wrapper$")))
  set(BRICKWORKS_PCH_CHECKSUM ON)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  if(NOT EMSCRIPTEN)
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
  endif()
endif()
function(brickworks_pch_checksum target)
  if(BRICKWORKS_PCH_CHECKSUM)
    if(NOT EMSCRIPTEN)
      set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
        "${Python3_EXECUTABLE};${BRICKWORKS_ROOT}/cmake/pch-checksum;${BRICKWORKS_ROOT};${CMAKE_BINARY_DIR}")
    endif()
    # ccache caches units that use a clang precompiled header only when it was made without
    # time stamps.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# The object library is made by the first target that asks for it, in that target's folder:
# by then the top-level CMakeLists has set the sanitizer and fuzzer options and found glm and
# fmt, so it is compiled as the targets that reuse it are.
function(brickworks_pch target)
  if(NOT BRICKWORKS_PCH)
    return()
  endif()
  if(NOT TARGET brickworks_pch)
    add_library(brickworks_pch OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Pch.cpp)
    target_link_libraries(brickworks_pch PRIVATE glm::glm fmt::fmt)
    brickworks_warnings(brickworks_pch)
    target_precompile_headers(brickworks_pch PRIVATE ${BRICKWORKS_PCH_HEADERS})
    brickworks_pch_checksum(brickworks_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM brickworks_pch)
endfunction()
