/*
 * Starts the game on a kiln world, steps it frame by frame, and checks the order of its start, the
 * level mode, the saved number and the panels. A test that needs the built level calls Start and
 * then RunUntilLevelBuilt, because the level exists only after Main has loaded and run its first
 * frame. The level number lives in SaveGameManager's memory and reaches the file at a pause or at
 * End, so the tests read both Level() and SavedLevel(). A particular save is written before Start.
 */
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/spine/LoadScene.h"
#include "game/spine/Main.h"
#include "game/spine/SaveGameManager.h"
#include "game/ui/GameDonePanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/IngamePanel.h"
#include "game/ui/MainPanel.h"
#include "kelvo/base/events/CentralBus.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/core/HookRecording.h"
#include "kiln/core/Transform.h"
#include "kiln/platform/Vibration.h"
#include "kiln/ui/Image.h"
#include "tests/support/GameRun.h"

namespace gametest {
namespace {

using Kelvo::Base::UiManager;

// True when the object that owns the component is itself a root of the surviving scene, so a
// component on a child of such a root yields false. Null also yields false, which lets callers
// pass an Instance() result unchecked.
bool Survives(kiln::World& world, const kiln::Component* c) {
    if (!c) return false;
    for (auto& root : world.SurvivingScene().Roots())
        if (root.get() == &c->Owner()) return true;
    return false;
}

TEST_F(GameRun, StartsInTheOrderOfTheAppsLoadSteps) {
    // The set-up steps (their Awake hooks) and Main's Start, recorded as they run, and whether
    // the bus was there before the first hook of all.
    const std::set<std::string_view> steps{"Main", "GameModeController", "SaveGameManager", "UiManager"};
    std::vector<std::string> ran;
    std::optional<bool> busBeforeFirstHook;
    // The recorder goes in through Start's callback; installed after Start returned, it would miss
    // the hooks that run inside it.
    Start(1, [&](kiln::World& w) {
        w.Service<kiln::HookRecording>().running = [&](const kiln::Component& c, kiln::RecordedHook hook) {
            // Only the first hook fills the optional, so an empty value would mean that no hook
            // ran, and false that the bus came too late.
            if (!busBeforeFirstHook) busBeforeFirstHook = Kelvo::Events::CentralBus::Bus() != nullptr;
            if (hook == kiln::RecordedHook::Awake && steps.count(c.ClassName()))
                ran.push_back("Awake " + c.Owner().Name() + "/" + std::string(c.ClassName()));
            if (hook == kiln::RecordedHook::Start && c.ClassName() == "Main") ran.push_back("Start Main");
        };
    });
    ASSERT_NE(Kelvo::Events::CentralBus::Bus(), nullptr);
    LoadScene* loader = world->FindFirst<LoadScene>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(world->FindFirst<Main>(), nullptr);
    // A Ref tests false once its image is destroyed, so it can be asked after the loading scene is
    // gone, when a raw pointer would dangle.
    kiln::Ref<kiln::Image> bar = loader->barFill;
    ASSERT_TRUE(bar);

    // The loading scene loads "Main" a slice per frame; the bar shows the progress the load
    // reported at the end of the frame before.
    std::vector<float> bars, progress;
    std::shared_ptr<const kiln::SceneLoadOperation> load;
    int loadFrames = 0;
    // The limit of 120 frames turns a load that never ends into a failed assertion below instead
    // of a hang.
    while (!world->FindFirst<Main>() && loadFrames < 120) {
        world->RunFrame(Step);
        ++loadFrames;
        // Testing bar first matters: once the loading scene is gone, FindFirst would find no
        // LoadScene to ask.
        if (!load && bar) load = world->FindFirst<LoadScene>()->Operation();
        // The frame that brings Main in has already destroyed the bar and adds no sample, so both
        // lists keep the same length.
        if (bar) {
            bars.push_back(bar->fillAmount);
            progress.push_back(load->progress);
        }
    }
    ASSERT_NE(world->FindFirst<Main>(), nullptr);
    ASSERT_TRUE(load);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->failed);
    EXPECT_FALSE(bar) << "the loading scene is replaced by Main";
    ASSERT_GE(bars.size(), 3u) << "the load spans several frames";
    EXPECT_EQ(bars[0], 0.0f);
    for (std::size_t i = 1; i < bars.size(); ++i) {
        // The bar lags one frame behind: bars[2] must equal progress[1]. The message adds one
        // because index 0 holds frame 1.
        EXPECT_EQ(bars[i], progress[i - 1]) << "frame " << i + 1;
        EXPECT_GT(progress[i], progress[i - 1]);
        EXPECT_LT(bars[i], 1.0f);
    }

