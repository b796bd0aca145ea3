/*
 * Builds a jointed figure from primitive meshes and poses it from a speed. Awake creates the
 * joints and parts once and keeps references to the legs, arms and body; LateUpdate turns the
 * animator's speed into a stride and a cycle position, gets a pose from look::PoseAt and writes it
 * to those joints. Arms and head hang under the body and follow its motion, while the legs are
 * attached beside it. The pose is set as absolute local values, so nothing builds up from frame to
 * frame.
 */
#include "game/look/Figure.h"

#include <algorithm>

#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/render/MeshRenderer.h"

const int Figure::RunSpeedAF = kiln::Animator::StringToHash("RunSpeed");

namespace {

/// A child object of `parent` at `position` in the parent's space, on the parent's layer.
kiln::Transform& Joint(kiln::World& world, kiln::Transform& parent, const char* name, kiln::Vec3 position) {
    kiln::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetParent(&parent, false);
    o.GetTransform().SetLocalPosition(position);
    o.SetLayer(parent.Owner().Layer());
    return o.GetTransform();
}

/// A mesh part under `joint`, in its own colour.
void Part(kiln::World& world, kiln::Transform& joint, const char* name, kiln::MeshKind mesh, kiln::Vec3 size,
          kiln::Vec3 center, kiln::Color color) {
    // The part sits at the joint's own origin and only the mesh is offset by `center`, so turning
    // the joint swings the mesh about the hip or shoulder and not about its middle.
    kiln::Transform& t = Joint(world, joint, name, {0, 0, 0});
    auto& r = t.Owner().AddComponent<kiln::MeshRenderer>();
    r.mesh = mesh;
    r.size = size;
    r.center = center;
    r.GetMaterial().color = color;
}

}  // namespace

void Figure::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("animator", animator);
    v.Field("speedParameter", speedParameter);
    v.Field("height", height);
    v.Field("fullRunSpeed", fullRunSpeed);
    v.Field("stepLength", stepLength);
    v.Field("shirtColor", shirtColor);
    v.Field("trouserColor", trouserColor);
    v.Field("skinColor", skinColor);
    v.Field("capColor", capColor);
    v.Field("eyeColor", eyeColor);
}

void Figure::Awake() {
    // Hashed once here, so a later change of `speedParameter` has no effect on a figure already
    // built.
    speedId = kiln::Animator::StringToHash(speedParameter);
    kiln::World& world = GetWorld();
    kiln::Transform& root = GetTransform();
    // Proportions of a figure 1.7 units tall; everything scales with `height`.
    const float u = std::max(height, 0.1f) / 1.7f;
    kiln::Transform& figure = Joint(world, root, "Figure", {0, 0, 0});
    // The scale sits on this inner object, leaving the owner's own scale alone. A `height` of 0.85
    // gives 0.5, so the hip at 0.72 ends up 0.36 above the owner's origin.
    figure.SetLocalScale(kiln::Vec3(u));

    const float hip = 0.72f;
    for (int side : {-1, 1}) {
        kiln::Transform& leg =
            Joint(world, figure, side < 0 ? "LeftLeg" : "RightLeg", {0.13f * float(side), hip, 0});
        Part(world, leg, "Leg", kiln::MeshKind::Capsule, {0.2f, 0.74f, 0.22f}, {0, -0.35f, 0}, trouserColor);
        // The box is 0.1 high and centred 0.05 above the point `hip` below the joint, which puts
        // the sole exactly at the figure's origin.
        Part(world, leg, "Shoe", kiln::MeshKind::Box, {0.2f, 0.1f, 0.3f}, {0, -hip + 0.05f, 0.05f}, eyeColor);
        (side < 0 ? leftLeg : rightLeg) = kiln::Ref<kiln::Transform>(&leg);
    }

    // LateUpdate adds the bounce to this height, in the figure's units before scaling; it must
    // match the position the body is created at.
    bodyRestHeight = hip;
    kiln::Transform& torso = Joint(world, figure, "Body", {0, hip, 0});
    body = kiln::Ref<kiln::Transform>(&torso);
    Part(world, torso, "Chest", kiln::MeshKind::Capsule, {0.56f, 0.72f, 0.4f}, {0, 0.3f, 0}, shirtColor);
    Part(world, torso, "Belt", kiln::MeshKind::Cylinder, {0.5f, 0.08f, 0.36f}, {0, 0.04f, 0}, trouserColor);
    for (int side : {-1, 1}) {
        kiln::Transform& arm =
            Joint(world, torso, side < 0 ? "LeftArm" : "RightArm", {0.34f * float(side), 0.56f, 0});
        Part(world, arm, "Sleeve", kiln::MeshKind::Capsule, {0.16f, 0.34f, 0.16f}, {0, -0.12f, 0},
             shirtColor);
        Part(world, arm, "Hand", kiln::MeshKind::Capsule, {0.14f, 0.3f, 0.14f}, {0, -0.36f, 0}, skinColor);
        (side < 0 ? leftArm : rightArm) = kiln::Ref<kiln::Transform>(&arm);
    }
    kiln::Transform& head = Joint(world, torso, "Head", {0, 0.78f, 0});
    Part(world, head, "Face", kiln::MeshKind::Sphere, {0.46f, 0.46f, 0.44f}, {0, 0, 0}, skinColor);
    // The face looks along +z: two eyes and the cap's peak show which way.
    Part(world, head, "LeftEye", kiln::MeshKind::Sphere, {0.08f, 0.1f, 0.06f}, {-0.09f, 0.03f, 0.2f},
         eyeColor);
    Part(world, head, "RightEye", kiln::MeshKind::Sphere, {0.08f, 0.1f, 0.06f}, {0.09f, 0.03f, 0.2f},
         eyeColor);
    Part(world, head, "Cap", kiln::MeshKind::Sphere, {0.5f, 0.3f, 0.48f}, {0, 0.12f, -0.01f}, capColor);
    Part(world, head, "Peak", kiln::MeshKind::Box, {0.34f, 0.04f, 0.2f}, {0, 0.13f, 0.26f}, capColor);
}

