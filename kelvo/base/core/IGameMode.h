#pragma once

namespace Kelvo::Base {

class GameModeController;

/// A game mode as the controller sees it: set up once, then entered, left and reset.
class IGameMode {
public:
    virtual ~IGameMode() = default;
    /// Called once when the controller is created; the mode is left right after.
    virtual void Init(GameModeController& controller) = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    /// Asked to go to the mode that is already current.
    virtual void OnReset() = 0;
};

}  // namespace Kelvo::Base
