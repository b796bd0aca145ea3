#pragma once
/// `ObjectPool`: the memory the World's objects and components are made in.
///
/// A busy yard holds thousands of bricks, each a scene object with five components, each made
/// with its shared_ptr control block in one allocation. The general heap puts a size word in
/// front of every block and rounds it up to 16 bytes; the pool keeps blocks of each size (in
/// steps of 8 bytes) side by side in large chunks, with nothing in between, and a freed block
/// is reused by the next object of that size.
///
/// Each chunk begins with a pointer to its shelf (the blocks of one size), so a block goes
/// back without knowing its pool. A block is given back when its control block goes: after
/// the last shared_ptr and the last Ref (weak_ptr) to the object, which may be after its
/// World is gone. The pool dies with the World, but a shelf with blocks still out stays until
/// the last of them comes back, and then frees itself.

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace kiln {

class ObjectPool {
public:
    /// Block sizes are multiples of this, and blocks are aligned to it.
    static constexpr std::size_t Granule = 8;
    /// Larger blocks come from the general heap.
    static constexpr std::size_t LargestBlock = 512;
    /// Each shelf takes memory from the system in chunks of this many bytes (aligned to it).
    static constexpr std::size_t ChunkBytes = 32 * 1024;

    ObjectPool() = default;
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The current World's pool, or nullptr when no World exists.
    static ObjectPool* Current();

    /// A block of at least `bytes` (1..LargestBlock), aligned to `Granule`.
    void* Allocate(std::size_t bytes);
    /// Gives back a block `Allocate` gave, of any pool, living or gone.
    static void Free(void* block) noexcept;

    /// Chunks taken from the system so far (for tests).
    std::size_t ChunkCount() const;

private:
    struct Shelf;
    struct ChunkHead;
    std::array<Shelf*, LargestBlock / Granule> shelves{};
};

namespace detail {

/// The allocator `MakeObject` hands to std::allocate_shared. It holds no state, so the control
/// block grows by nothing: it allocates from the current World's pool and frees through the
/// block's chunk.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::Current()->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ObjectPool::Free(p); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

/// Whether a T and its control block fit a pool block (the control block adds two counts and
/// a vtable pointer; the margin allows for more).
template <class T>
inline constexpr bool Poolable = alignof(T) <= ObjectPool::Granule &&
                                 sizeof(T) + 4 * sizeof(void*) <= ObjectPool::LargestBlock;

}  // namespace detail

/// `std::make_shared<T>(args...)`, made in the current World's pool when there is a World
/// and T fits its blocks.
template <class T, class... Args>
std::shared_ptr<T> MakeObject(Args&&... args) {
    if constexpr (detail::Poolable<T>) {
        if (ObjectPool::Current())
            return std::allocate_shared<T>(detail::PoolAllocator<T>(), std::forward<Args>(args)...);
    }
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace kiln
