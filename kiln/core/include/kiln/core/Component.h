#pragma once
/// `Component`: a behaviour attached to a scene object.
///
/// Hooks, in the order the frame runs them (see World.h):
/// - `Awake`: once, when the component exists on an active object (inside the call that made
///   it, or when its object is first activated);
/// - `OnEnable` / `OnDisable`: whenever it becomes enabled on an active object, and back;
/// - `Start`: once, before its first per-frame update; for a component enabled during a
///   frame's updates, in the next frame;
/// - `FixedUpdate` (each physics step), `Update` (each frame), `LateUpdate` (after all
///   updates);
/// - `OnDestroy`: at the end of the frame it was destroyed in, if it was ever awake;
/// - `OnApplicationPause(bool)`, `OnApplicationQuit()`: the app's notices;
/// - `OnTriggerEnter/Stay/Exit`: after a physics step, for its trigger pairs (TriggerPairs.h).
/// Hooks run only for enabled components on active objects (Awake and OnDestroy aside).
/// OnEnable and OnDisable come in pairs: a component switched off inside its Awake gets
/// neither.
/// An override of Update, LateUpdate or FixedUpdate must not call Component's own version:
/// the base versions tell the frame that a class has no such hook, so it stops calling it.

#include "kiln/core/Assert.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kiln {

class SceneObject;
class Transform;
class World;
class Collider;

class Component : public Object {
public:
    Component() = default;
    /// Copies carry authored fields only; the copy starts unattached.
    Component(const Component& o) : Object(o), enabled(o.enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    std::string_view ClassName() const override { return "Component"; }

    /// The object this component is attached to; it must be attached (`KILN_ASSERT`).
    SceneObject& Owner() const {
        KILN_ASSERT(owner != nullptr,
                    "the owner of a component that is not attached to an object yet was asked for");
        return *owner;
    }
    /// False only for a component made but not yet attached (content loading, template copies).
    bool IsAttached() const { return owner != nullptr; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    /// The owner's name.
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    /// Enabled, on an active object, and not destroyed yet.
    bool IsActiveAndEnabled() const;
    /// Destroy was called on it or on its object; it goes at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

    /// The first component on this component's object that is a T (`SceneObject::GetComponent`),
    /// or nullptr when it has none.
    template <class T>
    T* GetComponent() const;

    /// Starts `routine` on this component and runs its first step now. Logs an error and
    /// returns an empty handle when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine running on this component, mid-wait.
    void StopAllRoutines();
    std::size_t RoutineCount() const;

    // Trigger notices (physics), public so the physics module can deliver them.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    /// Adds to `object` each component this class needs beside it that the object lacks. A
    /// class declares what it needs with `KILN_REQUIRES(Animator)`; the object calls this when
    /// the component is added, before any of its hooks (see `SceneObject::Attach`).
    virtual void AddRequiredComponents(SceneObject& /*object*/) const {}

private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;

    // Every live brick carries several components, so the bookkeeping is kept small: flags
    // as bits, list positions as 32-bit numbers.
    SceneObject* owner = nullptr;
    // Positions in the World's dispatch lists; -1 when not listed.
    std::int32_t startSlot = -1, updateSlot = -1, lateSlot = -1, fixedSlot = -1, allSlot = -1;
    std::int32_t classSlot = -1;  ///< position in its class's group of the World's class index
    std::int32_t classGroup = -1;
    bool enabled : 1 = true;
    bool awake : 1 = false;
    bool started : 1 = false;
    bool destroyed : 1 = false;
    bool live : 1 = false;  ///< OnEnable ran and OnDisable has not since: it takes part in the frame
    // The base versions of Update, LateUpdate and FixedUpdate set these so the frame stops
    // calling hooks a class does not have.
    bool noUpdate : 1 = false;
    bool noLateUpdate : 1 = false;
    bool noFixedUpdate : 1 = false;
    /// The routines running on it, linked through their states: a list of its own would cost
    /// every component that ever ran one (each brick that flew to a stack) its room for good.
    RoutineState* firstRoutine = nullptr;
};

}  // namespace kiln
