/*
 * Gives physics values it can't work with (zero, negative, NaN, infinite, out of range) and checks
 * that they are refused, replaced or kept out of the simulation, with the errors read back from
 * the captured log. Collider fields and a mass are written by reflection, which gets past the
 * setters, so the check made on attaching is what has to catch them. The other tests go through
 * setters, poses, layers, settings and queries. Where a log count is exact, a repeated report
 * fails the test just as a missing one does.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "PhysicsFixture.h"
#include "kiln/content/Fields.h"
#include "kiln/physics/PhysicsSettings.h"

namespace kiln::test {
namespace {

// NaN makes every ordered comparison false, so a check such as `size <= 0` lets it through. That
// is why it is tried apart from zero and negative values.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

/// Sets one reflected field the way the content loader does: straight into the member.
class SetField : public FieldVisitor {
public:
    SetField(std::string field, std::function<void(void*, const FieldType&)> setter)
        : name(std::move(field)), set(std::move(setter)) {}
    // Reflect offers the object's fields here by name. A match hands the raw member address to the
    // setter; other names are passed over.
    void Visit(std::string_view n, void* value, const FieldType& type) override {
        if (n == name) {
            set(value, type);
            found = true;
        }
    }
    std::string name;
    std::function<void(void*, const FieldType&)> set;
    // Stays false when no field has the name, so a renamed or misspelt field fails the test
    // instead of leaving the object unchanged.
    bool found = false;
};

// T must be exactly the member's type, since the void pointer is cast without a check: passing 0
// instead of 0.0f to a float field would write an int into it. The ASSERT returns from this
// function only, so the caller still goes on after a failure.
template <class T>
void Assign(Object& o, const std::string& field, T value) {
    SetField v(field, [&](void* p, const FieldType&) { *static_cast<T*>(p) = value; });
    o.Reflect(v);
    ASSERT_TRUE(v.found) << field;
}

// One bad value for one collider field. `make` is a factory, so the collider is built inside the
// running test and not when the cases are registered.
struct BadField {
    const char* name;
    std::function<std::shared_ptr<Collider>()> make;
    const char* field;
    const char* value;  ///< as the error line shows it
};

class BadColliderFields : public PhysicsFixture, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadColliderFields, GiveAnErrorAtLoadAndStayOutOfPhysics) {
    SceneObject& level = Object("Level");
    SceneObject& brick = Object("Brick", {0, 0, 0}, &level);
    std::shared_ptr<Collider> c = GetParam().make();
    brick.Attach(c);  // the loader attaches a component whose fields it has set
    EXPECT_EQ(capture.Count(LogLevel::Error, "'Level/Brick'"), 1);
    // For zeroSize the text looked for is "field 'size' is (1, 0, 1)", so the line must name both
    // the field and the refused value.
    EXPECT_EQ(capture.Count(LogLevel::Error,
                            std::string("field '") + GetParam().field + "' is " + GetParam().value),
              1)
        << (capture.Lines().empty() ? "" : capture.Lines().back().text);
    EXPECT_FALSE(c->InPhysics());
    StepPhysics(3);
    // The brick is at the origin, inside this probe, so a hit would mean the refused collider got
    // into physics after all.
    EXPECT_FALSE(physics.CheckBox(Vec3(0), Vec3(1), QuatIdentity, AllLayers));
    EXPECT_EQ(capture.Count(LogLevel::Error, "Level/Brick"), 1) << "reported once, not every step";
}

// T is the collider type, while the field's type is deduced from `value`, so the literal given
// must match the member. Both arguments are captured by value because the lambda runs long after
// this call has returned.
template <class T>
std::function<std::shared_ptr<Collider>()> With(const char* field, auto value) {
    return [field, value] {
        auto c = std::make_shared<T>();
        Assign(*c, field, value);
        return std::static_pointer_cast<Collider>(c);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadColliderFields,
    ::testing::Values(
        BadField{"zeroSize", With<BoxCollider>("size", Vec3(1, 0, 1)), "size", "(1, 0, 1)"},
        BadField{"negativeSize", With<BoxCollider>("size", Vec3(-1, 1, 1)), "size", "(-1, 1, 1)"},
        BadField{"nanSize", With<BoxCollider>("size", Vec3(NaN, 1, 1)), "size", "(nan, 1, 1)"},
        BadField{"infiniteSize", With<BoxCollider>("size", Vec3(Inf, 1, 1)), "size", "(inf, 1, 1)"},
        BadField{"nanCentre", With<BoxCollider>("center", Vec3(0, NaN, 0)), "center", "(0, nan, 0)"},
        BadField{"zeroRadius", With<CapsuleCollider>("radius", 0.0f), "radius", "0"},
        BadField{"negativeRadius", With<CapsuleCollider>("radius", -0.5f), "radius", "-0.5"},
        BadField{"nanHeight", With<CapsuleCollider>("height", NaN), "height", "nan"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsFixture, SettersRefuseBadValuesAndKeepTheOldOnes) {
    SceneObject& o = Object("Crate");
    BoxCollider& box = Box(o, {2, 2, 2});
    EXPECT_FALSE(box.SetSize({0, 1, 1}));
    EXPECT_FALSE(box.SetSize({1, NaN, 1}));
    box.SetCenter({NaN, 0, 0});
    EXPECT_EQ(box.Size(), Vec3(2));
    EXPECT_EQ(box.Center(), Vec3(0));
    // Two refused sizes and one refused centre make three. The count is taken before the capsule's
    // refusals below so that they can't add to it.
    EXPECT_EQ(capture.Count(LogLevel::Error, "'Crate'"), 3);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    EXPECT_FALSE(capsule.SetRadius(-1));
    EXPECT_FALSE(capsule.SetHeight(NaN));
    // A refused value leaves the old one in force, so neither collider drops out of physics.
    EXPECT_TRUE(box.InPhysics());
    EXPECT_TRUE(capsule.InPhysics());
}

// A pose can turn bad after a collider is already in physics. The collider must then leave with
// its touching pairs, be reported once, and return by itself when the pose is finite again.
TEST_F(PhysicsFixture, NonFinitePoseTakesAColliderOutUntilItIsFinite) {
    SceneObject& o = Object("Crate");
    BoxCollider& box = Box(o);
    Kinematic(o);
    SceneObject& zone = Object("Zone");
    Box(zone, Vec3(3), true);
    StepPhysics();
    EXPECT_EQ(physics.TouchingPairCount(), 1u);

    o.GetTransform().SetPosition({NaN, 0, 0});
    StepPhysics(3);
    EXPECT_FALSE(box.InPhysics());
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "not finite"), 1);
    // The sweep runs from x = -5 to 5 through the crate's old place. Triggers are ignored because
    // the zone is still there and would be hit.
    EXPECT_FALSE(physics.BoxCast({-5, 0, 0}, Vec3(0.5f), QuatIdentity, {1, 0, 0}, 10, AllLayers,
                                 QueryTriggerInteraction::Ignore));

    // The zone reaches from -1.5 to 1.5, so a crate at 0.5 is inside it and the pair must form
    // again, with nothing re-added or re-enabled.
    o.GetTransform().SetPosition({0.5f, 0, 0});
    StepPhysics();
    EXPECT_TRUE(box.InPhysics());
    EXPECT_EQ(physics.TouchingPairCount(), 1u);

    // An infinite scale counts as a bad pose too, even though the position is fine.
    o.GetTransform().SetLocalScale({1, Inf, 1});
    StepPhysics();
    EXPECT_FALSE(box.InPhysics());
}

TEST_F(PhysicsFixture, NonFiniteSimulatedBodyIsReportedNotSimulated) {
    SceneObject& o = Object("Crate", {0, 5, 0});
    Box(o);
    RigidBody& body = o.AddComponent<RigidBody>();
    StepPhysics();
    o.GetTransform().SetPosition({0, NaN, 0});
    StepPhysics(3);
    EXPECT_GE(capture.Count(LogLevel::Error, "RigidBody on 'Crate': its pose is not finite"), 1);
    // Putting a finite pose back must be enough to resume. Falling below 5 with a finite velocity
    // shows that no NaN stayed behind in the body's state.
    o.GetTransform().SetPosition({0, 5, 0});
    StepPhysics(5);
    EXPECT_LT(o.GetTransform().Position().y, 5.0f);
    EXPECT_TRUE(std::isfinite(body.Velocity().y));
}

TEST_F(PhysicsFixture, BadMassAtLoadIsReportedAndReplaced) {
    SceneObject& o = Object("Crate");
    auto body = std::make_shared<RigidBody>();
    Assign(*body, "mass", 0.0f);
    o.Attach(body);
    EXPECT_EQ(capture.Count(LogLevel::Error, "field 'mass' is 0"), 1);
    // A collider with a bad field stays out of physics, but a bad mass is replaced, here 0 by 1.
    EXPECT_EQ(body->Mass(), 1.0f);
    EXPECT_FALSE(body->SetMass(-2));
    EXPECT_FALSE(body->SetMass(NaN));
}

TEST_F(PhysicsFixture, LayersOutsideTheRangeAreRefused) {
    SceneObject& o = Object("Brick");
    Box(o);
    o.SetLayer(12);
    EXPECT_FALSE(o.SetLayer(40));
    EXPECT_FALSE(o.SetLayer(-1));
    // The refusals keep the last good layer, and the masked query below shows that physics uses
    // the same one.
    EXPECT_EQ(o.Layer(), 12);
    EXPECT_TRUE(physics.CheckBox(Vec3(0), Vec3(0.1f), QuatIdentity, LayerBit(12)));

    EXPECT_FALSE(physics.SetLayersInteract(32, 1, false));
    EXPECT_FALSE(physics.SetLayersInteract(1, -3, false));
    EXPECT_EQ(capture.Count(LogLevel::Error, "layers are 0..31"), 2);
    // Reading outside 0..31 answers like a layer that meets nothing. Shifting a 32-bit value by 40
    // would be undefined in C++, so the range has to be checked first.
    EXPECT_EQ(physics.Layers().InteractingLayers(40), 0);
    EXPECT_FALSE(physics.Layers().Interact(40, 1));
}

TEST_F(PhysicsFixture, SettingsWithBadLayersAreReportedAndSkipped) {
    auto settings = std::make_shared<PhysicsSettings>();
    settings->SetName("physics.json");
    // One good pair, then one with a bad second layer and one with a bad first. The messages must
    // therefore give the right index and the right side, `b` or `a`.
    settings->ignoredLayerPairs = {{10, 12}, {3, 40}, {-1, 2}};
    settings->gravity = {0, -20, 0};
    std::vector<std::string> problems = settings->FieldProblems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "field 'ignoredLayerPairs[1].b' is 40: layers are 0..31");
    EXPECT_EQ(problems[1], "field 'ignoredLayerPairs[2].a' is -1: layers are 0..31");
    settings->OnLoaded();
    EXPECT_EQ(capture.Count(LogLevel::Error, "PhysicsSettings 'physics.json'"), 2);

    physics.Apply(*settings);
    // The bad entries are skipped one by one: the good pair still applies, and layer 3, named
    // beside the bad 40, still meets itself.
    EXPECT_FALSE(physics.Layers().Interact(10, 12));
    EXPECT_TRUE(physics.Layers().Interact(3, 3));
    EXPECT_EQ(physics.Gravity(), Vec3(0, -20, 0));
}

TEST_F(PhysicsFixture, NonFiniteQueriesAreRefused) {
    Box(Object("Crate"));
    EXPECT_FALSE(physics.BoxCast({NaN, 0, 0}, Vec3(0.5f), QuatIdentity, {1, 0, 0}));
    EXPECT_FALSE(physics.BoxCast(Vec3(-3), Vec3(0.5f), QuatIdentity, {Inf, 0, 0}));
    EXPECT_FALSE(physics.CheckBox(Vec3(0), {NaN, 1, 1}, QuatIdentity));
    EXPECT_FALSE(physics.CheckBox(Vec3(0), {-1, 1, 1}, QuatIdentity));
    EXPECT_TRUE(physics.OverlapBox(Vec3(0), Vec3(1), Quat(NaN, 0, 0, 0)).empty());
    // Two casts, two checks and one overlap make five. A negative half extent is refused like a
    // non-finite one, and the count comes before the bad gravity below.
    EXPECT_EQ(capture.Count(LogLevel::Error, "refused"), 5);
    physics.SetGravity({0, NaN, 0});
    EXPECT_EQ(physics.Gravity(), Vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace kiln::test
