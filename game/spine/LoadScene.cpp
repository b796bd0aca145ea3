/*
 * Starts an asynchronous scene load and polls it from a routine to drive a progress bar.
 */
#include "game/spine/LoadScene.h"

#include "kiln/content/Fields.h"
#include "kiln/core/World.h"

void LoadScene::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("barFill", barFill);
}

void LoadScene::Start() {
    StartRoutine(LoadGameScene());
}

kiln::Routine LoadScene::LoadGameScene() {
    load = GetWorld().LoadSceneAsync(GameScene);
    while (!load->isDone) {
        if (kiln::Image* bar = barFill.Get()) bar->fillAmount = load->progress;
        // Without this wait the loop would hold up the frame it runs in.
        co_await kiln::NextFrame();
    }
}
