#include "kiln/core/ObjectPool.h"

#include "kiln/core/World.h"

#include <cstdint>
#include <new>
#include <vector>

namespace kiln {

/// The blocks of one size: a list of freed ones (linked through the blocks themselves) and
/// the untouched end of the newest chunk.
struct ObjectPool::Shelf {
    explicit Shelf(std::size_t size) : blockSize(size) {}
    ~Shelf() {
        for (void* c : chunks) ::operator delete (c, std::align_val_t{ChunkBytes});
    }
    Shelf(const Shelf&) = delete;
    Shelf& operator=(const Shelf&) = delete;

    std::size_t blockSize;
    void* freed = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::vector<void*> chunks;
    std::size_t out = 0;  ///< blocks given and not yet back
    bool orphaned = false;  ///< its pool is gone: the last block back frees it
};

/// What a chunk begins with; its blocks follow. The size keeps the first block aligned.
struct alignas(ObjectPool::Granule) ObjectPool::ChunkHead {
    Shelf* shelf;
};

ObjectPool::~ObjectPool() {
    for (Shelf*& s : shelves) {
        if (!s) continue;
        if (s->out == 0)
            delete s;
        else
            s->orphaned = true;
        s = nullptr;
    }
}

ObjectPool* ObjectPool::Current() {
    World* w = World::Current();
    return w ? &w->Pool() : nullptr;
}

void* ObjectPool::Allocate(std::size_t bytes) {
    const std::size_t index = (bytes + Granule - 1) / Granule - 1;
    Shelf*& s = shelves[index];
    if (!s) s = new Shelf((index + 1) * Granule);
    ++s->out;
    if (s->freed) {
        void* block = s->freed;
        s->freed = *static_cast<void**>(block);
        return block;
    }
    if (s->end - s->next < static_cast<std::ptrdiff_t>(s->blockSize)) {
        void* chunk = ::operator new (ChunkBytes, std::align_val_t{ChunkBytes});
        s->chunks.push_back(chunk);
        static_cast<ChunkHead*>(chunk)->shelf = s;
        s->next = static_cast<char*>(chunk) + sizeof(ChunkHead);
        s->end = static_cast<char*>(chunk) + ChunkBytes;
    }
    void* block = s->next;
    s->next += s->blockSize;
    return block;
}

void ObjectPool::Free(void* block) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    auto* head = reinterpret_cast<ChunkHead*>(address & ~(std::uintptr_t{ChunkBytes} - 1));
    Shelf* s = head->shelf;
    *static_cast<void**>(block) = s->freed;
    s->freed = block;
    if (--s->out == 0 && s->orphaned) delete s;
}

std::size_t ObjectPool::ChunkCount() const {
    std::size_t n = 0;
    for (const Shelf* s : shelves)
        if (s) n += s->chunks.size();
    return n;
}

}  // namespace kiln
