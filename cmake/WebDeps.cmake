# The libraries of the web build, from the folder scripts/web-build fills (BRICKWORKS_WEB_DEPS):
# Bullet and Recast/Detour compiled with emcc, and the header-only libraries copied from their Debian packages.
# They get the target names the desktop build finds, so the modules' CMake lists stay the same.
if(NOT BRICKWORKS_WEB_DEPS OR NOT EXISTS "${BRICKWORKS_WEB_DEPS}/install/lib/libBulletDynamics.a"
   OR NOT EXISTS "${BRICKWORKS_WEB_DEPS}/install/lib/libDetour.a")
  message(FATAL_ERROR "The web build needs its libraries in BRICKWORKS_WEB_DEPS (run scripts/web-build)")
endif()

function(brickworks_web_headers target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${BRICKWORKS_WEB_DEPS}/include"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${BRICKWORKS_WEB_DEPS}/include")
endfunction()

brickworks_web_headers(nlohmann_json::nlohmann_json)
brickworks_web_headers(glm::glm)
brickworks_web_headers(CLI11::CLI11)
brickworks_web_headers(fmt::fmt)
set_property(TARGET fmt::fmt APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${BRICKWORKS_WEB_DEPS}/include/stb")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${BRICKWORKS_WEB_DEPS}/install/include/bullet"
  INTERFACE_LINK_LIBRARIES "${BRICKWORKS_WEB_DEPS}/install/lib/libBulletDynamics.a;${BRICKWORKS_WEB_DEPS}/install/lib/libBulletCollision.a;${BRICKWORKS_WEB_DEPS}/install/lib/libLinearMath.a")

# kiln/nav finds these by path, as it finds Debian's librecast-dev on the desktop.
set(RECAST_INCLUDE_DIR "${BRICKWORKS_WEB_DEPS}/install/include" CACHE PATH "" FORCE)
set(RECAST_LIBRARY "${BRICKWORKS_WEB_DEPS}/install/lib/libRecast.a" CACHE FILEPATH "" FORCE)
set(DETOUR_LIBRARY "${BRICKWORKS_WEB_DEPS}/install/lib/libDetour.a" CACHE FILEPATH "" FORCE)

# Dear ImGui, compiled with emcc from its Debian source package by scripts/web-build --inspector,
# for the inspector of the debug page (absent: no such page).
if(EXISTS "${BRICKWORKS_WEB_DEPS}/imgui/lib/libimgui.a")
  add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
  set_target_properties(PkgConfig::IMGUI PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BRICKWORKS_WEB_DEPS}/imgui/include"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${BRICKWORKS_WEB_DEPS}/imgui/include"
    INTERFACE_LINK_LIBRARIES "${BRICKWORKS_WEB_DEPS}/imgui/lib/libimgui.a")
endif()

# emscripten's libc++ has coroutines only as <experimental/coroutine>: cmake/web/ maps <coroutine>
# onto it. Exceptions are on at compile and link (content errors are thrown and caught).
include_directories(SYSTEM ${BRICKWORKS_ROOT}/cmake/web)  # also <bit> and <ranges>: bit_cast, views::iota/transform
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

