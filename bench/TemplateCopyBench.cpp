// Template copies: one copy of a 50-object template with 100 components whose references point
// inside the tree (remapped to the copies) and outside it (kept), hooks included.

#include <benchmark/benchmark.h>

#include <vector>

#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace {

using namespace kiln;

/// A machine-like part: tuning values plus references to other parts of its tree.
class Part : public Component {
    KILN_OBJECT(Part, Component)
public:
    float duration = 1.5f;
    int maxCount = 24;
    Vec3 offset{0, 1, 0};
    Ref<Transform> spawn;
    Ref<Part> next;
    Ref<SceneObject> outside;
    std::vector<Ref<Transform>> columns;

    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("duration", duration);
        v.Field("maxCount", maxCount);
        v.Field("offset", offset);
        v.Field("spawn", spawn);
        v.Field("next", next);
        v.Field("outside", outside);
        v.Field("columns", columns);
    }

protected:
    void Awake() override { ++awakened; }

public:
    int awakened = 0;
};

/// A counter beside each part, wired to nothing but copied all the same.
class Counter : public Component {
    KILN_OBJECT(Counter, Component)
public:
    int count = 0;
    std::string label = "counter";
    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("count", count);
        v.Field("label", label);
    }
};

/// 50 objects in a tree four deep, two components each, references inside and outside.
SceneObject& MakeTemplate(World& world, SceneObject& outside) {
    Scene& templates = world.TemplateScene();
    SceneObject& root = templates.CreateObject("root");
    std::vector<SceneObject*> objects{&root};
    for (int i = 1; i < 50; ++i) {
        SceneObject& o = templates.CreateObject("part" + std::to_string(i));
        o.GetTransform().SetParent(&objects[static_cast<std::size_t>((i - 1) / 3)]->GetTransform(), false);
        o.GetTransform().SetLocalPosition({0.5f * static_cast<float>(i), 0, 0});
        objects.push_back(&o);
    }
    std::vector<Part*> parts;
    for (SceneObject* o : objects) {
        parts.push_back(&o->AddComponent<Part>());
        o->AddComponent<Counter>();
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i]->spawn = &objects[(i + 7) % objects.size()]->GetTransform();
        parts[i]->next = parts[(i + 1) % parts.size()];
        parts[i]->outside = &outside;
        parts[i]->columns = {&objects[(i + 1) % objects.size()]->GetTransform(),
                             &objects[(i + 2) % objects.size()]->GetTransform()};
    }
    return root;
}

void BM_CopyTemplate50Objects100Components(benchmark::State& state) {
    World world;
    SceneObject& outside = world.CreateObject("level");
    SceneObject& source = MakeTemplate(world, outside);
    std::vector<SceneObject*> copies;
    for (auto _ : state) {
        SceneObject& copy = Instantiate(source, &outside.GetTransform(), Vec3(1, 0, 2), QuatIdentity);
        benchmark::DoNotOptimize(&copy);
        copies.push_back(&copy);
        if (copies.size() == 256) {
            state.PauseTiming();
            for (SceneObject* c : copies) world.Destroy(*c);
            world.RunFrame(1.0f / 60.0f);
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 50;
    state.counters["components"] = 100;
}
BENCHMARK(BM_CopyTemplate50Objects100Components)->Unit(benchmark::kMicrosecond);

}  // namespace
