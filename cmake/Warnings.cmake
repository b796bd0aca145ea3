# Warnings for our own targets; library headers are included as system headers.
function(brickworks_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
endfunction()

# A library of ours: rooted includes behind the walls of cmake/Walls.cmake, warnings on.
function(brickworks_library target)
  add_library(${target} ${ARGN})
  brickworks_include_folders(${target})
  brickworks_warnings(${target})
endfunction()
