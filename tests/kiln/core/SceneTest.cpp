// Scenes: loading in place of the open scenes (at once and a slice per frame), objects that
// survive loads, and finding components by class.

#include <memory>

#include "CoreFixture.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

namespace kiln::test {
namespace {

/// Builds `count` objects named "<scene><i>" with a Recorder each, `perSlice` per call;
/// with `failAt` >= 0 the build fails once that many objects are built.
struct SceneRecipe {
    int count = 1;
    // The default is larger than any count used here, so a scene is built in one call unless a
    // test asks for slices.
    int perSlice = 1000;
    // -1 never matches, since the number of built objects starts at 0 and only grows.
    int failAt = -1;
    /// Runs on each new object (in the not yet loaded scene) with its index.
    std::function<void(Recorder&, int)> decorate;
};

SceneRecipe Recipe(int count, int perSlice = 1000, int failAt = -1,
                   std::function<void(Recorder&, int)> decorate = nullptr) {
    return SceneRecipe{count, perSlice, failAt, std::move(decorate)};
}

class SliceBuilder : public SceneBuilder {
public:
    SliceBuilder(std::string sceneName, SceneRecipe what, Lines* lines)
        : name(std::move(sceneName)), recipe(std::move(what)), log(lines) {}

    // Returns the built share of the scene, 1 when complete, or a negative value when the build
    // fails. The recipe's count must be at least 1, as it is the divisor.
    float BuildSome(Scene& scene) override {
        for (int i = 0; i < recipe.perSlice && built < recipe.count; ++i) {
            // Tested before the object is made, so exactly `failAt` objects exist on failure. With
            // count 5, perSlice 2 and failAt 3 the first call returns 0.4; the second builds
            // object 2 and then fails.
            if (built == recipe.failAt) {
                Log::Error("Scene '{}': object {} is broken", name, built);
                return -1;
            }
            Recorder& r = scene.CreateObject(name + std::to_string(built)).AddComponent<Recorder>(log);
            // The component exists but has not woken yet, so an action set here for "Awake" is in
            // place in time.
            if (recipe.decorate) recipe.decorate(r, built);
            ++built;
        }
        return static_cast<float>(built) / static_cast<float>(recipe.count);
    }

private:
    std::string name;
    SceneRecipe recipe;
    // Not owned; it points to the fixture's log, which has to outlive the builder.
    Lines* log;
    // Kept between calls, so each slice goes on where the last one stopped.
    int built = 0;
};

class Scenes : public CoreTest {
protected:
    std::map<std::string, SceneRecipe> recipes;

    void SetUp() override {
        // Tests add recipes after this point: the factory looks into the map at each load. A name
        // without a recipe gives no builder, which makes the load fail, and each builder gets its
        // own copy of the recipe.
        world.SetSceneBuilderFactory([this](std::string_view name) -> std::unique_ptr<SceneBuilder> {
            auto it = recipes.find(std::string(name));
            if (it == recipes.end()) return nullptr;
            return std::make_unique<SliceBuilder>(it->first, it->second, &log);
        });
    }

    std::vector<std::string> SceneNames() const {
        std::vector<std::string> out;
        for (auto& s : world.LoadedScenes()) out.push_back(s->Name());
        return out;
    }
};

TEST_F(Scenes, LoadDuringAFrameWakesTheNewSceneAtOnceAndDropsTheOldAtTheEnd) {
    recipes["Level"] = Recipe(2);
    Recorder& old = Make("Old");
    Recorder& kept = Make("Kept");
    world.KeepAcrossLoads(kept.Owner());
    RunFrames(1);
    Ref<Recorder> oldRef(&old);
    bool loaded = false;
    // Loads from inside an Update, while the old scene is being run. The old objects must stay
    // whole for the rest of that frame.
    old.actions["Update"] = [&] {
        old.actions.erase("Update");
        loaded = world.LoadScene("Level");
        log.push_back("(loaded)");
    };
    Lines frame = Frame();
    EXPECT_TRUE(loaded);
    // The new objects wake inside the LoadScene call, before "(loaded)", but get no Update or
    // LateUpdate in this frame. Old still has its LateUpdate and is removed after it.
    EXPECT_EQ(frame, (Lines{"Old:Update", "Level0:Awake", "Level0:OnEnable", "Level1:Awake",
                            "Level1:OnEnable", "(loaded)", "Kept:Update", "Old:LateUpdate", "Kept:LateUpdate",
                            "Old:OnDisable", "Old:OnDestroy"}));
    EXPECT_TRUE(oldRef.IsNone());
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Level"}));
    EXPECT_EQ(Frame(), (Lines{"Level0:Start", "Level1:Start", "Kept:Update", "Level0:Update", "Level1:Update",
                              "Kept:LateUpdate", "Level0:LateUpdate", "Level1:LateUpdate"}));
    EXPECT_EQ(kept.Owner().GetScene(), &world.SurvivingScene());
}

TEST_F(Scenes, LoadBetweenFramesRemovesTheOldSceneAtOnce) {
    recipes["A"] = Recipe(1);
    recipes["B"] = Recipe(1);
    ASSERT_TRUE(world.LoadScene("A"));
    ASSERT_TRUE(world.LoadScene("B"));
    // With no frame running, the old scene need not be kept: A0 is gone before B0 wakes, the
    // reverse of the order in a load during a frame.
    EXPECT_EQ(Taken(),
              (Lines{"A0:Awake", "A0:OnEnable", "A0:OnDisable", "A0:OnDestroy", "B0:Awake", "B0:OnEnable"}));
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"B"}));
}

