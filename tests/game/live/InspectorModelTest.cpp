// The inspector's model on the running game, headless: the scene tree and its filter, fields
// set through the content reflection (in force on the next frame, refused as a content file's
// value would be), picking by a ray, pause and step, the counts, and "Save to file" writing
// an edit back into the level file without touching the rest of it.

#include "CopiedContentRun.h"

#include "game/live/InspectorHooks.h"
#include "game/machines/MachineInventory.h"
#include "game/machines/Producer.h"
#include "kiln/inspector/InspectorModel.h"
#include "kiln/physics/BoxCollider.h"
#include "kiln/render/Camera.h"
#include "kiln/render/Renderer.h"

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using kiln::Vec3;
using Json = nlohmann::ordered_json;

class InspectorRun : public authoringtest::CopiedContentRun {
protected:
    void SetUp() override {
        CopiedContentRun::SetUp();
        Frames(10);
        model = std::make_unique<kiln::InspectorModel>(*world, *store, registry);
        game::ConnectInspector(*model);
    }

    kiln::SceneObject* Named(const std::string& name) const {
        for (const auto& row : model->Tree(name))
            if (row.object->Name() == name) return row.object;
        return nullptr;
    }
    template <class T>
    T& On(const std::string& name) const {
        kiln::SceneObject* o = Named(name);
        EXPECT_NE(o, nullptr) << name;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    std::string Text(kiln::Component& c, const std::string& field) const {
        for (const auto& [name, text] : model->FieldTexts(c))
            if (name == field) return text;
        return "(none)";
    }

    std::unique_ptr<kiln::InspectorModel> model;
};

TEST_F(InspectorRun, TheTreeFiltersByNameKeepingTheWayDown) {
    auto all = model->Tree();
    auto found = model->Tree("red prod");
    ASSERT_FALSE(found.empty());
    EXPECT_LT(found.size(), all.size());
    bool sawProducer = false;
    for (const auto& row : found) {
        if (row.match) {
            EXPECT_NE(row.object->Name().find("Red Producer"), std::string::npos) << row.object->Name();
        }
        sawProducer = sawProducer || row.object->Name() == "Red Producer";
    }
    EXPECT_TRUE(sawProducer);
    EXPECT_EQ(found.front().depth, 0);  // its root is listed, as the way down to it
    EXPECT_FALSE(found.front().match);
    EXPECT_TRUE(model->Tree("no object is called this").empty());
}

TEST_F(InspectorRun, AnEditedProducerCycleTakesEffectOnTheNextFrameAndBadValuesAreRefused) {
    Producer& red = On<Producer>("Red Producer");
    MachineInventory* out = red.outputInventory.Get();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Text(red, "duration"), "1.5");

    struct Refusal {
        const char* field;
        const char* text;
        const char* says;
    };
    for (const Refusal& r :
         {Refusal{"duration", "\"fast\"", "expected float"}, Refusal{"duration", "1e60", "float"},
          Refusal{"duration", "[1,", "not a JSON value"},
          Refusal{"fab", "\"bricks/plate-2x2.json#brick\"", "edit it in the content file"}}) {
        SCOPED_TRACE(r.text);
        std::string problem = model->SetField(red, r.field, r.text);
        EXPECT_NE(problem.find(r.says), std::string::npos) << problem;
    }
    EXPECT_EQ(red.duration, 1.5f);
    std::string problem = model->SetField(*out, "maxCount", "3000000000");
    EXPECT_FALSE(problem.empty());

    // A cycle of 1.5 s makes no brick in a third of a second; one of 0.05 s fills the stack.
    int before = out->Count();
    ASSERT_EQ(model->SetField(red, "duration", "0.05"), "");
    EXPECT_EQ(red.duration, 0.05f);
    Frames(20);
    EXPECT_GE(out->Count(), before + 3);
}

TEST_F(InspectorRun, PickingSelectsTheObjectWhoseColliderTheRayMeetsFirst) {
    kiln::Camera* camera = kiln::Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    kiln::SceneObject* ground = Named("Ground");
    ASSERT_NE(ground, nullptr);
    // A point of the ground far from anything standing on it, then the empty sky.
    Vec3 screen = camera->WorldToScreenPoint(Vec3(-8, 0, -8));
    EXPECT_EQ(model->Pick({screen.x, screen.y}), ground);
    EXPECT_EQ(model->Selected(), ground);
    kiln::SceneObject* character = Named("Character");
    ASSERT_NE(character, nullptr);
    screen = camera->WorldToScreenPoint(character->GetTransform().Position() + Vec3(0, 0.8f, 0));
    EXPECT_EQ(model->Pick({screen.x, screen.y}), character);
}

