#pragma once
/// `HookRecording`: a World service that is told of each Awake and Start the World runs, right
/// before it runs, in the order the World runs them. It is for tests that check what the game
/// sets up in what order without reading its log: the test asks for the service
/// (`world.Service<HookRecording>()`) and sets `running` before it makes what it watches.
/// A World that was never asked for one records nothing.

#include <functional>

#include "kiln/core/World.h"

namespace kiln {

class Component;

enum class RecordedHook { Awake, Start };

class HookRecording : public WorldService {
public:
    explicit HookRecording(World&) {}

    /// Called with the component whose hook is about to run; empty, nothing is called.
    std::function<void(const Component&, RecordedHook)> running;
};

}  // namespace kiln
