/*
 * Feeds one running hash in a fixed order: clock, level and coins, the scene objects, then the
 * brick stacks. `Hasher` writes into the caller's `Fnv1a` and numbers objects as `Object` walks
 * them; `Stacks` looks those numbers up, so it has to run after the roots have been walked.
 * Changing this order changes the result for the same state.
 */
#include "game/replay/StateHash.h"

#include "kiln/core/Format.h"

#include <unordered_map>

#include "game/authoring/CoinBank.h"
#include "game/bricks/Brick.h"
#include "game/inventory/Inventory.h"
#include "game/spine/SaveGameManager.h"
#include "kiln/core/Fnv1a.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/ui/Canvas.h"

namespace {

class Hasher {
public:
    explicit Hasher(kiln::Fnv1a& h) : hash(h) {}

    void Object(const kiln::SceneObject& object) {
        // Leaves out the whole subtree, since the children are reached only through this call.
        if (object.GetComponent<kiln::Canvas>()) return;
        // The size is read before the insertion, so the first object gets 0 and the next 1.
        ordinal.emplace(&object, ordinal.size());
        hash.Text(object.Name());
        hash.Value(object.ActiveSelf());
        const kiln::Transform& t = object.GetTransform();
        const kiln::Vec3 p = t.Position();
        const kiln::Quat q = t.Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.Value(f);
        for (const auto& child : object.Children()) Object(*child);
    }

    /// Stacks after all objects, so each brick is named by its place in the walk.
    void Stacks(const kiln::World& world) {
        for (kiln::Component* c : world.AllComponents()) {
            const auto* stack = dynamic_cast<const Inventory<Brick>*>(c);
            if (!stack) continue;
            auto at = ordinal.find(&stack->Owner());
            if (at == ordinal.end()) continue;  // a template, or under the canvas
            hash.Value(at->second);
            hash.Value(stack->Count());
            for (const Brick* brick : stack->Items()) {
                auto b = ordinal.find(&brick->Owner());
                // The largest `size_t` marks a brick outside the walk; no ordinal reaches it.
                hash.Value(b == ordinal.end() ? std::size_t(-1) : b->second);
            }
        }
    }

private:
    kiln::Fnv1a& hash;
    // Addresses serve only as keys and are never hashed, as they can differ between runs.
    std::unordered_map<const kiln::SceneObject*, std::size_t> ordinal;
};

}  // namespace

std::uint64_t StateHash(const kiln::World& world) {
    kiln::Fnv1a hash;
    const kiln::Clock& clock = world.GetClock();
    hash.Value(clock.FrameCount());
    hash.Value(clock.Time());
    int level = 0, coins = 0;
    for (kiln::Component* c : world.AllComponents()) {
        // Without a manager the level stays 0; with several, the last one listed counts.
        if (const auto* save = dynamic_cast<const SaveGameManager*>(c)) level = save->Level();
        if (const auto* bank = dynamic_cast<const CoinBank*>(c)) coins = bank->Coins();
    }
    hash.Value(level);
    hash.Value(coins);

    Hasher walk(hash);
    auto& w = const_cast<kiln::World&>(world);
    for (const auto& scene : w.LoadedScenes())
        for (const auto& root : scene->Roots()) walk.Object(*root);
    for (const auto& root : w.SurvivingScene().Roots()) walk.Object(*root);
    walk.Stacks(world);
    return hash.Result();
}

std::string StateHashText(std::uint64_t hash) {
    return fmt::format("{:016x}", hash);
}