    // Set-up steps in scene order, after the bus was made.
    EXPECT_EQ(busBeforeFirstHook, std::optional<bool>(true));
    const std::vector<std::string> setUp{"Awake Main/Main", "Awake Main/GameModeController",
                                         "Awake SaveGameManager/SaveGameManager", "Awake Canvas/UiManager"};
    EXPECT_EQ(ran, setUp);
    EXPECT_EQ(world->TargetFrameRate(), 60);
    EXPECT_FALSE(Mode()->Owner().ActiveSelf()) << "modes start inactive";
    EXPECT_EQ(CurrentLevel(), nullptr);

    // Main's first frame enters the level mode, which builds the level and shows the panel.
    Frames(1);
    Level* level = CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), "Level 1");
    EXPECT_EQ(level->GetTransform().Parent(), &Mode()->GetTransform());
    EXPECT_EQ(level->GetTransform().Position(), kiln::Vec3(0, 0, 0));
    EXPECT_TRUE(level->Owner().ActiveInHierarchy());
    // Comparing the whole list, not just its last entry, also shows that no set-up step awoke a
    // second time.
    std::vector<std::string> thenStarted = setUp;
    thenStarted.push_back("Start Main");
    EXPECT_EQ(ran, thenStarted) << "the level is built at Main's Start, after every set-up step";
    UiManager* uiManager = UiManager::Instance();
    ASSERT_NE(uiManager, nullptr);
    IngamePanel* panel = nullptr;
    EXPECT_TRUE(uiManager->TryGetCurrentPanel(panel));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Owner().ActiveInHierarchy());
    EXPECT_EQ(uiManager->Camera(), kiln::Camera::Main(*world));

    for (const kiln::Component* single : std::vector<const kiln::Component*>{
             Main::Instance(), SaveGameManager::Instance(), UiManager::Instance()})
        EXPECT_TRUE(Survives(*world, single));
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning, ""), 0);
}

TEST_F(GameRun, EveryContentFileIsValid) {
    Start();
    for (const kiln::ContentError& e : store->ValidateAll()) ADD_FAILURE() << e.Text();
}

TEST_F(GameRun, AFirstRunPlaysLevelOneAndQuittingSavesIt) {
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 1);
    EXPECT_EQ(CurrentLevel()->Name(), "Level 1");
    EXPECT_FALSE(SavedLevel()) << "nothing is written before a pause or the quit";
    Frames(30);
    End();
    EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(GameRun, MainsNoFunctionBuzzesTheDeviceOnce) {
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    // Notes the length of each pulse instead of moving hardware, so the test can check both how
    // many came and how long they were.
    struct Motor : kiln::VibrationBackend {
        std::vector<float> pulses;
        void Pulse(float seconds) override { pulses.push_back(seconds); }
    };
    auto motor = std::make_unique<Motor>();
    // Taken before the move, which leaves motor empty; it stays usable while the vibration service
    // holds the backend.
    Motor* felt = motor.get();
    kiln::Vibration& vibration = world->Service<kiln::Vibration>();
    vibration.SetBackend(std::move(motor));
    const int before = vibration.PulsesAsked();
    // Called as an authored event response calls it.
    const kiln::WiredHandler* handler = registry.FindHandler("Main", "NoFunction");
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->callPlain);
    handler->callPlain(*world->FindFirst<Main>());
    EXPECT_EQ(vibration.PulsesAsked(), before + 1);
    EXPECT_EQ(felt->pulses, std::vector<float>{Main::VibrationSeconds});
}

