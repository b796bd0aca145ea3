// Which stack the player gives to when its sensor reports an object: an input machine stack,
// then a customer spot's counter, then a construct's stack, found on the object or above it,
// whichever is nearer.

#include <gtest/gtest.h>

#include "game/construct/ConstructInventory.h"
#include "game/customers/CustomerInventory.h"
#include "game/machines/MachineInventory.h"
#include "game/player/Player.h"
#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerInventory.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace {

/// What sits on the reported object and on its parent, and which of them should receive.
enum class Holds { Nothing, Input, Output, Counter, Construct, DisabledConstruct };
// None means the player must end up with no receiver at all; the other two name the object whose
// stack the test turns into a pointer once the stacks exist.
enum class Wanted { None, Detected, Parent };
struct ReceiverCase {
    const char* name;
    Holds detected;
    Holds parent;
    Wanted receiver;
};

class ReceiverChoice : public ::testing::TestWithParam<ReceiverCase> {
protected:
    /// The stack `holds` puts on `o`, if any.
    static Inventory<Brick>* Put(kiln::SceneObject& o, Holds holds) {
        switch (holds) {
            case Holds::Nothing: return nullptr;
            case Holds::Input:
            case Holds::Output: {
                auto& m = o.AddComponent<MachineInventory>();
                // The kind is set before the handler is called, because input and output stacks
                // share one class and only this field tells them apart.
                m.type = holds == Holds::Input ? MachineInventory::InventoryType::Input
                                               : MachineInventory::InventoryType::Output;
                return &m;
            }
            case Holds::Counter: return &o.AddComponent<CustomerInventory>();
            case Holds::Construct: return &o.AddComponent<ConstructInventory>();
            case Holds::DisabledConstruct: {
                auto& c = o.AddComponent<ConstructInventory>();
                // The stack is still returned although it is disabled, so a row that expects None
                // proves the search passed over a stack that was really there.
                c.SetEnabled(false);
                return &c;
            }
        }
        // Reached only for a value outside the named enumerators, since each of those returns
        // inside the switch.
        return nullptr;
    }

    kiln::World world{2};
};

TEST_P(ReceiverChoice, PicksTheStackByKindBeforeNearness) {
    kiln::SceneObject& character = world.CreateObject("Character");
    character.AddComponent<PlayerCharacter>();
    Player& player = character.AddComponent<Player>();
    auto& carried = world.CreateObject("Carried").AddComponent<PlayerInventory>();
    player.inventory = kiln::Ref<PlayerInventory>(&carried);

    kiln::SceneObject& parent = world.CreateObject("Parent");
    kiln::SceneObject& detected = world.CreateObject("Detected");
    // Only the child is reported to the player, so this link is the one way a stack on the parent
    // can be found.
    detected.GetTransform().SetParent(&parent.GetTransform());
    Inventory<Brick>* onParent = Put(parent, GetParam().parent);
    Inventory<Brick>* onDetected = Put(detected, GetParam().detected);

    player.StackDetectedHandler(&detected, nullptr);
    // Stacks are compared by address, not by kind. For InputAboveBeatsNearerConstruct, onDetected
    // is the construct's stack, onParent is the input stack, and the receiver must be onParent.
    Inventory<Brick>* expected = GetParam().receiver == Wanted::Detected ? onDetected
                                 : GetParam().receiver == Wanted::Parent ? onParent
                                                                         : nullptr;
    EXPECT_EQ(carried.Receiver(), expected);
}

// The three Beats rows put the lower-ranked kind on the reported object and the higher-ranked one
// above it, so a search that simply took the nearest stack would fail them. The names become test
// names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stacks, ReceiverChoice,
    ::testing::Values(
        ReceiverCase{"ConstructOnTheObject", Holds::Construct, Holds::Nothing, Wanted::Detected},
        ReceiverCase{"ConstructAbove", Holds::Nothing, Holds::Construct, Wanted::Parent},
        ReceiverCase{"InputAboveBeatsNearerConstruct", Holds::Construct, Holds::Input, Wanted::Parent},
        ReceiverCase{"InputAboveBeatsNearerCounter", Holds::Counter, Holds::Input, Wanted::Parent},
        ReceiverCase{"CounterAboveBeatsNearerConstruct", Holds::Construct, Holds::Counter, Wanted::Parent},
        ReceiverCase{"OutputDoesNotStopTheSearch", Holds::Output, Holds::Construct, Wanted::Parent},
        ReceiverCase{"DisabledConstructIsPassedOver", Holds::DisabledConstruct, Holds::Nothing,
                     Wanted::None}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
