/*
 * Registers the camera classes with their wired handlers, and defines which fields of the shake
 * settings are visited. The collection visits its list of shakes, and ShakeConfig lists the fields
 * of one entry.
 */
#include "kelvo/base/camera/CameraClasses.h"

#include "kelvo/base/camera/CameraShakeCollection.h"
#include "kelvo/base/camera/CameraSystem.h"
#include "kelvo/base/camera/ShakeConfig.h"
#include "kelvo/base/camera/SimpleCameraShakeManager.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

namespace Kelvo::Base {

void CameraShakeCollection::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("shakes", shakes);
}

// ShakeConfig is a plain struct held by value in the collection, so it has no Super to visit and
// is not registered as a class.
void ShakeConfig::Reflect(kiln::FieldVisitor& v) {
    v.Field("key", key);
    v.Field("fullDuration", fullDuration);
    v.Field("fullStrength", fullStrength);
    v.Field("vibrato", vibrato);
    v.Field("randomness", randomness);
    v.Field("fadeOut", fadeOut);
}

void RegisterCameraClasses(kiln::ClassRegistry& registry) {
    registry.Register<CameraSystem>();
    registry.Register<SimpleCameraShakeManager>();
    registry.Register<CameraShakeCollection>();
    // Author wiring switches cameras and fires shakes by name.
    registry.RegisterHandler(CameraSystem::StaticClassName, "BlendTo",
                             static_cast<void (CameraSystem::*)(const std::string&)>(&CameraSystem::BlendTo));
    // The cast picks the overload that takes a name; CutTo also accepts a camera pointer, so the
    // bare member pointer would be ambiguous.
    registry.RegisterHandler(CameraSystem::StaticClassName, "CutTo",
                             static_cast<void (CameraSystem::*)(const std::string&)>(&CameraSystem::CutTo));
    registry.RegisterHandler(SimpleCameraShakeManager::StaticClassName, "Shake",
                             &SimpleCameraShakeManager::Shake);
}

}  // namespace Kelvo::Base
