// What the auto-player sees in its way, on the real content. A brick on an output stack is
// walked into, since touching it picks it up; but a machine's product that flew in while the
// character stood by was touched before it belonged to the stack, so it is not taken until
// the character steps off and walks into it anew, and until then it stands in the way.
// A walker that wants none of an output's bricks keeps off them.

#include "game/autoplay/LevelSight.h"
#include "game/machines/MachineInventory.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/SceneObject.h"
#include "kiln/physics/Collider.h"
#include "tests/support/YardRun.h"

namespace {

kiln::Vec2 Ground(kiln::Vec3 p) {
    return {p.x, p.z};
}

class LevelSightRun : public gametest::YardRun {
protected:
    /// The output stack of the machine called `machine` in the level.
    MachineInventory* OutputOf(const std::string& machine) {
        for (MachineInventory* stack : CurrentLevel()->Owner().GetComponentsInChildren<MachineInventory>())
            if (stack->IsOutput() && stack->Owner().Parent()->Name() == machine) return stack;
        return nullptr;
    }

    /// The character's pick-up trigger, in the world.
    kiln::Bounds PickUpTrigger() const {
        for (kiln::Collider* c : player->Owner().GetComponents<kiln::Collider>())
            if (c->IsTrigger()) return c->GetBounds();
        ADD_FAILURE() << "the character has a trigger";
        return {};
    }

    bool InTheWay(kiln::Vec3 at) const {
        const LevelSight sight(CurrentLevel()->Owner());
        return !sight.BuildGrid(LevelSight::CellSize, 0.15f).IsFree(Ground(at));
    }
};

TEST_F(LevelSightRun, AProductThatLandedInsideThePickUpTriggerIsInTheWayUntilTheCharacterStepsOff) {
    StartYard("Paint Yard");
    MachineInventory* output = OutputOf("Flat Machine");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->Count(), 0);
    Brick& plate = kiln::Instantiate(*store->Template<Brick>("bricks/plate-2x2.json#brick"),
                                     &output->Owner().Parent()->GetTransform());
    const kiln::Vec3 place = output->GetWantedPosition(plate).position;

    // The character stands just off the plate's place, its body clear of it and its trigger
    // over it. The plate flies in as the flat machine's do, belonging to no stack on the way:
    // it touches the trigger then, and once it has landed nothing new touches.
    player->GetTransform().SetPosition(place + kiln::Vec3(0, 0, 0.95f));
    Frames(3);
    plate.GetTransform().SetPosition(place + kiln::Vec3(0, 0.5f, 0));
    Frames(2);
    output->AddItem(plate);
    Frames(3);
    const kiln::Bounds box = plate.collider->GetBounds();
    ASSERT_TRUE(PickUpTrigger().Intersects(box));
    ASSERT_EQ(output->StackCount(), 1) << "a touch before the plate was on the stack takes nothing";
    EXPECT_TRUE(InTheWay(place)) << "walking on does not pick it up: the character would press against it";

    // Stepped off, the plate is something to walk into again, and walking into it takes it.
    ASSERT_TRUE(WalkTo(place + kiln::Vec3(0, 0, 3)));
    ASSERT_FALSE(PickUpTrigger().Intersects(box));
    EXPECT_FALSE(InTheWay(place));
    ASSERT_TRUE(WalkToward(
        place, [&] { return output->StackCount() == 0; }, 300));
    EXPECT_EQ(carried->Items().back(), &plate);
}

}  // namespace

namespace {

TEST_F(LevelSightRun, AWalkerKeepsOffTheBricksOfEveryOutputButTheOneItFetchesFrom) {
    StartYard("House Yard");
    MachineInventory* corner = OutputOf("Corner Producer");
    MachineInventory* roof = OutputOf("Roof Producer");
    ASSERT_TRUE(corner && roof);
    ASSERT_TRUE(RunUntil([&] { return corner->StackCount() > 0 && roof->StackCount() > 0; }, 600));
    const kiln::Vec3 cornerBrick = corner->Items().front()->GetTransform().Position();
    const kiln::Vec3 roofBrick = roof->Items().front()->GetTransform().Position();
    const LevelSight sight(CurrentLevel()->Owner());
    const auto freeAt = [&](const WalkGrid& grid, kiln::Vec3 p) { return grid.IsFree(Ground(p)); };

    const WalkGrid any = sight.BuildGrid(LevelSight::CellSize, 0.15f);
    EXPECT_TRUE(freeAt(any, cornerBrick) && freeAt(any, roofBrick))
        << "walking into output bricks takes them";
    const WalkGrid fetching = sight.BuildGrid(LevelSight::CellSize, 0.15f, false, true, corner);
    EXPECT_TRUE(freeAt(fetching, cornerBrick)) << "the stack fetched from is walked into";
    EXPECT_FALSE(freeAt(fetching, roofBrick)) << "another output's bricks are kept off";
    const WalkGrid giving = sight.BuildGrid(LevelSight::CellSize, 0.15f, false, true, nullptr);
    EXPECT_FALSE(freeAt(giving, cornerBrick) || freeAt(giving, roofBrick))
        << "on the way to give, all are kept off";
}

}  // namespace
