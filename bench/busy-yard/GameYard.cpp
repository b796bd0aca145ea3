#include "bench/busy-yard/GameYard.h"

#include "game/boot/Boot.h"
#include "game/bricks/Brick.h"
#include "game/level/Level.h"
#include "game/machines/MachineConverterChop.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "game/player/PlayerInventory.h"
#include "game/spine/LevelMode.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <algorithm>
#include <vector>

namespace busyyard {

using kiln::Vec3;

constexpr float Step = 1.0f / 60.0f;
/// The feeder keeps this many bricks on each machine's input stack.
constexpr int InputStock = 6;
/// The yard is made of blocks of 10 × 10 producers with 20 machines beside them, so a larger
/// yard is more of the same work rather than longer flights across it.
constexpr int BlockSide = 10;
constexpr std::size_t ProducersPerBlock = BlockSide * BlockSide, MachinesPerBlock = 20;
/// One block's extent with its machines, and the gap to the next.
constexpr float BlockPitchX = 6 * BlockSide + 15, BlockPitchZ = 6 * BlockSide + 35;

/// Advances `phase` by a frame; true (and one period taken off) once 0.1 s has gone by.
bool TenthOfASecondPassed(float& phase) {
    phase += Step / 0.1f;
    if (phase < 1) return false;
    phase -= 1;
    return true;
}

/// Every 0.1 s hands each machine whose input runs low the top brick of a producer of its own
/// block, the producers taken in turn, flying it over as the player's hand-over does.
class GameYardFeeder : public kiln::Component {
    KILN_OBJECT(GameYardFeeder, kiln::Component)
public:
    /// Block by block: the block's producers, then its machines.
    std::vector<Producer*> producers;
    std::vector<MachineConverterChop*> machines;

protected:
    void Update() override {
        if (!TenthOfASecondPassed(phase)) return;
        for (std::size_t m = 0; m < machines.size(); ++m) {
            MachineInventory* input = machines[m]->inputInventory.Get();
            if (input->Count() >= InputStock) continue;
            const std::size_t block = m / MachinesPerBlock, inBlock = m % MachinesPerBlock;
            Producer* producer =
                producers[block * ProducersPerBlock + (inBlock * 5 + round) % ProducersPerBlock];
            Brick* brick = nullptr;
            if (!producer->outputInventory->TryRemoveTopItem(brick)) continue;
            input->AddItem(*brick, PlayerInventory::HandOver(kiln::Ref<Brick>(brick),
                                                             kiln::Ref<Inventory<Brick>>(input)));
        }
        ++round;
    }

private:
    float phase = 0;
    std::size_t round = 0;
};

/// Every 0.1 s takes the top half off each machine's output stack and destroys it.
class GameYardSink : public kiln::Component {
    KILN_OBJECT(GameYardSink, kiln::Component)
public:
    std::vector<MachineConverterChop*> machines;

protected:
    void Update() override {
        if (!TenthOfASecondPassed(phase)) return;
        for (MachineConverterChop* machine : machines) {
            Brick* half = nullptr;
            if (machine->outputInventory->TryRemoveTopItem(half)) kiln::Destroy(&half->Owner());
        }
    }

private:
    float phase = 0;
};

struct GameYardParts {
    kiln::World world{1};
    kiln::ClassRegistry registry;
    std::unique_ptr<kiln::ContentStore> store;
    kiln::SceneObject* level = nullptr;  ///< bricks are made under the level
    kiln::SceneObject* yard = nullptr;
    GameYardFeeder* feeder = nullptr;
    bool ready = false;
    struct Pose {
        Vec3 position, scale;
        kiln::Quat rotation;
        bool operator==(const Pose&) const = default;
    };
    /// By the brick's instance id, sorted. Its room is taken (and written) when the yard is
    /// made, so counting moves adds nothing to the memory figures.
    std::vector<std::pair<std::uint64_t, Pose>> noted;
};

namespace {

Level* CurrentLevel(kiln::World& world) {
    LevelMode* mode = world.FindFirst<LevelMode>();
    return mode ? mode->CurrentLevel() : nullptr;
}

}  // namespace

GameYard::GameYard(const std::filesystem::path& contentDir, const std::filesystem::path& saveDir, int grid)
    : parts(std::make_unique<GameYardParts>()) {
    GameYardParts& p = *parts;
    game::RegisterAll(p.registry);
    p.store = std::make_unique<kiln::ContentStore>(p.world, p.registry, contentDir);
    game::BootOptions boot;
    boot.saveDir = saveDir;
    if (!game::Boot(p.world, *p.store, boot)) return;
    for (int i = 0; i < 120 && !CurrentLevel(p.world); ++i) p.world.RunFrame(Step);
    Level* level = CurrentLevel(p.world);
    auto* producerFab = p.store->Template<Producer>("machines/Producer.json");
    auto* chopFab = p.store->Template<MachineConverterChop>("machines/ChopMachine.json");
    if (!level || !producerFab || !chopFab) {
        kiln::Log::Error(
            "busy-yard: the game did not build a level, or a producer or chop machine template is missing");
        return;
    }
    // The level's own objects go; the yard takes their place under the level.
    kiln::Transform& levelTransform = level->GetTransform();
    for (std::size_t i = 0; i < levelTransform.ChildCount(); ++i)
        kiln::Destroy(&levelTransform.GetChild(i).Owner());
    p.world.RunFrame(Step);

    p.level = &level->Owner();
    p.yard = &p.world.CreateObject("Busy Yard");
    p.yard->GetTransform().SetParent(&levelTransform, false);
    p.feeder = &p.yard->AddComponent<GameYardFeeder>();
    const int blocks = grid / BlockSide;
    for (int bz = 0; bz < blocks; ++bz) {
        for (int bx = 0; bx < blocks; ++bx) {
            const Vec3 origin{BlockPitchX * static_cast<float>(bx), 0, BlockPitchZ * static_cast<float>(bz)};
            for (int i = 0; i < BlockSide * BlockSide; ++i) {
                const Vec3 at = origin + Vec3{6.0f * static_cast<float>(i % BlockSide), 0,
                                              6.0f * static_cast<float>(i / BlockSide)};
                Producer& producer =
                    kiln::Instantiate(*producerFab, &p.yard->GetTransform(), at, kiln::QuatIdentity);
                producer.duration = 0.1f;
                producer.outputInventory->SetMax(50);
                p.feeder->producers.push_back(&producer);
            }
            // Two rows of ten machines in front of the block.
            for (std::size_t m = 0; m < MachinesPerBlock; ++m) {
                const Vec3 at = origin + Vec3{7.0f * static_cast<float>(m % 10), 0,
                                              -14.0f - 9.0f * static_cast<float>(m / 10)};
                MachineConverterChop& machine =
                    kiln::Instantiate(*chopFab, &p.yard->GetTransform(), at, kiln::QuatIdentity);
                machine.workDuration = 0.2f;
                p.feeder->machines.push_back(&machine);
            }
        }
    }
    p.yard->AddComponent<GameYardSink>().machines = p.feeder->machines;
    // Each producer keeps at most 50 bricks and a few on the way; the machines fewer.
    p.noted.resize(static_cast<std::size_t>(grid) * static_cast<std::size_t>(grid) * 64);
    p.noted.clear();
    p.ready = true;
}

GameYard::~GameYard() = default;

bool GameYard::Ready() const {
    return parts->ready;
}

void GameYard::RunFrame() {
    parts->world.RunFrame(Step);
}

YardCounts GameYard::Counts() const {
    YardCounts c;
    if (!parts->ready) return c;
    for (Producer* producer : parts->feeder->producers) {
        c.producerSettled += static_cast<std::size_t>(producer->outputInventory->StackCount());
        c.producerIncoming += static_cast<std::size_t>(producer->outputInventory->Count() -
                                                       producer->outputInventory->StackCount());
    }
    for (MachineConverterChop* machine : parts->feeder->machines) {
        c.inputSettled += static_cast<std::size_t>(machine->inputInventory->StackCount());
        c.outputSettled += static_cast<std::size_t>(machine->outputInventory->StackCount());
        c.outputIncoming += static_cast<std::size_t>(machine->outputInventory->Count() -
                                                     machine->outputInventory->StackCount());
    }
    for (Brick* brick : parts->level->GetComponentsInChildren<Brick>(true))
        if (!brick->Owner().IsDestroyed()) ++c.bricksLive;
    return c;
}

namespace {

template <class Visit>
void ForEachBrickPose(kiln::SceneObject& level, const Visit& visit) {
    for (Brick* brick : level.GetComponentsInChildren<Brick>(true)) {
        if (brick->Owner().IsDestroyed()) continue;
        const kiln::Transform& t = brick->GetTransform();
        visit(brick->InstanceId(), GameYardParts::Pose{t.Position(), t.LocalScale(), t.Rotation()});
    }
}

}  // namespace

void GameYard::NoteBrickPoses() {
    if (!parts->ready) return;
    auto& noted = parts->noted;
    noted.clear();
    ForEachBrickPose(*parts->level, [&](std::uint64_t id, const GameYardParts::Pose& pose) {
        noted.emplace_back(id, pose);
    });
    std::sort(noted.begin(), noted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::size_t GameYard::BricksMovedSinceNoted() const {
    std::size_t moved = 0;
    if (!parts->ready) return moved;
    ForEachBrickPose(*parts->level, [&](std::uint64_t id, const GameYardParts::Pose& pose) {
        const auto& noted = parts->noted;
        const auto was =
            std::lower_bound(noted.begin(), noted.end(), id,
                             [](const auto& entry, std::uint64_t key) { return entry.first < key; });
        moved += was == noted.end() || was->first != id || !(was->second == pose);
    });
    return moved;
}

}  // namespace busyyard
