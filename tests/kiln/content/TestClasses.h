#pragma once
/// Classes the content tests load and copy: a component with every field kind, an abstract
/// machine with wirable handlers, a hook recorder and a data asset.

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

#include <array>
#include <string>
#include <vector>

namespace contenttest {

enum class Mood { Calm, Busy, Angry };

}  // namespace contenttest

KILN_ENUM(contenttest::Mood, "Calm", "Busy", "Angry")

namespace contenttest {

using namespace kiln;

struct MinMax {
    float min = 0;
    float max = 1;
    void Reflect(FieldVisitor& v) {
        v.Field("min", min);
        v.Field("max", max);
    }
};

/// A row of an order list: a record holding a reference and a nested record.
struct OrderRow {
    std::string brick;
    int count = 0;
    Ref<Transform> spot;
    MinMax delay;
    void Reflect(FieldVisitor& v) {
        v.Field("brick", brick);
        v.Field("count", count);
        v.Field("spot", spot);
        v.Field("delay", delay);
    }
};

class Catalogue : public Asset {
    KILN_OBJECT(Catalogue, Asset)
public:
    std::vector<std::string> names;
    Ref<Catalogue> next;
    int loadedCalls = 0;
    std::size_t namesAtLoad = 0;

    void Reflect(FieldVisitor& v) override {
        v.Field("names", names);
        v.Field("next", next);
    }
    void OnLoaded() override {
        ++loadedCalls;
        namesAtLoad = names.size();
    }
};

/// Every field kind.
class Probe : public Component {
    KILN_OBJECT(Probe, Component)
public:
    /// A speed below zero is no type error, but no sound value either.
    std::string FieldProblem() const override {
        return speed < 0 ? "field 'speed' is negative: a probe can't move backwards" : std::string();
    }

    bool flag = false;
    int count = 7;
    float speed = 1.5f;  ///< metres per second
    double precise = 0;
    std::string label = "none";
    Mood mood = Mood::Calm;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    Quat rot = QuatIdentity;
    Color tint;
    Ref<SceneObject> object;
    Ref<Transform> spot;
    Ref<Probe> other;
    Ref<Catalogue> catalogue;
    std::vector<int> numbers;
    std::vector<Ref<Transform>> stacks;
    std::array<float, 3> weights{};
    MinMax range;
    std::vector<OrderRow> orders;
    Event<> clicked;
    Event<int> changed;

    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("precise", precise);
        v.Field("label", label);
        v.Field("mood", mood);
        v.Field("v2", v2);
        v.Field("v3", v3);
        v.Field("v4", v4);
        v.Field("rot", rot);
        v.Field("tint", tint);
        v.Field("object", object);
        v.Field("spot", spot);
        v.Field("other", other);
        v.Field("catalogue", catalogue);
        v.Field("numbers", numbers);
        v.Field("stacks", stacks);
        v.Field("weights", weights);
        v.Field("range", range);
        v.Field("orders", orders);
        v.Field("clicked", clicked);
        v.Field("changed", changed);
    }
};

/// What the hooks of `Hooked` components saw, kept on the World.
struct HookLog : WorldService {
    explicit HookLog(World&) {}
    std::vector<std::string> lines;
};

/// Records its hooks with its label and what it could see at the time.
class Hooked : public Component {
    KILN_OBJECT(Hooked, Component)
public:
    std::string label;
    Ref<Hooked> partner;
    Vec3 positionAtAwake{0, 0, 0};
    bool partnerSetAtAwake = false;

    void Reflect(FieldVisitor& v) override {
        v.Field("label", label);
        v.Field("partner", partner);
    }

protected:
    void Awake() override {
        positionAtAwake = GetTransform().Position();
        partnerSetAtAwake = static_cast<bool>(partner);
        Log("Awake");
    }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void OnDisable() override { Log("OnDisable"); }

private:
    void Log(const char* hook) {
        GetWorld().Service<HookLog>().lines.push_back(std::string(hook) + " " + label);
    }
};

/// An abstract base whose handlers derived classes inherit.
class Machine : public Component {
    KILN_ABSTRACT(Machine, Component)
public:
    std::vector<std::string> calls;
    void Run() { calls.push_back("Run"); }
};

class Press : public Machine {
    KILN_OBJECT(Press, Machine)
public:
    int power = 0;
    void Reflect(FieldVisitor& v) override { v.Field("power", power); }

    void SetPower(int p) { calls.push_back("SetPower " + std::to_string(p)); }
    void SetSpeed(float s) { calls.push_back("SetSpeed " + std::to_string(s)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }
    void Feed(Ref<Probe> p) { calls.push_back("Feed " + (p ? p->label : std::string("none"))); }
    void Pair(int a, float b) { calls.push_back("Pair " + std::to_string(a) + " " + std::to_string(b)); }
};

class Brick : public Component {
    KILN_OBJECT(Brick, Component)
public:
    int size = 1;
    void Reflect(FieldVisitor& v) override { v.Field("size", size); }
};

/// A component that other classes require.
class Wheel : public Component {
    KILN_OBJECT(Wheel, Component)
public:
    int spokes = 0;
    void Reflect(FieldVisitor& v) override { v.Field("spokes", spokes); }
};

/// Requires a wheel, and notes in its Awake how many wheels its object has by then.
class Cart : public Component {
    KILN_OBJECT(Cart, Component)
    KILN_REQUIRES(Wheel)
public:
    std::size_t wheelsAtAwake = 0;

protected:
    void Awake() override { wheelsAtAwake = Owner().GetComponents<Wheel>().size(); }
};

/// Requires what a cart requires, and a brick.
class Wagon : public Cart {
    KILN_OBJECT(Wagon, Cart)
    KILN_REQUIRES(Brick)
};

inline void RegisterTestClasses(ClassRegistry& r) {
    r.Register<Wheel>();
    r.Register<Cart>();
    r.Register<Wagon>();
    r.Register<Catalogue>();
    r.Register<Probe>();
    r.Register<Hooked>();
    r.Register<Press>();
    r.Register<Brick>();
    r.RegisterHandler("Machine", "Run", &Machine::Run);
    r.RegisterHandler("Press", "SetPower", &Press::SetPower);
    r.RegisterHandler("Press", "SetSpeed", &Press::SetSpeed);
    r.RegisterHandler("Press", "Say", &Press::Say);
    r.RegisterHandler("Press", "Toggle", &Press::Toggle);
    r.RegisterHandler("Press", "Feed", &Press::Feed);
    r.RegisterHandler("Press", "Pair", &Press::Pair);
}

}  // namespace contenttest
