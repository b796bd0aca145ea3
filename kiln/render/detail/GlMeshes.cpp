// Meshes on the GPU: built from MeshBuilder on first use, drawn a batch an instanced call.

#include "kiln/render/detail/GlBackendImpl.h"

#include "kiln/render/MeshBuilder.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace kiln {

// Searches the list by key, so a mesh is built once per distinct key. The returned reference
// points into the `meshes` vector: a later call that adds a mesh may move the elements, so don't
// hold it across calls.
gl::GpuMesh& GlBackend::Impl::Mesh(const MeshKey& key) {
    for (gl::GpuMesh& m : meshes)
        if (m.key == key) return m;
    MeshData data = BuildMesh(key);
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        Vec3 p = data.positions[i], n = data.normals[i];
        // Six floats a vertex, position then normal, matching the stride and the offset of three
        // floats set below.
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    gl::GpuMesh m;
    m.key = key;
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &m.indices);
    // The vertex array records this binding, so it must be bound here; DrawBatch then only binds
    // the vertex array to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Every mesh reads its instances from the one shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Attributes 2 to 7 cover one instance: four matrix columns and the colour as five groups of 4
    // floats, then mark and radius as a group of 2. The last starts at float 20 and ends at 22,
    // which is InstanceFloats. A change to that layout must be made here and in DrawBatch. The
    // pointers keep the buffer bound at this moment, hence the bind just before.
    for (int c = 0; c < 6; ++c) {
        glEnableVertexAttribArray(2 + c);
        glVertexAttribPointer(2 + c, c < 5 ? 4 : 2, GL_FLOAT, GL_FALSE, gl::InstanceFloats * sizeof(float),
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(2 + c, 1);
    }
    // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    meshes.push_back(m);
    return meshes.back();
}

void GlBackend::Impl::DrawBatch(const MeshBatch& b, const CameraPass& pass, float outline) {
    if (b.instances.empty()) return;
    gl::GpuMesh& mesh = Mesh(b.mesh);
    // Sized exactly for the batch: 3 instances take 66 floats. The vector is reused between
    // batches to save allocations.
    instanceData.resize(b.instances.size() * gl::InstanceFloats);
    float* out = instanceData.data();
    for (const MeshInstance& inst : b.instances) {
        // glm stores matrices column by column, the order the four column attributes read.
        std::copy_n(glm::value_ptr(inst.model), 16, out);
        out[16] = inst.color.r;
        out[17] = inst.color.g;
        out[18] = inst.color.b;
        out[19] = inst.color.a;
        out[20] = static_cast<float>(inst.mark);
        out[21] = inst.markRadius;
        out += gl::InstanceFloats;
    }
    glUseProgram(meshProgram);
    Mat4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1f(uOutline, outline);
    glUniform2f(uViewport, viewport.x, viewport.y);
    Vec3 light =
        Vec3(pass.lighting.color.r, pass.lighting.color.g, pass.lighting.color.b) * pass.lighting.intensity;
    glUniform3f(uLightDirection, pass.lighting.direction.x, pass.lighting.direction.y,
                pass.lighting.direction.z);
    glUniform3f(uLightColor, light.x, light.y, light.z);
    glUniform3f(uAmbient, pass.lighting.ambient.r, pass.lighting.ambient.g, pass.lighting.ambient.b);
    glUniform3f(uCameraPosition, pass.position.x, pass.position.y, pass.position.z);
    // An outline above 0 turns marks and checker off and unlit on, which leaves the flat colour of
    // the rim.
    glUniform1i(uMarks, pass.marksVisible && outline <= 0 ? 1 : 0);
    glUniform1i(uUnlit, b.unlit || outline > 0 ? 1 : 0);
    glUniform1i(uChecker, b.mesh.kind == MeshKind::Ground && outline <= 0 ? 1 : 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Replaces the buffer's contents but keeps its name, so the pointers recorded in the vertex
    // arrays stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                 instanceData.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++drawCalls;
}

}  // namespace kiln
