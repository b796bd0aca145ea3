#pragma once
/// Runs the real game headless: a seeded World, the game's class registry, a content store on
/// the repository's content folder and a save folder of the test's own, booted as the app
/// boots it and stepped in fixed 1/60 s frames. A test may end the run (the app's quit) and
/// start a new one on the same save folder, like a player starting the game again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "game/boot/Boot.h"
#include "game/level/Level.h"
#include "game/spine/LevelMode.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

namespace gametest {

namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
protected:
    static constexpr float Step = 1.0f / 60.0f;

    GameRun() { game::RegisterAll(registry); }
    ~GameRun() override {
        End(false);
        std::error_code ec;
        fs::remove_all(saveDir, ec);
    }

    /// A failing test shows what the game wrote to the log.
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log.Lines())
                std::cerr << kiln::LogLevelName(line.level) << ": " << line.text << "\n";
    }

    void SetUp() override {
        const char* content = std::getenv("BRICKWORKS_CONTENT");
        ASSERT_NE(content, nullptr) << "BRICKWORKS_CONTENT names the content folder";
        contentDir = content;
        std::string pattern = (fs::temp_directory_path() / "brickworks-spine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        saveDir = pattern;
    }

    /// Makes the World and the store and boots the game (the loading scene is open after it).
    /// `beforeBoot` sets the World up first, as the app does from its command line.
    void Start(std::uint64_t seed = 1, const std::function<void(kiln::World&)>& beforeBoot = {}) {
        world = std::make_unique<kiln::World>(seed);
        store = std::make_unique<kiln::ContentStore>(*world, registry, contentDir);
        if (beforeBoot) beforeBoot(*world);
        // Two objects a frame, so that loading "Main" spans frames and the bar can be followed.
        ASSERT_TRUE(game::Boot(*world, *store, game::BootOptions{saveDir, 2}));
    }

    /// The number (from 1) of the level template called `name` in the shipped list, or 0 when
    /// the list has none of that name. Boots the game to read the list and ends that run.
    int LevelNumber(const std::string& name) {
        Start();
        int number = 0;
        const LevelGenerator& generator = Generator();
        for (std::size_t i = 0; i < generator.levels.size() && number == 0; ++i)
            if (generator.levels[i] && generator.levels[i]->Name() == name) number = static_cast<int>(i) + 1;
        End(false);
        return number;
    }

    /// Boots the game with the level template called `name` saved as the level to play and
    /// steps until it is built. `booted` runs once the game is booted, before the level is built.
    void StartOnLevelNamed(const std::string& name, const std::function<void()>& booted = {}) {
        const int number = LevelNumber(name);
        ASSERT_GT(number, 0) << "the level list holds " << name;
        WriteSavedLevel(number);
        Start();
        if (HasFatalFailure()) return;
        if (booted) booted();
        ASSERT_TRUE(RunUntilLevelBuilt());
        ASSERT_EQ(CurrentLevel()->Name(), name);
    }

    /// The store's level list, so a test can shape it before "Main" is built.
    LevelGenerator& Generator() {
        LevelGenerator* g = store->Asset<LevelGenerator>("data/LevelGenerator.json");
        EXPECT_NE(g, nullptr);
        return *g;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(Step);
    }

    /// Steps frames until the level mode has built a level; false after `limit` frames.
    bool RunUntilLevelBuilt(int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (CurrentLevel()) return true;
            world->RunFrame(Step);
        }
        return CurrentLevel() != nullptr;
    }

    /// The level mode, active or not.
    LevelMode* Mode() const {
        if (world)
            for (kiln::Component* c : world->AllComponents())
                if (auto* m = dynamic_cast<LevelMode*>(c)) return m;
        return nullptr;
    }
    Level* CurrentLevel() const {
        LevelMode* m = Mode();
        return m ? m->CurrentLevel() : nullptr;
    }

    /// Ends the run as the app does: the quit notice (when asked), then everything goes.
    void End(bool quit = true) {
        if (world && quit) world->NotifyQuit();
        store.reset();
        world.reset();
    }

    fs::path SaveFile() const { return saveDir / "savegame.json"; }
    void WriteSave(const std::string& text) { std::ofstream(SaveFile()) << text; }
    void WriteSavedLevel(int level) { WriteSave(nlohmann::json{{"SaveData100", {{"level", level}}}}.dump()); }
    /// The level number in the save file, or nullopt when there is no file or no record.
    std::optional<int> SavedLevel() const {
        std::ifstream in(SaveFile());
        if (!in) return std::nullopt;
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("SaveData100")) return std::nullopt;
        return j["SaveData100"].value("level", -1000);
    }

    kiln::LogCapture log;
    kiln::ClassRegistry registry;
    fs::path contentDir;
    fs::path saveDir;
    std::unique_ptr<kiln::World> world;
    std::unique_ptr<kiln::ContentStore> store;
};

/// Index of the first log line containing `fragment` at or after `from`, or -1.
inline int LineOf(const kiln::LogCapture& log, std::string_view fragment, int from = 0) {
    const auto& lines = log.Lines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].text.find(fragment) != std::string::npos) return i;
    return -1;
}

}  // namespace gametest
