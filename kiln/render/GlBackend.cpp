// Making the OpenGL back-end (programs, buffers, vertex layouts) and drawing a frame; each step
// of the drawing is in a file of its own (detail/GlBackendImpl.h lists them).

#include "kiln/render/GlBackend.h"

#include "kiln/render/FontAtlas.h"
#include "kiln/render/detail/GlBackendImpl.h"
#include "kiln/render/detail/GlProgram.h"
#include "kiln/render/detail/GlShaderSources.h"

#include <cstddef>

namespace kiln {

// The GL context must still be current here. This also runs when `Create` gives up halfway; GL
// ignores deletes of the name 0, so a handle that was not made yet has to be 0.
GlBackend::Impl::~Impl() {
    for (gl::GpuMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [name, t] : textures)
        if (t.id) glDeleteTextures(1, &t.id);
    for (auto& [picture, drawn] : drawnTextures) glDeleteTextures(1, &drawn.texture.id);
    glDeleteTextures(1, &fontTexture);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &shadowBuffer);
    glDeleteVertexArrays(1, &shadowVao);
    glDeleteProgram(shadowProgram);
    glDeleteBuffers(1, &particleCorners);
    glDeleteVertexArrays(1, &particleVao);
    glDeleteProgram(particleProgram);
    glDeleteProgram(meshProgram);
    glDeleteProgram(quadProgram);
}

// GL objects are made in `Create`, which can report a failure through its result; a constructor
// has no return value for that.
GlBackend::GlBackend() : impl(std::make_unique<Impl>()) {}

// Defined here, where `Impl` is a complete type, as `std::unique_ptr` needs in order to delete it.
GlBackend::~GlBackend() = default;

