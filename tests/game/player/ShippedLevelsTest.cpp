// Every shipped level that has a player, played headless: the character picks bricks off every
// producer's stack from every side it can reach, again and again, and the producers keep making
// bricks; it cannot walk off the level, and one that falls anyway comes back to its start.

#include "tests/support/YardRun.h"

#include "game/authoring/BrickBin.h"
#include "game/authoring/FallGuard.h"
#include "game/authoring/LevelFlow.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "game/player/PlayerCharacter.h"
#include "kiln/content/Instantiate.h"
#include "kiln/physics/Collider.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using kiln::Flat;
using kiln::Vec3;

class ShippedLevels : public gametest::YardRun {
protected:
    /// The names of the level list's templates, in order.
    std::vector<std::string> LevelNames() {
        Start();
        std::vector<std::string> names;
        for (const auto& level : Generator().levels) names.push_back(level ? level->Name() : "");
        End(false);
        return names;
    }

    /// Starts the game at level `number` (from 1); false when that level has no player.
    bool Play(int number) {
        End(false);
        WriteSavedLevel(number);
        Start();
        EXPECT_TRUE(RunUntilLevelBuilt());
        if (!FindPlayer()) return false;
        // Played past any time limit and any goal: a level that ended would stop the character.
        if (LevelFlow* flow = world->FindFirst<LevelFlow>()) flow->SetEnabled(false);
        return true;
    }
};

TEST_F(ShippedLevels, AfterAnyPickUpsFromAnySideEveryProducerMakesBricksAgain) {
    const std::vector<std::string> names = LevelNames();
    int producersPlayed = 0;
    for (int number = 1; number <= static_cast<int>(names.size()); ++number) {
        SCOPED_TRACE(names[static_cast<std::size_t>(number - 1)]);
        if (!Play(number)) continue;
        for (Producer* producer : world->FindAll<Producer>()) {
            SCOPED_TRACE(producer->Name());
            MachineInventory* out = producer->outputInventory.Get();
            ASSERT_NE(out, nullptr);
            ++producersPlayed;
            const Vec3 centre = out->GetTransform().Position();
            const Vec3 towardMachine = glm::normalize(Flat(producer->GetTransform().Position() - centre));
            const int fillFrames = static_cast<int>((out->Max() * producer->duration + 3) * 60);
            // Eight rounds, each from the next side round the stack; the machine's own side is
            // the one the character can't come from.
            int round = 0;
            for (int turn = 0; round < 8; ++turn) {
                const Vec3 side = std::vector<Vec3>{{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}}[turn % 4];
                if (glm::dot(side, towardMachine) > 0.5f) continue;
                SCOPED_TRACE("round " + std::to_string(round) + " from (" + std::to_string(side.x) + ", " +
                             std::to_string(side.z) + ")");
                ++round;
                ASSERT_TRUE(RunUntil([&] { return out->StackCount() == out->Max(); }, fillFrames))
                    << out->StackCount() << " of " << out->Max() << " settled";
                carried->Clear();  // the character's stack has a limit: start each round empty

                // Far enough out that the character's trigger reaches no brick of this stack
                // (nor of a neighbour's), then into the stack and out again.
                const Vec3 away = centre + side * 2.4f;
                // By instance id: a brick handed on to a bin is destroyed, and a new one may be
                // made where it lay in memory.
                std::set<std::uint64_t> full;
                for (const Brick* b : out->Items()) full.insert(b->InstanceId());
                player->Character()->Warp(Vec3(away.x, PlayerAt().y, away.z));
                WalkTo(centre, 0.3f, 90);
                Frames(10);
                WalkTo(away, 0.3f, 90);
                int taken = 0;
                for (Brick* b : carried->Items()) taken += full.contains(b->InstanceId());
                EXPECT_GT(taken, 0) << "walking into a full stack takes bricks";
                auto madeSince = [&] {
                    for (Brick* b : out->Items())
                        if (!full.contains(b->InstanceId())) return true;
                    return false;
                };
                ASSERT_TRUE(RunUntil(madeSince, static_cast<int>((producer->duration + 2) * 60)))
                    << "the producer makes bricks again";
            }
        }
    }
    EXPECT_GT(producersPlayed, 0) << "the shipped levels have producers";
}

