/*
 * Links the character's movement to brick transfer: standing still lets bricks go to nearby
 * stacks, walking ends that, and touching a brick on an output stack picks it up. Update derives
 * the move state from speed, switches the sensor by it and then looks for a receiver that takes
 * something. Once Stop sets the shared stopped flag, input, detection and pick-up return early,
 * though speed still reaches the animator and the pose is still published.
 */
#include "game/player/Player.h"

#include "game/construct/ConstructInventory.h"
#include "game/customers/CustomerInventory.h"
#include "game/machines/MachineInventory.h"
#include "game/trace/TraceEvent.h"
#include "kelvo/base/extensions/ComponentExtensions.h"
#include "kelvo/base/physics/Layers.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/physics/Collider.h"

const int Player::RunSpeedAF = kiln::Animator::StringToHash("RunSpeed");

namespace {

/// The first active and enabled T on `start` or its ancestors that `wanted` approves of.
template <class T, class Pred>
T* FindUp(kiln::SceneObject& start, Pred wanted) {
    // Inactive or rejected components do not end the search; it goes on through the object and
    // then up to its parent, so the nearest match wins.
    for (kiln::SceneObject* o = &start; o; o = o->Parent())
        for (T* t : o->GetComponents<T>())
            if (t->IsActiveAndEnabled() && wanted(*t)) return t;
    return nullptr;
}

/// The stack the player gives to when it stands by `detected`, in order of preference: a
/// machine's input stack, then a customer spot's counter, then a construct's stack.
Inventory<Brick>* FindReceiver(kiln::SceneObject& detected) {
    auto any = [](auto&) { return true; };
    // The whole parent chain is searched for one kind before the next is tried, so an input stack
    // on a distant parent beats a counter on the detected object itself. Output stacks fail the
    // test and are passed over.
    if (auto* machine = FindUp<MachineInventory>(detected, [](MachineInventory& m) { return m.IsInput(); }))
        return machine;
    if (auto* counter = FindUp<CustomerInventory>(detected, any)) return counter;
    if (auto* construct = FindUp<ConstructInventory>(detected, any)) return construct;
    return nullptr;
}

}  // namespace

void Player::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("inventory", inventory);
    v.Field("animator", animator);
    v.Field("machineInventorySensor", machineInventorySensor);
    v.Field("playerPos", playerPos);
}

void Player::Awake() {
    character = kiln::Ref<PlayerCharacter>(Owner().GetComponent<PlayerCharacter>());
    moveStateChangedTime = GetWorld().GetClock().Time();
    currentMoveState = MoveState::Idle;
    if (!character)
        kiln::Log::Error("Player on '{}': no PlayerCharacter on the same object; the player cannot move",
                         Name());
}

void Player::JoystickInputHandler(kiln::Vec3 inputValue) {
    if (stopped) return;
    if (PlayerCharacter* c = character.Get())
        c->SetMovementDirection(kiln::Vec3(inputValue.x, 0, inputValue.z));
}

void Player::Stop() {
    stopped = true;
    // The direction has to be zeroed here because JoystickInputHandler ignores input from now on,
    // including the release that would otherwise have stopped the character.
    if (PlayerCharacter* c = character.Get()) c->SetMovementDirection(kiln::Vec3(0));
    if (kiln::TriggerSensor* sensor = machineInventorySensor.Get()) {
        sensor->SetEnabled(false);
        sensor->Clear();
    }
    if (PlayerInventory* inv = inventory.Get()) inv->EndTransfer();
}