// A number in the save file and the zero-based entry it must pick from three templates: from 1 up
// it is (saved - 1) % 3, so 5 gives 4 % 3 = 1, and below 1 it is 0.
struct SavedCase {
    int saved;
    int templateIndex;
};
class SavedLevelTest : public GameRun, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedLevelTest, TheSavedNumberPicksTheTemplateInACycle) {
    WriteSavedLevel(GetParam().saved);
    Start();
    LevelGenerator& generator = Generator();
    // Growing a shorter list with resize would add empty entries, hence the check first. Cutting
    // it to three, before the level is built, makes the expected indexes independent of how many
    // levels the content lists.
    ASSERT_GE(generator.levels.size(), 3u);
    generator.levels.resize(3);
    ASSERT_TRUE(RunUntilLevelBuilt());
    // The number itself is kept as saved: -7 stays -7 although it plays the first template.
    EXPECT_EQ(SaveGameManager::Instance()->Level(), GetParam().saved);
    Level* expected = generator.levels[static_cast<std::size_t>(GetParam().templateIndex)].Get();
    EXPECT_EQ(CurrentLevel()->Name(), expected->Name());
    EXPECT_EQ(
        log.Count(kiln::LogLevel::Info, fmt::format("level {} built from template {} '{}'", GetParam().saved,
                                                    GetParam().templateIndex, expected->Name())),
        1);
}
// 1 to 3 reach each template once, 4, 5 and 7 wrap round, and 0 and -7 fall back to the first.
// Without a special case -7 would give -8 % 3 = -2 in C++, no usable index.
INSTANTIATE_TEST_SUITE_P(ThreeTemplates, SavedLevelTest,
                         ::testing::Values(SavedCase{1, 0}, SavedCase{2, 1}, SavedCase{3, 2}, SavedCase{4, 0},
                                           SavedCase{5, 1}, SavedCase{0, 0}, SavedCase{-7, 0},
                                           SavedCase{7, 0}));

TEST_F(GameRun, PausingWritesTheLevelAndResumingDoesNot) {
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    world->NotifyPause(false);
    EXPECT_FALSE(SavedLevel());
    world->NotifyPause(true);
    EXPECT_EQ(SavedLevel(), 1);

    // Memory moves to 2 while the file says 1, so a resume that wrote would show.
    SaveGameManager::Instance()->OnLevelDone();
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    world->NotifyPause(false);
    Frames(5);
    EXPECT_EQ(SavedLevel(), 1);
    world->NotifyPause(true);
    EXPECT_EQ(SavedLevel(), 2);

    // A new start after the pause begins at the saved level.
    End(false);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 2);
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "SaveGameManager: level 2 loaded from"), 1);
}

// OnLevelDone stops at maxLevel. The test also shows that a save holding the limit itself loads,
// since a refused one would start at 1 and end at 2.
TEST_F(GameRun, TheHighestLevelIsPlayedAgainRatherThanCountedPast) {
    WriteSavedLevel(SaveData100::maxLevel);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    SaveGameManager::Instance()->OnLevelDone();
    EXPECT_EQ(SaveGameManager::Instance()->Level(), SaveData100::maxLevel);
}

TEST_F(GameRun, LevelDoneAndFailedChangeTheNumberInMemoryOnly) {
    WriteSavedLevel(3);
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    SaveGameManager* save = SaveGameManager::Instance();
    save->OnLevelStarted();
    save->OnLevelFailed();
    EXPECT_EQ(save->Level(), 3);
    save->OnLevelDone();
    EXPECT_EQ(save->Level(), 4);
    Frames(10);
    EXPECT_EQ(SavedLevel(), 3) << "without a pause or the quit the file still says 3";
    End();
    EXPECT_EQ(SavedLevel(), 4);

    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 4);
}

TEST_F(GameRun, RestartDestroysTheOldLevelAtTheEndOfTheFrame) {
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    kiln::Ref<Level> first(CurrentLevel());
    LevelMode* mode = Mode();

    // Going to the current mode again only resets it: nothing is rebuilt.
    Main::Instance()->GameController()->GoTo<LevelMode>();
    EXPECT_EQ(CurrentLevel(), first.Get());
    EXPECT_EQ(mode->GetTransform().ChildCount(), 1u);

    // Counting on first makes the rebuilt level "Level 2", so the two can be told apart by name.
    SaveGameManager::Instance()->OnLevelDone();
    mode->Restart();
    kiln::Ref<Level> second(CurrentLevel());
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(second->Name(), "Level 2");
    ASSERT_TRUE(first) << "the old level stays until the end of the frame";
    // Restart marks the old level destroyed and inactive at once but leaves it in memory until the
    // frame ends, so for a while the mode has two children.
    EXPECT_TRUE(first->Owner().IsDestroyed());
    EXPECT_FALSE(first->Owner().ActiveInHierarchy()) << "nothing of the old level acts beside the new one";
    EXPECT_EQ(mode->GetTransform().ChildCount(), 2u);

    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(mode->GetTransform().ChildCount(), 1u);
    IngamePanel* panel = nullptr;
    EXPECT_TRUE(UiManager::Instance()->TryGetCurrentPanel(panel));

    // A failed level restarts the same template.
    SaveGameManager::Instance()->OnLevelFailed();
    mode->Restart();
    Frames(1);
    EXPECT_EQ(CurrentLevel()->Name(), "Level 2");
    EXPECT_EQ(mode->GetTransform().ChildCount(), 1u);
}

