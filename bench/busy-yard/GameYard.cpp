#include "bench/busy-yard/GameYard.h"

#include "game/boot/Boot.h"
#include "game/bricks/Brick.h"
#include "game/machines/MachineConverterChop.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "game/player/PlayerInventory.h"
#include "game/spine/Level.h"
#include "game/spine/LevelMode.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <vector>

namespace busyyard {

using kiln::Vec3;

constexpr float Step = 1.0f / 60.0f;
/// The feeder keeps this many bricks on each machine's input stack.
constexpr int InputStock = 6;

/// Every 0.1 s hands each machine whose input runs low the top brick of a producer's stack,
/// the producers taken in turn, flying it over as the player's hand-over does.
class GameYardFeeder : public kiln::Component {
    KILN_OBJECT(GameYardFeeder, kiln::Component)
public:
    std::vector<Producer*> producers;
    std::vector<MachineConverterChop*> machines;

protected:
    void Update() override {
        phase += Step / 0.1f;
        if (phase < 1) return;
        phase -= 1;
        for (std::size_t m = 0; m < machines.size(); ++m) {
            MachineInventory* input = machines[m]->inputInventory.Get();
            if (input->Count() >= InputStock) continue;
            MachineInventory* source = producers[(m * 5 + round) % producers.size()]->outputInventory.Get();
            Brick* brick = nullptr;
            if (!source->TryRemoveTopItem(brick)) continue;
            input->AddItem(*brick, PlayerInventory::HandOver(kiln::Ref<Brick>(brick), kiln::Ref<Inventory<Brick>>(input)));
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
        phase += Step / 0.1f;
        if (phase < 1) return;
        phase -= 1;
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
        kiln::Log::Error("busy-yard: the game did not build a level, or a producer or chop machine template is missing");
        return;
    }
    // The level's own objects go; the yard takes their place under the level.
    kiln::Transform& levelTransform = level->GetTransform();
    for (std::size_t i = 0; i < levelTransform.ChildCount(); ++i) kiln::Destroy(&levelTransform.GetChild(i).Owner());
    p.world.RunFrame(Step);

    p.level = &level->Owner();
    p.yard = &p.world.CreateObject("Busy Yard");
    p.yard->GetTransform().SetParent(&levelTransform, false);
    p.feeder = &p.yard->AddComponent<GameYardFeeder>();
    for (int i = 0; i < grid * grid; ++i) {
        const Vec3 at{6.0f * static_cast<float>(i % grid), 0, 6.0f * static_cast<float>(i / grid)};
        Producer& producer = kiln::Instantiate(*producerFab, &p.yard->GetTransform(), at, kiln::QuatIdentity);
        producer.duration = 0.1f;
        producer.outputInventory->SetMax(50);
        p.feeder->producers.push_back(&producer);
    }
    const int machineCount = grid * grid / 5;
    for (int m = 0; m < machineCount; ++m) {
        const Vec3 at{7.0f * static_cast<float>(m % 20), 0, -20.0f - 8.0f * static_cast<float>(m / 20)};
        MachineConverterChop& machine = kiln::Instantiate(*chopFab, &p.yard->GetTransform(), at, kiln::QuatIdentity);
        machine.workDuration = 0.2f;
        p.feeder->machines.push_back(&machine);
    }
    p.yard->AddComponent<GameYardSink>().machines = p.feeder->machines;
    p.ready = true;
}

GameYard::~GameYard() = default;

bool GameYard::Ready() const { return parts->ready; }

void GameYard::RunFrame() { parts->world.RunFrame(Step); }

YardCounts GameYard::Counts() const {
    YardCounts c;
    if (!parts->ready) return c;
    for (Producer* producer : parts->feeder->producers) {
        c.producerSettled += static_cast<std::size_t>(producer->outputInventory->StackCount());
        c.producerIncoming += static_cast<std::size_t>(producer->outputInventory->Count() - producer->outputInventory->StackCount());
    }
    for (MachineConverterChop* machine : parts->feeder->machines) {
        c.inputSettled += static_cast<std::size_t>(machine->inputInventory->StackCount());
        c.outputSettled += static_cast<std::size_t>(machine->outputInventory->StackCount());
        c.outputIncoming += static_cast<std::size_t>(machine->outputInventory->Count() - machine->outputInventory->StackCount());
    }
    for (Brick* brick : parts->level->GetComponentsInChildren<Brick>(true))
        if (!brick->Owner().IsDestroyed()) ++c.bricksLive;
    return c;
}

}  // namespace busyyard
