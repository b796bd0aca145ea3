#pragma once

#include "game/player/PlayerCharacter.h"
#include "game/player/PlayerInventory.h"

#include "kelvo/base/values/PositionAndRotationValue.h"
#include "kiln/anim/Animator.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/motion/TriggerSensor.h"

/// `Player`: the component on the player's character (the object with its rigid body and its
/// pick-up trigger).
/// - The joystick vector (`JoystickInputHandler`, wired to a listener of the joystick asset)
///   becomes the character's movement direction.
/// - Each frame: the character walks while its speed exceeds `WalkThreshold`, else stands. The
///   stack sensor is switched on once it has stood for `SensorDelay` seconds, and off — its
///   list cleared and the inventory's receiver ended — on the first frame of walking. The
///   animator's "RunSpeed" follows the speed.
/// - Each physics step: the character's world pose goes to `playerPos`.
/// - A brick whose collider starts touching the character's trigger while it lies on (or flies
///   into) an output machine stack is taken off that stack onto the player's inventory.
/// - `StackDetectedHandler` (wired to the sensor) makes a detected stack that takes bricks the
///   inventory's receiver: an input machine stack first, then a customer spot's counter, a
///   construct's stack last. While it stands, a receiver that takes none of the carried bricks
///   gives way to another stack it stands by that takes one.
class Player : public kiln::Component {
    KILN_OBJECT(Player, kiln::Component)
public:
    enum class MoveState { Idle = 0, Walk = 1 };

    /// Speed above which the character walks, units per second.
    static constexpr float WalkThreshold = 0.02f;
    /// How long the character stands before the stack sensor switches on, seconds.
    static constexpr float SensorDelay = 0.01f;
    /// The animator's "RunSpeed" parameter.
    static const int RunSpeedAF;

    kiln::Ref<PlayerInventory> inventory;
    kiln::Ref<kiln::Animator> animator;
    kiln::Ref<kiln::TriggerSensor> machineInventorySensor;
    kiln::Ref<Kelvo::Base::PositionAndRotationValue> playerPos;

    void Reflect(kiln::FieldVisitor& v) override;

    PlayerInventory* GetInventory() const { return inventory.Get(); }
    PlayerCharacter* Character() const { return character.Get(); }
    MoveState CurrentMoveState() const { return currentMoveState; }
    double MoveStateChangedTime() const { return moveStateChangedTime; }

    /// Walks along (x, 0, z) of the joystick vector; its y is ignored. Nothing once stopped.
    void JoystickInputHandler(kiln::Vec3 inputValue);
    /// The level has ended: the character stands still from now on, whatever the joystick
    /// says, picks nothing up and gives nothing (the receiver is ended, the sensor off).
    void Stop();
    bool Stopped() const { return stopped; }
    /// The sensor found `detected`: the first active stack on it or above it that takes bricks
    /// becomes the inventory's receiver: an input machine stack before a customer spot's
    /// counter before a construct's stack, however near each is; nothing else changes anything.
    void StackDetectedHandler(kiln::SceneObject* detected, kiln::TriggerSensor* sensor);

    void OnTriggerEnter(kiln::Collider& other) override;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    /// Standing between stacks: when the receiver takes none of the carried bricks, the stack
    /// detected latest that takes one becomes the receiver (so a machine beside a customer's
    /// counter does not hold up what the customer is owed).
    void GiveToAStackThatTakes(kiln::TriggerSensor& sensor);

    kiln::Ref<PlayerCharacter> character;
    MoveState currentMoveState = MoveState::Idle;
    double moveStateChangedTime = 0;
    bool stopped = false;
};
