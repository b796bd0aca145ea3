/*
 * Names the fields of four small animation structs for the visitor and registers the two
 * components, Animator and ParticleSystem. The structs are not registered, as they are only
 * visited here as plain field data.
 */
#include "kiln/anim/AnimClasses.h"

#include "kiln/anim/Animator.h"
#include "kiln/anim/Keyframe.h"
#include "kiln/anim/ParticleSystem.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

namespace kiln {

void ParticleCollision::Reflect(FieldVisitor& v) {
    v.Field("colliders", colliders);
    v.Field("killOnCollision", killOnCollision);
}

void ParticleBurst::Reflect(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
}

void Keyframe::Reflect(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
}

// Both defaults are listed whatever the type; Animator applies defaultBool to Bool parameters
// alone.
void AnimatorParameter::Reflect(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("defaultFloat", defaultFloat);
    v.Field("defaultBool", defaultBool);
}

void RegisterAnimClasses(ClassRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<ParticleSystem>();
}

}  // namespace kiln
