#pragma once
/// `GameModeController`: enters, leaves and resets the scene's game modes. When it is created it
/// registers every mode of `gameModeList` under its concrete class, initialises it and leaves
/// it, so all modes start inactive; `GoTo<T>()` then switches between them. The new mode is
/// entered before the old one is left.

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "kelvo/base/core/GameMode.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"

namespace Kelvo::Base {

class GameModeController : public kiln::Component {
    KILN_OBJECT(GameModeController, kiln::Component)
public:
    /// The scene's modes, each class at most once; set by the author.
    std::vector<kiln::Ref<GameMode>> gameModeList;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Switches to the mode registered under exactly class T: enters it, then leaves the current
    /// one. Going to the current mode only resets it; an unregistered class is ignored.
    template <class T>
    void GoTo() {
        GoTo(typeid(T));
    }

    /// The registered mode of class T; an error line and nullptr when T is not registered.
    template <class T>
    T* GetGameMode() const {
        return dynamic_cast<T*>(Registered(typeid(T), true));
    }

    /// True with `mode` set when the current mode is a T (or derived); otherwise false, nullptr.
    template <class T>
    bool TryGetCurrentGameMode(T*& mode) const {
        mode = dynamic_cast<T*>(currentGameMode.Get());
        return mode != nullptr;
    }

    GameMode* CurrentGameMode() const { return currentGameMode.Get(); }

protected:
    void Awake() override;

private:
    void GoTo(const std::type_info& type);
    GameMode* Registered(const std::type_info& type, bool complain) const;

    std::unordered_map<std::type_index, kiln::Ref<GameMode>> gameModes;
    kiln::Ref<GameMode> currentGameMode;
};

}  // namespace Kelvo::Base
