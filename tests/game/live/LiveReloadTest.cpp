// Content edited on disk while the game runs headless: a copy of the shipped content is
// watched, a level file is edited in place (as an editor saves it) and the running game takes
// the edit in, or refuses a broken one and goes on as it was.

#include "CopiedContentRun.h"

#include "game/bricks/Brick.h"
#include "game/live/LiveReload.h"
#include "game/machines/Producer.h"
#include "game/player/Player.h"
#include "game/player/PlayerCharacter.h"
#include "kiln/content/Instantiate.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using kiln::Vec3;

class LiveReloadRun : public authoringtest::CopiedContentRun {
protected:
    void SetUp() override {
        CopiedContentRun::SetUp();
        Frames(30);
        live = std::make_unique<game::LiveReload>(*world, *store, registry);
    }
    void TearDown() override {
        live.reset();
        CopiedContentRun::TearDown();
    }

    /// Replaces the first `from` in `file` by `to`, written in place like an editor's save.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(copyDir / file, std::ios::trunc) << text;
    }
    /// Steps frames, polling the watcher before each as the app's loop does, until it takes
    /// something in; false after two seconds.
    bool FramesUntilTakenIn() {
        for (int i = 0; i < 200; ++i) {
            if (live->Poll()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    Player* LevelPlayer() const { return CurrentLevel()->Owner().GetComponentInChildren<Player>(); }
    Producer* NamedProducer(const std::string& name) const {
        for (Producer* p : CurrentLevel()->Owner().GetComponentsInChildren<Producer>())
            if (p->Owner().Name() == name) return p;
        return nullptr;
    }

    std::unique_ptr<game::LiveReload> live;
};

TEST_F(LiveReloadRun, AnEditedLevelFileRestartsTheLevelWithTheCharacterInPlaceAndItsBricks) {
    Player* player = LevelPlayer();
    ASSERT_NE(player, nullptr);
    const Vec3 spot(3.5f, 0, -4);
    player->Character()->Warp(spot);
    auto* fab = store->Template<Brick>("bricks/brick-2x3x4.json#brick");
    ASSERT_NE(fab, nullptr);
    for (int i = 0; i < 2; ++i)
        player->GetInventory()->AddItem(kiln::Instantiate(*fab, nullptr, Vec3(0), kiln::QuatIdentity));
    Frames(2);
    const Vec3 stood = player->GetTransform().Position();
    Level* before = CurrentLevel();
    ASSERT_EQ(NamedProducer("Red Producer")->duration, 1.5f);

    Edit("levels/BrickYard.json", "\"duration\": 1.5", "\"duration\": 0.5");
    ASSERT_TRUE(FramesUntilTakenIn());
    const auto& done = live->Last();
    EXPECT_TRUE(done.errors.empty());
    EXPECT_TRUE(done.levelRebuilt);
    EXPECT_TRUE(done.characterKept);
    EXPECT_EQ(done.carriedBricks, 2);
    EXPECT_NE(CurrentLevel(), before);
    EXPECT_GE(gametest::LineOf(log, "Reloaded levels/BrickYard.json"), 0);

    Frames(2);  // the old level goes at the end of the frame
    Player* now = LevelPlayer();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, player);
    EXPECT_NEAR(glm::length(now->GetTransform().Position() - stood), 0, 0.05f);
    EXPECT_EQ(now->GetInventory()->Count(), 2);
    ASSERT_NE(NamedProducer("Red Producer"), nullptr);
    EXPECT_EQ(NamedProducer("Red Producer")->duration, 0.5f);
    EXPECT_EQ(NamedProducer("Blue Producer")->duration, 1.0f);
    EXPECT_EQ(world->FindAll<Player>().size(), 1u);
}

TEST_F(LiveReloadRun, ABrokenEditKeepsTheLevelAndShowsTheFileAndField) {
    Level* before = CurrentLevel();
    Edit("levels/BrickYard.json", "\"duration\": 1.5", "\"duration\": \"fast\"");
    ASSERT_TRUE(FramesUntilTakenIn());
    const auto& refused = live->Last();
    ASSERT_FALSE(refused.errors.empty());
    EXPECT_EQ(refused.errors.front().file, "levels/BrickYard.json");
    EXPECT_NE(refused.errors.front().path.find("/duration"), std::string::npos);
    EXPECT_TRUE(refused.reloaded.empty());
    EXPECT_TRUE(live->Banner().Shown());
    EXPECT_NE(live->Banner().ShownText().find("levels/BrickYard.json: /objects/"), std::string::npos);
    EXPECT_NE(live->Banner().ShownText().find("expected float"), std::string::npos);

    Frames(60);  // the game goes on with the level it had
    EXPECT_EQ(CurrentLevel(), before);
    EXPECT_EQ(NamedProducer("Red Producer")->duration, 1.5f);
    EXPECT_FALSE(store->HasErrors());

    // Mended, it is taken in and the banner goes.
    Edit("levels/BrickYard.json", "\"duration\": \"fast\"", "\"duration\": 2.5");
    ASSERT_TRUE(FramesUntilTakenIn());
    EXPECT_TRUE(live->Last().errors.empty());
    EXPECT_FALSE(live->Banner().Shown());
    EXPECT_EQ(NamedProducer("Red Producer")->duration, 2.5f);
}

TEST_F(LiveReloadRun, AChangedMachineOrDataFileBuildsTheLevelAgainFromItsStart) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{"machines/Producer.json", "\"maxCount\"", "\"maxCount\": 7, \"unused\""},
                          Case{"data/LevelGenerator.json", "\"levels/BrickYard.json\",",
                               "\"levels/BrickYard.json\", \"levels/BrickYard.json\","}}) {
        SCOPED_TRACE(c.file);
        std::string text = Read(c.file);
        Level* before = CurrentLevel();
        // A field the class doesn't have: refused, with the place named.
        Edit(c.file, c.from, c.to);
        ASSERT_TRUE(FramesUntilTakenIn());
        if (std::string(c.file) == "machines/Producer.json") {
            ASSERT_FALSE(live->Last().errors.empty());
            EXPECT_EQ(live->Last().errors.front().file, c.file);
            EXPECT_EQ(CurrentLevel(), before);
            std::ofstream(copyDir / c.file, std::ios::trunc) << text;
            ASSERT_TRUE(FramesUntilTakenIn());
        }
        EXPECT_TRUE(live->Last().errors.empty());
        EXPECT_TRUE(live->Last().levelRebuilt);
        EXPECT_FALSE(live->Last().characterKept);
        EXPECT_NE(CurrentLevel(), before);
        Frames(2);
    }
    // The level list read again in place: the mode's generator names the longer list.
    EXPECT_EQ(Generator().levels.size(), 12u);
}

