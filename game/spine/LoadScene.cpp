#include "game/spine/LoadScene.h"

#include "kiln/core/World.h"

void LoadScene::Start() {
    StartRoutine(LoadGameScene());
}

kiln::Routine LoadScene::LoadGameScene() {
    load = GetWorld().LoadSceneAsync(GameScene);
    while (!load->isDone) {
        if (kiln::Image* bar = barFill.Get()) bar->fillAmount = load->progress;
        co_await kiln::NextFrame();
    }
}
