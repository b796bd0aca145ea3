// The player's settings on the real game: read from the save file when a level starts, applied
// to the sound and the brick marks, switched by the keys and the buttons, and saved.

#include <fstream>

#include "LookFixture.h"
#include "game/look/GameSettings.h"
#include "kiln/audio/Audio.h"
#include "kiln/input/Input.h"
#include "kiln/render/RenderSystem.h"
#include "kiln/ui/Button.h"

namespace {

// Drives the settings from save file to running game and back. A save has to be written before
// StartYard, and End has to run before SavedSettings reads the file again. In between, the tests
// look at the audio and render services as well as the labels, so a label that changes without its
// effect is caught.
class Settings : public looktest::LookRun {
protected:
    GameSettings* Find() const { return world->FindFirst<GameSettings>(); }
    // Parsing has exceptions turned off: a missing or broken file gives a value that is not an
    // object, and the result is then null JSON, which fails a comparison instead of throwing.
    nlohmann::json SavedSettings() const {
        std::ifstream in(SaveFile());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("Settings") ? j["Settings"] : nlohmann::json();
    }
    // One frame down and one frame up, so each call is a separate press and leaves the key
    // released for the next.
    void Press(kiln::Key key) {
        kiln::Input& in = world->Service<kiln::Input>();
        in.SetKey(key, true);
        Frames(1);
        in.SetKey(key, false);
        Frames(1);
    }
};

TEST_F(Settings, SavedChoicesApplyWhenALevelStartsAndKeysSwitchThem) {
    WriteSave(R"({"SaveData100": {"level": 1}, "Settings": {"muted": true, "colourMarks": true}})");
    StartYard();
    kiln::Audio& audio = world->Service<kiln::Audio>();
    audio.SetDevice(std::make_unique<kiln::NullAudioDevice>());
    Frames(2);
    GameSettings* settings = Find();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->soundButton->ActiveInHierarchy()) << "with a sound device the button shows";
    kiln::RenderSystem& render = world->Service<kiln::RenderSystem>();
    EXPECT_TRUE(audio.Muted());
    EXPECT_TRUE(render.MarksVisible());
    EXPECT_EQ(settings->soundLabel->text, "Sound off");
    EXPECT_EQ(settings->marksLabel->text, "Marks on");

    Press(kiln::Key::M);
    EXPECT_FALSE(audio.Muted());
    EXPECT_EQ(settings->soundLabel->text, "Sound on");
    Press(kiln::Key::C);
    EXPECT_FALSE(render.MarksVisible());
    EXPECT_EQ(settings->marksLabel->text, "Marks off");

    // The buttons do the same as the keys.
    std::vector<kiln::Button*> buttons;
    for (kiln::Button* b : settings->Owner().GetComponentsInChildren<kiln::Button>())
        if (b->Owner().Name() == "SoundButton" || b->Owner().Name() == "MarksButton") buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 2u);
    for (kiln::Button* b : buttons) b->onClick.Invoke();
    EXPECT_TRUE(audio.Muted());
    EXPECT_TRUE(render.MarksVisible());

    // Quitting writes them with the level.
    End();
    EXPECT_EQ(SavedSettings(), (nlohmann::json{{"muted", true}, {"colourMarks", true}}));
}

TEST_F(Settings, AFirstGameHasSoundAndNoMarksAndADamagedRecordFallsBackToThat) {
    for (const char* save : {"", R"({"SaveData100": {"level": 1}, "Settings": {"muted": "yes"}})"}) {
        SCOPED_TRACE(save);
        if (*save) WriteSave(save);
        StartYard();
        Frames(2);
        EXPECT_FALSE(world->Service<kiln::Audio>().Muted());
        EXPECT_FALSE(world->Service<kiln::RenderSystem>().MarksVisible());
        // No sound device here: a button that switches nothing audible is not shown.
        ASSERT_NE(Find(), nullptr);
        EXPECT_FALSE(Find()->soundButton->ActiveSelf());
        End();
    }
    EXPECT_NE(gametest::LineOf(log, "\"muted\" is not true or false"), -1) << "the damage is logged";
}

}  // namespace
