#pragma once
/// The OpenGL back-end's GLSL sources, written for GLSL 3.30 core. Each starts with its
/// `#version` line on a line of its own, so the browser build can swap it for GLSL ES 3.00
/// (`LinkProgram`). What each pair draws is told beside its source.

namespace kiln {

extern const char* const MeshVertexShader;
extern const char* const MeshFragmentShader;
extern const char* const QuadVertexShader;
extern const char* const QuadFragmentShader;
extern const char* const ShadowVertexShader;
extern const char* const ShadowFragmentShader;
extern const char* const ParticleVertexShader;
extern const char* const ParticleFragmentShader;

}  // namespace kiln