// Needs a current GL context. The cheap checks (version, font path) come first, then the font, the
// programs, the vertex layouts and last the atlas texture, which needs the loaded font. A failed
// step returns null.
std::unique_ptr<GlBackend> GlBackend::Create(const GlBackendOptions& options, std::string& error) {
#ifndef __EMSCRIPTEN__  // WebGL 2 is asked for by the browser window
    // epoxy gives the version as major × 10 + minor, so 3.3 is 33; a 3.2 context gives 32 and is
    // reported as "3.2".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the context gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
#endif
    std::filesystem::path fontFile =
        options.fontFile.empty() ? FontAtlas::FindDefaultFont() : options.fontFile;
    if (fontFile.empty()) {
        error =
            "no font: DejaVuSans.ttf is not in /usr/share/fonts/truetype/dejavu/ (package fonts-dejavu-core) "
            "and "
            "BRICKWORKS_FONT is not set";
        return nullptr;
    }
    // Owned from here on, so each early return below also frees the GL objects made so far.
    std::unique_ptr<GlBackend> backend(new GlBackend());
    Impl& g = *backend->impl;
    g.options = options;
    g.font = FontAtlas::Load(fontFile, error);
    if (!g.font) return nullptr;
    g.meshProgram = LinkProgram(MeshVertexShader, MeshFragmentShader, error);
    if (!g.meshProgram) return nullptr;
    g.quadProgram = LinkProgram(QuadVertexShader, QuadFragmentShader, error);
    if (!g.quadProgram) return nullptr;
    g.particleProgram = LinkProgram(ParticleVertexShader, ParticleFragmentShader, error);
    if (!g.particleProgram) return nullptr;
    // Locations stay fixed until a program is linked again, so one lookup is enough. A name the
    // linked program does not use gives -1, which the `glUniform` calls silently ignore.
    g.uParticleViewProjection = glGetUniformLocation(g.particleProgram, "uViewProjection");
    g.uParticleRight = glGetUniformLocation(g.particleProgram, "uRight");
    g.uParticleUp = glGetUniformLocation(g.particleProgram, "uUp");
    g.uViewProjection = glGetUniformLocation(g.meshProgram, "uViewProjection");
    g.uOutline = glGetUniformLocation(g.meshProgram, "uOutline");
    g.uViewport = glGetUniformLocation(g.meshProgram, "uViewport");
    g.uLightDirection = glGetUniformLocation(g.meshProgram, "uLightDirection");
    g.uLightColor = glGetUniformLocation(g.meshProgram, "uLightColor");
    g.uAmbient = glGetUniformLocation(g.meshProgram, "uAmbient");
    g.uUnlit = glGetUniformLocation(g.meshProgram, "uUnlit");
    g.uChecker = glGetUniformLocation(g.meshProgram, "uChecker");
    g.uCameraPosition = glGetUniformLocation(g.meshProgram, "uCameraPosition");
    g.uMarks = glGetUniformLocation(g.meshProgram, "uMarks");
    g.shadowProgram = LinkProgram(ShadowVertexShader, ShadowFragmentShader, error);
    if (!g.shadowProgram) return nullptr;
    g.uShadowViewProjection = glGetUniformLocation(g.shadowProgram, "uViewProjection");
    g.uShadowCore = glGetUniformLocation(g.shadowProgram, "uCore");
    g.uTransform = glGetUniformLocation(g.quadProgram, "uTransform");
    g.uTexture = glGetUniformLocation(g.quadProgram, "uTexture");
    // `glUniform1i` writes to the program in use, so this must come first. The program keeps the
    // value, leaving its sampler on texture unit 0.
    glUseProgram(g.quadProgram);
    glUniform1i(g.uTexture, 0);

    glGenBuffers(1, &g.instanceBuffer);
    glGenVertexArrays(1, &g.quadVao);
    glBindVertexArray(g.quadVao);
    glGenBuffers(1, &g.quadBuffer);
    // Each `glVertexAttribPointer` call stores the buffer bound at that moment in the bound vertex
    // array, so both binds must come before the pointers.
    glBindBuffer(GL_ARRAY_BUFFER, g.quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gl::QuadVertex),
                          reinterpret_cast<void*>(offsetof(gl::QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(gl::QuadVertex),
                          reinterpret_cast<void*>(offsetof(gl::QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(gl::QuadVertex),
                          reinterpret_cast<void*>(offsetof(gl::QuadVertex, color)));
    glGenVertexArrays(1, &g.shadowVao);
    glBindVertexArray(g.shadowVao);
    glGenBuffers(1, &g.shadowBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.shadowBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gl::ShadowVertex),
                          reinterpret_cast<void*>(offsetof(gl::ShadowVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(gl::ShadowVertex),
                          reinterpret_cast<void*>(offsetof(gl::ShadowVertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(gl::ShadowVertex),
                          reinterpret_cast<void*>(offsetof(gl::ShadowVertex, shape)));
    // Unbound so that later attribute calls cannot change the shadow layout by accident.
    glBindVertexArray(0);

    // Particles: six corners of a unit quad per instance, the instance data from the shared buffer.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &g.particleVao);
    glBindVertexArray(g.particleVao);
    glGenBuffers(1, &g.particleCorners);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleCorners);
    // Twelve floats are six corners of x and y, two triangles. They are uploaded once, since only
    // the instance data differs between particles.
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Changing the bound buffer leaves attribute 0 on the corner buffer, because its pointer call
    // has already stored that one.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, gl::ParticleFloats * sizeof(float), nullptr);
    // A divisor of 1 moves the attribute on once per instance. Without it, the six corners of one
    // quad would each read a different particle's data.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    // The second group of four floats starts 16 bytes into each instance, right after the first.
    // `ParticleFloats` is the stride, so whoever fills the buffer must keep this order and
    // spacing.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, gl::ParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    glGenTextures(1, &g.fontTexture);
    glBindTexture(GL_TEXTURE_2D, g.fontTexture);
    // The atlas rows come bottom row first, the order GL expects, so they need no flip.
    gl::UploadMipmapped({g.font->Width(), g.font->Height(), g.font->Pixels()});
    // Rows read back get no padding between them, matching the buffer size that `ReadPixels` works
    // out.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return backend;
}

// Draws the cameras in list order, so a later one can paint over an earlier one, and then the UI
// on top. The call counter restarts here, so it covers one frame.
void GlBackend::DrawFrame(const FrameDrawList& list) {
    Impl& g = *impl;
    g.drawCalls = 0;
    // `glClear` obeys the scissor box and the depth and colour masks. State left over from earlier
    // drawing would otherwise keep parts of the old frame.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, list.width, list.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (const CameraPass& pass : list.cameras) g.DrawCamera(pass);
    g.DrawUi(list);
}

int GlBackend::LastDrawCalls() const {
    return impl->drawCalls;
}

// Reads from the bottom-left corner of the bound read framebuffer, bottom row first. For a window,
// call it after `DrawFrame` and before the buffers are swapped, since a swap may leave the back
// buffer undefined.
ImagePixels GlBackend::ReadPixels(int width, int height) const {
    ImagePixels img;
    img.width = width;
    img.height = height;
    // The cast comes first so that the whole product is worked out in `size_t`; 540 × 960 takes
    // 2,073,600 bytes.
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
}

std::string GlBackend::Description() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // `glGetString` returns null on an error, and a `std::string` must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " (" + str(GL_VERSION) + ")";
}

}  // namespace kiln
