/*
 * Keeps one copy of the player's settings and pushes it outwards to the renderer, the audio
 * service, the labels and the save manager. Start loads and applies it; after that both toggles,
 * reached by key or by handler, flip a flag, apply and then store.
 */
#include "game/look/GameSettings.h"

#include "game/spine/SaveGameManager.h"
#include "kiln/audio/Audio.h"
#include "kiln/content/Fields.h"
#include "kiln/core/World.h"
#include "kiln/input/Input.h"
#include "kiln/render/RenderSystem.h"

void GameSettings::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("soundLabel", soundLabel);
    v.Field("marksLabel", marksLabel);
    v.Field("soundButton", soundButton);
}

void GameSettings::Start() {
    // Without a save manager the defaults stay in place, and Apply still runs so the runtime and
    // labels match them.
    if (SaveGameManager* save = SaveGameManager::Instance())
        settings = save->Load<PlayerSettings>(SaveKey, PlayerSettings{});
    Apply();
}

void GameSettings::Update() {
    if (kiln::SceneObject* button = soundButton.Get()) {
        const bool canPlay = GetWorld().Service<kiln::Audio>().Device() != nullptr;
        // SetActive is called only when the state differs, since this check runs every frame.
        if (button->ActiveSelf() != canPlay) button->SetActive(canPlay);
    }
    const kiln::Input& input = GetWorld().Service<kiln::Input>();
    if (input.KeyWentDown(kiln::Key::M)) ToggleSound();
    if (input.KeyWentDown(kiln::Key::C)) ToggleColourMarks();
}

void GameSettings::ToggleSound() {
    settings.muted = !settings.muted;
    Apply();
    Store();
}

void GameSettings::ToggleColourMarks() {
    settings.colourMarks = !settings.colourMarks;
    Apply();
    Store();
}

// Pushes both settings whichever one changed, so it can be called repeatedly; a label that is not
// set is skipped.
void GameSettings::Apply() {
    kiln::World& world = GetWorld();
    world.Service<kiln::RenderSystem>().SetMarksVisible(settings.colourMarks);
    world.Service<kiln::Audio>().SetMuted(settings.muted);
    if (kiln::Text* t = soundLabel.Get()) t->text = settings.muted ? "Sound off" : "Sound on";
    if (kiln::Text* t = marksLabel.Get()) t->text = settings.colourMarks ? "Marks on" : "Marks off";
}

void GameSettings::Store() {
    if (SaveGameManager* save = SaveGameManager::Instance()) save->Save(SaveKey, settings);
}