void Figure::LateUpdate() {
    const kiln::Animator* a = animator.Get();
    // Without an animator, or with a negative value, the speed counts as 0 and the figure takes
    // the idle pose.
    const float speed = a ? std::max(a->GetFloat(speedId), 0.0f) : 0.0f;
    const float stride = fullRunSpeed > 0 ? std::min(speed / fullRunSpeed, 1.0f) : 0.0f;
    // One cycle is two steps; a step covers `stepLength` at full stride, less when walking.
    const float dt = GetWorld().GetClock().DeltaTime();
    // At the default fields a speed of 2.5 gives stride 0.5 and a step of 0.9 * 0.75 = 0.675
    // units, so a cycle covers 1.35 units and about 1.85 cycles pass per second.
    const float step = stepLength * (0.5f + 0.5f * stride);
    if (speed > 0 && step > 0) cycle += speed * dt / (2 * step);
    // Drops the whole turns and keeps the fraction. The pose repeats every turn, so it doesn't
    // jump, and the float keeps its precision however long the figure runs.
    cycle -= static_cast<float>(static_cast<int>(cycle));
    // On stopping, `cycle` holds its value, but a stride of 0 cancels the swing, so the legs hang
    // straight wherever the cycle stood.
    pose = look::PoseAt(cycle, stride, static_cast<float>(GetWorld().GetClock().Time()));

    auto swing = [](kiln::Ref<kiln::Transform>& joint, float forward, float out) {
        // Positive swings forward: about −x, since +z is forward and +y up.
        if (kiln::Transform* t = joint.Get()) t->SetLocalEulerAngles({-forward, 0, out});
    };
    swing(leftLeg, pose.leftLeg, 0);
    swing(rightLeg, pose.rightLeg, 0);
    // The spread has opposite signs because the arms hang on opposite sides: each turns away from
    // the body.
    swing(leftArm, pose.leftArm, -pose.armSpread);
    swing(rightArm, pose.rightArm, pose.armSpread);
    if (kiln::Transform* b = body.Get()) {
        b->SetLocalPosition({0, bodyRestHeight + pose.bodyLift, 0});
        // Not negated as in `swing`: the body rises from its joint while the limbs hang from
        // theirs, so the same forward tip needs the opposite sign.
        b->SetLocalEulerAngles({pose.lean, 0, 0});
        // The chest widens half as much as it rises: a breath of 0.015 scales height by 1.015 and
        // width and depth by 1.0075. Arms and head, as children, take the scale too.
        b->SetLocalScale({1 + pose.breath * 0.5f, 1 + pose.breath, 1 + pose.breath * 0.5f});
    }
}
