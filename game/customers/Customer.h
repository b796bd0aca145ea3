#pragma once

#include "game/bricks/Brick.h"
#include "game/customers/CustomerCharacter.h"
#include "kiln/anim/Animator.h"
#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"

/// `Customer`: a walking customer. It knows its state, where it was last told to go, animates
/// its walk ("WalkSpeed") and tells its spot when it has arrived; a customer that arrives while
/// exiting removes itself, after raising `Arrived`, and with it the bricks it took along.
class Customer : public kiln::Component {
    KILN_OBJECT(Customer, kiln::Component)
public:
    enum class State : int {
        Entering = 0,  ///< walking to its place in the line, or waiting in it
        Shopping = 1,  ///< first in line, being served
        Exiting = 2,  ///< served, walking away to be removed
    };

    kiln::Ref<kiln::Animator> animator;
    kiln::Ref<CustomerCharacter> character;
    /// Where the bricks it was served ride as it walks away (in front of its chest); none:
    /// they go at once.
    kiln::Ref<kiln::Transform> carried;

    void Reflect(kiln::FieldVisitor& v) override;

    State CurrentState() const { return currentState; }
    void SetCurrentState(State state) { currentState = state; }
    kiln::Vec3 WantedPosition() const { return wantedPosition; }

    /// Sends the character to `position` unless it is where it was last sent (squared distance
    /// below the brick tolerance); stores it in both cases. A first position at the origin
    /// therefore sends it nowhere.
    void UpdateWantedPosition(kiln::Vec3 position);
    /// Trigger "Leave": it carries its order box away.
    void ShowBox();
    /// Takes a brick it was served along: the brick, out of every stack already, rides on
    /// `carried` on top of those taken before (its collider off, so nothing bumps into it) and
    /// is removed with the customer. Without `carried` the brick is destroyed.
    void TakeAlong(Brick& brick);

    /// Raised with this customer each time its character arrives.
    kiln::Event<Customer*> Arrived;

    static const int WalkSpeedAF;
    static const int LeaveAF;

protected:
    void Awake() override;
    void Update() override;

private:
    void OnCharacterArrived();

    State currentState = State::Entering;
    float carriedHeight = 0;  ///< of the bricks taken along, in `carried`'s units
    kiln::Vec3 wantedPosition{0, 0, 0};
};

KILN_ENUM(Customer::State, "Entering", "Shopping", "Exiting")
