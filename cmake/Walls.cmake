# The include walls: a target sees the headers of its own folder and of what it links, nothing
# else (no target has the repository root as an include folder).
# - A kiln module keeps its public headers in include/ (kiln/physics/include/kiln/physics/X.h)
#   and its private ones beside its sources (kiln/physics/X.h, kiln/content/detail/X.h). Both are
#   included by their rooted name ("kiln/physics/X.h"); the private ones resolve only for the
#   module's own targets and its tests, through a folder of the build tree (see below).
# - Any other folder of ours (game/, kelvo/, app/, tests/, bench/) has no private headers: its
#   targets expose the whole folder, under its rooted name, to whoever links them.
# scripts/check-walls checks the includes against the table of allowed dependencies
# (docs/layers.txt); this file makes the compiler refuse the rest.

# Sets <out> to a folder of the build tree in which "<path of dir>/..." reaches the source folder
# dir (a symbolic link), so that "game/bricks/Brick.h" resolves there and "game/orders/..." not.
function(brickworks_folder_root dir out)
  file(RELATIVE_PATH rel ${BRICKWORKS_ROOT} ${dir})
  string(REPLACE "/" "." name "${rel}")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The include folders of a target defined in the current source folder: a kiln module's include/
# (PUBLIC) and its private headers (PRIVATE), or the whole folder (PUBLIC; PRIVATE for an
# executable, INTERFACE for a header-only library).
function(brickworks_include_folders target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()
  brickworks_folder_root(${CMAKE_CURRENT_SOURCE_DIR} root)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR}/include)
    if(NOT scope STREQUAL "INTERFACE")
      target_include_directories(${target} PRIVATE ${root})
    endif()
  else()
    target_include_directories(${target} ${scope} ${root})
  endif()
endfunction()

# The include folders of a test defined in the current source folder: "tests/..." (fixtures
# shared between test folders), and the private headers of the kiln module the folder tests
# (tests/kiln/physics tests kiln/physics).
function(brickworks_test_include_folders target)
  brickworks_folder_root(${BRICKWORKS_ROOT}/tests root)
  target_include_directories(${target} PRIVATE ${root})
  file(RELATIVE_PATH rel ${BRICKWORKS_ROOT}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(rel MATCHES "^kiln/[^/]+")
    set(module ${BRICKWORKS_ROOT}/${CMAKE_MATCH_0})
    if(EXISTS ${module}/include)
      brickworks_folder_root(${module} module_root)
      target_include_directories(${target} PRIVATE ${module_root})
    endif()
  endif()
endfunction()
