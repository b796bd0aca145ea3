#pragma once
/// `KelvoGlobal`: the library's place for project-wide settings, a data asset reached through
/// `KelvoGlobal::Instance()` like a single component. Nothing in the game reads it yet.

#include <vector>

#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {

class KelvoGlobal : public kiln::Asset {
    KILN_OBJECT(KelvoGlobal, kiln::Asset)
public:
    /// The registered asset; when there is none, the first loaded `KelvoGlobal`, which is then
    /// registered. None (with an error line) when none is loaded; several are listed as for
    /// single components and the first wins. Assets live for the whole run, so there is nothing
    /// to keep across scene loads.
    static KelvoGlobal* Instance();

    /// A loaded asset becomes the instance when none is registered yet.
    void OnLoaded() override;
};

/// The World's loaded `KelvoGlobal` assets, in load order, and the registered one.
class KelvoGlobals : public kiln::WorldService {
public:
    explicit KelvoGlobals(kiln::World&) {}
    std::vector<kiln::Ref<KelvoGlobal>> loaded;
    kiln::Ref<KelvoGlobal> instance;
};

}  // namespace Kelvo::Base
