#pragma once
/// `detail::RecordArray<T>`: the physics world's mirror records, private to kiln_physics. Records
/// never move once made (Bullet holds pointers to them) and sit in large contiguous chunks, so
/// the step's pass over thousands of resting colliders reads memory in order.

#include <cstddef>
#include <memory>
#include <vector>

namespace kiln::detail {

template <class T, std::size_t ChunkSize = 1024>
class RecordArray {
public:
    std::size_t size() const { return count; }
    T& operator[](std::size_t i) { return chunks[i / ChunkSize][i % ChunkSize]; }
    const T& operator[](std::size_t i) const { return chunks[i / ChunkSize][i % ChunkSize]; }
    /// A new default-made record at the end.
    T& emplace_back() {
        if (count == chunks.size() * ChunkSize) chunks.push_back(std::make_unique<T[]>(ChunkSize));
        return (*this)[count++];
    }

    template <class F>
    void ForEach(F&& f) {
        for (std::size_t i = 0; i < count; ++i) f((*this)[i]);
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks;
    std::size_t count = 0;
};

}  // namespace kiln::detail
