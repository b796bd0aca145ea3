/*
 * Switches a game mode on and off and records the event callbacks it attached, so that leaving can
 * detach them. The Auto methods add a callback to the event and to autoEventHandlers together;
 * OnExit works through that list before disabling the mode.
 */
#include "kelvo/base/core/GameMode.h"

#include <algorithm>

#include "kelvo/base/core/GameModeController.h"
#include "kiln/core/SceneObject.h"

namespace Kelvo::Base {

void GameMode::Init(GameModeController& c) {
    controller = kiln::Ref<GameModeController>(&c);
    // Only the records are dropped and nothing is detached, so Init belongs before the first
    // listener is added.
    autoEventHandlers.clear();
}

void GameMode::OnEnter() {
    SetEnabled(true);
    Owner().SetActive(true);
}

void GameMode::OnExit() {
    RemoveAllAutoEventListeners();
    SetEnabled(false);
    Owner().SetActive(false);
}

void GameMode::AddAutoEventListener(kiln::Event<>& sourceEvent, const kiln::Object& holder,
                                    AutoEventHandler::Callback callback) {
    // The record keeps its own copy, because RemoveListener later needs an equal callback to find
    // this one.
    autoEventHandlers.emplace_back(sourceEvent, holder, callback);
    sourceEvent.AddListener(std::move(callback));
}

void GameMode::AddUniqueAutoEventListener(kiln::Event<>& sourceEvent, const kiln::Object& holder,
                                          AutoEventHandler::Callback callback) {
    AutoEventHandler pair(sourceEvent, holder, callback);
    // Adding the same handler twice attaches it once here, but twice through AddAutoEventListener.
    if (std::find(autoEventHandlers.begin(), autoEventHandlers.end(), pair) != autoEventHandlers.end())
        return;
    AddAutoEventListener(sourceEvent, holder, std::move(callback));
}

void GameMode::RemoveAllAutoEventListeners() {
    // Take the list first: a removal must not see entries added by the callbacks it detaches.
    std::vector<AutoEventHandler> attached = std::move(autoEventHandlers);
    autoEventHandlers.clear();
    // A destroyed button took its event with it, so sourceEvent must not be followed then.
    for (AutoEventHandler& h : attached)
        if (h.SourceAlive()) h.sourceEvent->RemoveListener(h.callback);
}

}  // namespace Kelvo::Base