TEST_F(ShippedLevels, TheCharacterCannotLeaveTheGroundAndOneThatFallsComesBackToItsStart) {
    const std::vector<std::string> names = LevelNames();
    int levelsPlayed = 0;
    for (int number = 1; number <= static_cast<int>(names.size()); ++number) {
        SCOPED_TRACE(names[static_cast<std::size_t>(number - 1)]);
        if (!Play(number)) continue;
        ++levelsPlayed;
        kiln::SceneObject* groundObject = CurrentLevel()->Owner().FindChild("Ground");
        ASSERT_NE(groundObject, nullptr) << "each level has an object named Ground";
        kiln::Collider* ground = groundObject->GetComponent<kiln::Collider>();
        ASSERT_NE(ground, nullptr) << "the ground is solid";
        const kiln::Bounds bounds = ground->GetBounds();
        const Vec3 start = PlayerAt();

        // Full joystick for six seconds in each of eight directions, from the start each time.
        for (int i = 0; i < 8; ++i) {
            const float angle = glm::radians(45.0f * static_cast<float>(i));
            const Vec3 direction{std::sin(angle), 0, std::cos(angle)};
            player->Character()->Warp(start);
            joystick->SetValue(direction);
            for (int f = 0; f < 360; ++f) {
                Frames(1);
                const Vec3 at = PlayerAt();
                ASSERT_LE(std::abs(at.x - bounds.center.x), bounds.extents.x)
                    << "direction " << i << " frame " << f;
                ASSERT_LE(std::abs(at.z - bounds.center.z), bounds.extents.z)
                    << "direction " << i << " frame " << f;
                ASSERT_GT(at.y, bounds.center.y - bounds.extents.y) << "direction " << i << " frame " << f;
            }
            joystick->SetValue(Vec3(0));
        }

        // Put beyond the border, it falls, and is back on its start point within seconds. It
        // carries nothing, so that a full stack (it has a limit) meets no brick near the start
        // that it can't take.
        carried->Clear();
        Frames(1);
        FallGuard* guard = player->Owner().GetComponent<FallGuard>();
        ASSERT_NE(guard, nullptr) << "the player's character has a fall guard";
        const Vec3 outside = bounds.center + Vec3(bounds.extents.x + 6, 0, 0);
        player->Character()->Warp(Vec3(outside.x, start.y, outside.z));
        const int warnings = log.Count(kiln::LogLevel::Warning, "back to the start point");
        EXPECT_TRUE(RunUntil(
            [&] { return log.Count(kiln::LogLevel::Warning, "back to the start point") > warnings; }, 300));
        // (It woke on the ground; it stands a skin width above it.)
        EXPECT_LT(glm::length(Flat(PlayerAt() - start)), 1e-3f);
        EXPECT_NEAR(PlayerAt().y, start.y, 0.05f);
        Frames(60);
        EXPECT_LT(glm::length(Flat(PlayerAt() - start)), 1e-3f) << "it stands still where it came back";
        EXPECT_NEAR(PlayerAt().y, start.y, 0.05f);
    }
    EXPECT_GT(levelsPlayed, 0) << "the shipped levels have a player";
}

}  // namespace

namespace {

// Standing within reach of two stacks, one of which takes none of what is carried: the bricks
// go to the other, whichever of the two the sensor reported last.
TEST_F(ShippedLevels, StandingBetweenTwoStacksGivesToTheOneThatTakesTheBricks) {
    ASSERT_TRUE(Play(1));
    MachineInventory* dropOff = nullptr;
    for (MachineInventory* m : world->FindAll<MachineInventory>())
        if (m->IsInput()) dropOff = m;
    ASSERT_NE(dropOff, nullptr);
    // A second stack beside the drop-off, narrowed to a colour no brick here has.
    const Vec3 at = dropOff->GetTransform().Position();
    for (const Vec3 side : {Vec3(2.2f, 0, 0), Vec3(-2.2f, 0, 0)}) {
        SCOPED_TRACE(side.x > 0 ? "picky stack to the right" : "picky stack to the left");
        BrickBin* binFab = store->Template<BrickBin>("machines/Bin.json#bin");
        ASSERT_NE(binFab, nullptr);
        kiln::SceneObject* picky =
            &kiln::Instantiate(*binFab, &CurrentLevel()->GetTransform(), at + side, kiln::QuatIdentity)
                 .Owner();
        picky->GetComponent<BrickBin>()->SetEnabled(false);
        MachineInventory* pickyStack = picky->GetComponentInChildren<MachineInventory>();
        ASSERT_NE(pickyStack, nullptr);
        auto* nothing = store->Asset<kiln::Material>("materials/BrickWhite.json");
        ASSERT_NE(nothing, nullptr);
        pickyStack->acceptedColors = {kiln::Ref<kiln::Material>(nothing)};
        Frames(2);

        Brick* fab = store->Template<Brick>("bricks/brick-2x3x2.json#brick");
        ASSERT_NE(fab, nullptr);
        for (int i = 0; i < 3; ++i) carried->AddItem(kiln::Instantiate(*fab, &carried->GetTransform()));
        const int before = dropOff->Count();
        // Halfway between the two: both within the sensor's reach.
        player->Character()->Warp(at + side * 0.5f + Vec3(0, PlayerAt().y, 0));
        Frames(120);
        EXPECT_EQ(dropOff->Count(), before + 3);
        EXPECT_EQ(pickyStack->Count(), 0);
        EXPECT_EQ(carried->StackCount(), 0);
        kiln::Destroy(picky);
        Frames(1);
    }
}

}  // namespace
