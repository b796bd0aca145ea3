# Writes the list of content classes that the code defines: every `KILN_OBJECT(Name, Base)` that
# opens a line of a header or source of kiln/, kelvo/ and game/.
#   cmake -DROOT=<repository> -DOUT=<file.cpp> -P ListDefinedClasses.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources ${ROOT}/kiln/*.h ${ROOT}/kiln/*.cpp ${ROOT}/kelvo/*.h ${ROOT}/kelvo/*.cpp
     ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
list(SORT sources)

set(entries "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*KILN_OBJECT[ \t]*\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*,")
  file(RELATIVE_PATH where ${ROOT} ${source})
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*KILN_OBJECT[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name "${line}")
    string(APPEND entries "        {\"${name}\", \"${where}\"},\n")
  endforeach()
endforeach()

set(text "// Made by game/boot/ListDefinedClasses.cmake from the sources; do not edit.\n")
string(APPEND text "#include \"game/boot/DefinedClasses.h\"\n\nnamespace game {\n\n")
string(APPEND text "std::span<const DefinedClass> DefinedClasses() {\n")
string(APPEND text "    static constexpr DefinedClass list[] = {\n${entries}    };\n    return list;\n}\n\n")
string(APPEND text "}  // namespace game\n")
# Rewritten only when it changes, so an unrelated edit rebuilds nothing.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
