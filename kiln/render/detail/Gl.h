#pragma once
/// The OpenGL entry points: epoxy on the desktop, emscripten's WebGL 2 in the browser.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
