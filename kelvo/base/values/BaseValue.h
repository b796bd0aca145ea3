#pragma once
/// `BaseValue<T>`: a data asset holding one value that tells its listeners whenever it is set
/// (also to the same value again). Components that never reference each other share state
/// through it (the joystick vector, the player's pose). Nothing is stored in the asset file:
/// every run starts with the default of T and `HasBeenSet` false.

#include <optional>
#include <utility>

#include "kiln/core/Delegate.h"
#include "kiln/core/Event.h"
#include "kiln/core/Object.h"

namespace Kelvo::Base {

template <class T>
class BaseValue : public kiln::Asset {
    KILN_ABSTRACT(BaseValue, kiln::Asset)
public:
    using Callback = kiln::Delegate<void(T)>;

    /// Whether the value was set (or set silently) in this run.
    bool HasBeenSet() const { return hasBeenSet; }

    const T& Value() const { return value; }
    /// Stores `v`, marks the value set, then calls every listener with it.
    void SetValue(T v) {
        value = std::move(v);
        hasBeenSet = true;
        ChangedEvent();
        InvokeChangedEvent();
    }
    /// Stores `v` and marks it set without telling anyone.
    void SetSilently(T v) {
        hasBeenSet = true;
        value = std::move(v);
    }

    void AddListener(Callback callback) { ChangedEvent().AddListener(std::move(callback)); }
    /// Detaches an equal callback (same target and function); nothing when it isn't attached.
    void RemoveListener(const Callback& callback) { ChangedEvent().RemoveListener(callback); }

    std::size_t ListenerCount() const { return changedEvent ? changedEvent->ListenerCount() : 0; }

private:
    kiln::Event<T>& ChangedEvent() {
        if (!changedEvent) changedEvent.emplace();
        return *changedEvent;
    }
    void InvokeChangedEvent() { changedEvent->Invoke(value); }

    T value{};
    bool hasBeenSet = false;
    std::optional<kiln::Event<T>> changedEvent;
};

}  // namespace Kelvo::Base
