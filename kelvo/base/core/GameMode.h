#pragma once
/// `GameMode`: a mode of play under a `GameModeController`. Inactive (component disabled,
/// object deactivated) from the controller's creation until it is first entered; callbacks it
/// attaches with `AddAutoEventListener` while active are detached when it is left.

#include <vector>

#include "kelvo/base/core/AutoEventHandler.h"
#include "kelvo/base/core/IGameMode.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"

namespace Kelvo::Base {

class GameModeController;

class GameMode : public kiln::Component, public IGameMode {
    KILN_OBJECT(GameMode, kiln::Component)
public:
    /// Stores the controller and starts an empty list of attached callbacks.
    void Init(GameModeController& controller) override;
    /// Enables this component and activates its object (with everything below it).
    void OnEnter() override;
    /// Detaches every attached callback, then disables this component and deactivates its object.
    void OnExit() override;
    void OnReset() override {}

    GameModeController* Controller() const { return controller.Get(); }
    const std::vector<AutoEventHandler>& AutoEventHandlers() const { return autoEventHandlers; }

protected:
    /// Adds `callback` to `sourceEvent` (owned by `holder`) and records it for detaching on exit.
    void AddAutoEventListener(kiln::Event<>& sourceEvent, const kiln::Object& holder,
                              AutoEventHandler::Callback callback);
    /// The same, unless an equal pair (same event, equal callback) is recorded already.
    void AddUniqueAutoEventListener(kiln::Event<>& sourceEvent, const kiln::Object& holder,
                                    AutoEventHandler::Callback callback);

private:
    void RemoveAllAutoEventListeners();

    kiln::Ref<GameModeController> controller;
    std::vector<AutoEventHandler> autoEventHandlers;
};

}  // namespace Kelvo::Base