TEST_F(InspectorRun, PauseStepAndTimeScaleShapeTheLoopsStepAndTheCountsAddUp) {
    Frames(180);  // the producers have made bricks
    float step = 1.0f / 60;
    model->timeScale = 2;
    model->BeforeFrame(step);
    EXPECT_FLOAT_EQ(step, 2.0f / 60);
    model->paused = true;
    step = 1.0f / 30;
    model->BeforeFrame(step);
    EXPECT_EQ(step, 0.0f);
    model->Step();
    step = 1.0f / 30;
    model->BeforeFrame(step);
    EXPECT_FLOAT_EQ(step, 1.0f / 60);
    step = 1.0f / 30;
    model->BeforeFrame(step);
    EXPECT_EQ(step, 0.0f);  // one step per press

    double time = world->GetClock().Time();
    for (int i = 0; i < 5; ++i) {
        step = 1.0f / 60;
        model->BeforeFrame(step);
        world->RunFrame(step);
    }
    EXPECT_DOUBLE_EQ(world->GetClock().Time(), time);

    std::map<std::string, long long> counts;
    for (const auto& c : model->Counts()) counts[c.what] = c.count;
    EXPECT_GE(counts["objects"], 20);
    EXPECT_GE(counts["components"], counts["objects"]);
    EXPECT_EQ(counts["bricks"],
              counts["carried"] + counts["on stacks"] + counts["arriving"] + counts["elsewhere"]);
    EXPECT_GE(counts["bricks"], 1);
}

TEST_F(InspectorRun, SaveToFileWritesTheEditAloneIntoTheLevelFileWhichStillLoads) {
    struct Case {
        const char* object;
        const char* component;  ///< class
        const char* field;
        const char* value;
        const char* pointer;  ///< where the value lands in levels/BrickYard.json
    };
    const Case cases[] = {
        // a template copy's override, replaced; its inner object's override (by target)
        {"Red Producer", "Producer", "duration", "0.75", "/objects/3/overrides/0/duration"},
        {"Output", "MachineInventory", "maxCount", "5", "/objects/3/overrides/1/maxCount"},
        // a listed component's value, replaced; one it doesn't give, added
        {"Ground", "BoxCollider", "center", "[0, -0.3, 0]", "/objects/1/components/0/center"},
        {"Ground", "MeshRenderer", "castsShadow", "true", "/objects/1/components/1/castsShadow"},
        // the pose: a key of "transform" given, and one not given
        {"Red Producer", "Transform", "position", "[-2.5, 0, 2]", "/objects/3/transform/position"},
        {"Red Producer", "Transform", "rotation", "[0, 90, 0]", "/objects/3/transform/rotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.component + "." + c.field);
        kiln::SceneObject* o = nullptr;
        for (const auto& row : model->Tree(c.object))
            if (row.object->Name() == c.object &&
                (std::string(c.object) != "Output" || row.object->Parent()->Name() == "Red Producer"))
                o = row.object;
        ASSERT_NE(o, nullptr);
        kiln::Component* component = nullptr;
        for (const auto& each : o->Components())
            if (each->ClassName() == c.component) component = each.get();
        ASSERT_NE(component, nullptr);

        const std::string before = Read("levels/BrickYard.json");
        ASSERT_EQ(model->SetField(*component, c.field, c.value), "");
        ASSERT_EQ(model->Save(*component, c.field), "");
        EXPECT_EQ(model->LastSavedFile(), "levels/BrickYard.json");
        const std::string after = Read("levels/BrickYard.json");

        // The edited value is in its place; put back as it was (or taken out again), the
        // document is the one before, key order included.
        Json was = Json::parse(before), now = Json::parse(after);
        Json::json_pointer at(c.pointer);
        Json expected = Json::parse(c.value);
        if (std::string(c.field) == "rotation") expected = Json::parse("[0, 90, 0]");
        ASSERT_TRUE(now.contains(at)) << after;
        EXPECT_EQ(now[at], expected);
        if (was.contains(at))
            now[at] = was[at];
        else
            now[at.parent_pointer()].erase(at.back());
        EXPECT_EQ(now, was);
        // Only the value's own text changed: everything before it is the same.
        std::size_t same = 0;
        while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
        EXPECT_GT(same, before.size() / 10);

        // A new store reads the saved file and builds the edited value into the template.
        kiln::World check(1);
        kiln::ContentStore fresh(check, registry, copyDir);
        EXPECT_TRUE(fresh.ValidateAll().empty());
        world->MakeCurrent();
    }
    // Loaded again the way the game loads it: the producer's cycle is the saved one.
    End(false);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    model = std::make_unique<kiln::InspectorModel>(*world, *store, registry);
    EXPECT_EQ(On<Producer>("Red Producer").duration, 0.75f);
}

TEST_F(InspectorRun, AFileBrokenOnDiskSinceItLoadedIsNotWrittenInto) {
    auto& producer = On<Producer>("Red Producer");
    ASSERT_EQ(model->SetField(producer, "duration", "0.75"), "");
    const std::string whole = Read("levels/BrickYard.json");
    const std::size_t objects = whole.find('[');
    ASSERT_NE(objects, std::string::npos);
    // Half saved by an editor, and a stray bracket where the objects start.
    for (const std::string& broken : {whole.substr(0, whole.size() / 2),
                                      whole.substr(0, objects + 1) + " }" + whole.substr(objects + 1)}) {
        std::ofstream(copyDir / "levels/BrickYard.json", std::ios::binary | std::ios::trunc) << broken;
        EXPECT_NE(model->Save(producer, "duration"), "");
        EXPECT_EQ(Read("levels/BrickYard.json"), broken);
    }
}

TEST_F(InspectorRun, WhatNoFileNamesIsNotSaved) {
    // The level mode comes from the scene file, not from a template the inspector can name.
    for (const char* name : {"LevelMode"}) {
        kiln::SceneObject* o = Named(name);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(model->OriginOf(o->GetTransform()).has_value());
        EXPECT_FALSE(model->Save(o->GetTransform(), "position").empty());
    }
}

}  // namespace
