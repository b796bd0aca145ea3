// Scenes built from content files over several frames by World::LoadSceneAsync.

#include "ContentFixture.h"

#include <algorithm>

namespace contenttest {
namespace {

// Drives scene loads frame by frame and checks what can be seen during and after them. Each test
// opens a store, asks the world for a scene by name and reads the returned operation's isDone,
// failed and progress between calls to RunFrame. The hook log shows when components wake, and the
// store's error list and the log show what went wrong. A load that succeeds replaces the open
// scene, while one that fails leaves it in place.
class SceneLoad : public ContentTest {};

TEST_F(SceneLoad, BuildsASliceEachFrameWithGrowingProgressThenWakes) {
    Open();
    Ref<SceneObject> old(&world.CreateObject("Old"));
    auto op = world.LoadSceneAsync("Main");
    std::vector<float> progress;
    int frames = 0;
    // The cap of 100 frames turns a load that never completes into a failed assertion below
    // instead of a hang.
    while (!op->isDone && frames < 100) {
        world.RunFrame(1 / 60.0f);
        ++frames;
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_TRUE(Hooks().empty())
                << "nothing wakes before the load completes (frame " << frames << ")";
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_FALSE(world.LoadFailed());
    // 22 objects, made and then filled 8 per frame: 44 steps over 6 frames.
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // is_sorted accepts equal neighbours, so this second check is what makes the growth strict.
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end())
        << "progress grows each frame";
    EXPECT_GT(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);

    Scene& scene = world.ActiveScene();
    EXPECT_EQ(scene.Name(), "Main");
    SceneObject* camera = scene.FindRoot("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->ActiveInHierarchy());
    // A Ref can still be asked once its object is gone, which a plain reference to the old object
    // could not.
    EXPECT_TRUE(old.IsNone()) << "the open scene went when the load completed";
    // Eleven Hooked components woke, the camera first; its partner is the last row's.
    EXPECT_EQ(std::count_if(Hooks().begin(), Hooks().end(), [](auto& l) { return l.rfind("Awake", 0) == 0; }),
              11);
    EXPECT_EQ(Hooks().front(), "Awake camera");
    Hooked* cameraHook = camera->GetComponent<Hooked>();
    ASSERT_TRUE(cameraHook && cameraHook->partner);
    EXPECT_EQ(cameraHook->partner->label, "row9");
    // The template copy in the scene is a live object with its own tree.
    SceneObject* machine = scene.FindRoot("Probe");
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->ActiveInHierarchy());
    // The copy's spot must point at the copy's own child, not at the child of the template it was
    // made from.
    EXPECT_EQ(machine->GetComponent<Probe>()->spot.Get(), &machine->FindChild("spot")->GetTransform());
    EXPECT_FALSE(store->HasErrors());
}

TEST_F(SceneLoad, SliceSizeSetsTheNumberOfFrames) {
    // One slice of 100 covers all 44 steps of this scene, so a single frame completes the load.
    Open().SetObjectsPerSlice(100);
    auto op = world.LoadSceneAsync("Main");
    world.RunFrame(1 / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.ActiveScene().Name(), "Main");
}

TEST_F(SceneLoad, ABrokenSceneFailsTheLoadAndLeavesTheOpenSceneAlone) {
    // No object or component here has the id "nobody". Indices in the reported path count from
    // zero, so /objects/1/components/0 is the first component of object "b".
    auto dir = Write("scenes/Bad.json", R"({"scene": "Bad", "objects": [
        {"id": "a", "components": [{"class": "Hooked", "label": "a"}]},
        {"id": "b", "components": [{"class": "Hooked", "partner": "#nobody"}]}]})");
    Open(dir);
    SceneObject& old = world.CreateObject("Old");
    auto op = world.LoadSceneAsync("Bad");
    for (int i = 0; i < 10 && !op->isDone; ++i) world.RunFrame(1 / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(world.LoadFailed());
    EXPECT_FALSE(old.IsDestroyed());
    EXPECT_TRUE(Hooks().empty());
    // The indexing below needs an entry, so a wrong count has to stop the test here.
    ASSERT_EQ(store->Errors().size(), 1u);
    EXPECT_EQ(store->Errors()[0].file, "scenes/Bad.json");
    EXPECT_EQ(store->Errors()[0].path, "/objects/1/components/0/partner");
    EXPECT_EQ(log.Count(LogLevel::Error, "scenes/Bad.json: /objects/1/components/0/partner"), 1);

    // At once, the same way.
    EXPECT_FALSE(world.LoadScene("Bad"));
    EXPECT_FALSE(world.LoadScene("Missing"));
    EXPECT_TRUE(log.Contains("scenes/Missing.json"));
}

TEST_F(SceneLoad, ALoadStillRunningWhenTheStoreGoesFails) {
    // With one step per frame, the 44 steps are far from done after the first frame, so the store
    // goes away in the middle of the load.
    Open().SetObjectsPerSlice(1);
    auto op = world.LoadSceneAsync("Main");
    world.RunFrame(1 / 60.0f);
    store.reset();
    world.RunFrame(1 / 60.0f);
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(world.LoadScene("Main"));  // no builder any more
}

}  // namespace
}  // namespace contenttest
