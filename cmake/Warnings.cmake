# Warnings for our own targets; library headers are included as system headers.
# CI builds with BRICKWORKS_WERROR on (scripts/test --all, .ci/run), so a warning fails it there;
# a developer's own build keeps warnings as warnings, so a newer compiler's new warning doesn't
# stop it.
option(BRICKWORKS_WERROR "Treat warnings in our own code as errors" OFF)

function(brickworks_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wshadow)
  if(BRICKWORKS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # A unity build includes a target's .cpp files into one, so gcc takes a class holding a type
  # of a file's anonymous namespace for a header's class that other files could see: the
  # warning is about the build's file, not about our code.
  if(BRICKWORKS_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Pch.cmake)

# A library of ours: rooted includes behind the walls of cmake/Walls.cmake, warnings on, the shared
# precompiled header.
function(brickworks_library target)
  add_library(${target} ${ARGN})
  brickworks_include_folders(${target})
  brickworks_warnings(${target})
  brickworks_pch(${target})
endfunction()
