#pragma once
/// `detail::RecordArray<T>`: the physics world's mirror records, private to kiln_physics. Records
/// never move once made (Bullet holds pointers to them) and sit in large contiguous chunks, so
/// the step's pass over thousands of resting colliders reads memory in order. A chunk's records
/// are made one by one as they are asked for: the rest of a new chunk is never written, so its
/// pages cost no memory until records come to fill them.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kiln::detail {

template <class T, std::size_t ChunkSize = 1024>
class RecordArray {
public:
    RecordArray() = default;
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;
    ~RecordArray() {
        for (std::size_t i = 0; i < count; ++i) std::destroy_at(&(*this)[i]);
    }

    std::size_t size() const { return count; }
    T& operator[](std::size_t i) { return *At(i); }
    const T& operator[](std::size_t i) const { return *At(i); }
    /// A new default-made record at the end.
    T& emplace_back() {
        if (count == chunks.size() * ChunkSize)
            chunks.push_back(Chunk(std::allocator<Slot>().allocate(ChunkSize)));
        Slot& slot = chunks[count / ChunkSize][count % ChunkSize];
        T* made = std::construct_at(reinterpret_cast<T*>(slot.bytes));
        ++count;
        return *made;
    }

    template <class F>
    void ForEach(F&& f) {
        for (std::size_t i = 0; i < count; ++i) f((*this)[i]);
    }

private:
    /// Room for one record, left unwritten until it is made.
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };

    T* At(std::size_t i) const {
        return std::launder(reinterpret_cast<T*>(chunks[i / ChunkSize][i % ChunkSize].bytes));
    }

    /// A chunk's room comes from the allocator unwritten (the web build's library has no
    /// `make_unique_for_overwrite`).
    struct FreeChunk {
        void operator()(Slot* p) const { std::allocator<Slot>().deallocate(p, ChunkSize); }
    };
    using Chunk = std::unique_ptr<Slot[], FreeChunk>;

    std::vector<Chunk> chunks;
    std::size_t count = 0;
};

}  // namespace kiln::detail
