#pragma once

#include <string>

#include "game/look/PlayerSettings.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Text.h"

/// `GameSettings`: the player's settings while a level is played (it sits on the in-game
/// panel). On its first frame it reads them from the save file (through `SaveGameManager`,
/// under "Settings") and applies them to the runtime; the toggles flip one setting, apply it,
/// store it in the save file's contents (written with the level when the app pauses or quits)
/// and relabel their buttons. Keys: M toggles the sound, C the colour marks. The sound button is
/// shown only while the runtime has a sound device (none: no sound card, or a browser without
/// Web Audio), checked every frame since the device may open after the level starts.
class GameSettings : public kiln::Component {
    KILN_OBJECT(GameSettings, kiln::Component)
public:
    static constexpr const char* SaveKey = "Settings";

    kiln::Ref<kiln::Text> soundLabel;  ///< "Sound on" / "Sound off"
    kiln::Ref<kiln::Text> marksLabel;  ///< "Marks on" / "Marks off"
    kiln::Ref<kiln::SceneObject> soundButton;  ///< hidden where no sound can play

    void Reflect(kiln::FieldVisitor& v) override;

    const PlayerSettings& Current() const { return settings; }

    void ToggleSound();
    void ToggleColourMarks();

protected:
    void Start() override;
    void Update() override;

private:
    /// Hands the settings to the runtime and relabels the buttons.
    void Apply();
    void Store();

    PlayerSettings settings;
};
