#pragma once
/// `AutoEventHandler`: one callback a game mode attached to a parameterless event (a button's
/// click) while it was active; the mode detaches it when it is left.

#include <memory>

#include "kiln/core/Delegate.h"
#include "kiln/core/Event.h"
#include "kiln/core/Object.h"

namespace Kelvo::Base {

struct AutoEventHandler {
    using Callback = kiln::Delegate<void()>;

    /// The event the callback was added to. It lives inside `sourceHolder`.
    kiln::Event<>* sourceEvent = nullptr;
    /// The object that owns `sourceEvent` (the button): once it is gone there is nothing to detach.
    std::weak_ptr<const kiln::Object> sourceHolder;
    Callback callback;

    AutoEventHandler() = default;
    AutoEventHandler(kiln::Event<>& event, const kiln::Object& holder, Callback cb)
        : sourceEvent(&event), sourceHolder(holder.weak_from_this()), callback(std::move(cb)) {}

    /// The event still exists, so the callback can be removed from it.
    bool SourceAlive() const { return sourceEvent && !sourceHolder.expired(); }

    /// The same event object and an equal callback (same target and function).
    friend bool operator==(const AutoEventHandler& a, const AutoEventHandler& b) {
        return a.sourceEvent == b.sourceEvent && a.callback == b.callback;
    }
};

}  // namespace Kelvo::Base
