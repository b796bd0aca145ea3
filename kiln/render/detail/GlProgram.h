#pragma once
/// Building the OpenGL back-end's shader programs.

#include "kiln/render/detail/Gl.h"

#include <string>

namespace kiln {

/// Compiles and links a program from GLSL 3.30 sources (in the browser: the same sources as
/// GLSL ES 3.00). Needs a current context. Returns the program, or 0 with the compiler's or the
/// linker's log in `error`; nothing is left behind on failure. The caller owns the program.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace kiln
