#pragma once
/// `Main`: the game scene's entry point, beside the `GameModeController` on one object. When it
/// is created it asks for 60 frames per second and takes the controller; on its first frame
/// it enters `LevelMode`, which builds the level of the saved number.

#include "game/spine/TestVariables.h"
#include "game/spine/Variables.h"
#include "kelvo/base/core/GameModeController.h"
#include "kelvo/base/core/Singleton.h"
#include "kiln/core/Ref.h"

class Main : public Kelvo::Base::Singleton<Main> {
    KILN_OBJECT(Main, Kelvo::Base::Singleton<Main>)
public:
    kiln::Ref<::Variables> variables;  ///< set by the author
    kiln::Ref<::TestVariables> testVariables;  ///< set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    ::Variables* Variables() const { return variables.Get(); }
    ::TestVariables* TestVariables() const { return testVariables.Get(); }
    Kelvo::Base::GameModeController* GameController() const { return gameController.Get(); }

    /// Makes the device vibrate once, for `VibrationSeconds` (for authored use).
    void NoFunction();
    static constexpr float VibrationSeconds = 0.12f;

protected:
    void OnAwake() override;
    void Start() override;

private:
    kiln::Ref<Kelvo::Base::GameModeController> gameController;
};
