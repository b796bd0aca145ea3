#pragma once
/// `TriggerSensor`: tells which scene objects are inside the trigger colliders on its own
/// object. It reports each newly detected object once through `objectDetected` (wired by
/// authors or listened to by code) and each object that has left through `objectLost`.
///
/// Both events pass the object and the sensor. It works from the trigger notices after each
/// physics step: an object counts as inside while
/// any of its colliders on a detected layer touches one of the sensor's triggers. A disabled
/// sensor hears nothing and keeps its list; `Clear` forgets the list, so objects still inside
/// are reported again at the next physics step in which the sensor is enabled.

#include <vector>

#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/physics/LayerMask.h"

namespace kiln {

class Collider;
class SceneObject;

/// What a sensor reports: the object a touching collider is on, or the object of the rigid body
/// that collider belongs to (colliders of no body are then not seen).
enum class SensorDetection { Colliders, RigidBodies };

class TriggerSensor : public Component {
    KILN_OBJECT(TriggerSensor, Component)
public:
    std::int32_t detectionLayers = AllLayers;  ///< layers of the colliders it sees
    SensorDetection detection = SensorDetection::Colliders;
    Event<SceneObject*, TriggerSensor*> objectDetected;
    Event<SceneObject*, TriggerSensor*> objectLost;

    /// The detected objects that still exist, in the order they were detected.
    std::vector<SceneObject*> Detected() const;
    bool IsDetected(const SceneObject& object) const;
    /// Forgets every detected object, without `objectLost`.
    void Clear() { entries.clear(); }

    void OnTriggerEnter(Collider& other) override { Touch(other); }
    void OnTriggerStay(Collider& other) override { Touch(other); }
    void OnTriggerExit(Collider& other) override;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    struct Entry {
        Ref<SceneObject> object;
        std::vector<Ref<Collider>> colliders;
    };

    void Touch(Collider& other);
    SceneObject* ObjectOf(Collider& other) const;
    /// Whether `other` touches one of this object's trigger colliders.
    bool TouchesMe(const Collider& other) const;

    std::vector<Entry> entries;
};

}  // namespace kiln

KILN_ENUM(kiln::SensorDetection, "Colliders", "RigidBodies")
