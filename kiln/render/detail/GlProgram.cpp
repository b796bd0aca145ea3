/*
 * Turns a vertex and a fragment source into a linked program. Compile makes each shader object and
 * LinkProgram joins the two, deleting on every failure path what was created before it returns 0.
 */
#include "kiln/render/detail/GlProgram.h"

#include <cstring>

namespace kiln {
namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
#ifdef __EMSCRIPTEN__
    // WebGL 2 takes GLSL ES 3.00: the same shader under its version line, with precisions.
    std::string es = std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") +
                     (std::strchr(source, '\n') + 1);
    // The pointer now refers to es, which has to stay alive until glShaderSource has copied the
    // text.
    source = es.c_str();
#endif
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero filling keeps the log a valid string even if GL writes nothing; longer logs are cut
        // at 2047 characters.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Shaders still attached are only marked for deletion here and go away together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace kiln
