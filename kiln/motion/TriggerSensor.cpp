/*
 * Keeps a list of detected objects, each with the colliders through which it touches the sensor.
 * Enter and stay notices both go through Touch, which filters the collider, then adds it to its
 * object's entry or makes a new entry and raises objectDetected. OnTriggerExit takes colliders out
 * and raises objectLost when an entry runs empty. OnEnable prunes what went stale while the sensor
 * was off.
 */
#include "kiln/motion/TriggerSensor.h"

#include <algorithm>

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/PhysicsWorld.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {

void TriggerSensor::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("detectionLayers", detectionLayers);
    v.Field("detection", detection);
    v.Field("objectDetected", objectDetected);
    v.Field("objectLost", objectLost);
}

std::vector<SceneObject*> TriggerSensor::Detected() const {
    std::vector<SceneObject*> out;
    for (const Entry& e : entries)
        if (SceneObject* o = e.object.Get()) out.push_back(o);
    return out;
}

bool TriggerSensor::IsDetected(const SceneObject& object) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.object.Get() == &object; });
}

// Null means the collider is ignored. The mask is tested against the layer of the collider's own
// object, even when the body's object is the one reported.
SceneObject* TriggerSensor::ObjectOf(Collider& other) const {
    if (!MaskHasLayer(detectionLayers, other.Owner().Layer())) return nullptr;
    if (detection == SensorDetection::Colliders) return &other.Owner();
    RigidBody* body = other.AttachedRigidBody();
    return body ? &body->Owner() : nullptr;
}

bool TriggerSensor::TouchesMe(const Collider& other) const {
    // Notices of the body's other colliders reach this object too when it carries the body.
    PhysicsWorld& physics = GetWorld().Service<PhysicsWorld>();
    for (Collider* mine : Owner().GetComponents<Collider>())
        if (mine->IsTrigger() && physics.AreTouching(*mine, other)) return true;
    return false;
}

void TriggerSensor::Touch(Collider& other) {
    SceneObject* object = ObjectOf(other);
    if (!object || !TouchesMe(other)) return;
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.object.Get() == object; });
    // Stay notices repeat for a collider already listed, so it is added only once and the event
    // isn't raised again.
    if (it != entries.end()) {
        bool known = std::any_of(it->colliders.begin(), it->colliders.end(),
                                 [&](const Ref<Collider>& c) { return c.Get() == &other; });
        if (!known) it->colliders.emplace_back(&other);
        return;
    }
    // Stored before the event, so a handler already finds the object in the list and may call
    // Clear.
    entries.push_back({Ref<SceneObject>(object), {Ref<Collider>(&other)}});
    objectDetected.Invoke(object, this);
}

void TriggerSensor::OnTriggerExit(Collider& other) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        auto before = e.colliders.size();
        // A collider that left one of the sensor's triggers but still touches another stays
        // listed. References to destroyed colliders go too.
        std::erase_if(e.colliders,
                      [&](const Ref<Collider>& c) { return !c || (c.Get() == &other && !TouchesMe(other)); });
        // An object with two colliders inside survives the first exit and is lost at the second.
        if (e.colliders.size() == before || !e.colliders.empty()) continue;
        // Copied because the erase invalidates e; the entry is gone before the handlers run, so
        // they no longer find the object in the list.
        Ref<SceneObject> lost = e.object;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        if (SceneObject* o = lost.Get()) objectLost.Invoke(o, this);
        return;
    }
}

void TriggerSensor::OnEnable() {
    auto mine = Owner().GetComponents<Collider>();
    if (std::none_of(mine.begin(), mine.end(), [](Collider* c) { return c->IsTrigger(); }))
        Log::Warning("TriggerSensor on '{}' has no trigger collider on its object: it detects nothing",
                     ObjectPath(Owner()));
    // While it was off, objects may have left unheard: keep only what still touches it.
    for (Entry& e : entries)
        std::erase_if(e.colliders, [&](const Ref<Collider>& c) { return !c || !TouchesMe(*c); });
    // Runs after the colliders are pruned, since an emptied list marks an entry as gone; these
    // entries are dropped without objectLost.
    std::erase_if(entries, [](const Entry& e) { return e.colliders.empty() || !e.object; });
}

}  // namespace kiln
