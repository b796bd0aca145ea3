// ObjectPool: objects and components live in blocks of the World's pool, reused once the last
// shared_ptr and the last Ref to an object are gone, and valid after the World.

#include "CoreFixture.h"

#include "kiln/core/ObjectPool.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kiln::test {
namespace {

class Counter : public Component {
    KILN_OBJECT(Counter, Component)
public:
    int value = 0;
};

TEST_F(CoreTest, ADestroyedComponentsBlockIsReusedOnlyWhenNoRefNamesItAnyMore) {
    Counter& first = world.CreateObject("a").AddComponent<Counter>();
    const void* block = &first;
    Ref<Counter> ref(&first);
    Destroy(&first.Owner());
    RunFrames(1);
    ASSERT_TRUE(ref.IsNone());

    // The Ref keeps the control block, so its memory is not handed out again.
    Counter& second = world.CreateObject("b").AddComponent<Counter>();
    EXPECT_NE(static_cast<const void*>(&second), block);
    EXPECT_TRUE(ref.IsNone());

    ref = nullptr;
    Counter& third = world.CreateObject("c").AddComponent<Counter>();
    EXPECT_EQ(static_cast<const void*>(&third), block) << "the freed block is the next of its size";
    EXPECT_EQ(third.value, 0);
    EXPECT_EQ(third.Name(), "c");
}

TEST(ObjectPool, ObjectsKeptPastTheirWorldStayUsableAndFreeTheirShelfLast) {
    std::shared_ptr<Component> kept;
    Ref<Counter> ref;
    {
        World w(1);
        SceneObject& o = w.CreateObject("kept");
        Counter& c = o.AddComponent<Counter>();
        c.value = 41;
        kept = o.Components().back();
        ref = Ref<Counter>(&c);
        // A second object of the same size shares the shelf and goes with the World.
        w.CreateObject("other").AddComponent<Counter>().value = 7;
    }
    ASSERT_EQ(World::Current(), nullptr);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->value, 41);
    ++ref->value;
    EXPECT_EQ(static_cast<Counter&>(*kept).value, 42);

    // With no World, objects come from the general heap.
    auto loose = MakeObject<Counter>();
    loose->value = 3;
    kept.reset();
    EXPECT_TRUE(ref.IsNone());
    ref = Ref<Counter>(loose);
    ref = nullptr;  // the orphaned shelf's last block: the shelf frees itself (ASan checks)
    EXPECT_EQ(loose->value, 3);
}

TEST(ObjectPool, BlocksOfEverySizeAreAlignedApartAndReused) {
    ObjectPool pool;
    std::vector<std::size_t> sizes;
    for (std::size_t size = 1; size <= ObjectPool::LargestBlock; size += 7) sizes.push_back(size);
    // Enough of one size to need a second chunk of it.
    sizes.insert(sizes.end(), ObjectPool::ChunkBytes / 64 + 1, 64);
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto* p = static_cast<unsigned char*>(pool.Allocate(sizes[i]));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % ObjectPool::Granule, 0u) << sizes[i];
        std::memset(p, static_cast<int>(i & 0xff), sizes[i]);
        blocks.push_back(p);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        bool intact = true;
        for (std::size_t b = 0; b < sizes[i]; ++b) intact = intact && blocks[i][b] == (i & 0xff);
        EXPECT_TRUE(intact) << "block " << i << " of " << sizes[i] << " bytes was written over";
    }
    const std::size_t chunks = pool.ChunkCount();
    EXPECT_GT(chunks, 1u);
    for (unsigned char* p : blocks) ObjectPool::Free(p);
    // The same demand again is met from the freed blocks.
    std::vector<void*> again;
    for (std::size_t size : sizes) again.push_back(pool.Allocate(size));
    EXPECT_EQ(pool.ChunkCount(), chunks);
    for (void* p : again) ObjectPool::Free(p);
}

}  // namespace
}  // namespace kiln::test