void Player::Update() {
    PlayerCharacter* c = character.Get();
    const float speed = c ? c->CurrentSpeed() : 0.0f;
    const double now = GetWorld().GetClock().Time();

    const MoveState state = speed > WalkThreshold ? MoveState::Walk : MoveState::Idle;
    if (state != currentMoveState) {
        currentMoveState = state;
        moveStateChangedTime = now;
    }

    // A null sensor after Stop skips both blocks below, so standing still cannot switch it back
    // on.
    kiln::TriggerSensor* sensor = stopped ? nullptr : machineInventorySensor.Get();
    if (sensor) {
        // A change of state resets the time above, so the sensor stays off on the frame the
        // character halts: halting at 5.00 s turns it on in the first frame from about 5.01 s.
        if (!sensor->Enabled() && state == MoveState::Idle && now >= moveStateChangedTime + SensorDelay) {
            sensor->SetEnabled(true);
        } else if (sensor->Enabled() && state == MoveState::Walk) {
            sensor->SetEnabled(false);
            sensor->Clear();
            if (PlayerInventory* inv = inventory.Get()) inv->EndTransfer();
        }
    }

    if (sensor && sensor->Enabled() && state == MoveState::Idle) GiveToAStackThatTakes(*sensor);

    if (kiln::Animator* a = animator.Get()) a->SetFloat(RunSpeedAF, speed);
}

namespace {

bool TakesACarriedBrick(Inventory<Brick>& receiver, const PlayerInventory& carried) {
    // One brick the receiver would take is enough. Accepts also weighs room, so a machine stack
    // that has filled up counts as taking none.
    for (Brick* b : carried.Items())
        if (receiver.Accepts(*b)) return true;
    return false;
}

}  // namespace

void Player::GiveToAStackThatTakes(kiln::TriggerSensor& sensor) {
    PlayerInventory* inv = inventory.Get();
    if (!inv || !inv->HasItems()) return;
    Inventory<Brick>* current = inv->Receiver();
    if (current && TakesACarriedBrick(*current, *inv)) return;
    const std::vector<kiln::SceneObject*> near = sensor.Detected();
    for (auto o = near.rbegin(); o != near.rend(); ++o) {
        // An object offers just its preferred receiver; if that one refuses, the loop moves on to
        // the next object.
        Inventory<Brick>* other = FindReceiver(**o);
        if (other && other != current && TakesACarriedBrick(*other, *inv)) {
            inv->StartTransferTo(other);
            return;
        }
    }
}

void Player::FixedUpdate() {
    if (Kelvo::Base::PositionAndRotationValue* pose = playerPos.Get()) {
        kiln::Transform& t = GetTransform();
        pose->SetValue(Kelvo::Base::PositionAndRotation(t.Position(), t.Rotation()));
    }
}

void Player::StackDetectedHandler(kiln::SceneObject* detected, kiln::TriggerSensor* /*sensor*/) {
    if (!detected || stopped) return;
    // Unlike GiveToAStackThatTakes, this does not ask whether a carried brick is accepted; that
    // search can later move on to another stack.
    if (Inventory<Brick>* receiver = FindReceiver(*detected))
        if (PlayerInventory* inv = inventory.Get()) inv->StartTransferTo(receiver);
}

void Player::OnTriggerEnter(kiln::Collider& other) {
    if (stopped) return;
    kiln::SceneObject& object = other.Owner();
    if (object.Layer() != Kelvo::Base::Layers::Brick) return;
    Brick* brick = nullptr;
    if (!Kelvo::Base::ComponentExtensions::TryGetComponentInParent(object, brick)) return;
    MachineInventory* stack = nullptr;
    if (!Kelvo::Base::ComponentExtensions::TryGetComponentInParent(object, stack)) return;
    if (!stack->IsOutput()) return;
    PlayerInventory* inv = inventory.Get();
    if (!inv) return;
    // A stack with a carry limit (an upgrade sets one) takes nothing more once full.
    if (inv->IsFull()) return;
    if (TraceEvent e{GetWorld(), "picked_up"})
        e.Set("brick", brick->InstanceId()).SetPath("from", stack->Owner());
    // The checks all come before this point, so a refused pick-up leaves the brick on its stack.
    // Removing before adding keeps it from being listed in two inventories at once.
    stack->RemoveItem(brick);
    inv->AddItem(*brick);
}
