/*
 * Sizes a coin burst to a requested count and reports its collisions and its end. Init has to run
 * first, since it fetches the particle system the other methods read; until then there are zero
 * collisions and the burst counts as done.
 */
#include "game/ui/CurrencyExplosion.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

void CurrencyExplosion::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("value", value);
}

void CurrencyExplosion::Init(int count) {
    particleSystem = kiln::Ref<kiln::ParticleSystem>(GetComponent<kiln::ParticleSystem>());
    kiln::ParticleSystem* ps = particleSystem.Get();
    if (!ps) {
        kiln::Log::Error("CurrencyExplosion on '{}' has no ParticleSystem beside it; no coins fly", Name());
        return;
    }
    // A count of 10 over a duration of 2 gives 6 particles per second.
    ps->rateOverTime = static_cast<float>(count + 2) / ps->duration;
    ps->maxParticles = count;
}

int CurrencyExplosion::GetCollisionEvents(const kiln::SceneObject& go) const {
    const kiln::ParticleSystem* ps = particleSystem.Get();
    return ps ? ps->CollisionEventsWith(go) : 0;
}

bool CurrencyExplosion::Done() const {
    const kiln::ParticleSystem* ps = particleSystem.Get();
    return !ps || !ps->IsAlive();
}
