#include "kelvo/base/core/KelvoGlobal.h"

#include "kiln/core/Log.h"

namespace Kelvo::Base {

KelvoGlobal* KelvoGlobal::Instance() {
    kiln::World* world = kiln::World::Current();
    KelvoGlobals* globals = world ? &world->Service<KelvoGlobals>() : nullptr;
    if (globals && globals->instance) return globals->instance.Get();

    std::vector<KelvoGlobal*> found;
    if (globals)
        for (const auto& g : globals->loaded)
            if (g) found.push_back(g.Get());
    if (found.empty()) {
        kiln::Log::Error("Can't find any instance of singleton");
        return nullptr;
    }
    if (found.size() > 1) {
        kiln::Log::Error("There are more than one instances of singleton: ");
        for (std::size_t i = 0; i < found.size(); ++i)
            kiln::Log::Error("Instance {}  name: {}", i + 1, found[i]->Name());
    }
    globals->instance = kiln::Ref<KelvoGlobal>(found.front());
    return found.front();
}

void KelvoGlobal::OnLoaded() {
    kiln::World* world = kiln::World::Current();
    if (!world) return;
    KelvoGlobals& globals = world->Service<KelvoGlobals>();
    globals.loaded.push_back(kiln::Ref<KelvoGlobal>(this));
    if (!globals.instance) globals.instance = kiln::Ref<KelvoGlobal>(this);
}

}  // namespace Kelvo::Base
