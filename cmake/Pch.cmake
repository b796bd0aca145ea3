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
  endif()
  target_precompile_headers(${target} REUSE_FROM brickworks_pch)
endfunction()
