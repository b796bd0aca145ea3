// The id count table against a standard map, through growth and deletions that shift probe runs.

#include "game/inventory/IdCounts.h"

#include "kiln/core/Random.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(IdCounts, AgreesWithAMapUnderRandomAddsAndRemovals) {
    kiln::RandomGenerator random(17);
    IdCounts table;
    std::map<std::uint64_t, int> expected;
    for (int step = 0; step < 20000; ++step) {
        // Ids close together (as objects get them) and a few far apart, including 0.
        std::uint64_t id = random.Next(0, 10) == 0 ? static_cast<std::uint64_t>(random.Next()) << 20
                                                   : static_cast<std::uint64_t>(random.Next(0, 600));
        if (random.Next(0, 3) > 0) {
            EXPECT_EQ(table.Add(id), ++expected[id]);
        } else {
            auto it = expected.find(id);
            int left = it == expected.end() ? 0 : --it->second;
            if (it != expected.end() && left == 0) expected.erase(it);
            ASSERT_EQ(table.Remove(id), left) << "step " << step;
        }
        ASSERT_EQ(table.Size(), expected.size());
        if (step % 97 != 0) continue;
        for (std::uint64_t probe = 0; probe < 600; ++probe) {
            ASSERT_EQ(table.Contains(probe), expected.count(probe) > 0)
                << "id " << probe << ", step " << step;
        }
    }
}

}  // namespace
