#pragma once

#include "game/customers/CustomerCharacter.h"
#include "kiln/anim/Animator.h"
#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"

/// `Customer`: a walking customer. It knows its state, where it was last told to go, animates
/// its walk ("WalkSpeed") and tells its spot when it has arrived; a customer that arrives while
/// exiting removes itself, after raising `Arrived`.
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
    kiln::Vec3 wantedPosition{0, 0, 0};
};

KILN_ENUM(Customer::State, "Entering", "Shopping", "Exiting")
