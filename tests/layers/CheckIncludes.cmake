# Fails when a source of the game or of the base library reaches below its wall: the window
# and the machine's facts (kiln/platform, other than the screen size and vibration services,
# which have no library behind them) or a library
# header that only kiln's own sources may include.
#   cmake -DROOT=<repository> -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(forbidden
  "kiln/platform/[^\"]*" "SDL[^\">]*" "GL/[^\">]*" "epoxy/[^\">]*" "EGL/[^\">]*" "btBulletDynamicsCommon.h"
  "Bullet[^\">]*" "recastnavigation/[^\">]*")
set(allowed "kiln/platform/Screen.h" "kiln/platform/Vibration.h")

file(GLOB_RECURSE sources ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/kelvo/*.h ${ROOT}/kelvo/*.cpp)
set(breaches "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]*)[\">].*" "\\1" header "${line}")
    if(header IN_LIST allowed)
      continue()
    endif()
    foreach(pattern IN LISTS forbidden)
      if(header MATCHES "^${pattern}$")
        file(RELATIVE_PATH where ${ROOT} ${source})
        list(APPEND breaches "${where} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches)
  list(JOIN breaches "\n  " text)
  message(FATAL_ERROR "Includes through the walls of the game and the base library:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources of game/ and kelvo/ keep to their walls")
