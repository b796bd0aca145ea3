/*
 * Switches the camera system between two cameras given by name, in a routine that Start launches
 * only when such a system exists.
 */
#include "game/authoring/CameraIntro.h"

#include "kelvo/base/camera/CameraSystem.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

void CameraIntro::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("startCamera", startCamera);
    v.Field("playCamera", playCamera);
    v.Field("holdSeconds", holdSeconds);
}

void CameraIntro::Start() {
    // Checked here so that a scene without a camera system gets one warning and no routine; Intro
    // skips a missing system without a word.
    if (!GetWorld().FindFirst<Kelvo::Base::CameraSystem>()) {
        kiln::Log::Warning("CameraIntro on '{}': there is no active CameraSystem to switch", Name());
        return;
    }
    StartRoutine(Intro());
}

kiln::Routine CameraIntro::Intro() {
    if (auto* system = GetWorld().FindFirst<Kelvo::Base::CameraSystem>()) system->CutTo(startCamera);
    co_await kiln::WaitSeconds(holdSeconds);
    // The system is looked up again: it may have gone while the overview was held.
    if (auto* system = GetWorld().FindFirst<Kelvo::Base::CameraSystem>()) system->BlendTo(playCamera);
}