TEST_F(Scenes, LoadOverFramesReportsProgressAndWakesTheSceneWhenComplete) {
    // Ten objects at four per call are built in three frames, with 4, 8 and 10 done, hence the
    // progress 0.4, 0.8 and 1.
    recipes["Level"] = Recipe(10, 4);
    Recorder& old = Make("Old");
    RunFrames(1);
    auto op = world.LoadSceneAsync("Level");
    EXPECT_EQ(op->sceneName, "Level");
    std::vector<float> progress;
    std::vector<bool> done;
    for (int i = 0; i < 3; ++i) {
        Lines frame = Frame();
        progress.push_back(op->progress);
        done.push_back(op->isDone);
        if (i < 2) {
            EXPECT_EQ(frame, (Lines{"Old:Update", "Old:LateUpdate"})) << "frame " << i;
            // Just Old: the objects built so far are not found until their scene is complete.
            EXPECT_TRUE(world.FindAll<Recorder>().size() == 1u);
        } else {
            // The old scene goes at the end of the frame that completes the load; then the new one wakes.
            EXPECT_EQ(Only(frame, "Old:"),
                      (Lines{"Old:Update", "Old:LateUpdate", "Old:OnDisable", "Old:OnDestroy"}));
            EXPECT_EQ(Only(frame, "Awake").size(), 10u);
            EXPECT_EQ(frame.back(), "Level9:OnEnable");
        }
    }
    EXPECT_EQ(progress, (std::vector<float>{0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(done, (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(op->failed);
    // As with a load at once, Start comes in the frame after the one in which the objects woke.
    EXPECT_EQ(Only(Frame(), "Start").size(), 10u);
    (void)old;
}

TEST_F(Scenes, UnknownSceneAndBrokenBuildFailWithTheOldSceneKept) {
    LogCapture capture;
    // Fails in the second slice, so the load over frames gets past its first frame before it
    // breaks.
    recipes["Broken"] = Recipe(5, 2, 3);
    Make("Old");
    RunFrames(1);

    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "'Nowhere'"), 1);
    auto unknown = world.LoadSceneAsync("Nowhere");
    // Already done without a frame having run, because there is no builder to call.
    EXPECT_TRUE(unknown->failed && unknown->isDone);

    EXPECT_FALSE(world.LoadScene("Broken"));
    auto op = world.LoadSceneAsync("Broken");
    RunFrames(3);
    EXPECT_TRUE(op->failed && op->isDone);
    EXPECT_TRUE(world.LoadFailed());
    // One error from the load at once and one from the load over frames.
    EXPECT_EQ(capture.Count(LogLevel::Error, "object 3 is broken"), 2);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Scene"}));
    EXPECT_TRUE(Only(Taken(), "Broken").empty()) << "objects of a failed build never wake";
    EXPECT_EQ(Frame(), (Lines{"Old:Update", "Old:LateUpdate"}));
}

TEST_F(Scenes, ANewLoadReplacesAnUnfinishedOne) {
    LogCapture capture;
    recipes["Slow"] = Recipe(10, 1);
    recipes["Fast"] = Recipe(1);
    auto slow = world.LoadSceneAsync("Slow");
    RunFrames(2);
    auto fast = world.LoadSceneAsync("Fast");
    // The replaced load is closed as failed as soon as the new one is asked for, so code that
    // polls isDone does not wait forever. Two of its ten objects were built by then.
    EXPECT_TRUE(slow->failed && slow->isDone);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "'Slow'"), 1);
    RunFrames(1);
    EXPECT_TRUE(fast->isDone && !fast->failed);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Fast"}));
    EXPECT_TRUE(Only(Taken(), "Slow").empty());
}

TEST_F(Scenes, ObjectThatDestroysItselfWhileTheSceneWakesNeverRunsAFrame) {
    // As a second copy of a single component does when a scene is loaded again.
    recipes["Level"] = Recipe(2, 1000, -1, [this](Recorder& r, int i) {
        // Only the second object destroys itself, and it does so from its own Awake, in the middle
        // of waking the scene.
        if (i == 1) r.actions["Awake"] = [this, &r] { world.Destroy(r.Owner()); };
    });
    auto op = world.LoadSceneAsync("Level");
    RunFrames(1);
    ASSERT_TRUE(op->isDone);
    Lines after = Frame();
    // Holds only the second frame's lines, so Level1's Awake from the loading frame is not among
    // them; a Start or Update would be.
    EXPECT_TRUE(Only(after, "Level1").empty()) << "destroyed in the frame the scene woke";
    EXPECT_EQ(Only(after, "Level0:"), (Lines{"Level0:Start", "Level0:Update", "Level0:LateUpdate"}));
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
}

TEST_F(Scenes, LoadStartedWhileASceneWakesRunsToItsOwnEnd) {
    std::shared_ptr<SceneLoadOperation> second;
    recipes["Second"] = Recipe(1);
    // The new load is asked for while the first is still being completed, so finishing the first
    // must not close or drop the operation that has just taken its place.
    recipes["First"] = Recipe(1, 1000, -1, [this, &second](Recorder& r, int) {
        r.actions["Awake"] = [this, &second] { second = world.LoadSceneAsync("Second"); };
    });
    auto first = world.LoadSceneAsync("First");
    RunFrames(1);
    EXPECT_TRUE(first->isDone);
    ASSERT_TRUE(second);
    // The first load's frame does not advance the second one; that takes the next frame.
    EXPECT_FALSE(second->isDone);
    RunFrames(1);
    EXPECT_TRUE(second->isDone && !second->failed);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second"}));

    // The same with a load at once from inside the waking scene.
    recipes["Third"] = Recipe(1, 1000, -1, [this](Recorder& r, int) {
        r.actions["Awake"] = [this] { world.LoadScene("Second"); };
    });
    auto third = world.LoadSceneAsync("Third");
    RunFrames(2);
    EXPECT_TRUE(third->isDone);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Second"}));
    // One Recorder means that both Third and the earlier copy of Second are gone.
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
}

TEST_F(Scenes, LoadFromAHookBetweenFramesLeavesTheCallerIntactUntilTheNextFrame) {
    recipes["Level"] = Recipe(1);
    // Made inactive, so that Awake is held back until SetActive below, by which time its action is
    // set.
    Recorder& boot = Make("Boot", false);
    Ref<Recorder> bootRef(&boot);
    boot.actions["Awake"] = [&] {
        world.LoadScene("Level");
        log.push_back("Boot:after load " + boot.Name());  // the caller is still whole here
    };
    // Runs Awake outside any frame but inside a hook of the very object whose scene is replaced.
    // Removing the old scene at once, as a load between frames does otherwise, would destroy the
    // caller under its own feet.
    boot.Owner().SetActive(true);
    EXPECT_EQ(Only(Taken(), "Boot"), (Lines{"Boot:Awake", "Boot:after load Boot", "Boot:OnEnable"}));
    EXPECT_TRUE(bootRef);
    // The next frame only removes the object: it gets neither Start nor Update.
    EXPECT_EQ(Only(Frame(), "Boot"), (Lines{"Boot:OnDisable", "Boot:OnDestroy"}));
    EXPECT_TRUE(bootRef.IsNone());
}

TEST_F(Scenes, SurvivorsMarkedWhileTheSceneWakesOutliveTheNextLoad) {
    recipes["Level"] = Recipe(2, 1000, -1, [this](Recorder& r, int i) {
        // Both loads use this recipe, so each of them marks its own Level0 as a survivor. The
        // first load's Level1 is not marked and goes with its scene.
        if (i == 0) r.actions["Awake"] = [this, &r] { world.KeepAcrossLoads(r.Owner()); };
    });
    ASSERT_TRUE(world.LoadScene("Level"));
    ASSERT_TRUE(world.LoadScene("Level"));
    RunFrames(1);
    std::vector<std::string> names;
    for (Recorder* r : world.FindAll<Recorder>()) names.push_back(r->Name());
    // The first survivor and the second load's two objects.
    EXPECT_EQ(names, (std::vector<std::string>{"Level0", "Level0", "Level1"}));
    // Both Level0 objects are here; Level1 stays a root of the loaded scene.
    EXPECT_EQ(world.SurvivingScene().Roots().size(), 2u);
}

TEST_F(Scenes, TemplatesNeverWakeAndCannotSurviveLoads) {
    LogCapture capture;
    SceneObject& t = world.TemplateScene().CreateObject("template");
    t.AddComponent<Recorder>(&log);
    world.KeepAcrossLoads(t);
    RunFrames(1);
    EXPECT_TRUE(log.empty());
    // The refused call leaves the object where it was and logs one error with its name.
    EXPECT_EQ(t.GetScene(), &world.TemplateScene());
    EXPECT_EQ(capture.Count(LogLevel::Error, "'template'"), 1);
}

// ---------------------------------------------------------------- finding

class Base : public Component {
    KILN_OBJECT(Base, Component)
};
// Derives from Base, so that a search for Base must list it too, while Unrelated must never show
// up there.
class Derived : public Base {
    KILN_OBJECT(Derived, Base)
};
class Unrelated : public Component {
    KILN_OBJECT(Unrelated, Component)
};

TEST_F(Scenes, FindAllListsActiveEnabledMatchesInCreationOrder) {
    SceneObject& o1 = world.CreateObject("o1");
    Base* b1 = &o1.AddComponent<Base>();
    SceneObject& o2 = world.CreateObject("o2");
    o2.SetActive(false);
    // Created while its object is inactive. It is left out for now but keeps its place in the
    // order, which shows once the object is activated.
    Derived* d2 = &o2.AddComponent<Derived>();
    Derived* d3 = &world.CreateObject("o3").AddComponent<Derived>();
    world.CreateObject("o4").AddComponent<Base>().SetEnabled(false);
    world.CreateObject("o5").AddComponent<Unrelated>();
    SceneObject& inactiveParent = world.CreateObject("o6");
    inactiveParent.SetActive(false);
    SceneObject& child = world.CreateObject("o6child");
    child.GetTransform().SetParent(&inactiveParent.GetTransform());
    // The child itself is active, but its parent is not, and that is enough to leave it out.
    child.AddComponent<Derived>();
    world.TemplateScene().CreateObject("template").AddComponent<Derived>();
    Derived* d1 = &o1.AddComponent<Derived>();  // made last, on the first object

    // The order is that of the components, not of their objects: d1 sits on the first object but
    // was made last.
    EXPECT_EQ(world.FindAll<Base>(), (std::vector<Base*>{b1, d3, d1}));
    EXPECT_EQ(world.FindAll<Derived>(), (std::vector<Derived*>{d3, d1}));
    EXPECT_EQ(world.FindFirst<Derived>(), d3);
    o2.SetActive(true);
    EXPECT_EQ(world.FindAll<Derived>(), (std::vector<Derived*>{d2, d3, d1}));

    // A destroyed component is found until it is removed at the end of the frame.
    world.Destroy(*d3);
    EXPECT_EQ(world.FindAll<Derived>().size(), 3u);
    RunFrames(1);
    EXPECT_EQ(world.FindAll<Derived>(), (std::vector<Derived*>{d2, d1}));
    // Many removals later (the lists get compacted) the order still holds.
    std::vector<Derived*> made;
    for (int i = 0; i < 300; ++i) made.push_back(&world.CreateObject("m").AddComponent<Derived>());
    // Removes every second of the 300, so gaps are spread over the whole list rather than left at
    // one end.
    for (int i = 0; i < 300; i += 2) world.Destroy(made[i]->Owner());
    RunFrames(1);
    // The two older components stay in front, followed by the 150 survivors with odd index in the
    // order they were made.
    std::vector<Derived*> expected{d2, d1};
    for (int i = 1; i < 300; i += 2) expected.push_back(made[i]);
    EXPECT_EQ(world.FindAll<Derived>(), expected);
}

}  // namespace
}  // namespace kiln::test
