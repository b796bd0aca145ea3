/*
 * Runs one customer's walk, from being sent to a position to being removed. Its owner sets the
 * state and the target position; the character reports back through `OnCharacterArrived`, which
 * passes the arrival on and destroys the customer if it is exiting. Bricks it takes along are
 * piled up under `carried`.
 */
#include "game/customers/Customer.h"

#include "kiln/physics/BoxCollider.h"

#include "game/bricks/BrickMatch.h"
#include "game/trace/TraceEvent.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/physics/Describe.h"

const int Customer::WalkSpeedAF = kiln::Animator::StringToHash("WalkSpeed");
const int Customer::LeaveAF = kiln::Animator::StringToHash("Leave");

void Customer::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("animator", animator);
    v.Field("character", character);
    v.Field("carried", carried);
}

void Customer::TakeAlong(Brick& brick) {
    kiln::Transform* hold = carried.Get();
    if (!hold) {
        kiln::Destroy(&brick.Owner());
        return;
    }
    if (kiln::BoxCollider* c = brick.collider.Get()) c->SetEnabled(false);
    const kiln::Bounds bounds = brick.GetInventoryBounds();
    kiln::Transform& t = brick.GetTransform();
    t.SetParent(hold, false);
    t.SetLocalRotation(kiln::QuatIdentity);
    t.SetLocalScale(kiln::Vec3(1));
    // Centres the brick on `carried` and sets its underside on the pile. With centre y 0.1 and
    // extent 0.3 the underside is at -0.2, so the first brick goes to y 0.2 and the height becomes
    // 0.6; an equal second one goes to 0.8.
    t.SetLocalPosition(
        kiln::Vec3(-bounds.center.x, carriedHeight - (bounds.center.y - bounds.extents.y), -bounds.center.z));
    carriedHeight += 2 * bounds.extents.y;
}

void Customer::Awake() {
    currentState = State::Entering;
    if (CustomerCharacter* c = character.Get())
        c->Arrived().AddListener(kiln::Delegate<void()>::Bind(this, &Customer::OnCharacterArrived));
    else
        kiln::Log::Error("Customer on '{}': no character set; it can't walk", kiln::ObjectPath(Owner()));
}

void Customer::Update() {
    // Once the customer is exiting, `WalkSpeed` keeps the last value it was given.
    if (currentState == State::Exiting) return;
    kiln::Animator* a = animator.Get();
    CustomerCharacter* c = character.Get();
    if (a && c) a->SetFloat(WalkSpeedAF, c->CurrentSpeed());
}

void Customer::UpdateWantedPosition(kiln::Vec3 position) {
    const kiln::Vec3 d = position - wantedPosition;
    if (d.x * d.x + d.y * d.y + d.z * d.z >= BrickMatchSquaredTolerance)
        if (CustomerCharacter* c = character.Get()) c->SetDestination(position);
    wantedPosition = position;
}

void Customer::ShowBox() {
    if (kiln::Animator* a = animator.Get()) a->SetTrigger(LeaveAF);
}

void Customer::OnCharacterArrived() {
    if (TraceEvent e{GetWorld(), "customer_arrived"})
        e.Set("customer", Owner().InstanceId())
            .Set("state", kiln::EnumNames<State>::names[static_cast<int>(currentState)])
            .Set("at", GetTransform().Position());
    // The state is read again after this call because a listener may change it, as `CustomerSpot`
    // does when it starts serving.
    Arrived.Invoke(this);  // before an exiting customer goes
    if (currentState == State::Exiting) {
        if (TraceEvent e{GetWorld(), "customer_left"}) e.Set("customer", Owner().InstanceId());
        kiln::Destroy(&Owner());
    }
}
