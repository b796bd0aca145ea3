#pragma once

#include <string>

#include "game/look/FigurePose.h"
#include "kiln/anim/Animator.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Transform.h"

/// `Figure`: a little person built from primitive meshes under its object — legs, a body, arms,
/// a head whose face (eyes and a cap's peak) looks along the object's +z — in the colours of
/// its fields, so the player and every customer are the same figure dressed differently. Its
/// feet stand on the object's origin; it is `height` tall.
///
/// The parts are made when the figure is created (a template's figure builds nothing until it
/// is copied; copy figures from templates, since a copy of a live figure would build a second
/// set beside the copied one). In each late update the figure reads the animator's speed
/// (`speedParameter`, world units per second) and poses its parts: a run cycle whose stride grows with the
/// speed up to `fullRunSpeed`, and an idle pose (arms hanging, breathing) when it stands.
class Figure : public kiln::Component {
    KILN_OBJECT(Figure, kiln::Component)
public:
    kiln::Ref<kiln::Animator> animator;  ///< gives the speed; none: the figure stands
    /// The animator's float parameter that says how fast the figure goes ("RunSpeed" for the
    /// player, "WalkSpeed" for customers).
    std::string speedParameter = "RunSpeed";
    float height = 1.7f;  ///< world units from feet to the top of the head
    float fullRunSpeed = 5;  ///< units per second at which the stride is full
    float stepLength = 0.9f;  ///< units travelled per step at full stride
    kiln::Color shirtColor{0.95f, 0.45f, 0.2f, 1};
    kiln::Color trouserColor{0.2f, 0.3f, 0.55f, 1};
    kiln::Color skinColor{0.96f, 0.78f, 0.62f, 1};
    kiln::Color capColor{0.9f, 0.2f, 0.2f, 1};
    kiln::Color eyeColor{0.08f, 0.08f, 0.12f, 1};

    void Reflect(kiln::FieldVisitor& v) override;

    static const int RunSpeedAF;

    /// The pose of the last late update.
    const look::FigurePose& Pose() const { return pose; }
    /// The joints the pose turns (none before the figure is built).
    kiln::Transform* LeftLeg() const { return leftLeg.Get(); }
    kiln::Transform* RightLeg() const { return rightLeg.Get(); }
    kiln::Transform* LeftArm() const { return leftArm.Get(); }
    kiln::Transform* RightArm() const { return rightArm.Get(); }
    kiln::Transform* Body() const { return body.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    kiln::Ref<kiln::Transform> body, leftLeg, rightLeg, leftArm, rightArm;
    look::FigurePose pose;
    int speedId = RunSpeedAF;  ///< `speedParameter`'s id, taken when the figure is built
    float cycle = 0;
    float bodyRestHeight = 0;
};
