# Warnings for our own targets; library headers are included as system headers.
function(brickworks_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
endfunction()

# A library of ours: rooted includes, warnings on.
function(brickworks_library target)
  add_library(${target} ${ARGN})
  target_include_directories(${target} PUBLIC ${BRICKWORKS_ROOT})
  brickworks_warnings(${target})
endfunction()