TEST(ContentWatcher, ReportsWrittenMadeMovedAndRemovedFilesInBothModes) {
    for (auto mode : {kiln::ContentWatcher::Mode::Inotify, kiln::ContentWatcher::Mode::Polling}) {
        SCOPED_TRACE(mode == kiln::ContentWatcher::Mode::Inotify ? "inotify" : "polling");
        std::string pattern = (fs::temp_directory_path() / "brickworks-watch-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        fs::path dir = pattern;
        fs::create_directories(dir / "levels");
        std::ofstream(dir / "levels/a.json") << "{}";
        std::ofstream(dir / "levels/b.json") << "{}";
        kiln::ContentWatcher watcher(dir, mode, std::chrono::milliseconds(0));
        EXPECT_EQ(watcher.GetMode(), mode);
        auto next = [&] {
            std::vector<std::string> got;
            for (int i = 0; i < 100 && got.empty(); ++i) {
                got = watcher.Changed();
                if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return got;
        };
        EXPECT_TRUE(watcher.Changed().empty());

        std::ofstream(dir / "levels/a.json", std::ios::trunc) << "{\"x\": 1}";
        std::ofstream(dir / "notes.txt") << "not content";
        EXPECT_EQ(next(), std::vector<std::string>{"levels/a.json"});

        // An editor's save through a temporary file, a new folder with a file, a removal.
        std::ofstream(dir / "levels/b.json.tmp") << "{\"y\": 2}";
        fs::rename(dir / "levels/b.json.tmp", dir / "levels/b.json");
        EXPECT_EQ(next(), std::vector<std::string>{"levels/b.json"});
        fs::create_directories(dir / "new");
        std::ofstream(dir / "new/c.json") << "{}";
        EXPECT_EQ(next(), std::vector<std::string>{"new/c.json"});
        fs::remove(dir / "levels/a.json");
        EXPECT_EQ(next(), std::vector<std::string>{"levels/a.json"});
        EXPECT_TRUE(watcher.Changed().empty());
        fs::remove_all(dir);
    }
}

}  // namespace