// The file is valid JSON, but "five" is no number, so it is the record's conversion that fails and
// not the parser.
TEST_F(GameRun, ADamagedSaveFileIsKeptAsideAndTheGameStartsAtLevelOne) {
    WriteSave("{ \"SaveData100\": { \"level\": \"five\" } }");
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    EXPECT_EQ(SaveGameManager::Instance()->Level(), 1);
    EXPECT_GE(log.Count(kiln::LogLevel::Warning, "savegame.json"), 1);
    EXPECT_TRUE(fs::exists(saveDir / "savegame.json.broken-1"));
    // The manager says the record was set aside and the default used, not that it loaded one.
    EXPECT_EQ(log.Count(kiln::LogLevel::Warning,
                        "SaveGameManager: the saved record 'SaveData100' in '" + SaveFile().string() +
                            "' was damaged and set aside; starting at the default level 1"),
              1);
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "loaded from"), 0);
    End();
    EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(GameRun, ThePanelsOfTheContentCanBeShown) {
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    UiManager* ui = UiManager::Instance();
    GameOverPanel* over = ui->ShowPanel<GameOverPanel>();
    ASSERT_NE(over, nullptr);
    ASSERT_NE(over->OnRetryClicked(), nullptr);
    // A reference wired to another panel's button would fail here.
    EXPECT_TRUE(over->retryButton->GetTransform().IsChildOf(over->GetTransform()));
    int retries = 0;
    over->OnRetryClicked()->AddListener(
        kiln::Delegate<void()>::Lambda(static_cast<const void*>(nullptr), 1, [&] { ++retries; }));
    over->retryButton->Click();
    EXPECT_EQ(retries, 1);

    GameDonePanel* done = ui->ShowPanel<GameDonePanel>();
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->OnNextClicked(), nullptr);
    EXPECT_FALSE(over->Owner().ActiveSelf());
    ASSERT_NE(ui->ShowPanel<MainPanel>(), nullptr);
    ASSERT_NE(ui->ShowPanel<IngamePanel>(), nullptr);
    EXPECT_EQ(ui->GetCurrentPanel()->GetTransform().SiblingIndex(), 0u);
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, ""), 0);
}

TEST_F(GameRun, LoadingMainAgainKeepsTheFirstSingleComponents) {
    Start();
    ASSERT_TRUE(RunUntilLevelBuilt());
    Main* main = Main::Instance();
    SaveGameManager* save = SaveGameManager::Instance();
    UiManager* ui = UiManager::Instance();
    // Moves the first manager to 2, a state that a fresh one would not have, because no save has
    // been written.
    save->OnLevelDone();

    ASSERT_TRUE(world->LoadScene("Main"));
    Frames(2);
    EXPECT_EQ(Main::Instance(), main);
    EXPECT_EQ(SaveGameManager::Instance(), save);
    EXPECT_EQ(UiManager::Instance(), ui);
    // Equal Instance() pointers don't prove that the newcomers are gone; the counts over the whole
    // world do.
    EXPECT_EQ(world->FindAll<Main>().size(), 1u);
    EXPECT_EQ(world->FindAll<SaveGameManager>().size(), 1u);
    EXPECT_EQ(world->FindAll<UiManager>().size(), 1u);
    EXPECT_EQ(save->Level(), 2) << "the first manager keeps its state";
    // One line for two loads of the scene: the second manager reports no load of its own.
    EXPECT_EQ(log.Count(kiln::LogLevel::Info, "SaveGameManager: no saved level"), 1);
}

}  // namespace
}  // namespace gametest
