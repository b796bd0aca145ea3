/*
 * Tracks the loaded settings assets per World: OnLoaded records each one and registers the first,
 * and Instance returns the registered asset or falls back to searching that record in load order.
 */
#include "kelvo/base/core/KelvoGlobal.h"

#include "kelvo/base/core/SingletonSearch.h"

namespace Kelvo::Base {

KelvoGlobal* KelvoGlobal::Instance() {
    kiln::World* world = kiln::World::Current();
    KelvoGlobals* globals = world ? &world->Service<KelvoGlobals>() : nullptr;
    if (globals && globals->instance) return globals->instance.Get();

    std::vector<KelvoGlobal*> found;
    if (globals)
        for (const auto& g : globals->loaded)
            if (g) found.push_back(g.Get());
    KelvoGlobal* first = FirstFoundSingleton(found);
    // A non-null `first` came from `globals->loaded`, so `globals` is set here; without a World
    // the list stays empty.
    if (first) globals->instance = kiln::Ref<KelvoGlobal>(first);
    return first;
}

void KelvoGlobal::OnLoaded() {
    kiln::World* world = kiln::World::Current();
    if (!world) return;
    KelvoGlobals& globals = world->Service<KelvoGlobals>();
    globals.loaded.push_back(kiln::Ref<KelvoGlobal>(this));
    if (!globals.instance) globals.instance = kiln::Ref<KelvoGlobal>(this);
}

}  // namespace Kelvo::Base
