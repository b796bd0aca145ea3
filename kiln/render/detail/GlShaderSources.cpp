#include "kiln/render/detail/GlShaderSources.h"

namespace kiln {

// Instanced, lit meshes. With uOutline > 0 each vertex is pushed outwards on the screen by that
// many pixels (the outline's rim), measured along the direction from the mesh's centre.
const char* const MeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec2 iMark;  // mark, its radius in mesh units
uniform mat4 uViewProjection;
uniform float uOutline;
uniform vec2 uViewport;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vLocal;
out float vLocalUp;
flat out int vMark;
out float vMarkRadius;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vColor = iColor;
    vLocal = aPosition;
    vLocalUp = aNormal.y;
    vMark = int(iMark.x + 0.5);
    vMarkRadius = max(iMark.y, 1e-3);
    vec4 clip = uViewProjection * world;
    if (uOutline > 0.0) {
        vec3 out_ = mat3(model) * aPosition;
        vec4 dclip = uViewProjection * vec4(out_, 0.0);
        vec2 d = dclip.xy - clip.xy / clip.w * dclip.w;
        float len = length(d);
        if (len > 1e-8) clip.xy += d / len * uOutline * 2.0 / uViewport * clip.w;
    }
    gl_Position = clip;
}
)";

// Lit surfaces: the sun's diffuse light, an ambient that is a little darker on surfaces facing
// sideways and down (so edges and undersides read), and a small highlight that makes round studs
// look round. Surfaces facing up in their own mesh may carry a mark: a shape centred on the
// mesh's origin that tells colours apart without seeing them (see `SurfaceMark`).
const char* const MeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vLocal;
in float vLocalUp;
flat in int vMark;
in float vMarkRadius;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uUnlit;
uniform int uChecker;
uniform int uMarks;
out vec4 fragColor;

// Whether the point p (in mark radii from the centre) lies inside mark m.
bool InMark(int m, vec2 p) {
    vec2 a = abs(p);
    if (m == 1) return length(p) < 1.0;                                   // circle
    if (m == 2) return max(a.x, a.y) < 0.8;                               // square
    if (m == 3) return p.y > -0.7 && a.x * 1.732 + p.y < 1.0;             // triangle
    if (m == 4) return max(a.x, a.y) < 0.9 && abs(a.x - a.y) < 0.42;      // cross
    if (m == 5) return a.x + a.y < 1.05;                                  // diamond
    if (m == 6) return length(p) < 1.0 && length(p) > 0.55;               // ring
    return false;
}

void main() {
    vec4 c = vColor;
    if (uMarks == 1 && vMark > 0 && vLocalUp > 0.9 && InMark(vMark, vLocal.xz / vMarkRadius)) {
        float luminance = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = luminance > 0.45 ? c.rgb * 0.3 : mix(c.rgb, vec3(1.0), 0.7);
    }
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        float sky = 0.8 + 0.2 * max(n.y, 0.0) + 0.1 * min(n.y, 0.0);
        vec3 lit = c.rgb * (uAmbient * sky + uLightColor * diffuse);
        if (uChecker == 0 && diffuse > 0.0) {
            vec3 h = normalize(normalize(uCameraPosition - vWorld) - uLightDirection);
            lit += uLightColor * 0.3 * pow(max(dot(n, h), 0.0), 40.0);
        }
        c.rgb = lit;
    }
    if (uChecker == 1) {
        float k = mod(floor(vWorld.x) + floor(vWorld.z), 2.0);
        c.rgb *= k < 0.5 ? 1.0 : 0.93;
    }
    fragColor = c;
}
)";

// Textured, coloured triangles and lines: world sprites and texts, debug lines, the UI.
const char* const QuadVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* const QuadFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
    if (fragColor.a <= 0.002) discard;
}
)";

// Soft shadow patches on the ground: a rounded rectangle whose rim fades out.
const char* const ShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const ShadowFragmentShader = R"(#version 330 core
in vec2 vLocal;
in vec4 vShape;  // half size x, half size z, softness, opacity
uniform int uCore;  // 1: the dark middle of each patch, 0: its faint rim
out vec4 fragColor;
void main() {
    float corner = 0.5 * min(vShape.x, vShape.y);
    vec2 inner = max(vShape.xy - vec2(corner), vec2(0.0));
    float d = length(max(abs(vLocal) - inner, vec2(0.0))) - corner;
    float a = vShape.w * (1.0 - smoothstep(-vShape.z, vShape.z, d));
    if (a < 0.004 || (uCore == 1) != (a >= 0.5 * vShape.w)) discard;
    fragColor = vec4(0.02, 0.03, 0.08, a);
}
)";

// Instanced particles: each instance is a quad of its size around its centre, turned to face
// the camera (along the camera's right and up axes), drawn as a soft round spot.
const char* const ParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = iColor;
    vec3 world = iCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentreSize.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const ParticleFragmentShader = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace kiln
